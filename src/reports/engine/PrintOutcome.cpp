#include "reports/engine/PrintOutcome.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"

namespace tablora {

namespace {

// Runs the print; the reason it failed, empty when it printed.
QString failureOf(const std::function<void()>& print) {
    try {
        print();
        return {};
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        return printFailureReason();
    }
}

}  // namespace

QString printFailureReason() {
    QString reason = describeCurrentException();
    // ErrorScope::raise adds "\r\nin <procedure> at line N" for each scope it passed.
    const qsizetype trail = reason.indexOf(QStringLiteral("\r\nin "));
    if (trail >= 0) reason.truncate(trail);
    reason = reason.trimmed();
    while (reason.endsWith(u'.')) reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

bool printAfterSave(const SavedPrintout& printout, const std::function<void()>& print) {
    const QString reason = failureOf(print);
    if (reason.isEmpty()) return true;
    // A receipt no list reprints says so instead of naming one.
    const QString reprint = printout.reprintFrom.isEmpty()
                                ? QStringLiteral(". No list reprints it.")
                                : QStringLiteral(". Reprint it from ") + printout.reprintFrom + u'.';
    Prompt::message(printout.saved + QStringLiteral(", but its ") + printout.printout +
                        QStringLiteral(" could not be printed: ") + reason + reprint,
                    printout.title, Prompt::Icon::Exclamation);
    return false;
}

bool printOrTell(const QString& printout, const std::function<void()>& print, const QString& title) {
    const QString reason = failureOf(print);
    if (reason.isEmpty()) return true;
    Prompt::message(QStringLiteral("The ") + printout + QStringLiteral(" could not be printed: ") + reason + u'.',
                    title, Prompt::Icon::Exclamation);
    return false;
}

}  // namespace tablora
