/*
 * Drives the program's saving windows into saves that go wrong, then checks the database, the
 * messages and the window. A data row holds a function that opens a window as a Scene and the
 * queries that show whether a save landed. A test opens the scene, takes its readings, brings in
 * the failure, presses save and compares. The failure comes after the readings, so that neither
 * they nor the opening window meet it. It is a refusing trigger, a missing print server, a dropped
 * column or another connection's write lock; after a trigger or a lock the same window saves
 * again.
 */
#include "saves/SaveScenes.h"

#include "platform/AppError.h"
#include "reports/engine/ReportPainter.h"
#include "support/FailingPrintouts.h"
#include "support/Guards.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

using namespace tablora;
using namespace tablora::test;

namespace {

// The cause in the first sentence is the text that triggerOn raises, so the two must be changed
// together. The test compares the whole message, down to the \r\n between its two lines.
const QString kFailedSave = QStringLiteral(
    "The save failed: no room for the line\r\nNothing was saved. Your entries are kept on this window; call IT "
    "support.");
const QString kBusy = QStringLiteral("Another workstation is saving. Nothing was saved; press Save again.");

// One saving window: its scene, a table its save writes (a trigger there
// refuses every new row), the counter its number comes from and what else
// the save would change.
struct SaveCase {
    // Called inside the test, not while the rows are built, so a row's window opens only when its
    // turn comes.
    std::function<Scene()> open;
    QString failingTable;  // "BILLING.tbCashAssessment"; no prefix: INVENTORY
    QString counter;       // empty: the save takes no number
    // Queries of one value each. All must read the same after the refused save and at least one
    // must differ after the save that succeeds, so a row needs at least one value its save really
    // changes.
    QStringList observed;
};

// The sum covers whichever counter row a slip takes its number from. SUM over an empty table is
// NULL, which ISNULL turns into 0.
const QString kSlipCounters = QStringLiteral("SELECT ISNULL(SUM(LastNumber), 0) FROM tbPharmaChargeSlipCounter");
const QString kStockCard = QStringLiteral("SELECT count(*) FROM tbInvStockCard");
const QString kOnHand = QStringLiteral("SELECT SUM(OnHand) FROM tbInvent");
const QString kAudit = QStringLiteral("SELECT count(*) FROM tbInvUserLog");
const QString kChargePrint = QStringLiteral("SELECT count(*) FROM tbPharmaChargePrint");
const QString kAssessments = QStringLiteral("SELECT count(*) FROM BILLING..tbCashAssessment");
// Counts documents, not lines: a slip of two lines under one RefNum adds two rows to the stock
// card but 1 here, which is what a check for exactly one more save needs.
const QString kDocuments = QStringLiteral("SELECT count(DISTINCT RefNum) FROM tbInvStockCard");
// count(DISTINCT) skips NULL, so ISNULL folds the rows without a memo number into the one value
// ''. Rows holding NULL, NULL and 'A' count as 2, and a return under a new memo number adds one.
const QString kMemos = QStringLiteral("SELECT count(DISTINCT ISNULL(CreditMemoNum, '')) FROM tbInvStockCard");
const QString kAssessed = QStringLiteral("SELECT count(DISTINCT RefNum) FROM BILLING..tbCashAssessment");
const QString kAssessmentCounter = QStringLiteral("SELECT assessmentnum FROM BILLING..tbAssessmentNum");

// SQLite takes the schema before the trigger's own name and wants the table after ON without one,
// so the name is split at the dot: "BILLING.tbCashAssessment" gives "CREATE TRIGGER
// BILLING.failSave BEFORE INSERT ON tbCashAssessment", and "tbInvStockCard" gives a plain
// failSave. RAISE(ABORT) undoes just the refused statement and leaves the transaction open, so
// taking back the earlier writes is left to the program, which is what the test is after.
QString triggerOn(const QString& table) {
    const QString schema = table.contains(u'.') ? table.section(u'.', 0, 0) + u'.' : QString();
    return QStringLiteral(
               "CREATE TRIGGER %1failSave BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'no room for the "
               "line'); END")
        .arg(schema, table.section(u'.', -1));
}

// The answers keep the order of the statements, so two calls with the same list can be compared as
// wholes.
QVariantList values(test::Fixture& f, const QStringList& statements) {
    QVariantList v;
    for (const QString& sql : statements) v << f.scalar(sql);
    return v;
}

// A posting window whose slip cannot be printed: its scene, what tells the
// save landed once, and the list its message sends the pharmacist to.
struct PrintCase {
    std::function<Scene()> open;
    QString saved;  // one more row here per save
    // Empty where the message has to say that no list reprints the slip.
    QString reprintFrom;
};

// The user's press of the command that saves and prints.
void pressPrintSave(Scene& s) {
    // The take-home window's is "Print Pres. / Save".
    for (const char* name : {"cmdPrintSave", "cmdPinrtPresSave"}) {
        // findChild answers null when the window has no button of that name, and a hidden button
        // is passed over as well. A window with neither button in view falls through to the
        // scene's own save.
        auto* print = s.window->findChild<QPushButton*>(QLatin1String(name));
        if (print && print->isVisible()) return click(print);
    }
    s.save();
}

}  // namespace

