/*
 * Runs the same two tests over three request windows, each wrapped by an opener that builds a
 * fixture, one pending request for I01 of quantity 3, and the window open on it. The opener also
 * hands back two functions, one to add a further request and one to load the window again, which
 * hide that each window has its own table or way of opening. Both tests save the first request and
 * then reopen the same window object, so state left over from the first showing would come to
 * light.
 */
#include "TakeHomeFixture.h"
#include "app/mdlMain.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "saves/SavingWindows.h"
#include "shared/entry/GridCellEditor.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

// A request window as the work queue keeps it between openings, on the
// fixture's patient with one complete request.
struct KeptWindow {
    // Declared before the window on purpose: members are destroyed last to first, so the window
    // goes while its fixture is still there. The functions below hold shared pointers too and are
    // released before both.
    std::shared_ptr<test::RequestFixture> fixture;
    std::shared_ptr<CommEntryFrame> window;
    // The station's next request for the patient: its number, item and dosage.
    std::function<void(const QString& number, const QString& item, const QString& dosage)> request;
    // Loads the patient's pending requests again and shows the window.
    std::function<void()> reopen;
    // The column and the grid's object name suit the in-patient and out-patient windows; takeHome
    // gives its own.
    int dosageColumn = col::Dosage;
    QString grid = QStringLiteral("grdItemList");
};

using Opener = std::function<KeptWindow()>;

// The window is held by a shared pointer because reopen captures it as well, and the test must
// find the same object after the save.
KeptWindow inPatient() {
    auto f = std::make_shared<test::RequestFixture>();
    f->request("R1", "I01", 3);
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    return {f, w,
            [f](const QString& number, const QString& item, const QString& dosage) {
                f->request(number, item, 2);
                // The fixture writes each request with dosage TID, so the wanted dosage, which may
                // be empty, is put in afterwards.
                f->exec("UPDATE STATION..tbNurseCommunicationFile SET DosageID = ? WHERE RequestNumber = ?",
                        {dosage, number});
            },
            [w] { test::openRequest(*w); }};
}

KeptWindow outPatient() {
    auto f = std::make_shared<test::RequestFixture>();
    auto w = test::openVisitRequest(*f, "I01", 3);
    return {f, w,
            [f](const QString& number, const QString& item, const QString& dosage) {
                // Copies the visit's details from request Q1 and replaces number, item, quantity
                // and dosage. Without a row Q1 the SELECT finds nothing and no request is added,
                // with no error from the statement.
                f->exec(
                    "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, "
                    "ItemID, IsGeneric, Quantity, DosageID, DoctorID, Amount, StationID, RoomID, UserID, "
                    "RequestDate, RecordStatus) "
                    "SELECT ?, IDNum, HospNum, InOut, RevenueID, ?, 0, 2, ?, DoctorID, 0, StationID, RoomID, UserID, "
                    "RequestDate, '' FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'Q1'",
                    {number, item, dosage});
            },
            [w] {
                // The window still holds its visit, so loading it again is enough; the other two
                // openers set the patient and station anew.
                w->Form_Load();
                test::showAndWait(*w);
            }};
}

KeptWindow takeHome() {
    auto f = std::make_shared<test::TakeHomeFixture>();
    gMaxReceiptEntry = 20;
    f->homeMed("H1", "I01", 3);
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    return {f,
            w,
            [f](const QString& number, const QString& item, const QString& dosage) {
                // The fixture writes take-home lines with dosage OD; the update below puts the
                // wanted one in its place, as for the in-patient.
                f->homeMed(number, item, 2);
                f->exec("UPDATE STATION..tbNurseHomeMeds SET DosageID = ? WHERE RequestNumber = ?", {dosage, number});
            },
            [w] { test::openTakeHome(*w); },
            thcol::Dosage,
            QStringLiteral("flexMSEntry")};
}

// Adds up the stock card quantities of one item. SUM over no rows is NULL, which IFNULL turns into
// 0, so an item never issued compares as a plain number.
double issuedOf(test::Fixture& f, const QString& item) {
    return f.scalar("SELECT IFNULL(SUM(Quantity), 0) FROM tbInvStockCard WHERE ItemID = ?", {item}).toDouble();
}

}  // namespace

