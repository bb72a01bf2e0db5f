#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tablora {

// The workstation's number format is fixed: comma thousands, point decimals.

// Leading-number reading: "1,250.50" reads 1, "12abc" 12, none 0; blanks skipped.
double leadingNumber(const QString& text);
// Numeric test: the whole text converts ("1,250.50", " -3 ", "1e3"); "" is not numeric.
bool isNumericText(const QString& text);
// Full value of a numeric text; 0 when not numeric.
double numericValue(const QString& text);
// Numeric test for a value of any kind (numbers are numeric, texts as above, null is not).
bool isNumericValue(const QVariant& value);

// The range a posting takes, what the columns hold exactly: quantities up to
// 9,999,999 units with at most four decimals, money up to 999,999,999,999.99.
constexpr double kMaxQuantity = 9999999.0;
constexpr int kQuantityDecimals = 4;
constexpr double kMaxAmount = 999999999999.99;
// A typed quantity, read one way everywhere: a plain number only (blanks
// around it, a leading '-', ASCII digits, a point with decimals) within the
// range. No thousands separators, exponents or other digits; false refuses.
bool readQuantity(const QString& text, double* value);
// A typed price, read the same one way: ASCII digits with at most two
// decimals, blanks around, no sign, within the money range.
bool readPrice(const QString& text, double* value);
// Raise an error when a quantity or amount is beyond the range (or not a number).
void requireQuantityInRange(double quantity);
void requireAmountInRange(double amount);

// Conversion to a 16-bit integer: halves to even; out of range raises "Overflow".
qint16 toInt16(double value);
qint32 toInt32(double value);
// Rounds halves to the even neighbour at the given number of decimals (0 to 15).
// The value is taken as the decimal it stands for at 15 significant digits, so
// 0.285 and 1.005 are halves and every amount up to kMaxAmount rounds exactly.
double roundHalfEven(double value, int decimals);
// Rounds halves away from zero, read the same way.
double roundHalfAway(double value, int decimals);
// The product a x b rounded halves away from zero, exactly: each factor is the
// decimal its shortest text stands for and their product is not cut to 15
// digits first (51 x 2526825.5326470546 is 128868102.16499978..., so .16).
double roundProductHalfAway(double a, double b, int decimals);

// Two decimals, halves to even, no thousands separator: 0.125 -> "0.12".
QString Money2(double value);
// Display masks such as "#####00.00", "####.00", "###0.00", "#,##0.00", "0":
// halves away from zero, written exactly as the mask says (".50", "05.00").
QString formatNumber(double value, const QString& mask);
// The value formatNumber writes for the mask, as the double nearest to that decimal
// (459.0499999999999 under "#,##0.00" is 459.05).
double roundedToMask(double value, const QString& mask);

// Shortest decimal text of a number, no grouping, no trailing zeros (12.5).
QString plainNumber(double value);
// Rounded half away from zero to two decimals, at least one integer digit (37.50).
QString twoDecimalText(double value);

// Booleans as the databases hold them: numbers non-zero, "1"/"True" texts; null false.
bool toBool(const QVariant& value);
// Value or default when null.
QVariant NullTo(const QVariant& value, const QVariant& fallback);
// Converted value of a numeric text, else 0.
double ValOrZero(const QString& text);
// The leading-number reading has a fractional part.
bool HasFraction(const QString& text);
// Doubles each single quote.
QString SqlQuote(const QString& text);

}  // namespace tablora
