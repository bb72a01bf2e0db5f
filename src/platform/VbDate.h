#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tablora {

// The zero date of the old runtime: 30 December 1899.
QDateTime zeroDate();
// Formats with the old runtime's codes: "MM/dd/yyyy", "mm/dd/yyyy hh:mm:ss"
// (mm is the month unless it follows an hour), "MM/dd/yyyy hh:mm AMPM", "yyyy.MM.dd.hh.mm.ss".
QString formatDate(const QDateTime& value, const QString& format);
// Reads a date as the databases and the windows write it ("yyyy-MM-dd HH:mm:ss",
// "MM/dd/yyyy", "MM/dd/yyyy hh:mm:ss AP", ISO); invalid when it is none.
QDateTime toDateTime(const QVariant& value);
// The texts a date column of the embedded files holds for a date left unset:
// blanks, and 1 January 1900, the server's empty date, as the suite's modules,
// the stations, Qt's driver and earlier releases wrote it. The one list that
// the statements' emptyDate and dateSet both read, each text as stored.
const QStringList& emptyDateTexts();
// A date column's value holds a date: not null, not one of emptyDateTexts
// exactly, and not the date value 1 January 1900 at midnight (the same reading
// as the statements' emptyDate, on the server and the embedded files).
bool dateSet(const QVariant& value);
// A day as a bound value: the date, or null when there is none (never a
// text the server would read in the login's date format).
QVariant dateOrNull(const QDate& day);
QVariant dateOrNull(const QDateTime& when);
// The text form the embedded database stores: "yyyy-MM-dd HH:mm:ss".
QString dbDateText(const QDateTime& value);
// A date as lists and reports show it: "MM/dd/yyyy" for a day, "MM/dd/yyyy
// hh:mm AP" with its time, whether the server gave a date value or a text
// ("yyyy-MM-dd", with a time to the minute, second or fraction after " " or
// "T", as its CONVERT styles 23, 120, 121 and 126 and the embedded files give
// it; the windows' "MM/dd/yyyy", with "HH:mm[:ss]" or "hh:mm[:ss] AP"); empty
// for any other value.
QString shownDate(const QVariant& value);
// The same for a text: a text already shown so is given back itself, sharing its characters.
QString shownDate(const QString& text);
// Whole years from a birth date to a day; one born on 29 February turns a year
// older on 1 March in a common year.
int yearsOld(const QDate& birth, const QDate& today);

}  // namespace tablora