// QTest keeps each data column's value in a QVariant, which takes a type of our own only once it
// is declared to Qt's type system.
Q_DECLARE_METATYPE(Opener)

// The frame the in-patient, out-patient and take-home request windows share,
// as the pharmacist meets it on a patient's next request.
class CommEntryFrames : public QObject {
    Q_OBJECT
private slots:
    // A complete request opens ready to save, also in a window shown before;
    // one that may not be saved says why.
    void theNextRequestOpensWithItsSaveButtons_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<QString>("reason");
        const QList<std::pair<const char*, Opener>> windows{
            {"in-patient", inPatient}, {"out-patient", outPatient}, {"take-home", takeHome}};
        // Each window gives two rows, six in all: one whose next request has a dosage and opens
        // with no reason, and one whose dosage is empty.
        for (const auto& [name, open] : windows) {
            QTest::newRow(qPrintable(QStringLiteral("%1, complete").arg(QLatin1String(name)))) << open << "OD"
                                                                                               << "";
            QTest::newRow(qPrintable(QStringLiteral("%1, without a dosage").arg(QLatin1String(name))))
                << open << ""
                << "Line 1 (AMOXICILLIN 500 MG) needs a dosage before the request can be saved.";
        }
    }
    void theNextRequestOpensWithItsSaveButtons() {
        QFETCH(Opener, open);
        QFETCH(QString, dosage);
        QFETCH(QString, reason);
        const KeptWindow k = open();
        CommEntryFrame& w = *k.window;
        QVERIFY(w.cmdSave->isEnabled());
        // Saving serves R1 and hides the window but does not destroy it; the next request is then
        // met in a window that has already been used.
        test::click(w.cmdSave);
        QVERIFY(!w.isVisible());
        QCOMPARE(issuedOf(*k.fixture, "I01"), 3.0);

        k.request("R2", "I02", dosage);
        k.reopen();
        QCOMPARE(w.lines->line(1).itemCode, QString("I02"));
        const bool ready = reason.isEmpty();
        QCOMPARE(w.cmdSave->isEnabled(), ready);
        QCOMPARE(w.cmdPrintSave->isEnabled(), ready);
        QCOMPARE(w.cmdSave->toolTip(), ready ? QString("Save Entry") : reason);
        QCOMPARE(w.cmdPrintSave->toolTip(), ready ? QString("Print/Save Entry") : reason);
        // A request without a dosage ends here, since its save button is disabled. The complete
        // one is saved, and the quantity 2 that the opener's request function writes must reach
        // the stock card.
        if (!ready) return;
        test::click(w.cmdSave);
        QCOMPARE(issuedOf(*k.fixture, "I02"), 2.0);
    }

    // With every request served, the window opens on one empty line: a
    // dosage chosen there is kept, with no quantity, as no item can take one.
    void aDosageOnTheEmptyLineTakesNoQuantity_data() {
        QTest::addColumn<Opener>("open");
        QTest::newRow("in-patient") << Opener(inPatient);
        QTest::newRow("out-patient") << Opener(outPatient);
        QTest::newRow("take-home") << Opener(takeHome);
    }
    void aDosageOnTheEmptyLineTakesNoQuantity() {
        QFETCH(Opener, open);
        const KeptWindow k = open();
        CommEntryFrame& w = *k.window;
        // Serves the only request, so the reopened window has nothing to load.
        test::click(w.cmdSave);
        k.reopen();
        // Rows counts the heading too, so 2 means the heading and one line.
        QCOMPARE(w.lines->Rows(), 2);
        QVERIFY(w.lines->line(1).isBlank());
        auto* grid = w.findChild<FlexGrid*>(k.grid);
        // The cell is row 0 for the grid and row 1 for the editor, both meaning the first line.
        grid->setCurrentCell(0, k.dosageColumn);
        w.editor->openOn(1, k.dosageColumn);
        QTest::keyClicks(w.txtEntry, "TID");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.dosage, QString("TID"));
        QVERIFY(!line.requested);
        QVERIFY(!line.issued);
        // With no quantity there is nothing to multiply, and the amount shows as empty text and
        // not as a zero.
        QCOMPARE(line.text(EntryField::Amount), QString());
    }
};

TABLORA_TEST(CommEntryFrames)
#include "tst_CommEntryFrames.moc"
