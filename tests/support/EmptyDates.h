#pragma once
#include <QString>
#include <QVariantList>

namespace tablora::test {

// What a date column holds where the date was left unset: null, blanks, the server's empty date as the
// suite's other modules write it (the day, and the day with its time, also with a blank before or after it),
// as Qt's driver stores a bound date-time (before Qt 6 and since), and the stations' texts of it. Each reads
// as none.
inline QVariantList storedEmptyDates() {
    return {QVariant(),
            QStringLiteral(""),
            QStringLiteral(" "),
            QStringLiteral("  "),
            QStringLiteral("1900-01-01"),
            QStringLiteral(" 1900-01-01"),
            QStringLiteral("1900-01-01 "),
            QStringLiteral("1900-01-01 00:00:00"),
            QStringLiteral(" 1900-01-01 00:00:00"),
            QStringLiteral("1900-01-01 00:00:00 "),
            QStringLiteral("1900-01-01 00:00:00.000"),
            QStringLiteral("1900-01-01T00:00:00"),
            QStringLiteral("1900-01-01T00:00:00.000"),
            QStringLiteral("01/01/1900"),
            QStringLiteral("01/01/1900 00:00:00"),
            QStringLiteral("01/01/1900 12:00:00 AM"),
            QStringLiteral("1/1/1900"),
            QStringLiteral("1/1/1900 0:00:00"),
            QStringLiteral("1/1/1900 12:00:00 AM")};
}

// A stored empty date as a test row names it: "null" or the text in quotes.
inline QString emptyDateName(const QVariant& stored) {
    return stored.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + stored.toString() + QLatin1Char('\'');
}

}  // namespace tablora::test