// Qt Test carries the column values in a QVariant, so both case types have to be declared as
// metatypes, and the macro must stand outside any namespace.
Q_DECLARE_METATYPE(SaveCase)
Q_DECLARE_METATYPE(PrintCase)

// Every window that saves: a save the database refuses is rolled back, told
// in plain words, and leaves the window open with its entry for Save again.
class FailedSaves : public QObject {
    Q_OBJECT
private slots:
    void aFailedSaveKeepsTheWorkAndTheProgram_data() {
        QTest::addColumn<SaveCase>("c");
        const QStringList dispensing{kStockCard, kOnHand, kAudit, kChargePrint};
        // The added query counts ward records with a RecordStatus filled in, so a refused save
        // must not leave the ward's request marked as handled.
        QTest::newRow("ward request, in-patient")
            << SaveCase{[] { return wardRequest(false); }, "tbInvStockCard", kSlipCounters,
                        dispensing + QStringList{"SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE "
                                                 "ISNULL(RecordStatus, '') <> ''"}};
        // The refused insert is the one into tbPharmaChargePrint, while the stock card, the stock
        // on hand and the audit log are observed too. Whatever the save wrote there before the
        // refusal has to be taken back.
        QTest::newRow("ward request, in-patient, save and print")
            << SaveCase{[] { return wardRequest(true); }, "tbPharmaChargePrint", kSlipCounters, dispensing};
        QTest::newRow("ward request, out-patient")
            << SaveCase{visitRequest, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("take-home") << SaveCase{takeHome, "tbInvStockCard", kSlipCounters,
                                               dispensing + QStringList{"SELECT count(*) FROM STATION..tbNurseHomeMeds "
                                                                        "WHERE ISNULL(RecordStatus, '') <> ''"}};
        QTest::newRow("unit dose") << SaveCase{unitDose, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("manual posting, in-patient")
            << SaveCase{manualInpatient, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("manual posting, out-patient")
            << SaveCase{manualOutpatient, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("return, in-patient")
            << SaveCase{[] { return patientReturn(true, 1); }, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("correction, out-patient")
            << SaveCase{[] { return patientReturn(false, 2); }, "tbInvStockCard", kSlipCounters, dispensing};
        QTest::newRow("station return") << SaveCase{
            stationReturn,
            "tbInvStockCard",
            kSlipCounters,
            {kStockCard, kOnHand, "SELECT count(*) FROM tbPharmaCommunication WHERE ISNULL(isPosted, 0) <> 0"}};
        QTest::newRow("employee medicines")
            << SaveCase{employee, "tbInvStockCard", kSlipCounters, {kStockCard, kOnHand, kAudit}};
        QTest::newRow("company medicines, in-patient")
            << SaveCase{companyInpatient,
                        "tbPharmaCompanyMeds",
                        kSlipCounters,
                        {kStockCard, kOnHand, "SELECT count(*) FROM tbPharmaCompanyMeds"}};
        QTest::newRow("company medicines, out-patient")
            << SaveCase{companyOutpatient,
                        "tbPharmaCompanyMeds",
                        kSlipCounters,
                        {kStockCard, kOnHand, "SELECT count(*) FROM tbPharmaCompanyMeds"}};
        QTest::newRow("cash assessment, save") << SaveCase{[] { return assessment(false, false); },
                                                           "BILLING.tbCashAssessment",
                                                           kAssessmentCounter,
                                                           {kAssessments, kChargePrint, kAudit}};
        QTest::newRow("cash assessment, save and print") << SaveCase{[] { return assessment(true, false); },
                                                                     "tbPharmaChargePrint",
                                                                     kAssessmentCounter,
                                                                     {kAssessments, kChargePrint, kAudit}};
        QTest::newRow("stand-alone sale") << SaveCase{[] { return assessment(false, true); },
                                                      "tbInvStockCard",
                                                      "SELECT ISNULL(SUM(SequenceNumber), 0) FROM tbInvSISequence",
                                                      {kStockCard, kOnHand, "SELECT count(*) FROM tbInvSalesInvoice"}};
        // With an empty counter the test neither reads nor compares a number. The second query
        // reads a flag, not a count, and takes a missing flag as 0.
        QTest::newRow("stand-alone sale cancelled")
            << SaveCase{invoiceCancellation,
                        "tbInvStockCard",
                        {},
                        {kStockCard, "SELECT ISNULL(isCancelled, 0) FROM tbInvSalesInvoice"}};
        QTest::newRow("cash sale of a note")
            << SaveCase{noteSale,
                        "tbPharmaCashStockCard",
                        "SELECT CashNumber FROM tbPharmaCashNumber",
                        {kStockCard, kOnHand, "SELECT count(*) FROM tbPharmaCashStockCard"}};
        QTest::newRow("replacement") << SaveCase{cashReplacement, "tbInvStockCard", {}, {kStockCard, kOnHand}};
        QTest::newRow("credit advice") << SaveCase{creditAdvice,
                                                   "BILLING.tbCashCreditAdvise",
                                                   "SELECT CMAdviseNum FROM BILLING..tbAssessmentNum",
                                                   {"SELECT count(*) FROM BILLING..tbCashCreditAdvise", kStockCard}};
        QTest::newRow("surcharge") << SaveCase{
            surcharge, "BILLING.tbCashAssessment", kAssessmentCounter, {kAssessments}};
    }

    // Presses save twice on one window: first with the trigger in place, when nothing may change,
    // then with it dropped, when the save must land. Nothing is entered again in between, so the
    // second press also proves that the first left a usable entry behind.
    void aFailedSaveKeepsTheWorkAndTheProgram() {
        QFETCH(SaveCase, c);
        Scene s = c.open();
        test::Fixture& f = *s.fixture;
        const QStringList entry = s.shown();
        // With an empty entry the later comparison of what the window shows would pass and prove
        // nothing.
        QVERIFY(!entry.isEmpty());
        const QVariant counter = c.counter.isEmpty() ? QVariant() : f.scalar(c.counter);
        const QVariantList before = values(f, c.observed);
        f.exec(triggerOn(c.failingTable));
        Prompt::reset();

        s.save();
        QVERIFY(!programEndRequested());
        // This check comes before the use of last(), which must not be called on an empty list.
        // When it fails, it returns from the test and prints the messages that were shown.
        QVERIFY2(Prompt::shownTexts().contains(kFailedSave), qPrintable(Prompt::shownTexts().join(" | ")));
        QCOMPARE(Prompt::shown().last().text, kFailedSave);
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
        QVERIFY(s.window->isVisible());
        QCOMPARE(s.shown(), entry);
        // The number is part of the same rollback: a counter that had moved would leave a gap for
        // a slip that was never saved.
        if (!c.counter.isEmpty()) QCOMPARE(f.scalar(c.counter), counter);
        QCOMPARE(values(f, c.observed), before);
        // Depth 0 means the failed save has closed its transaction; one left open would still be
        // there at the next press.
        QCOMPARE(f.db().transactionDepth(), 0);

        // Mended, the same entry saves with the next press.
        f.exec(QStringLiteral("DROP TRIGGER ") +
               (c.failingTable.contains(u'.') ? c.failingTable.section(u'.', 0, 0) + u'.' : QString()) +
               QStringLiteral("failSave"));
        Prompt::reset();
        s.save();
        QVERIFY(!programEndRequested());
        QVERIFY(!Prompt::shownTexts().contains(kFailedSave));
        // The lists differ as soon as one value does. This proves that the save landed, not that
        // all the observed values moved.
        QVERIFY2(values(f, c.observed) != before, qPrintable(Prompt::shownTexts().join(" | ")));
    }

    // The print server away: every posting window saves once, says the save
    // stands, that its slip was not printed and why, and where to reprint it;
    // the slip is kept as a PDF the message names, or, where that cannot be
    // written either (a full disk, a printouts folder that cannot be made),
    // the message says so. Nothing ends.
    void aSlipThatCannotBePrintedIsToldAfterItsSave_data() {
        QTest::addColumn<PrintCase>("c");
        QTest::addColumn<QString>("printouts");
        const QString posted = QStringLiteral("the list of posted medicines");
        const QList<std::pair<const char*, PrintCase>> windows{
            {"ward request", {[] { return wardRequest(true); }, kDocuments, posted}},
            {"take-home", {takeHome, kDocuments, posted}},
            {"unit dose", {unitDose, kDocuments, posted}},
            {"manual posting, in-patient", {manualInpatient, kDocuments, posted}},
            {"manual posting, out-patient", {manualOutpatient, kDocuments, posted}},
            {"employee medicines", {employee, kDocuments, posted}},
            {"company medicines, in-patient", {companyInpatient, kDocuments, posted}},
            {"company medicines, out-patient", {companyOutpatient, kDocuments, posted}},
            {"return, in-patient", {[] { return patientReturn(true, 1); }, kMemos, posted}},
            {"correction, out-patient", {[] { return patientReturn(false, 2); }, kMemos, posted}},
            {"cash assessment", {[] { return assessment(true, false); }, kAssessed, "the list of assessments"}},
            {"cash sale of a note", {noteSale, "SELECT count(DISTINCT CISlip) FROM tbPharmaCashStockCard", {}}},
            {"replacement", {cashReplacement, kDocuments, {}}},
            {"surcharge", {surcharge, kAssessed, "the surcharge list (Browse)"}}};
        // Pairs the 14 windows with three states of the printouts folder, which makes 42 rows with
        // names such as "ward request, full disk".
        for (const auto& [name, c] : windows)
            for (const char* printouts : {"kept", "full disk", "folder unwritable"})
                QTest::newRow(qPrintable(QString(name) + ", " + printouts)) << c << QString(printouts);
    }
    // Three results have to agree for a row to pass: one more saved document, one message of the
    // expected wording, and the PDF files found in the folder.
    void aSlipThatCannotBePrintedIsToldAfterItsSave() {
        QFETCH(PrintCase, c);
        QFETCH(QString, printouts);
        Scene s = c.open();
        test::Fixture& f = *s.fixture;
        const int before = f.scalar(c.saved).toInt();
        // The test process has no print server: the slip reaches none.
        setPrintSink({});
        test::useSourceReports();
        // Set up before the press and kept to the end of the test, because the PDF files are
        // listed after the save.
        test::PrintoutsFolder folder(printouts == QLatin1String("folder unwritable"));
        Prompt::reset();
        {
            // The optional is filled for the "full disk" row alone. The braces end it right after
            // the press, before the queries and the folder listing run.
            std::optional<test::FullDisk> disk;
            if (printouts == QLatin1String("full disk")) disk.emplace();
            pressPrintSave(s);
        }
        QVERIFY(!programEndRequested());
        // Exactly one more: a print that fails may neither undo the save nor lead to a second one.
        QCOMPARE(f.scalar(c.saved).toInt(), before + 1);
        QCOMPARE(f.db().transactionDepth(), 0);
        const QStringList shown = Prompt::shownTexts();
        const QString tail = c.reprintFrom.isEmpty() ? QStringLiteral(". No list reprints it.")
                                                     : ". Reprint it from " + c.reprintFrom + u'.';
        const QStringList kept = folder.pdfFiles();
        // value(0) answers an empty string when no PDF was kept, so a missing file fails the
        // checks below instead of reading past the end of the list. The path is escaped because
        // dots and backslashes have a meaning of their own in a pattern.
        const QString printout = printouts == QLatin1String("kept")
                                     ? "; the printout was kept as the PDF file " +
                                           QRegularExpression::escape(QDir::toNativeSeparators(kept.value(0)))
                                     : QStringLiteral(", and the printout could not be saved in [^\\r\\n]+");
        // Anchored at both ends, with dots that match no line break, so the whole message must be
        // one line: what was saved, why it was not printed, where the printout went, and the tail.
        // For a unit dose the tail is ". Reprint it from the list of posted medicines."
        const QRegularExpression told(
            QStringLiteral("^The .+ (was|were) saved under .+, but its (slip|receipt) could not be "
                           "printed: The print server cannot be reached") +
            printout + QRegularExpression::escape(tail) + u'$');
        QVERIFY2(shown.filter(told).size() == 1, qPrintable(shown.join(" | ")));
        // The folder has to bear the message out: one PDF when it names a file, none when it says
        // the printout could not be saved.
        QCOMPARE(kept.size(), printouts == QLatin1String("kept") ? 1 : 0);
        // Nothing says the slip was printed: no notice of a PDF printout, no "Saved and Print".
        QVERIFY2(shown.filter(QStringLiteral("No printer is installed")).isEmpty(), qPrintable(shown.join(" | ")));
        QVERIFY2(shown.filter(QStringLiteral("and Print")).isEmpty(), qPrintable(shown.join(" | ")));
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE '%and Print%'"), 0);
    }

    // The cash-basis read fails inside the save (on the server: a lock time-out, a lost link, a
    // refused permission): nothing is shown while the save holds its lock, and the save is told as
    // failed once it has rolled back, not as a cash-basis patient.
    void aCheckFailingInsideTheSaveIsAFailedSave_data() {
        QTest::addColumn<SaveCase>("c");
        const QStringList posted{kStockCard, kOnHand, kChargePrint};
        // The failing table stays empty because no trigger is made here; the failure comes from a
        // column the test drops.
        QTest::newRow("manual posting, in-patient") << SaveCase{manualInpatient, {}, kSlipCounters, posted};
        QTest::newRow("company medicines, in-patient") << SaveCase{
            companyInpatient, {}, kSlipCounters, {kStockCard, kOnHand, "SELECT count(*) FROM tbPharmaCompanyMeds"}};
    }
    void aCheckFailingInsideTheSaveIsAFailedSave() {
        QFETCH(SaveCase, c);
        Scene s = c.open();
        test::Fixture& f = *s.fixture;
        const QStringList entry = s.shown();
        const QVariant counter = f.scalar(c.counter);
        const QVariantList before = values(f, c.observed);
        // From here a statement that names OkeyCharge fails, and the error names the column, which
        // the check on the message looks for. The window was opened before this, while the column
        // was still there.
        f.exec("ALTER TABLE BILLING.tbBillPatientStatus DROP COLUMN OkeyCharge");
        Prompt::reset();
        s.save();
        const QStringList shown = test::shownTexts();
        // A single message rules out a cash-basis notice shown ahead of the failure, and it makes
        // the use of first() below valid.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("The save failed: ") && shown.first().contains("OkeyCharge") &&
                     shown.first().contains("Nothing was saved"),
                 qPrintable(shown.first()));
        QVERIFY(s.window->isVisible());
        QCOMPARE(s.shown(), entry);
        QCOMPARE(f.scalar(c.counter), counter);
        QCOMPARE(values(f, c.observed), before);
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // Another workstation holds the write lock past the wait: the pharmacist
    // is told so, keeps the lines, and the next press saves once it is free.
    void aSaveWaitingOnAnotherWorkstationIsToldAndKept() {
        // The database lies in files of a folder so that a second connection can open the same
        // data and lock it.
        const QString folder = test::tempFolder();
        test::RequestFixture f(false, folder);
        f.request("R1", "I01", 3);
        f.request("R2", "00077", 1);
        frmCommEntry w;
        test::openRequest(w);
        w.refreshSaveButtons();
        const QStringList lines = entryOf(*w.lines);
        auto other = Database::openEmbedded(folder, false);
        Database::EmbeddedOnly writeLock(*other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, and still
        // lets other connections read. The window's reads go on, and its save is what has to wait.
        other->execute("BEGIN IMMEDIATE");
        // Shortens the wait for the lock, so that the save gives up soon instead of holding up the
        // test.
        f.db().setBusyTimeout(100);
        Prompt::reset();
        click(w.cmdSave);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts(), QStringList{kBusy});
        QVERIFY(w.isVisible());
        QCOMPARE(entryOf(*w.lines), lines);
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.db().transactionDepth(), 0);

        // Frees the lock. The next press saves both requests from the same window, so the stock
        // card goes from 0 rows to 2 and the window closes, where the first press had left it
        // open.
        other->execute("ROLLBACK");
        Prompt::reset();
        click(w.cmdSave);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.count("tbInvStockCard"), 2);
        QCOMPARE(f.status("R1"), QString("P"));
    }
};

// The class carries Q_OBJECT and is defined in a source file, so its moc output has to be included
// after it.
TABLORA_TEST(FailedSaves)
#include "tst_FailedSaves.moc"
