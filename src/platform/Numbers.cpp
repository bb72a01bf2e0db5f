#include "platform/Numbers.h"
#include "platform/AppError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tablora {

double leadingNumber(const QString& text) {
    QString digits;
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (c.isDigit()) {
            digits += c;
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else if ((c == u'-' || c == u'+') && !seenDigit && !seenPoint && !seenSign) {
            digits += c;
            seenSign = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    return digits.toDouble();
}

namespace {

// A count typed as plain digits, the common case, read without building a copy.
std::optional<double> plainDigits(const QString& raw) {
    if (raw.isEmpty() || raw.size() > 15) return std::nullopt;
    qint64 n = 0;
    for (const QChar c : raw) {
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return double(n);
}

// Parses the whole text as the workstation's conversion does; nullopt when it cannot.
std::optional<double> parseWhole(const QString& raw) {
    if (const auto digits = plainDigits(raw)) return digits;
    QString t = raw.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1).trimmed();
    } else if (t.endsWith(u'-') || t.endsWith(u'+')) {
        negative = t.endsWith(u'-');
        t.chop(1);
        t = t.trimmed();
    }
    QString plain;
    bool seenPoint = false, seenDigit = false, seenExponent = false;
    for (int i = 0; i < t.size(); ++i) {
        QChar c = t.at(i);
        if (c.isDigit()) {
            plain += c;
            seenDigit = true;
        } else if (c == u',' && !seenPoint && !seenExponent && seenDigit) {
            continue;  // thousands separator
        } else if (c == u'.' && !seenPoint && !seenExponent) {
            plain += c;
            seenPoint = true;
        } else if ((c == u'e' || c == u'E') && seenDigit && !seenExponent) {
            plain += u'e';
            seenExponent = true;
            if (i + 1 < t.size() && (t.at(i + 1) == u'-' || t.at(i + 1) == u'+')) plain += t.at(++i);
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    bool ok = false;
    double v = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

}  // namespace

bool isNumericText(const QString& text) { return parseWhole(text).has_value(); }

double numericValue(const QString& text) { return parseWhole(text).value_or(0.0); }

bool isNumericValue(const QVariant& value) {
    if (value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return true;
    default: return isNumericText(value.toString());
    }
}

bool readQuantity(const QString& text, double* value) {
    static const QRegularExpression plain(
        QStringLiteral("^-?(?:[0-9]+(?:\\.[0-9]{0,%1})?|\\.[0-9]{1,%1})$").arg(kQuantityDecimals));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch()) return false;
    const double v = t.toDouble();
    if (std::fabs(v) > kMaxQuantity) return false;
    *value = v == 0.0 ? 0.0 : v;
    return true;
}

bool readPrice(const QString& text, double* value) {
    static const QRegularExpression plain(QStringLiteral("^(?:[0-9]+(?:\\.[0-9]{0,2})?|\\.[0-9]{1,2})$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch()) return false;
    const double v = t.toDouble();
    if (v > kMaxAmount) return false;
    *value = v;
    return true;
}

void requireQuantityInRange(double quantity) {
    if (!(std::fabs(quantity) <= kMaxQuantity))
        throw AppError(6, QStringLiteral("Tablora"), QStringLiteral("The quantity is out of range."));
}

void requireAmountInRange(double amount) {
    if (!(std::fabs(amount) <= kMaxAmount))
        throw AppError(6, QStringLiteral("Tablora"), QStringLiteral("The amount is out of range."));
}

namespace {

enum class Halves { ToEven, AwayFromZero };

// Rounds |value| at `decimals` as the decimal it stands for: its first 15
// significant digits, where the binary noise of a product or a sum is gone.
double roundDecimal(double value, int decimals, Halves halves) {
    if (!std::isfinite(value) || value == 0.0) return value;
    // A figure within a hair of a whole number of the places kept (an amount as stored, a sum of them) is
    // that number: its 15 digits are nowhere near a half, and no text is written to tell.
    const double scale = std::pow(10.0, decimals), scaled = value * scale;
    if (std::fabs(scaled) < 1e11) {
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-4) return whole / scale;
    }
    constexpr int kDigits = 15;
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", kDigits - 1, std::fabs(value));  // "d.dddddddddddddde+xx"
    const char* exponent = std::strchr(text, 'e');
    char digits[kDigits];
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, kDigits - 1);
    // Digits that stay left of the cut.
    const int kept = std::atoi(exponent + 1) + 1 + decimals;
    if (kept >= kDigits) return value;
    if (kept < 0) return std::copysign(0.0, value);
    qint64 whole = 0;
    for (int i = 0; i < kept; ++i) whole = whole * 10 + (digits[i] - '0');
    const int next = digits[kept] - '0';
    bool restZero = true;
    for (int i = kept + 1; i < kDigits; ++i) restZero = restZero && digits[i] == '0';
    const bool up = halves == Halves::AwayFromZero ? next >= 5
                                                   : next > 5 || (next == 5 && (!restZero || whole % 2 != 0));
    if (up) ++whole;
    return std::copysign(double(whole) / std::pow(10.0, decimals), value);
}

// A finite value as the decimal its shortest text stands for: digits x 10^exponent.
struct Decimal {
    unsigned __int128 digits = 0;
    int exponent = 0;
};

Decimal shortestDecimal(double value) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text - 1, std::fabs(value), std::chars_format::scientific).ptr;
    *end = '\0';
    Decimal d;
    bool pointSeen = false;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            pointSeen = true;
            continue;
        }
        d.digits = d.digits * 10 + unsigned(*p - '0');
        if (pointSeen) --d.exponent;
    }
    d.exponent += std::atoi(p + 1);
    return d;
}

}  // namespace

