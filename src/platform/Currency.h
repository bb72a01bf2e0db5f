#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace tablora {

// Money as the databases hold it: a fixed point with four decimals.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounds to four decimals, halves to even, as the currency conversion does.
    static Currency fromDouble(double value);
    // Exact reading of a decimal text ("1,250.5", "-3.1416"); 0 for a text that is no number.
    static Currency fromText(const QString& text);
    // Null and empty give 0; texts are read exactly, doubles rounded.
    static Currency fromVariant(const QVariant& value);

    qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }
    // Plain decimal text with up to four decimals ("12.5", "-3", "0.0001").
    QString toString() const;
    // The value for binding into a NUMERIC column.
    QVariant toVariant() const { return toDouble(); }

    Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_raw -= o.m_raw;
        return *this;
    }
    // Multiplying by a quantity or rate rounds the result to four decimals.
    Currency operator*(double factor) const;
    bool operator==(Currency o) const { return m_raw == o.m_raw; }
    bool operator!=(Currency o) const { return m_raw != o.m_raw; }
    bool operator<(Currency o) const { return m_raw < o.m_raw; }
    bool operator>(Currency o) const { return m_raw > o.m_raw; }
    bool operator<=(Currency o) const { return m_raw <= o.m_raw; }
    bool operator>=(Currency o) const { return m_raw >= o.m_raw; }
    bool isZero() const { return m_raw == 0; }

private:
    qint64 m_raw = 0;
};

}  // namespace tablora
