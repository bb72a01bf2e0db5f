#include "reports/engine/PrintOutcome.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"

#include <exception>
#include <utility>

namespace tablora {

namespace {

// The print being told: what its windows kept for its message, and whether the print server left it unconfirmed.
struct ToldPrint {
    std::exception_ptr kept;
    bool unconfirmed = false;
};

ToldPrint*& toldPrint() {
    static ToldPrint* told = nullptr;
    return told;
}

// Why the print failed, empty when it printed.
struct Failure {
    QString reason;
    bool unconfirmed = false;
};

// The print being told while it lives; the one outside it again after.
class Telling {
public:
    explicit Telling(ToldPrint& told) : m_outer(std::exchange(toldPrint(), &told)) {}
    ~Telling() { toldPrint() = m_outer; }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;

private:
    ToldPrint* m_outer;
};

Failure failureOf(const std::function<void()>& print) {
    ToldPrint told;
    const Telling telling(told);
    Failure failure;
    try {
        print();
        if (told.kept) std::rethrow_exception(told.kept);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        failure.reason = printFailureReason();
    }
    failure.unconfirmed = told.unconfirmed && !failure.reason.isEmpty();
    return failure;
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
    const Failure failure = failureOf(print);
    if (failure.reason.isEmpty()) return true;
    const QString outcome = failure.unconfirmed ? QStringLiteral(" may not have been printed: ")
                                                : QStringLiteral(" could not be printed: ");
    // A receipt no list reprints says so instead of naming one; one that may have printed is looked for first.
    QString reprint;
    if (printout.reprintFrom.isEmpty())
        reprint = failure.unconfirmed ? QStringLiteral(". Look at the printer: no list reprints it.")
                                      : QStringLiteral(". No list reprints it.");
    else
        reprint = (failure.unconfirmed ? QStringLiteral(". Look at the printer before reprinting it from ")
                                       : QStringLiteral(". Reprint it from ")) +
                  printout.reprintFrom + u'.';
    Prompt::message(
        printout.saved + QStringLiteral(", but its ") + printout.printout + outcome + failure.reason + reprint,
        printout.title, Prompt::Icon::Exclamation);
    return false;
}

bool printOrTell(const QString& printout, const std::function<void()>& print, const QString& title) {
    const Failure failure = failureOf(print);
    if (failure.reason.isEmpty()) return true;
    const QString outcome = failure.unconfirmed ? QStringLiteral(" may not have been printed: ")
                                                : QStringLiteral(" could not be printed: ");
    Prompt::message(
        QStringLiteral("The ") + printout + outcome + failure.reason + u'.' +
            (failure.unconfirmed ? QStringLiteral(" Look at the printer before printing again.") : QString()),
        title, Prompt::Icon::Exclamation);
    return false;
}

bool printOrTellOnItsOwn(const QString& printout, const std::function<void()>& print) {
    if (toldPrint()) {
        print();
        return true;
    }
    // The user's Cancel is no failure of the print: it goes on to be told as it is.
    std::exception_ptr cancelled;
    const bool printed = printOrTell(printout, [&] {
        try {
            print();
        } catch (const Refusal&) {
            cancelled = std::current_exception();
        }
    });
    if (cancelled) std::rethrow_exception(cancelled);
    return printed;
}

bool keepForItsPrint() {
    ToldPrint* told = toldPrint();
    if (!told) return false;
    if (!told->kept) told->kept = std::current_exception();
    return true;
}

void throwKeptPrintFailure() {
    if (const ToldPrint* told = toldPrint(); told && told->kept) std::rethrow_exception(told->kept);
}

void noteUnconfirmedPrint() {
    if (ToldPrint* told = toldPrint()) told->unconfirmed = true;
}

}  // namespace tablora