double roundProductHalfAway(double a, double b, int decimals) {
    const double product = a * b;
    if (!std::isfinite(product) || product == 0.0) return product;
    const Decimal x = shortestDecimal(a), y = shortestDecimal(b);
    // Both have at most 17 digits, so their product fits in 128 bits.
    const unsigned __int128 digits = x.digits * y.digits;
    const int cut = -(x.exponent + y.exponent) - decimals;
    if (cut <= 0) return product;
    if (cut > 38) return std::copysign(0.0, product);
    unsigned __int128 scale = 1;
    for (int i = 0; i < cut; ++i) scale *= 10;
    unsigned __int128 whole = digits / scale;
    const unsigned __int128 rest = digits % scale;
    if (rest >= scale - rest) ++whole;
    return std::copysign(double(whole) / std::pow(10.0, decimals), product);
}

double roundHalfEven(double value, int decimals) { return roundDecimal(value, decimals, Halves::ToEven); }

double roundHalfAway(double value, int decimals) { return roundDecimal(value, decimals, Halves::AwayFromZero); }

qint32 toInt32(double value) {
    double r = roundHalfEven(value, 0);
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        throw AppError(6, QStringLiteral("Tablora"), QStringLiteral("Overflow"));
    return static_cast<qint32>(r);
}

qint16 toInt16(double value) {
    double r = roundHalfEven(value, 0);
    if (!(r >= -32768.0 && r <= 32767.0)) throw AppError(6, QStringLiteral("Tablora"), QStringLiteral("Overflow"));
    return static_cast<qint16>(r);
}

QString Money2(double value) {
    double r = roundHalfEven(value, 2);
    if (r == 0.0) r = 0.0;  // no "-0.00"
    return QString::number(r, 'f', 2);
}

namespace {
// The places a mask writes after its point, required ('0') or optional ('#').
QString decimalMask(const QString& mask) {
    const int point = mask.indexOf(u'.');
    return point < 0 ? QString() : mask.mid(point + 1);
}
int maskDecimals(const QString& mask) {
    const QString decMask = decimalMask(mask);
    return int(decMask.count(u'0') + decMask.count(u'#'));
}
}  // namespace

double roundedToMask(double value, const QString& mask) { return roundHalfAway(value, maskDecimals(mask)); }

QString formatNumber(double value, const QString& mask) {
    const int point = mask.indexOf(u'.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString decMask = decimalMask(mask);
    const int decimals = maskDecimals(mask);
    const int minInt = intMask.count(u'0');
    const bool grouping = intMask.contains(u',');

    double r = roundedToMask(value, mask);
    const bool negative = r < 0;
    QString digits = QString::number(std::fabs(r), 'f', decimals);
    QString intPart = decimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    QString decPart = decimals > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend(u'0');
    if (grouping) {
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, u',');
    }
    // Optional decimal places ('#') drop their trailing zeros.
    const int required = decMask.count(u'0');
    while (decPart.size() > required && decPart.endsWith(u'0')) decPart.chop(1);
    QString out = intPart;
    if (point >= 0 && (!decPart.isEmpty() || decMask.isEmpty())) out += u'.' + decPart;
    if (negative && std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        out.prepend(u'-');
    return out;
}

bool toBool(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return false;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t.isEmpty()) return false;
        return isNumericText(t) && numericValue(t) != 0.0;
    }
    default: return value.toDouble() != 0.0;
    }
}

QVariant NullTo(const QVariant& value, const QVariant& fallback) {
    return (value.isNull() || !value.isValid()) ? fallback : value;
}

double ValOrZero(const QString& text) { return isNumericText(text) ? numericValue(text) : 0.0; }

bool HasFraction(const QString& text) {
    if (text.isEmpty()) return false;
    const double v = leadingNumber(text);
    return v - std::trunc(v) != 0.0;
}

QString SqlQuote(const QString& text) {
    QString out = text;
    return out.replace(u'\'', QStringLiteral("''"));
}

QString plainNumber(double value) {
    // Ten decimals hide the binary noise of a mark-up (11.615000000000002).
    QString text = QString::number(value, 'f', 10);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString twoDecimalText(double value) { return formatNumber(value, QStringLiteral("######0.00")); }

}  // namespace tablora
