/*
 * Tallies how each print of a run ended and turns the tally into one error message. A run makes
 * itself the current one while it lives, so code called inside print() can find it through
 * current() and report the print as printed, kept or possibly printed. The reasons for stopping
 * all end in throwWhole(), which adds what was kept, what is uncertain and what was left. finish()
 * belongs after the last print and throws only when something was kept.
 */
#include "reports/engine/PrintRun.h"
#include "platform/AppError.h"
#include "platform/Refusal.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrinterQueue.h"

#include <QDir>
#include <utility>

namespace tablora {

namespace {

// Holds the innermost live run; each run remembers the one outside it in m_outer.
PrintRun*& running() {
    static PrintRun* run = nullptr;
    return run;
}

// "A", "A and B", "A, B and C"
QString listed(const QStringList& files) {
    // The list must not be empty, since takeLast() needs an element; keptPart() is reached only
    // after m_kept was checked.
    QStringList shown;
    for (const QString& file : files) shown << QDir::toNativeSeparators(file);
    const QString last = shown.takeLast();
    return shown.isEmpty() ? last : shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

PrintRun::PrintRun(QString noun, int count) : m_noun(std::move(noun)), m_count(count), m_outer(running()) {
    running() = this;
}

// Runs nest, so an inner one must be destroyed before the run around it.
PrintRun::~PrintRun() { running() = m_outer; }

PrintRun* PrintRun::current() { return running(); }

void PrintRun::kept(const QString& why, const QString& file) {
    // The first reason stands for the whole run, and away() is no longer empty once it is set.
    if (m_away.isEmpty()) m_away = why;
    m_kept << file;
    // Such a print is in both m_kept and m_mayHave; the overlap is counted so that throwWhole()
    // subtracts it once. This relies on mayHavePrinted() coming before kept() for the same print.
    if (m_thisMayHave) ++m_mayHaveKept;
}

void PrintRun::mayHavePrinted() {
    if (m_thisMayHave) return;
    m_thisMayHave = true;
    m_mayHave << m_begun;
}

void PrintRun::print(const std::function<void()>& one) {
    ++m_begun;
    // The flag speaks for one print only; left set, it would hide the next uncertain one.
    m_thisMayHave = false;
    try {
        one();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const Refusal&) {
        // A Cancel leaves here as an AppError carrying the tally, not as a Refusal.
        stop(QStringLiteral("The printing was cancelled"));
    } catch (...) {
        fail(printFailureReason());
    }
}

void PrintRun::finish() const {
    if (m_kept.isEmpty()) return;
    const QString reached = reachedPart();
    throw AppError(kPrintFault, QStringLiteral("Report"),
                   keptPart() + (reached.isEmpty() ? QString() : QStringLiteral(", after ") + reached) + u'.' +
                       mayHavePrintedSentence());
}

void PrintRun::stop(const QString& why) const {
    if (m_printed == 0 && m_kept.isEmpty() && m_mayHave.isEmpty())
        throw AppError(kPrintFault, QStringLiteral("Report"), why + QStringLiteral(". Nothing was printed."));
    throwWhole(m_printed > 0 ? why + QStringLiteral(" once ") + reachedPart() : why);
}

void PrintRun::fail(const QString& why) const {
    throwWhole(m_printed > 0 ? why + QStringLiteral(", after ") + reachedPart() : why);
}

// How the run stopped, what of it was kept, and what was not printed.
void PrintRun::throwWhole(QString told) const {
    told += u'.';
    if (!m_kept.isEmpty()) told += u' ' + keptPart() + u'.';
    told += mayHavePrintedSentence();
    // A print that may have printed and could not be kept is no print "not printed".
    const int left = m_count - m_printed - int(m_kept.size()) - (int(m_mayHave.size()) - m_mayHaveKept);
    // With 5 prints, 1 printed, 2 kept and 2 uncertain, one of these also kept, left is 5 - 1 - 2
    // - (2 - 1) = 1: "The other label was not printed."
    if (left > 0 && m_count > 1) {
        if (left == m_count)
            told += QStringLiteral(" None of the %1 %2 was printed.").arg(m_count).arg(plural());
        else if (left == 1)
            told += QStringLiteral(" The other %1 was not printed.").arg(m_noun);
        else
            told += QStringLiteral(" The other %1 %2 were not printed.").arg(left).arg(plural());
    }
    throw AppError(kPrintFault, QStringLiteral("Report"), told);
}

QString PrintRun::reachedPart() const {
    if (m_printed == 0) return {};
    if (m_printed == 1)
        return QStringLiteral("the first of the %1 %2 had reached the printer; printing the %2 again repeats it")
            .arg(m_count)
            .arg(plural());
    return QStringLiteral("the first %1 of the %2 %3 had reached the printer; printing the %3 again repeats them")
        .arg(m_printed)
        .arg(m_count)
        .arg(plural());
}

// " Label 2 of the 4 may have printed.", " The prescription may have printed."; empty when none may have.
QString PrintRun::mayHavePrintedSentence() const {
    if (m_mayHave.isEmpty()) return {};
    if (m_count == 1) return QStringLiteral(" The %1 may have printed.").arg(m_noun);
    QStringList which;
    for (const int at : m_mayHave) which << QString::number(at);
    const QString last = which.takeLast();
    const QString numbers = which.isEmpty() ? last : which.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    // takeLast() emptied the list if it held one number: 2 alone gives "Label 2 of the 4", 2 and 3
    // give "Labels 2 and 3 of the 4".
    QString noun = which.isEmpty() ? m_noun : plural();
    noun[0] = noun[0].toUpper();
    return QStringLiteral(" %1 %2 of the %3 may have printed.").arg(noun, numbers).arg(m_count);
}

QString PrintRun::keptPart() const {
    const int kept = int(m_kept.size());
    QString which;
    if (kept == m_count)
        which = kept == 1 ? QStringLiteral("the %1 was").arg(m_noun)
                          : QStringLiteral("the %1 %2 were").arg(kept).arg(plural());
    else
        which = QStringLiteral("%1 of the %2 %3 %4").arg(kept).arg(m_count).arg(plural(), kept == 1 ? "was" : "were");
    return QStringLiteral("%1; %2 kept as the PDF file%3 %4")
        .arg(m_away, which, kept == 1 ? QString() : QStringLiteral("s"), listed(m_kept));
}

}  // namespace tablora
