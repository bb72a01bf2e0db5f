#include "reports/engine/ReportReading.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/TaskProgress.h"
#include "reports/engine/Report.h"

#include <QStringList>
#include <algorithm>

namespace tablora {

namespace {

QString progressLabel(const QString& doing, const QString& name, const QString& period) {
    QStringList lines{doing};
    for (const QString& line : {name.trimmed(), period})
        if (!line.isEmpty()) lines << line;
    return lines.join(u'\n');
}

// The earliest and latest of the days its date fields hold.
QString reportPeriod(const Report& report) {
    QDate first, last;
    for (int i = 0; i < report.parameterCount(); ++i) {
        const QDate day = report.value(i).toDate();
        if (report.parameter(i).kind != ParamKind::Date || !day.isValid()) continue;
        first = first.isValid() ? std::min(first, day) : day;
        last = last.isValid() ? std::max(last, day) : day;
    }
    return first.isValid() ? reportPeriodText(first, last) : QString();
}

}  // namespace

Refusal reportCancelled() { return Refusal(QStringLiteral("The report was cancelled.")); }

QString reportPeriodText(const QDate& start, const QDate& end) {
    const QString first = start.toString(QStringLiteral("MM/dd/yyyy"));
    return start == end ? first : first + QStringLiteral(" to ") + end.toString(QStringLiteral("MM/dd/yyyy"));
}

QString readingLabel(const QString& name, const QString& period) {
    return progressLabel(QStringLiteral("Reading the report..."), name, period);
}

QString readingLabel(const Report& report) { return readingLabel(report.definition().title, reportPeriod(report)); }

QString preparingLabel(const Report& report) {
    return progressLabel(QStringLiteral("Preparing the report..."), report.definition().title, reportPeriod(report));
}

void readWatched(TaskProgress& progress, const std::function<void()>& statements) {
    try {
        const Database::Cancellable cancellable(db(), [&progress] { return progress.waiting(); });
        statements();
    } catch (const StatementCancelled&) {
        throw reportCancelled();
    }
}

}  // namespace tablora
