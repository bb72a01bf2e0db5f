#include "platform/Currency.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace tablora {

Currency Currency::fromDouble(double value) { return fromRaw(static_cast<qint64>(roundHalfEven(value * 10000.0, 0))); }

Currency Currency::fromText(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    const int point = t.indexOf(u'.');
    QString whole = point < 0 ? t : t.left(point);
    QString frac = point < 0 ? QString() : t.mid(point + 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    bool okWhole = false, okFrac = true;
    const qint64 w = whole.toLongLong(&okWhole);
    if (!okWhole || (!frac.isEmpty() && !frac.at(0).isDigit())) {
        // Exponents and the like: fall back on the double reading.
        return isNumericText(text) ? fromDouble(numericValue(text)) : Currency();
    }
    qint64 f = 0;
    if (!frac.isEmpty()) {
        const QString four = (frac + QStringLiteral("0000")).left(4);
        f = four.toLongLong(&okFrac);
        if (!okFrac) return Currency();
        // Digits past the fourth round half to even.
        if (frac.size() > 4) {
            const QString rest = frac.mid(4);
            const int first = rest.at(0).digitValue();
            const bool beyond = std::any_of(rest.cbegin() + 1, rest.cend(),
                                            [](QChar c) { return c >= u'1' && c <= u'9'; });
            if (first > 5 || (first == 5 && (beyond || (f % 2 == 1)))) ++f;
        }
    }
    const qint64 raw = w * 10000 + f;
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return Currency();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return fromRaw(value.toLongLong() * 10000);
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(value.toDouble());
    default: return fromText(value.toString());
    }
}

QString Currency::toString() const {
    const qint64 a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / 10000);
    qint64 frac = a % 10000;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return m_raw < 0 ? u'-' + s : s;
}

Currency Currency::operator*(double factor) const {
    return fromRaw(static_cast<qint64>(roundHalfEven(double(m_raw) * factor, 0)));
}

}  // namespace tablora
