/*
 * Checks, mostly by tables of cases, how numbers are read from text, rounded, checked against
 * their range and written out, along with SQL quoting, dates and the password cipher. Two rounding
 * rules live side by side: roundHalfAway, roundProductHalfAway and formatNumber send a half away
 * from zero, while roundHalfEven, Money2, Currency and toInt16 send it to the even neighbour. The
 * functions under test are called directly and the slots share no state, so their order does not
 * matter. A slot ending in _data fills the table for the slot of the same name.
 */
#include "platform/AppError.h"
#include "platform/Currency.h"
#include "platform/Numbers.h"
#include "platform/PasswordCipher.h"
#include "platform/VbDate.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <cmath>

using namespace tablora;

// The readers differ in strictness. leadingNumber takes what it can from the front of the text;
// ValOrZero wants the whole text to be a number but allows thousands separators and exponents;
// readQuantity and readPrice take plain digits with at most one point, and report a refusal.
// Swapping one for another changes results without any error: "12abc" is 12 to the first and 0 to
// the second.
class Numbers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumberReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Reading ends at the first character that cannot go on the number, so the comma leaves 1
        // and not 1250.5.
        QTest::newRow("thousands stop") << "1,250.50" << 1.0;
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("none") << "abc" << 0.0;
        // Blanks are passed over even between digits: " 1 2.5" is read as 12.5.
        QTest::newRow("blanks skipped") << " 1 2.5" << 12.5;
        QTest::newRow("negative") << "-2.5" << -2.5;
        QTest::newRow("empty") << "" << 0.0;
    }
    void leadingNumberReading() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void wholeTextConversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands") << "1,250.50" << true << 1250.5;
        QTest::newRow("blanks and sign") << "  -3 " << true << -3.0;
        // ValOrZero gives 0 both for text that is no number and for a real zero, so a caller that
        // must tell them apart has to ask isNumericText.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letters") << "12abc" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("plain digits") << "0012" << true << 12.0;
        QTest::newRow("fifteen digits") << "999999999999999" << true << 999999999999999.0;
        // Still exact as a double, since it lies below 2^53 (9007199254740992), up to which every
        // whole number can be held.
        QTest::newRow("sixteen digits") << "1234567890123456" << true << 1234567890123456.0;
        QTest::newRow("digits then a blank") << "7 " << true << 7.0;
    }
    void wholeTextConversion() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(isNumericText(text), numeric);
        QCOMPARE(ValOrZero(text), value);
    }

    void typedQuantityIsAPlainNumberWithinTheRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        // A comma is refused outright, since "1,000" and "1,5" could be meant as thousands or as a
        // decimal.
        QTest::newRow("thousands separator") << "1,000" << false << 0.0;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
        QTest::newRow("exponent") << "2e1" << false << 0.0;
        QTest::newRow("huge exponent") << "1e308" << false << 0.0;
        QTest::newRow("negative") << "-1" << true << -1.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("negative zero") << "-0" << true << 0.0;
        QTest::newRow("decimals") << "2.5" << true << 2.5;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "7." << true << 7.0;
        QTest::newRow("four decimals") << "0.1250" << true << 0.125;
        // The limit is four decimals: "0.1250" passes, and a fifth digit is refused rather than
        // rounded away.
        QTest::newRow("five decimals") << "0.12501" << false << 0.0;
        QTest::newRow("blanks around") << " 3 " << true << 3.0;
        QTest::newRow("tab around") << "\t4\t" << true << 4.0;
        // Unicode counts this and the next character as digits, so a test such as QChar::isDigit
        // would let them in; only 0 to 9 may pass.
        QTest::newRow("full-width digit") << QString(QChar(0xFF13)) << false << 0.0;
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letters") << "12abc" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("plus sign") << "+3" << false << 0.0;
        QTest::newRow("trailing minus") << "3-" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("largest") << "9999999" << true << 9999999.0;
        QTest::newRow("largest negative") << "-9999999" << true << -9999999.0;
        // With four decimals the form is allowed, so only the upper limit of 9999999 can refuse
        // this one.
        QTest::newRow("just above") << "9999999.0001" << false << 0.0;
        QTest::newRow("eight digits") << "99999999" << false << 0.0;
        QTest::newRow("2^31") << "2147483648" << false << 0.0;
        QTest::newRow("leading zeros") << "007" << true << 7.0;
    }
    void typedQuantityIsAPlainNumberWithinTheRange() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        // No accepted row has the value -42, so finding it afterwards shows that a refused text
        // left the caller's variable untouched.
        double read = -42.0;
        QCOMPARE(readQuantity(text, &read), accepted);
        QCOMPARE(read, accepted ? value : -42.0);
    }

    // Prices are held tighter than quantities: two decimals at most and no minus sign, so "2.125"
    // and "-5" are refused here though readQuantity's rules allow both.
    void typedPriceIsAPlainAmountWithinTheRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("centavos") << "9.90" << true << 9.9;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("blanks around") << " 3.25 " << true << 3.25;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("largest") << "999999999999.99" << true << kMaxAmount;
        // Exactly one centavo above the largest amount.
        QTest::newRow("just above") << "1000000000000" << false << 0.0;
        QTest::newRow("exponent") << "1e12" << false << 0.0;
        QTest::newRow("huge exponent") << "1e308" << false << 0.0;
        QTest::newRow("three decimals") << "2.125" << false << 0.0;
        QTest::newRow("thousands separator") << "1,250.00" << false << 0.0;
        QTest::newRow("negative") << "-5" << false << 0.0;
        QTest::newRow("plus sign") << "+5" << false << 0.0;
        QTest::newRow("letters") << "12abc" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void typedPriceIsAPlainAmountWithinTheRange() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        double read = -42.0;
        QCOMPARE(readPrice(text, &read), accepted);
        QCOMPARE(read, accepted ? value : -42.0);
    }

    void moneyRoundsExactlyUpToTheLargestAmount_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("halfAway");
        QTest::addColumn<double>("halfEven");
        QTest::newRow("five million") << 5000000.00 << 5000000.00 << 5000000.00;
        QTest::newRow("five million and a centavo") << 5000000.01 << 5000000.01 << 5000000.01;
        QTest::newRow("eight digits") << 12345678.90 << 12345678.90 << 12345678.90;
        QTest::newRow("largest amount") << kMaxAmount << kMaxAmount << kMaxAmount;
        // Away from zero, the half goes up to the largest amount itself; to even, it stays at .98
        // because 8 is even.
        QTest::newRow("half below the largest") << 999999999999.985 << kMaxAmount << 999999999999.98;
        QTest::newRow("just under half, millions") << 5000000.004 << 5000000.00 << 5000000.00;
        QTest::newRow("half, millions") << 5000000.005 << 5000000.01 << 5000000.00;
        QTest::newRow("just under half, large") << 12345678.9049 << 12345678.90 << 12345678.90;
        // Both rules agree when the digit before the half is odd: .915 goes to .92 either way.
        // They part on an even digit, as with 5000000.005, which gives .01 or .00.
        QTest::newRow("half, large") << 12345678.915 << 12345678.92 << 12345678.92;
        QTest::newRow("0.125") << 0.125 << 0.13 << 0.12;
        // The nearest double to 1.005 is slightly less than it, so rounding the binary value would
        // give 1.00 under both rules. Expecting 1.01 away from zero means the number is taken as
        // the decimal it stands for.
        QTest::newRow("1.005 held below half") << 1.005 << 1.01 << 1.00;
        QTest::newRow("2.675 held below half") << 2.675 << 2.68 << 2.68;
        QTest::newRow("a product: 3 x 1.005") << 3 * 1.005 << 3.02 << 3.02;
        // The sum in doubles is 0.30000000000000004; that tail must not reach the result.
        QTest::newRow("a sum: 0.1 + 0.2") << 0.1 + 0.2 << 0.30 << 0.30;
        QTest::newRow("just under half") << 1.00499 << 1.00 << 1.00;
        // Away from zero means down for a negative amount: -2.345 becomes -2.35, while the even
        // rule keeps the 4.
        QTest::newRow("negative half") << -2.345 << -2.35 << -2.34;
        QTest::newRow("below a centavo") << 0.0049 << 0.0 << 0.0;
        QTest::newRow("half a centavo") << 0.005 << 0.01 << 0.0;
    }
    void moneyRoundsExactlyUpToTheLargestAmount() {
        QFETCH(double, value);
        QFETCH(double, halfAway);
        QFETCH(double, halfEven);
        // Exact: the nearest double to the rounded decimal, not one a centavo off.
        QCOMPARE(QString::number(roundHalfAway(value, 2), 'f', 6), QString::number(halfAway, 'f', 6));
        // QCOMPARE on doubles allows a difference of about one part in 10^12, which near the
        // largest amount is almost a whole unit. Hence the plain == here, while the text
        // comparison above gives readable figures when it fails.
        QVERIFY(roundHalfAway(value, 2) == halfAway);
        QVERIFY(roundHalfEven(value, 2) == halfEven);
    }

    // Quantity times price near half a centavo at large amounts: the exact
    // product decides, not its first 15 digits.
    void productsRoundExactly_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        // The exact product is 128868102.1649997846, just under the half, so it rounds to .16. Cut
        // to 15 digits first, it would become 128868102.165000 and wrongly round up to .17.
        QTest::newRow("just under half, 19 digits") << 51.0 << 2526825.5326470546 << 128868102.16;
        // Here the product is 128868102.165000009, just over the half.
        QTest::newRow("just over half") << 51.0 << 2526825.532647059 << 128868102.17;
        QTest::newRow("half, large") << 2.0 << 64434051.0825 << 128868102.17;
        QTest::newRow("half, a part quantity") << 2.5 << 51547240.866 << 128868102.17;
        QTest::newRow("negative, just under half") << -51.0 << 2526825.5326470546 << -128868102.16;
        // The exact product is 123456776666.6660987655, which gives .67; the largest quantity must
        // not cost the centavos.
        QTest::newRow("largest quantity") << 9999999.0 << 12345.6789012345 << 123456776666.67;
        QTest::newRow("half, small: 3 x 1.005") << 3.0 << 1.005 << 3.02;
        // 3 x 0.145 is 0.435, a half in decimal, and goes up to 0.44 although 0.145 has no exact
        // double.
        QTest::newRow("half, small: 3 x 0.145") << 3.0 << 0.145 << 0.44;
        QTest::newRow("below a centavo") << 0.0001 << 0.05 << 0.0;
        QTest::newRow("whole") << 4.0 << 12.25 << 49.0;
        QTest::newRow("zero") << 0.0 << 12.25 << 0.0;
    }
    void productsRoundExactly() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QCOMPARE(QString::number(roundProductHalfAway(quantity, price, 2), 'f', 6), QString::number(amount, 'f', 6));
        QVERIFY(roundProductHalfAway(quantity, price, 2) == amount);
    }

    void amountsAndQuantitiesBeyondTheRangeRaise_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("raises");
        QTest::newRow("largest") << kMaxQuantity << kMaxAmount << false;
        QTest::newRow("largest negative") << -kMaxQuantity << -kMaxAmount << false;
        // In the raising rows only one of the two values is out of range, the other being 0 or 1,
        // so the row shows which check raised.
        QTest::newRow("quantity 2^31") << 2147483648.0 << 0.0 << true;
        QTest::newRow("quantity 1e300") << 1e300 << 0.0 << true;
        QTest::newRow("quantity -1e300") << -1e300 << 0.0 << true;
        // Every ordering comparison with NaN is false, so a check that only asks whether the value
        // is above the limit would let it through.
        QTest::newRow("quantity not a number") << std::nan("") << 0.0 << true;
        QTest::newRow("amount 1e15") << 1.0 << 1e15 << true;
        QTest::newRow("amount infinite") << 1.0 << HUGE_VAL << true;
    }
    void amountsAndQuantitiesBeyondTheRangeRaise() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(bool, raises);
        bool raised = false;
        // Some rows must not raise, so the exception is caught and noted in a flag instead of
        // using QVERIFY_THROWS_EXCEPTION. The second check is not reached when the first raises.
        try {
            requireQuantityInRange(quantity);
            requireAmountInRange(amount);
        } catch (const AppError& e) {
            raised = true;
            QVERIFY(e.description().endsWith("is out of range."));
        }
        QCOMPARE(raised, raises);
    }

    void money2RoundsHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 0.125 and 0.375 are exact in binary, so these are true halves: the even 2 stays and the
        // odd 7 goes up to 8.
        QTest::newRow("0.125") << 0.125 << "0.12";
        QTest::newRow("0.375") << 0.375 << "0.38";
        QTest::newRow("3") << 3.0 << "3.00";
        QTest::newRow("-1.5") << -1.5 << "-1.50";
    }
    void money2RoundsHalvesToEven() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Money2(value), text);
    }

    void displayMasksRoundHalvesAway_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // A "0" in the mask forces a digit and a "#" shows one only when there is one: 5 under
        // "00.00" is "05.00", while 0.5 under "####.00" has nothing before the point.
        QTest::newRow("leading zeros") << 5.0 << "#####00.00"
                                       << "05.00";
        QTest::newRow("no integer digit") << 0.5 << "####.00"
                                          << ".50";
        // The same 0.125 gives "0.12" from Money2, so the two are not interchangeable for showing
        // money.
        QTest::newRow("half away") << 0.125 << "###0.00"
                                   << "0.13";
        QTest::newRow("negative half away") << -2.345 << "###0.00"
                                            << "-2.35";
        QTest::newRow("grouping") << 1234567.891 << "#,##0.00"
                                  << "1,234,567.89";
        QTest::newRow("integer mask") << 2.5 << "0"
                                      << "3";
    }
    void displayMasksRoundHalvesAway() {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value, mask), text);
    }

    void int16ConversionRoundsHalvesToEven() {
        QCOMPARE(toInt16(12.5), qint16(12));
        QCOMPARE(toInt16(13.5), qint16(14));
        // 40000 is above 32767, the largest qint16; it must raise and not wrap round to a negative
        // number.
        QVERIFY_THROWS_EXCEPTION(tablora::AppError, toInt16(40000));
    }

    void hasFraction_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fraction");
        QTest::newRow("2") << "2" << false;
        QTest::newRow("2.5") << "2.5" << true;
        QTest::newRow("-2.5") << "-2.5" << true;
        // A comma is not taken as a decimal point, so this text has no fraction; letters and empty
        // text also give false and raise nothing.
        QTest::newRow("2,5") << "2,5" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void hasFraction() {
        QFETCH(QString, text);
        QFETCH(bool, fraction);
        QCOMPARE(HasFraction(text), fraction);
    }

    // Only the quotes inside the text are doubled. None are put around it, so whoever builds the
    // statement must add the enclosing ones.
    void sqlQuoteDoublesEachQuote() {
        QCOMPARE(SqlQuote("O'BRIEN D'ANGELO"), QString("O''BRIEN D''ANGELO"));
        QCOMPARE(SqlQuote("PLAIN"), QString("PLAIN"));
    }

    void nullToGivesDefaultOnlyForNull() {
        QCOMPARE(NullTo(QVariant(), 7).toInt(), 7);
        // A zero is a value and not a null, so it must not be replaced by the default.
        QCOMPARE(NullTo(0, 7).toInt(), 0);
    }

    void currencyIsExact() {
        // The raw value counts ten-thousandths: 1250.5 x 10000 is 12505000. Sums are therefore
        // made on whole numbers, and 0.1 + 0.2 is exactly 0.3.
        QCOMPARE(Currency::fromText("1,250.5").raw(), qint64(12505000));
        QCOMPARE((Currency::fromText("0.1") + Currency::fromText("0.2")).toString(), QString("0.3"));
        QCOMPARE(Currency::fromText("2.00005").raw(), qint64(20000));  // half to even
        // 2.00015 is 20001.5 ten-thousandths, and the half goes to the even 20002; the line above
        // has 20000.5, which goes down to 20000.
        QCOMPARE(Currency::fromText("2.00015").raw(), qint64(20002));
        QCOMPARE((Currency::fromText("12.35") * 3).toString(), QString("37.05"));
        QCOMPARE(Currency::fromVariant(QVariant()).raw(), qint64(0));
    }

    void datesUseTheOldFormatCodes() {
        const QDateTime d(QDate(2026, 3, 7), QTime(14, 5, 9));
        QCOMPARE(formatDate(d, "MM/dd/yyyy"), QString("03/07/2026"));
        // "mm" is the month in the date part and the minutes after "hh", so one mask gives both 03
        // and 05.
        QCOMPARE(formatDate(d, "mm/dd/yyyy hh:mm:ss"), QString("03/07/2026 14:05:09"));
        // AMPM switches the hours to the twelve-hour clock, so 14 is written as 02.
        QCOMPARE(formatDate(d, "MM/dd/yyyy hh:mm AMPM"), QString("03/07/2026 02:05 PM"));
        QCOMPARE(toDateTime("2026-03-07 14:05:09"), d);
    }

    // "E" turns text into cipher text and "D" turns it back. The output opens with one fixed pair
    // and adds a pair for each character, so five characters give 2 + 2 x 5 = 12.
    void cipherRoundTrip() {
        QCOMPARE(PasswordCipher("E", kPasswordKey, ""), QString("5B"));
        QCOMPARE(PasswordCipher("D", kPasswordKey, "5B"), QString(""));
        const QString five = PasswordCipher("E", kPasswordKey, "abcde");
        QCOMPARE(five.size(), 12);
        QVERIFY(five.startsWith("5B"));
        QString all;
        // Runs through every code from 1 to 255, so a character that does not survive the round
        // trip shows up whatever its value.
        for (int c = 1; c <= 255; ++c) all += QChar(c);
        QCOMPARE(PasswordCipher("D", kPasswordKey, PasswordCipher("E", kPasswordKey, all)), all);
        const QString longer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QCOMPARE(PasswordCipher("D", kPasswordKey, PasswordCipher("E", kPasswordKey, longer)), longer);
        // A mode other than "E" or "D" gives empty text, whereas an empty key raises an AppError.
        QCOMPARE(PasswordCipher("X", kPasswordKey, "abc"), QString());
        QVERIFY_THROWS_EXCEPTION(tablora::AppError, PasswordCipher("E", "", "abc"));
    }

    void cipherWritesABlankBeforeASingleDigit() {
        // A pair is two hex digits, or a blank and one digit.
        const QString e = PasswordCipher("E", kPasswordKey, "pharma");
        // Starts at 2 to pass over the opening pair and then moves two at a time, as each
        // character takes one pair.
        for (int i = 2; i < e.size(); i += 2) {
            const QString pair = e.mid(i, 2);
            QVERIFY2(pair.at(1).isDigit() || QString("ABCDEF").contains(pair.at(1)), qPrintable(e));
            QVERIFY2(pair.at(0) == ' ' || pair.at(0).isDigit() || QString("ABCDEF").contains(pair.at(0)),
                     qPrintable(e));
            // A value below 16 is written with a blank, such as " 7" and never "07". Blanks are
            // thus part of the cipher text, and stripping them would shift the pairs that follow.
            QVERIFY(pair != "0" + QString(pair.at(1)));
        }
    }
};

TABLORA_TEST(Numbers)
#include "tst_Numbers.moc"
