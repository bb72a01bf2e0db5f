#pragma once
#include "platform/Refusal.h"

#include <QDate>
#include <QString>
#include <functional>

namespace tablora {

class Report;
class TaskProgress;

// A report the user cancelled on its progress: told so, and nothing of it is shown or written.
Refusal reportCancelled();

// A report's period as its progress names it: "12/01/2026 to 12/31/2026", or its one day.
QString reportPeriodText(const QDate& start, const QDate& end);
// What a report's progress says while its statements run, and while it is laid out: that step, then the
// report's name and its period, each on a line of its own (a report without one leaves it out).
QString readingLabel(const QString& name, const QString& period);
QString readingLabel(const Report& report);
QString preparingLabel(const Report& report);

// Runs the statements of a report the user waits for (its read, or the rebuild of a table it reads) with the
// task's progress: while a statement runs, its window is served and its Cancel interrupts the statement, which
// keeps nothing (a unit of work around it rolls back), and reportCancelled() is thrown.
void readWatched(TaskProgress& progress, const std::function<void()>& statements);

}  // namespace tablora
