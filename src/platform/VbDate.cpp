#include "platform/VbDate.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <initializer_list>

namespace tablora {

QDateTime zeroDate() {
    // Every stock-card line carries it; making a local time asks the time zone each time.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

namespace {

// A format of the old runtime as Qt writes it, and whether it keeps a twelve-hour clock.
struct QtFormat {
    QString text;
    bool twelveHour = false;
};

QtFormat translate(const QString& format) {
    QString qt;
    bool afterHour = false;
    bool twelveHour = format.contains(QLatin1String("AMPM"), Qt::CaseInsensitive) ||
                      format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
    for (int i = 0; i < format.size();) {
        auto at = [&](const char* token) {
            return format.mid(i, int(qstrlen(token))).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
        };
        if (at("AM/PM")) {
            qt += QStringLiteral("AP");
            i += 5;
            continue;
        }
        if (at("AMPM")) {
            qt += QStringLiteral("AP");
            i += 4;
            continue;
        }
        if (at("yyyy")) {
            qt += QStringLiteral("yyyy");
            i += 4;
            afterHour = false;
            continue;
        }
        if (at("yy")) {
            qt += QStringLiteral("yy");
            i += 2;
            afterHour = false;
            continue;
        }
        if (at("dd")) {
            qt += QStringLiteral("dd");
            i += 2;
            afterHour = false;
            continue;
        }
        if (at("hh")) {
            qt += twelveHour ? QStringLiteral("hh") : QStringLiteral("HH");
            i += 2;
            afterHour = true;
            continue;
        }
        if (at("nn")) {
            qt += QStringLiteral("mm");
            i += 2;
            continue;
        }
        if (at("ss")) {
            qt += QStringLiteral("ss");
            i += 2;
            continue;
        }
        if (format.mid(i, 2) == QLatin1String("MM")) {
            qt += QStringLiteral("MM");
            i += 2;
            afterHour = false;
            continue;
        }
        if (format.mid(i, 2) == QLatin1String("mm")) {
            qt += afterHour ? QStringLiteral("mm") : QStringLiteral("MM");
            i += 2;
            continue;
        }
        const QChar c = format.at(i);
        if (c.isLetter())
            qt += u'\'' + QString(c) + u'\'';
        else
            qt += c;
        ++i;
    }
    return {qt, twelveHour};
}

}  // namespace

QString formatDate(const QDateTime& value, const QString& format) {
    // A posting formats every line's time the same few ways: each format is translated once.
    constexpr qsizetype kKeptFormats = 256;
    static thread_local QHash<QString, QtFormat> translated;
    auto kept = translated.constFind(format);
    if (kept == translated.constEnd()) {
        if (translated.size() >= kKeptFormats) translated.clear();
        kept = translated.insert(format, translate(format));
    }
    QString out = value.toString(kept->text);
    if (kept->twelveHour) {
        // Twelve-hour clock: "hh" keeps its leading zero, as the old runtime writes it.
        out.replace(QLatin1String("am"), QLatin1String("AM")).replace(QLatin1String("pm"), QLatin1String("PM"));
    }
    return out;
}

QDateTime toDateTime(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    const QString t = value.toString().trimmed();
    static const char* formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd",
                                    "MM/dd/yyyy",          "M/d/yyyy",
                                    "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy h:mm:ss AP",
                                    "MM/dd/yyyy hh:mm AP", "M/d/yyyy h:mm:ss AP",
                                    "MM/dd/yyyy HH:mm"};
    for (const char* f : formats) {
        QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

namespace {
bool digitsAt(QStringView t, std::initializer_list<int> places) {
    return std::all_of(places.begin(), places.end(), [t](int i) { return t[i].isDigit(); });
}

int number(QStringView t, int from, int length) { return t.mid(from, length).toInt(); }

// "HH:mm", "HH:mm:ss", "HH:mm:ss.zzz" or with " AM"/" PM" after the seconds or minutes, from `at`; -1 for none.
// Read from its places without making a time of it: a list asks it of every line.
int minuteOfDay(QStringView t, int at) {
    const QStringView time = t.mid(at);
    if (time.size() < 5 || time[2] != u':' || !digitsAt(time, {0, 1, 3, 4})) return -1;
    int hour = number(time, 0, 2), end = 5;
    const int minute = number(time, 3, 2);
    if (time.size() >= 8 && time[5] == u':') {
        if (!digitsAt(time, {6, 7}) || number(time, 6, 2) > 59) return -1;
        end = 8;
        if (time.size() > 8 && time[8] == u'.') {
            for (end = 9; end < time.size() && time[end].isDigit();) ++end;
            if (end == 9) return -1;
        }
    }
    const QStringView half = time.mid(end);
    if (half == u" AM" || half == u" PM") {
        if (hour < 1 || hour > 12) return -1;
        hour = hour % 12 + (half == u" PM" ? 12 : 0);
    } else if (!half.isEmpty()) {
        return -1;
    }
    return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// A date as the server's texts and the embedded files give it: "yyyy-MM-dd" (with " " or "T" and a time after
// it) or the windows' "MM/dd/yyyy" (with " " and a time), shown as the server's date value shows.
QString shownTextDate(QStringView t) {
    if (t.size() < 10) return {};
    int year = 0, month = 0, day = 0;
    if (t[4] == u'-' && t[7] == u'-' && digitsAt(t, {0, 1, 2, 3, 5, 6, 8, 9})) {
        year = number(t, 0, 4), month = number(t, 5, 2), day = number(t, 8, 2);
    } else if (t[2] == u'/' && t[5] == u'/' && digitsAt(t, {0, 1, 3, 4, 6, 7, 8, 9})) {
        month = number(t, 0, 2), day = number(t, 3, 2), year = number(t, 6, 4);
    } else {
        return {};
    }
    if (!QDate::isValid(year, month, day)) return {};
    QString shown;
    shown.reserve(19);
    const auto twoDigits = [&shown](int n) { shown.append(QChar(u'0' + n / 10)).append(QChar(u'0' + n % 10)); };
    twoDigits(month);
    shown.append(u'/');
    twoDigits(day);
    shown.append(u'/');
    twoDigits(year / 100);
    twoDigits(year % 100);
    if (t.size() == 10) return shown;
    const bool iso = t[4] == u'-';
    const int minute = t[10] == u' ' || (iso && t[10] == u'T') ? minuteOfDay(t, 11) : -1;
    if (minute < 0) return {};
    const int hour = minute / 60, twelve = hour % 12 == 0 ? 12 : hour % 12;
    shown.append(u' ');
    twoDigits(twelve);
    shown.append(u':');
    twoDigits(minute % 60);
    return shown.append(hour < 12 ? u" AM" : u" PM");
}
}  // namespace

QString shownDate(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    case QMetaType::QString: return shownTextDate(value.toString());
    default: return {};
    }
}

QString shownDate(const QString& text) {
    QString shown = shownTextDate(text);
    return shown == text ? text : shown;
}

const QStringList& emptyDateTexts() {
    static const QStringList texts{
        // The stations' blanks.
        QStringLiteral(""), QStringLiteral(" "), QStringLiteral("  "),
        // The server's empty date as the suite's modules write it, the day and the day with its time each also
        // with a blank before or after it.
        QStringLiteral("1900-01-01"), QStringLiteral(" 1900-01-01"), QStringLiteral("1900-01-01 "),
        QStringLiteral("1900-01-01 00:00:00"), QStringLiteral(" 1900-01-01 00:00:00"),
        QStringLiteral("1900-01-01 00:00:00 "), QStringLiteral("1900-01-01 00:00:00.000"),
        // A date-time bound through Qt's driver: before Qt 6, and since.
        QStringLiteral("1900-01-01T00:00:00"), QStringLiteral("1900-01-01T00:00:00.000"),
        // The stations' and the windows' forms of the day.
        QStringLiteral("01/01/1900"), QStringLiteral("01/01/1900 00:00:00"), QStringLiteral("01/01/1900 12:00:00 AM"),
        QStringLiteral("1/1/1900"), QStringLiteral("1/1/1900 0:00:00"), QStringLiteral("1/1/1900 12:00:00 AM")};
    return texts;
}

bool dateSet(const QVariant& value) {
    if (value.isNull()) return false;
    // A date value compares as the server's does with its empty date: the day at midnight exactly.
    switch (value.typeId()) {
    case QMetaType::QString: return !emptyDateTexts().contains(value.toString());
    case QMetaType::QDateTime: return value.toDateTime() != QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    case QMetaType::QDate: return value.toDate() != QDate(1900, 1, 1);
    default: return true;
    }
}

QVariant dateOrNull(const QDate& day) { return day.isValid() ? QVariant(day) : QVariant(); }
QVariant dateOrNull(const QDateTime& when) { return when.isValid() ? QVariant(when) : QVariant(); }

QString dbDateText(const QDateTime& value) {
    // A posting writes the same dates on each of its lines: the last text is kept.
    thread_local QDate lastDate;
    thread_local QTime lastTime;
    thread_local QString lastText;
    const QDate date = value.date();
    const QTime time = value.time();
    if (lastText.isNull() || date != lastDate || time != lastTime) {
        lastText = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        lastDate = date;
        lastTime = time;
    }
    return lastText;
}

int yearsOld(const QDate& birth, const QDate& today) {
    QDate birthday(today.year(), birth.month(), birth.day());
    if (!birthday.isValid()) birthday = QDate(today.year(), 3, 1);
    return today.year() - birth.year() - (birthday > today ? 1 : 0);
}

}  // namespace tablora
