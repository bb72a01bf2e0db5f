#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace tablora {

// Several prints told as one: a run of labels, a request's prescriptions.
// Once one of them could not reach its printer and was kept as a PDF, the
// others are kept as PDFs too, without waiting on the print server again;
// none of them fails alone, and the run tells at its end, or where it
// stopped, what reached the printer, what may have printed, what was kept
// where and what was not printed.
class PrintRun {
public:
    // `count` prints of the thing named ("label", "prescription") follow.
    PrintRun(QString noun, int count);
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;

    // Runs the next print of the run; one that fails ends the run, thrown as
    // an error that says so whole.
    void print(const std::function<void()>& one);
    // The run stopped before its next print, for the reason given (a Cancel): thrown whole.
    [[noreturn]] void stop(const QString& why) const;
    // Throws the run's failure when a print was kept instead of printed.
    void finish() const;

    // The run the prints of this thread belong to; none outside a run.
    static PrintRun* current();
    // Why the run's prints reach no printer; empty while they do.
    const QString& away() const { return m_away; }
    // A print of the run reached its printer, or was kept as the file because of why.
    void printed() { ++m_printed; }
    void kept(const QString& why, const QString& file);
    // The print under way reached the print server, which did not say whether it printed: told so whatever
    // becomes of its file.
    void mayHavePrinted();

private:
    [[noreturn]] void fail(const QString& why) const;
    [[noreturn]] void throwWhole(QString told) const;
    QString plural() const { return m_noun + u's'; }
    QString reachedPart() const;
    QString keptPart() const;
    QString mayHavePrintedSentence() const;

    QString m_noun;
    int m_count;
    int m_printed = 0;
    int m_begun = 0;
    QString m_away;
    QStringList m_kept;
    // Which prints may have printed (from 1), and whether the one under way is one.
    QList<int> m_mayHave;
    bool m_thisMayHave = false;
    int m_mayHaveKept = 0;
    PrintRun* m_outer;
};

}  // namespace tablora
