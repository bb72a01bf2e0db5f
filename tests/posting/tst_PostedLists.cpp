/*
 * Checks the posted-medicines lists of in-patients and out-patients by driving the real windows
 * with keys and clicks and comparing grid cells, labels, prompts, printed text and database rows.
 * A test builds a Fixture, lets seed open the services on its database and insert the patients and
 * items, adds postings, and then opens the window, which reads that data when a patient is loaded.
 * The order matters, since the windows work through global services and settings such as gDrug,
 * gSeniorDiscountPercent, gClientCode and gHostID. Printed slips are caught through a global print
 * sink, and report windows through a dialog handler queued before the click that opens them.
 */
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnPosting.h"
#include "returns/return/ReturnTwin.h"
#include "shared/IssueStockCard.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "suite/StockCardLine.h"
#include "support/FailingPrintouts.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/ShownWhole.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <tuple>

using namespace tablora;
using tablora::test::Fixture;

namespace {

// kAdm belongs to hospital number H1 and kAdm2 to H2, so a test can switch between two people and
// see whether figures or marks of the first stay behind.
const QString kAdm = QStringLiteral("2026000101");
const QString kAdm2 = QStringLiteral("2026000102");
// An out-patient visit of H1, the same person as kAdm, so both windows show SANTOS, ANA and the
// same senior card.
const QString kOpd = QStringLiteral("260000201B");

// Components, patients, items and the postings of the tests.
void seed(Fixture& f) {
    // The windows reach the database through these globals, so they are made and connected on the
    // fixture's own database before a test opens a window.
    gDrug = new DrugService;
    gPatient = new PatientService;
    gOutpatient = new OutpatientService;
    gInpatientList = new InpatientPicker;
    gOutpatientList = new OutpatientPicker;
    const QString cs = f.db().connectionString();
    // QVERIFY leaves only the function it stands in: when a connection fails, seed returns early
    // with the failure recorded and the calling test still runs on. The macro also needs a
    // function that returns void.
    QVERIFY(gDrug->InitConnection(cs) && gPatient->InitConnection(cs) && gOutpatient->InitConnection(cs) &&
            gInpatientList->InitConnection(cs) && gOutpatientList->InitConnection(cs));
    // Expected figures in the senior tests rest on this rate: 1,000.00 of a discountable item
    // becomes 800.00, and 500.00 becomes 400.00.
    gSeniorDiscountPercent = 20;
    // H1 has a senior ID and a booklet number, H2 has NULL for both. The NULL ID lets a test see
    // what the card shows when nothing is stored.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, SeniorCitizenID, SCBookletNumber) "
        "VALUES ('H1', 'SANTOS', 'ANA', 'FEMALE', 'SC-77', 'B-9'), ('H2', 'REYES', 'BEN', 'MALE', NULL, NULL)");
    f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NIC', 'Nursery'), ('3W', 'Third West')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('301', 'Ward', '3W'), "
        "('N1', 'Nursery', 'NIC')");
    // AccountNum equals HospNum here, which makes both admissions self-paying; the slip tests rely
    // on no company being printed for them.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID, LastName, FirstName) VALUES "
        "(?, 'H1', 'H1', '301', 'SANTOS', 'ANA'), (?, 'H2', 'H2', '301', 'REYES', 'BEN')",
        {kAdm, kAdm2});
    // The patient's-medicine tag is kept in this second table, one row per admission, and starts
    // at 0 so that a test can tell which admission a click has marked.
    f.exec("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, PatientsMed) VALUES (?, 0), (?, 0)", {kAdm, kAdm2});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, LastName, FirstName) "
        "VALUES (?, 'H1', 'H1', 'SANTOS', 'ANA')",
        {kOpd});
    f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G1', 'PARACETAMOL')");
    // I1 has a generic name and takes the senior discount; I2 has no generic and takes none. One
    // pair of items thus covers both ways a description is composed and both ways an amount is
    // priced.
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, GenericID, isSeniorDiscounted) VALUES "
        "('I1', 'BIOGESIC', '500MG TAB', 'G1', 1), ('I2', 'GAUZE', '4X4', NULL, 0)");
}

void post(Fixture& f, const QString& id, const QString& item, const QString& kind, const QString& ref, double amount,
          const QString& room = QStringLiteral("301")) {
    // An issue keeps its number in RefNum with summary code PH; a return or an adjustment gets PC,
    // the fixed slip CS-1 in RefNum and its own number in CreditMemoNum. For example, kind "R"
    // with ref "CM-1" stores PostOrReturn 2, RefNum CS-1 and CreditMemoNum CM-1. A kind other than
    // "I" or "R" is stored as 3, an adjustment.
    const bool issue = kind == QLatin1String("I");
    // Quantity is fixed at 2 and the date is the same for each card, so tests that need other
    // quantities or dates insert their own rows.
    f.exec(
        "INSERT INTO tbInvStockCard (IdNum, ItemID, TransDate, SummaryCode, PostOrReturn, RefNum, CreditMemoNum, "
        "Quantity, Amount, UserID, DosageID, RoomID) VALUES (?, ?, '2026-03-04 14:05:00', ?, ?, ?, ?, 2, ?, "
        "'1001', 'BID', ?)",
        {id, item, issue ? "PH" : "PC",
         kind == QLatin1String("I")   ? 1
         : kind == QLatin1String("R") ? 2
                                      : 3,
         issue ? ref : QStringLiteral("CS-1"), issue ? QString() : ref, amount, room});
}

// A ward request of the admission charged less the senior-citizen discount at its posting, each line
// (item, quantity, amount before, amount charged) as the request window posts it; then its take-backs
// (item, quantity) as the return window posts them, each its own credit memo.
void postDiscountedRequest(Fixture& f, const QList<std::tuple<QString, double, double, double>>& issued,
                           const QList<std::pair<QString, double>>& returned) {
    for (const auto& [item, quantity, before, charged] : issued) {
        // The stock row gives the item a selling price equal to the undiscounted unit price, 18.24
        // / 8 = 2.28 for the paracetamol, and 100 on hand, which covers the quantities the test
        // issues.
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn) VALUES (?, '20', 100, ?)",
               {item, before / quantity});
        // Holding the stock, making the card and appending it happen inside one unit of work, and
        // commit comes last, after the card has been appended.
        UnitOfWork work(f.db());
        holdStock({{item, QStringLiteral("20")}});
        EntryLine line;
        line.itemCode = item;
        line.issued = quantity;
        line.amount = Currency::fromDouble(charged);
        // The line carries both figures, the charged amount and the one before the discount, for
        // example 14.59 and 18.24. Without the second the list could not tell this line from one
        // still to be discounted.
        line.discounted = true;
        line.oldAmount = Currency::fromDouble(before);
        StockCardLine card = issueStockCardLine({"H1", kAdm, "301", {}, {}, "20", 1}, line, "CS-7", charged);
        gDrug->Drug.AppendStockCard(card);
        work.commit();
    }
    for (const auto& [item, quantity] : returned) {
        UnitOfWork work(f.db());
        holdStock({{item, QStringLiteral("20")}});
        const ReturnTwin& twin = ReturnTwin::inPatientWindow();
        EntryLines lines(returnColumns(twin));
        EntryLine line;
        // The return names the slip it takes back from, and must match the CS-7 of the issue
        // above. No amount is set on the line, so the money of the credit memo has to come from
        // the posting itself.
        line.chargeSlip = QStringLiteral("CS-7");
        line.itemCode = item;
        line.issued = quantity;
        lines.setLines({line});
        ReturnPosting posting(lines, twin, {false, kAdm, "H1", "301", {}, "20", {}, {}, 1});
        // The stock and the posting's own holds are taken before post is called, and the work is
        // committed only after the outcome is known.
        posting.holdInOrder();
        // If the outcome differs, QCOMPARE returns from this helper before the commit, and the
        // remaining take-backs are not posted.
        QCOMPARE(posting.post(), ReturnPosting::Outcome::Posted);
        work.commit();
    }
}

// The four postings of the totals example.
void postExample(Fixture& f, const QString& id) {
    // Issues come to 1,000 + 250.50 = 1,250.50; the return of 100 and the adjustment of 50 bring
    // the net to 1,100.50. The adjustment is deducted, not added.
    post(f, id, "I1", "I", "CS-1", 1000);
    post(f, id, "I2", "I", "CS-2", 250.5);
    post(f, id, "I1", "R", "CM-1", 100);
    post(f, id, "I1", "A", "AJ-1", 50);
}

// Shortens the comparisons of the total labels, which are made on the formatted text with its
// thousands comma and two decimals.
QString text(QLabel* l) { return l->text(); }

// Finds the first row whose column 1 holds the slip or memo number, skipping the heading in row 0;
// -1 means no such row. Other grid columns used in the tests are 2 for who issued, 3 for the drug
// name, 4 for the item code, 5 for the kind of transaction, 7 for the amount shown and 13 for the
// amount before the discount.
int gridRowOf(const FlexGrid& g, const QString& ref) {
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == ref) return r;
    return -1;
}

// The out-patients' or the in-patients' posted list, shown with no patient.
std::unique_ptr<PostedListWindow> postedList(bool outPatient) {
    // Both windows are handled through their common base, so one test body can run for in-patients
    // and out-patients with a flag choosing the class.
    std::unique_ptr<PostedListWindow> w;
    if (outPatient)
        w = std::make_unique<frmListPostedOP>();
    else
        w = std::make_unique<frmListPosted>();
    w->show();
    return w;
}

// The list showing the senior card of a patient marked senior.
std::unique_ptr<PostedListWindow> seniorCardShown(Fixture& f, bool outPatient) {
    // The marks are set before the window searches, because the list reads them when it loads the
    // patient. There is no WHERE clause, so every seeded admission, and the visit below, becomes
    // senior.
    f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1");
    f.exec("UPDATE PATIENT_DATA..tbOutPatient SET PharmaSeniorDiscounted = 1");
    std::unique_ptr<PostedListWindow> w = postedList(outPatient);
    QTest::keyClicks(w->txtFind, outPatient ? kOpd : kAdm);
    // Return in the search box runs the search, so the card is filled when the window is handed
    // back.
    QTest::keyClick(w->txtFind, Qt::Key_Return);
    return w;
}

// Captures what the report printer receives.
struct Printed {
    QStringList texts;
    Printed() {
        // The sink is one global hook that holds a pointer to this object, so the object must stay
        // where it was built and must be alive while a print is triggered. Its place in a test
        // decides which prints are caught.
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    // Takes the hook away again, so that a later print does not call into a destroyed object.
    ~Printed() { setPrintSink({}); }
};

}  // namespace

// Qt Test runs each private slot as a test, except init and the slots ending in _data; a slot with
// a _data partner runs once for each row that partner adds. The test bodies build their own
// Fixture, so rows do not share database contents.
class PostedLists : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row.
    void init() { test::useSourceReports(); }

    // The two windows sum the same postings differently. In-patients see 1,250.50 posted with the
    // adjustment of 50.00 in a label of its own; for out-patients the adjustment is already taken
    // off the posted sum, 1,250.50 - 50.00 = 1,200.50. Both arrive at 1,100.50 after the return of
    // 100.00.
    void totals_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("total");
        QTest::newRow("in-patient") << false << "1,250.50"
                                    << "100.00"
                                    << "1,100.50";
        QTest::newRow("out-patient") << true << "1,200.50"
                                     << "100.00"
                                     << "1,100.50";
    }
    void totals() {
        QFETCH(bool, outPatient);
        Fixture f;
        seed(f);
        postExample(f, outPatient ? kOpd : kAdm);
        std::unique_ptr<PostedListWindow> w;
        if (outPatient) {
            // The number is passed with blanks around it to check that the window trims it before
            // searching and displaying it.
            w = std::make_unique<frmListPostedOP>(QStringLiteral(" ") + kOpd + QStringLiteral(" "));
        } else {
            w = std::make_unique<frmListPosted>(QStringLiteral(" ") + kAdm);
        }
        w->show();
        QCOMPARE(w->txtFind->text(), outPatient ? kOpd : kAdm);
        // A window opened for a given patient locks the search box, unlike one opened without a
        // patient.
        QVERIFY(!w->txtFind->isEnabled());
        // Four postings and the heading row.
        QCOMPARE(w->flexMSHList->Rows(), 5);
        QCOMPARE(w->flexMSHList->TextMatrix(2, 7), QStringLiteral("250.50"));
        QCOMPARE(w->flexMSHList->TextMatrix(gridRowOf(*w->flexMSHList, "CM-1"), 5), QStringLiteral("Returned"));
        QCOMPARE(w->flexMSHList->TextMatrix(gridRowOf(*w->flexMSHList, "AJ-1"), 5), QStringLiteral("Adjusted"));
        QFETCH(QString, posted);
        QFETCH(QString, returned);
        QFETCH(QString, total);
        QCOMPARE(text(w->lblTotalPosted), posted);
        QCOMPARE(text(w->lblTotalReturn), returned);
        QCOMPARE(text(w->lblTotal), total);
        // Checked for in-patients only, since the out-patient list nets the adjustment into its
        // posted total.
        if (!outPatient) QCOMPARE(text(w->lblAdjusted), QStringLiteral("50.00"));
        // The percentage joins the caption once a patient is loaded; before that the box reads
        // without it, as the next test shows.
        QCOMPARE(w->chkSenior->text(), QStringLiteral("&Senior Citizen (20 %)"));
    }

    void searchByTypingAndEmptyPatient() {
        Fixture f;
        seed(f);
        postExample(f, kAdm);
        frmListPosted w;
        w.show();
        QVERIFY(w.txtFind->isEnabled());
        QCOMPARE(w.chkSenior->text(), QStringLiteral("&Senior Citizen"));
        QTest::keyClicks(w.txtFind, kAdm);
        QTest::keyClick(w.txtFind, Qt::Key_Return);
        QCOMPARE(text(w.lblTotal), QStringLiteral("1,100.50"));
        // The button goes off after a search and comes back as soon as the number in the box
        // changes, so the same number is not searched twice in a row by clicking.
        QVERIFY(!w.cmdFind->isEnabled());
        // A patient without postings: empty layout and zero totals, not the previous figures.
        w.txtFind->setText(kAdm2);
        QVERIFY(w.cmdFind->isEnabled());
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QCOMPARE(w.lblPatInfo[1]->text(), QStringLiteral("REYES, BEN"));
        // An empty list keeps one blank row under the heading, so two rows mean no postings here,
        // not one.
        QCOMPARE(w.flexMSHList->Rows(), 2);
        QCOMPARE(w.flexMSHList->TextMatrix(0, 3).trimmed(), QStringLiteral("Drug Name"));
        QCOMPARE(text(w.lblTotalPosted), QStringLiteral("0.00"));
        QCOMPARE(text(w.lblTotal), QStringLiteral("0.00"));
        // Unknown patient: told, nothing else changes.
        w.txtFind->setText("999");
        QTest::mouseClick(w.cmdFind, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QStringLiteral("Patient not found."));
        // The failed search leaves the previous patient on display, so the name is still the one
        // found before "999" was typed.
        QCOMPARE(w.lblPatInfo[1]->text(), QStringLiteral("REYES, BEN"));
    }

    void accessKeysLeadToTheSearchBox_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("caption");
        QTest::newRow("in-patient") << false << "&Admission No.";
        QTest::newRow("out-patient") << true << "&OPD No.";
    }
    void accessKeysLeadToTheSearchBox() {
        QFETCH(bool, outPatient);
        QFETCH(QString, caption);
        Fixture f;
        seed(f);
        const std::unique_ptr<PostedListWindow> w = postedList(outPatient);
        QLabel* label = nullptr;
        // Goes through every label of the window: the one with the expected caption is kept for
        // the checks below, and any other label containing "&" must have a buddy.
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->text() == caption) label = l;
            // A label's "&" is an access key only with a buddy; otherwise it shows as typed.
            else
                QVERIFY2(!l->text().contains('&') || l->buddy(), qPrintable(l->text()));
        }
        // Without this check a changed caption would leave the pointer null and the buddy
        // comparison below would dereference it.
        QVERIFY(label);
        QCOMPARE(label->buddy(), w->txtFind);
    }

    void headerBoxesHoldTheirValues_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void headerBoxesHoldTheirValues() {
        QFETCH(bool, outPatient);
        Fixture f;
        seed(f);
        f.exec(
            "UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'OSCA-2026-004512', SCBookletNumber = 'BK-0099123'");
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1");
        f.exec("UPDATE PATIENT_DATA..tbOutPatient SET PharmaSeniorDiscounted = 1");
        const std::unique_ptr<PostedListWindow> w = postedList(outPatient);
        // Compares the pixel width of the box with the width of the text in the box's own font,
        // plus 4 pixels to spare for the edges.
        const auto fits = [](QWidget* box, const QString& text) {
            return box->width() >= box->fontMetrics().horizontalAdvance(text) + 4;
        };
        // Before a patient: Station, Age, Sex (and the out-patient's doctor) and the totals already have room for a
        // value.
        const QList<int> boxes = outPatient ? QList<int>{2, 3, 4} : QList<int>{3, 5, 6};
        // Samples pair by position with the indexes in boxes, so both lists must keep the same
        // length and order. For out-patients, box 2 is measured with a doctor's name, box 3 with
        // an age and box 4 with a sex.
        const QStringList samples = outPatient ? QStringList{"BAUTISTA, RAMON", "45 Y", "F"}
                                               : QStringList{"3W - Third West", "45 Y", "F"};
        for (int i = 0; i < boxes.size(); ++i)
            QVERIFY2(fits(w->lblPatInfo[boxes[i]], samples[i]),
                     qPrintable(QString::number(w->lblPatInfo[boxes[i]]->width())));
        for (QLabel* total : {w->lblTotalPosted, w->lblTotalReturn, w->lblTotal, w->lblDiscount})
            QVERIFY(fits(total, "12,345.67"));
        // Only now is a patient loaded. The senior frame and its long ID and booklet number appear
        // with the load, so they are measured after it, while the boxes above were measured empty.
        QTest::keyClicks(w->txtFind, outPatient ? kOpd : kAdm);
        QTest::keyClick(w->txtFind, Qt::Key_Return);
        QVERIFY(!w->fraSC->isHidden());
        QCOMPARE(w->txtSCID->text(), QStringLiteral("OSCA-2026-004512"));
        QVERIFY(fits(w->txtSCID, w->txtSCID->text()));
        QVERIFY(fits(w->txtBookletNumber, w->txtBookletNumber->text()));
    }

    void aPatientWithoutPostingsShowsAnEmptyList_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<bool>("senior");
        QTest::newRow("in-patient") << false << false;
        QTest::newRow("out-patient") << true << false;
        QTest::newRow("out-patient, senior") << true << true;
    }
    void aPatientWithoutPostingsShowsAnEmptyList() {
        QFETCH(bool, outPatient);
        QFETCH(bool, senior);
        Fixture f;
        seed(f);
        // The senior row checks that a discount worked out over no postings gives 0.00 and still
        // leaves the box ticked.
        if (senior) f.exec("UPDATE PATIENT_DATA..tbOutPatient SET PharmaSeniorDiscounted = 1");
        const std::unique_ptr<PostedListWindow> w = postedList(outPatient);
        QTest::keyClicks(w->txtFind, outPatient ? kOpd : kAdm);
        QTest::keyClick(w->txtFind, Qt::Key_Return);
        // An error that ends the program would show up here, even if the window still looked
        // right.
        QVERIFY(!programEndRequested());
        QCOMPARE(w->lblPatInfo[1]->text(), QStringLiteral("SANTOS, ANA"));
        QCOMPARE(w->flexMSHList->Rows(), 2);
        // The single row under the heading is blank: its amount is an empty text, not 0.00.
        QCOMPARE(w->flexMSHList->TextMatrix(1, 7), QString());
        for (QLabel* total : {w->lblTotalPosted, w->lblTotalReturn, w->lblTotal, w->lblDiscount})
            QCOMPARE(text(total), QStringLiteral("0.00"));
        QCOMPARE(w->chkSenior->isChecked(), senior);
    }

    // The rows follow the lookup from best to worst match: a name in the dispenser list, a name in
    // the employee master, the bare code when neither knows it, and nothing when no code was
    // stored.
    void issuedByNamesTheStoredDispenser_data() {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dispenser list") << QVariant(1002) << "PASCUAL, ANGELICA";
        QTest::newRow("employee master") << QVariant(3001) << "GONZALES, TERESA";
        QTest::newRow("unknown code") << QVariant(77) << "77";
        QTest::newRow("none") << QVariant() << "";
    }
    void issuedByNamesTheStoredDispenser() {
        QFETCH(QVariant, code);
        QFETCH(QString, shown);
        Fixture f;
        seed(f);
        // Codes 1002 and 3001 are placed in different tables, one each, so a name in the grid
        // proves which table it came from.
        f.exec(
            "INSERT INTO tbPharmaDispenser (Code, DispenserName, EmployeeID) VALUES ('1002', 'PASCUAL, ANGELICA', "
            "'1002')");
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('3001', 'GONZALES', "
            "'TERESA')");
        post(f, kAdm, "I1", "I", "CS-1", 100);
        // No WHERE clause is needed, as the test has posted a single card. A null QVariant stores
        // NULL, which is the "none" row.
        f.exec("UPDATE tbInvStockCard SET DispenserCode = ?", {code});
        frmListPosted w(kAdm);
        w.show();
        QCOMPARE(w.flexMSHList->TextMatrix(0, 2).trimmed(), QStringLiteral("Issued by"));
        QCOMPARE(w.flexMSHList->TextMatrix(1, 2), shown);
    }

    // Dates with their time, the hospital's long slip and memo numbers, long codes and figures in thousands are
    // read whole in the window's own size.
    void datesNumbersCodesAndFiguresShowWhole_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void datesNumbersCodesAndFiguresShowWhole() {
        QFETCH(bool, outPatient);
        Fixture f;
        seed(f);
        const QString id = outPatient ? kOpd : kAdm;
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('1000012345', 'AMOXICILLIN', '500MG')");
        // One issue and one return of the same slip, both with wide values. The return has its own
        // memo number, and the grid must show that number instead of the slip's.
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, TransDate, SummaryCode, PostOrReturn, RefNum, CreditMemoNum, "
            "Quantity, Amount, UserID, RoomID) VALUES "
            "(?, '1000012345', '2026-12-06 10:45:00', 'PH', 1, 'NCS0001234567', NULL, 12500, 1234567.89, '1001', "
            "'301'), "
            "(?, '1000012345', '2026-12-06 11:05:00', 'PC', 2, 'NCS0001234567', 'NCM0007654321', -2500, 246913.58, "
            "'1001', '301')",
            {id, id});
        std::unique_ptr<PostedListWindow> w;
        if (outPatient) {
            w = std::make_unique<frmListPostedOP>(kOpd);
        } else {
            w = std::make_unique<frmListPosted>(kAdm);
        }
        w->show();
        const FlexGrid& g = *w->flexMSHList;
        QCOMPARE(g.Rows(), 3);
        // Row 2 is the later posting, the return.
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("NCM0007654321"));
        QCOMPARE(g.TextMatrix(1, 7), QStringLiteral("1,234,567.89"));
        // Row 0 is the heading. cutShort returns an empty text for a cell that is readable whole;
        // otherwise its text serves as the failure message.
        for (int row : {0, 1, 2})
            for (int col : {0, 1, 4, 6, 7})
                QVERIFY2(test::cutShort(g, row, col).isEmpty(), qPrintable(test::cutShort(g, row, col)));
        // Every heading reads whole ("Transaction" among them).
        for (int col = 0; col < g.Cols(); ++col)
            if (!g.isColumnHidden(col))
                QVERIFY2(test::cutShort(g, 0, col).isEmpty(), qPrintable(test::cutShort(g, 0, col)));
    }

    // An issue and a full return of a discountable item cancel out, also in their discount: 200.00
    // off the issue less 200.00 off the return is 0.00. What remains is the 333.33 of an item that
    // takes no discount, so the total is the same figure.
    void seniorDiscountAndReversal() {
        Fixture f;
        seed(f);
        post(f, kAdm, "I1", "I", "CS-1", 1000);
        post(f, kAdm, "I1", "R", "CM-1", 1000);
        post(f, kAdm, "I2", "I", "CS-2", 333.33);
        frmListPosted w(kAdm);
        w.show();
        QVERIFY(w.fraSC->isHidden());
        // The click stores the mark and reprices the list at once; the test does not search again.
        w.chkSenior->click();
        QCOMPARE(f.scalar("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {kAdm}).toInt(),
                 1);
        QCOMPARE(w.flexMSHList->TextMatrix(1, 7), QStringLiteral("800.00"));
        QCOMPARE(w.flexMSHList->TextMatrix(2, 7), QStringLiteral("800.00"));
        QCOMPARE(w.flexMSHList->TextMatrix(3, 7), QStringLiteral("333.33"));  // takes no discount
        QCOMPARE(text(w.lblDiscount), QStringLiteral("0.00"));
        QCOMPARE(text(w.lblTotal), QStringLiteral("333.33"));
        QVERIFY(!w.fraSC->isHidden());
        QVERIFY(!w.cmdPrintSeniorList->isHidden());
        // The second click must undo everything the first one did: the stored mark, the amounts in
        // the grid and the senior frame.
        w.chkSenior->click();
        QCOMPARE(f.scalar("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {kAdm}).toInt(),
                 0);
        QCOMPARE(w.flexMSHList->TextMatrix(1, 7), QStringLiteral("1,000.00"));
        QCOMPARE(text(w.lblDiscount), QStringLiteral("0.00"));
        QVERIFY(w.fraSC->isHidden());
    }

    // DELA CRUZ's ward request took the senior-citizen discount at its posting: 8 paracetamol charged 14.59
    // (18.24 before it), 6 co-amoxiclav 240.24 (300.30), 3 omeprazole 22.63 (28.29); 4 paracetamol and the
    // 6 co-amoxiclav come back, leaving 29.92. Beside it 100.00 of paracetamol posted undiscounted. The list
    // shows each line at what it was charged and its amount before the discount, takes the discount once,
    // only off the line not yet discounted when the admission is marked senior, and the printed list
    // (report 9) shows the same figures.
    void aLineDiscountedAtItsPostingIsDiscountedOnce_data() {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        // Net before discounts is 446.83 - 309.42 = 137.41. The discount given at posting, less
        // what the returns took back, is 3.65 + 60.06 + 5.66 - 1.82 - 60.06 = 7.49, and 137.41 -
        // 7.49 = 129.92. Marking the admission senior adds 20.00 for the undiscounted 100.00,
        // giving 27.49 and 109.92.
        QTest::newRow("marked senior") << true << "109.92"
                                       << "27.49";
        QTest::newRow("not marked") << false << "129.92"
                                    << "7.49";
    }
    void aLineDiscountedAtItsPostingIsDiscountedOnce() {
        QFETCH(bool, marked);
        QFETCH(QString, total);
        QFETCH(QString, discount);
        Fixture f;
        seed(f);
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, isSeniorDiscounted) VALUES "
            "('I3', 'CO-AMOXICLAV', '625MG TAB', 1), ('I4', 'OMEPRAZOLE', '20MG CAP', 1)");
        // The mark is stored directly and before the window opens, so the figures come from
        // loading the list and not from a click on the box.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = ? WHERE IDNum = ?", {marked ? 1 : 0, kAdm});
        post(f, kAdm, "I1", "I", "CS-8", 100);
        postDiscountedRequest(f, {{"I1", 8, 18.24, 14.59}, {"I3", 6, 300.30, 240.24}, {"I4", 3, 28.29, 22.63}},
                              {{"I1", 4}, {"I3", 6}});
        frmListPosted w(kAdm);
        w.show();
        const FlexGrid& g = *w.flexMSHList;
        // Both amounts are compared for each row. The return of 4 out of 8 paracetamol is half of
        // each figure: 14.59 / 2 rounds to 7.30, and 18.24 / 2 is 9.12. The marked admission
        // changes only the first row, from 100.00 to 80.00.
        QStringList shown;
        for (int row = 1; row < g.Rows(); ++row)
            shown << g.TextMatrix(row, 4) + u' ' + g.TextMatrix(row, 7) + u' ' + g.TextMatrix(row, 13);
        // Item, amount shown and amount before the discount, the undiscounted line first (posted earlier).
        QCOMPARE(shown, (QStringList{marked ? "I1 80.00 100.00" : "I1 100.00 100.00", "I1 14.59 18.24",
                                     "I3 240.24 300.30", "I4 22.63 28.29", "I1 7.30 9.12", "I3 240.24 300.30"}));
        // The totals are of the amounts before the discount, and the discount is taken off them once.
        QCOMPARE(text(w.lblTotalPosted), QStringLiteral("446.83"));
        // Returns count at the amount before the discount too: 9.12 + 300.30 = 309.42.
        QCOMPARE(text(w.lblTotalReturn), QStringLiteral("309.42"));
        QCOMPARE(text(w.lblTotal), total);
        QCOMPARE(text(w.lblDiscount), discount);
        QString printed;
        // The handler runs when the report window opens during the click below, so it must be
        // queued first. A QCOMPARE that fails inside it leaves only the lambda; the failure is
        // recorded and the test goes on.
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            QCOMPARE(view->WhatReport, qint16(9));
            printed = view->report()->document().text();
        });
        QTest::mouseClick(w.cdmPrintPosted, Qt::LeftButton);
        for (const QString& figure : {QStringLiteral("Total Posted: 446.83"), QStringLiteral("Total Returned: 309.42"),
                                      QStringLiteral("Total Discount: ") + discount})
            QVERIFY2(printed.contains(figure), qPrintable(printed));
        for (const char* before : {"18.24", "300.30", "28.29", "9.12"})
            QVERIFY2(printed.contains(QLatin1String(before)), before);
    }

    // Billing closed the bill or the visit after the list was read: the mark would reprice a closed bill.
    void theSeniorMarkIsRefusedOnABillClosedSinceTheLoad_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<bool>("markedBefore");
        QTest::addColumn<QString>("close");
        // What opens it again: the empty date the server stores is no closed bill; a visit charged to the
        // patient's own account is no closed visit.
        QTest::addColumn<QString>("reopen");
        const QString closeBill =
            "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-05 10:00:00' WHERE IDNum = ?";
        const QString reopenBill =
            "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '1900-01-01 00:00:00' WHERE IDNum = ?";
        // Closing a visit takes three values: an account other than the patient's own, a dcrdate
        // and an AdmDate. Reopening restores only the account and leaves both dates in place, so
        // the dates alone do not close a visit.
        const QString closeVisit =
            "UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C-ACME', dcrdate = '2026-03-05 10:00:00', AdmDate = "
            "'2026-03-01 08:00:00' WHERE IDNum = ?";
        const QString reopenVisit = "UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = HospNum WHERE IDNum = ?";
        QTest::newRow("in-patient marking") << false << false << closeBill << reopenBill;
        QTest::newRow("in-patient unmarking") << false << true << closeBill << reopenBill;
        QTest::newRow("out-patient marking") << true << false << closeVisit << reopenVisit;
        QTest::newRow("out-patient unmarking") << true << true << closeVisit << reopenVisit;
    }
    void theSeniorMarkIsRefusedOnABillClosedSinceTheLoad() {
        QFETCH(bool, outPatient);
        QFETCH(bool, markedBefore);
        QFETCH(QString, close);
        QFETCH(QString, reopen);
        Fixture f;
        seed(f);
        const QString id = outPatient ? kOpd : kAdm;
        // The mark lives in a different table for each kind of patient, and a table name cannot be
        // bound as a parameter, so it is put into the text of the statement.
        const QString mark = QStringLiteral("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..") +
                             (outPatient ? "tbOutPatient" : "tbPatient") + " WHERE IDNum = ?";
        post(f, id, "I1", "I", "CS-1", 1000);
        f.exec(QStringLiteral("UPDATE PATIENT_DATA..%1 SET PharmaSeniorDiscounted = ?")
                   .arg(outPatient ? "tbOutPatient" : "tbPatient"),
               {markedBefore ? 1 : 0});
        std::unique_ptr<PostedListWindow> w;
        if (outPatient)
            w = std::make_unique<frmListPostedOP>(kOpd);
        else
            w = std::make_unique<frmListPosted>(kAdm);
        w->show();
        // The stored mark prices the list on loading: 1,000.00 unmarked, 800.00 marked.
        const QString shown = markedBefore ? QStringLiteral("800.00") : QStringLiteral("1,000.00");
        QCOMPARE(w->flexMSHList->TextMatrix(1, 7), shown);
        // The bill is closed behind the open window, which still holds what it read before. The
        // refusal therefore has to come from looking at the stored bill again when the box is
        // clicked.
        f.exec(close, {id});
        // Clears what was told so far, so that the comparison below can require exactly one
        // message.
        Prompt::reset();
        w->chkSenior->click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"Patient bill is closed.  You are not allowed to enter charges."});
        QCOMPARE(Prompt::shown().last().title, QStringLiteral("MESSAGE"));
        // A click toggles the box before the refusal, so the window has to put it back; box,
        // amounts and stored mark must agree again.
        QCOMPARE(w->chkSenior->isChecked(), markedBefore);
        QCOMPARE(w->flexMSHList->TextMatrix(1, 7), shown);
        QCOMPARE(f.scalar(mark, {id}).toInt(), markedBefore ? 1 : 0);
        f.exec(reopen, {id});
        w->chkSenior->click();
        // With the bill open again the same click goes through and flips the stored mark, 0 to 1
        // or 1 to 0. This shows that the refusal above was due to the closed bill alone.
        QCOMPARE(f.scalar(mark, {id}).toInt(), markedBefore ? 0 : 1);
    }

    // Each patient found shows their own stored tag; a click on no patient tags nobody.
    void thePatientsMedBoxShowsTheShownPatientsTag() {
        Fixture f;
        seed(f);
        frmListPosted w;
        w.show();
        w.chkPatientsMed->click();
        QVERIFY(!w.chkPatientsMed->isChecked());
        // The sum covers both admissions, so 0 proves that the click marked neither of them.
        QCOMPARE(f.scalar("SELECT SUM(PatientsMed) FROM PATIENT_DATA..tbPatient2").toInt(), 0);
        w.txtFind->setText(kAdm);
        w.cmdFind_Click();
        QVERIFY(!w.chkPatientsMed->isChecked());
        w.chkPatientsMed->click();
        QCOMPARE(f.scalar("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {kAdm}).toInt(), 1);
        w.txtFind->setText(kAdm2);
        w.cmdFind_Click();
        QCOMPARE(w.lblPatInfo[1]->text(), QStringLiteral("REYES, BEN"));
        // The first patient was tagged just before, so a box that kept its tick between searches
        // would fail here.
        QVERIFY(!w.chkPatientsMed->isChecked());
        w.txtFind->setText(kAdm);
        w.cmdFind_Click();
        // The tick comes back from the stored tag, as the box was cleared by showing the other
        // patient in between.
        QVERIFY(w.chkPatientsMed->isChecked());
        QCOMPARE(f.scalar("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {kAdm2}).toInt(), 0);
    }

    void secondSeniorPatientGetsOwnDiscount() {
        Fixture f;
        seed(f);
        post(f, kAdm, "I1", "I", "CS-1", 1000);
        post(f, kAdm2, "I1", "I", "CS-9", 500);
        // Both admissions are marked, so the box is ticked for each and does not change between
        // the searches; the second list must be discounted all the same.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1");
        frmListPosted w;
        w.show();
        w.txtFind->setText(kAdm);
        w.cmdFind_Click();
        QVERIFY(w.chkSenior->isChecked());
        // Shown as a senior by the stored mark: its list prints as the ticked box's does.
        QVERIFY(!w.fraSC->isHidden());
        QVERIFY(!w.cmdPrintSeniorList->isHidden());
        // 20 % of 1,000.00 is 200.00, leaving 800.00. For the second patient it is 100.00 off
        // 500.00, which shows that nothing is carried over from the first.
        QCOMPARE(text(w.lblDiscount), QStringLiteral("200.00"));
        QCOMPARE(text(w.lblTotal), QStringLiteral("800.00"));
        QCOMPARE(w.txtSCID->text(), QStringLiteral("SC-77"));
        w.txtFind->setText(kAdm2);
        w.cmdFind_Click();
        QCOMPARE(w.flexMSHList->TextMatrix(1, 7), QStringLiteral("400.00"));
        QCOMPARE(text(w.lblDiscount), QStringLiteral("100.00"));
        QCOMPARE(text(w.lblTotal), QStringLiteral("400.00"));
        QCOMPARE(w.txtSCID->text(), QStringLiteral("0"));  // stored ID missing
    }

    void flagsGoToTheShownPatient() {
        Fixture f;
        seed(f);
        frmListPosted w;
        w.show();
        w.txtFind->setText(kAdm);
        w.cmdFind_Click();
        // From here the search box and the loaded patient disagree. The clicks and the card update
        // below must go to the loaded one, kAdm, and leave kAdm2 untouched.
        w.txtFind->setText(kAdm2);  // typed, not searched
        w.chkPatientsMed->click();
        w.chkSenior->click();
        w.txtSCID->selectAll();
        // The blanks around the ID are trimmed before storing; the database is expected to hold
        // "SC-1".
        QTest::keyClicks(w.txtSCID, " SC-1 ");
        w.txtBookletNumber->selectAll();
        QTest::keyClicks(w.txtBookletNumber, "BK-2");
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QStringLiteral("SC Updated. Click ok to continue."));
        QCOMPARE(f.scalar("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {kAdm}).toInt(), 1);
        QCOMPARE(f.scalar("SELECT PatientsMed FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?", {kAdm2}).toInt(), 0);
        QCOMPARE(
            f.scalar("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {kAdm2}).toInt(), 0);
        QCOMPARE(f.scalar("SELECT PharmaSeniorDiscounted FROM PATIENT_DATA..tbPatient WHERE IDNum = ?", {kAdm}).toInt(),
                 1);
        QCOMPARE(
            f.scalar(
                 "SELECT SeniorCitizenID || '/' || SCBookletNumber FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'")
                .toString(),
            QStringLiteral("SC-1/BK-2"));
    }

    // The card's values can be erased: empty texts are stored, as the cash list stores them.
    void seniorCardCanBeErased_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void seniorCardCanBeErased() {
        QFETCH(bool, outPatient);
        Fixture f;
        seed(f);
        const std::unique_ptr<PostedListWindow> w = seniorCardShown(f, outPatient);
        QVERIFY(w->fraSC->isVisible());
        w->txtSCID->selectAll();
        QTest::keyClick(w->txtSCID, Qt::Key_Delete);
        w->txtBookletNumber->selectAll();
        // A single blank replaces the booklet number; it counts as empty once trimmed.
        QTest::keyClicks(w->txtBookletNumber, " ");
        QTest::mouseClick(w->cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), QStringLiteral("SC Updated. Click ok to continue."));
        // The result must be a lone "/". In SQL a NULL on either side makes the whole
        // concatenation NULL, which would read as an empty text, so this also proves that empty
        // texts were stored and not NULL.
        QCOMPARE(
            f.scalar(
                 "SELECT SeniorCitizenID || '/' || SCBookletNumber FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'")
                .toString(),
            QStringLiteral("/"));
    }

    // Each box of the senior card takes only what its column keeps: a paste longer than the column is refused
    // whole and told (the server would refuse the update), and a text with a character outside the server's code
    // page is refused before the update (the server would store "?" for it).
    void theSeniorCardsBoxesTakeWhatTheServerKeeps_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // what the box holds
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        const QString updated = QStringLiteral("SC Updated. Click ok to continue.");
        const QString unchanged = QStringLiteral(
            "The S.C. ID and booklet number were not changed; nothing was updated.");
        const QString tooLong = QStringLiteral(
            " can take at most 30 characters; what was typed or pasted was not taken.");
        // The limit itself is tested from both sides: 30 characters are stored, 31 are refused
        // whole, so the box keeps its earlier value and is not cut to the first 30.
        QTest::newRow("S.C. ID as wide as its column")
            << false << "txtSCID" << QString(30, u'7') << QString(30, u'7') << QStringList{updated} << "SeniorCitizenID"
            << QString(30, u'7');
        QTest::newRow("S.C. ID beyond its column")
            << false << "txtSCID" << QString(31, u'7') << "SC-77" << QStringList{"The S.C. ID" + tooLong, unchanged}
            << "SeniorCitizenID"
            << "SC-77";
        QTest::newRow("booklet number beyond its column")
            << true << "txtBookletNumber" << QString(31, u'7') << "B-9"
            << QStringList{"The booklet number" + tooLong, unchanged} << "SCBookletNumber"
            << "B-9";
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // together, the "1" would become part of the escape.
        const QString greek = QString::fromUtf8(
            "SC-\xCE\xB2"
            "1");
        // Unlike an overlong paste, this text stays in the box, where the user can correct it; the
        // refusal comes with the update click, and the stored value stays as it was.
        QTest::newRow("S.C. ID outside the code page")
            << false << "txtSCID" << greek << greek
            << QStringList{QString::fromUtf8(
                   "The S.C. ID holds a character that cannot be stored: \xCE\xB2 (U+03B2). Please remove it.")}
            << "SeniorCitizenID"
            << "SC-77";
        QTest::newRow("booklet number outside the code page")
            << true << "txtBookletNumber" << greek << greek
            << QStringList{QString::fromUtf8(
                   "The booklet number holds a character that cannot be stored: \xCE\xB2 (U+03B2). Please remove it.")}
            << "SCBookletNumber"
            << "B-9";
    }
    void theSeniorCardsBoxesTakeWhatTheServerKeeps() {
        QFETCH(bool, outPatient);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        Fixture f;
        seed(f);
        const std::unique_ptr<PostedListWindow> w = seniorCardShown(f, outPatient);
        // The box is looked up by its object name, so the names in the data rows must match those
        // given in the window.
        auto* entry = w->findChild<QLineEdit*>(box);
        // Counting the prompts before the paste lets the comparison below cover what both the
        // paste and the update have told, in that order.
        const qsizetype before = Prompt::shown().size();
        QApplication::clipboard()->setText(typed);
        entry->selectAll();
        entry->paste();
        // Lets events posted by the paste run before the box is read.
        QCoreApplication::processEvents();
        // QTEST compares with the data column of the given name in the current row, so "shown",
        // "told" and "stored" need no QFETCH.
        QTEST(entry->text(), "shown");
        // Created after the paste and before the click, so it is in place when the update goes to
        // the server.
        test::SentToServer sent;
        QTest::mouseClick(w->cmdUpdateSC, Qt::LeftButton);
        QTEST(Prompt::shownTexts().mid(before), "told");
        QTEST(f.scalar("SELECT " + column + " FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'").toString(), "stored");
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
    }

    // The profile names the admission's own sex, which the posted list does not show.
    void theDrugProfileShowsTheAdmissionsSex() {
        Fixture f;
        seed(f);
        frmListPosted w(kAdm);
        w.show();
        qint16 report = 0;
        QString admission, shownText;
        // The values are copied out of the report window while it is open and compared after the
        // click has returned, when a failing check ends the test itself.
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            report = view->WhatReport;
            admission = view->AdmNum;
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(w.cmdDrugProfile, Qt::LeftButton);
        QCOMPARE(report, qint16(16));
        QCOMPARE(admission, kAdm);
        QVERIFY2(shownText.contains("FEMALE") && shownText.contains("SANTOS, ANA"), qPrintable(shownText));
    }

    void printListHandsTotalsAndLogs() {
        Fixture f;
        seed(f);
        postExample(f, kAdm);
        frmListPosted w(kAdm);
        w.show();
        QString shownText;
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            // The window passes its totals on as numbers, 1,000 + 250.5 posted and 50 adjusted,
            // and the list report prints them formatted.
            QCOMPARE(view->TotalPosted, 1250.5);
            QCOMPARE(view->TotalAdjusted, 50.0);
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(w.cdmPrintPosted, Qt::LeftButton);
        QVERIFY2(shownText.contains("1,250.50"), qPrintable(shownText));
        QVERIFY(shownText.contains("BIOGESIC 500MG TAB"));
        QCOMPARE(f.count("tbInvUserLog", "LogText = ?", {"Printed List Posted Medicines under Patient : SANTOS, ANA"}),
                 1);
    }

    void reprintChargeSlip_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void reprintChargeSlip() {
        QFETCH(bool, outPatient);
        Fixture f;
        seed(f);
        const QString id = outPatient ? kOpd : kAdm;
        post(f, id, "I1", "I", "CS-5", 120, "N1");
        post(f, id, "I2", "I", "CS-5", 30, "N1");
        // This item is not in the item master. Its line must still be reprinted, with the code as
        // its description, and the user is told of it.
        post(f, id, "GONE", "I", "CS-5", 7.5, "N1");
        // A senior line of the slip carries its discount code.
        f.exec("UPDATE tbInvStockCard SET DiscountRevenueID = 'SC' WHERE ItemID = 'I1'");
        // A line of another workstation with the same slip number. It must survive, because a
        // reprint may replace only its own workstation's lines in the shared print buffer.
        f.exec(
            "INSERT INTO tbPharmaChargePrint (UserID, Idnum, RefNum, Description) VALUES ('OTHER-WS', ?, 'CS-5', "
            "'kept')",
            {id});
        // A reprint names who encoded the slip, not the position of who reprints it.
        gUserPosition = "CHIEF PHARMACIST";
        Printed printed;
        // Without switch 28 the out-patient slip opens in the report window.
        QString previewed;
        if (outPatient)
            Prompt::queueDialog([&](QDialog* d) { previewed = static_cast<frmView*>(d)->report()->document().text(); });
        std::unique_ptr<PostedListWindow> w;
        if (outPatient) {
            w = std::make_unique<frmListPostedOP>(id);
        } else {
            w = std::make_unique<frmListPosted>(id);
        }
        w->show();
        // Any line of the slip will do: the reprint collects all three lines that share CS-5, not
        // just the selected one.
        w->flexMSHList->setRow(1);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = 'WS-TEST' AND RefNum = 'CS-5'"), 3);
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = 'OTHER-WS'"), 1);
        // The two slips compose the name in different orders: the out-patient slip starts with the
        // generic name, the in-patient slip with the brand. GAUZE has no generic and reads the
        // same on both.
        const QString first = outPatient ? QStringLiteral("PARACETAMOL 500MG TAB (BIOGESIC)")
                                         : QStringLiteral("BIOGESIC (500MG TAB) PARACETAMOL");
        QCOMPARE(f.count("tbPharmaChargePrint", "Description = ? AND ItemID = 'I1'", {first}), 1);
        QCOMPARE(f.count("tbPharmaChargePrint", "Description = 'GAUZE 4X4'"), 1);
        QCOMPARE(f.count("tbPharmaChargePrint", "Description = 'GONE' AND Amount = 7.5"), 1);
        // Only the out-patient slip hands the line's discount code to the buffer, with NULL for a
        // line without one; the in-patient slip puts 0 on both lines.
        QCOMPARE(f.scalar("SELECT DiscountType FROM tbPharmaChargePrint WHERE ItemID = 'I1'").toString(),
                 outPatient ? QStringLiteral("SC") : QStringLiteral("0"));
        QCOMPARE(f.scalar("SELECT DiscountType FROM tbPharmaChargePrint WHERE ItemID = 'I2'").toString(),
                 outPatient ? QString() : QStringLiteral("0"));
        // The in-patient slip goes straight to the printer and is caught by the sink; the
        // out-patient slip appears only in the report window, so nothing reaches the sink.
        QCOMPARE(printed.texts.size(), outPatient ? 0 : 1);
        const QString slip = outPatient ? previewed : printed.texts.first();
        QVERIFY2(slip.contains("GONE") && slip.contains("GAUZE 4X4") && slip.contains("Reprint"), qPrintable(slip));
        QVERIFY(Prompt::shownTexts().last().contains("GONE"));
        // The audit line records a print. The out-patient slip was only previewed here, so it has
        // none.
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Re-Printed%'"), outPatient ? 0 : 1);
        if (!outPatient) QVERIFY2(slip.contains("Neunatal ICU"), qPrintable(slip));
        // One date, as the list shows it; a self-paying patient has no company.
        if (!outPatient)
            QVERIFY2(slip.contains("Date: 03/04/2026 02:05 PM\n") && !slip.contains("2026-03-04"), qPrintable(slip));
        QVERIFY2(!slip.contains("H1 -"), qPrintable(slip));
        QVERIFY2(!slip.contains("CHIEF PHARMACIST"), qPrintable(slip));
    }

    // A charge slip prints each line's amount per unit to the centavo, and so does its reprint.
    void aReprintPrintsTheUnitPriceTheSlipPrinted_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("printed");
        // 19.25 / 10 is 1.925, a half centavo that must go up to 1.93. The second row divides
        // evenly, 184.80 / 4 = 46.20, and shows that the decimals are kept.
        QTest::newRow("10 for 19.25") << 10.0 << 19.25 << "GAUZE 4X4  10  1.93  19.25";
        QTest::newRow("4 for 184.80") << 4.0 << 184.8 << "GAUZE 4X4  4  46.20  184.80";
    }
    void aReprintPrintsTheUnitPriceTheSlipPrinted() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, printed);
        Fixture f;
        seed(f);
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, TransDate, SummaryCode, PostOrReturn, RefNum, Quantity, "
            "Amount, UserID, DosageID, RoomID) VALUES (?, 'I2', '2026-03-04 14:05:00', 'PH', 1, '00001001', ?, ?, "
            "'1001', 'BID', '301')",
            {kAdm, quantity, amount});
        Printed slips;
        frmListPosted w(kAdm);
        w.show();
        w.flexMSHList->setRow(1);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(slips.texts.size(), 1);
        QVERIFY2(slips.texts.first().contains(printed), qPrintable(slips.texts.first()));
    }

    // No print server and no room for the slip's PDF: the reprint is told as not printed, the list
    // stays and the program runs on; printable again, it prints the slip's figures.
    void aReprintThatCannotBePrintedIsToldAndKeepsTheList_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("printouts folder unwritable") << false;
    }
    void aReprintThatCannotBePrintedIsToldAndKeepsTheList() {
        QFETCH(bool, fullDisk);
        Fixture f;
        seed(f);
        post(f, kAdm, "I1", "I", "CS-5", 120, "N1");
        frmListPosted w(kAdm);
        w.show();
        w.flexMSHList->setRow(1);
        {
            test::PrintoutsFolder folder(!fullDisk);
            // Held in an optional so that the full disk exists in one of the two rows only, and
            // can be ended before the folder is inspected.
            std::optional<test::FullDisk> disk;
            if (fullDisk) disk.emplace();
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            disk.reset();
            // A failed save must not leave a partial PDF behind.
            QCOMPARE(folder.pdfFiles(), QStringList());
        }
        QVERIFY(!programEndRequested());
        const QString told = Prompt::shownTexts().last();
        QVERIFY2(told.startsWith("The slip could not be printed: The print server cannot be reached, and the printout "
                                 "could not be saved in ") &&
                     !told.contains("\r\n"),
                 qPrintable(told));
        QVERIFY(w.isVisible());
        QVERIFY(w.cmdPrint->isEnabled());
        // No print, no audit line; the successful second attempt then adds exactly one.
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Re-Printed%'"), 0);

        // The sink is set only now. Had it existed during the first click, it would have received
        // the slip, and the failure could not have occurred.
        Printed printed;
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY2(printed.texts.first().contains("120.00"), qPrintable(printed.texts.first()));
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Re-Printed%'"), 1);
    }

    // A slip buffer that cannot be refilled is told; nothing prints, the list stays and the program runs on.
    void aFailedReprintIsToldAndKeepsTheList() {
        Fixture f;
        seed(f);
        post(f, kAdm, "I1", "I", "CS-5", 120, "N1");
        // Makes every insert into the slip buffer fail with a known message, which the prompt must
        // then pass on to the user.
        f.exec(
            "CREATE TRIGGER failPrint BEFORE INSERT ON tbPharmaChargePrint "
            "BEGIN SELECT RAISE(ABORT, 'the print buffer is full'); END");
        Printed printed;
        frmListPosted w(kAdm);
        w.show();
        w.flexMSHList->setRow(1);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().last(), QString("The charge slip was not reprinted. the print buffer is full"));
        QVERIFY(w.isVisible());
        QCOMPARE(printed.texts.size(), 0);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Re-Printed%'"), 0);
        // Depth 0 means that the failed refill has not left a transaction open for whatever the
        // user does next.
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    void reprintCreditMemoAndAdjustment_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("host");
        QTest::newRow("in-patient credit memo") << false << "CM-1"
                                                << "CREDIT MEMO"
                                                << "WS-TEST";
        QTest::newRow("in-patient adjustment") << false << "AJ-1"
                                               << "ADJUSTMENT"
                                               << "WS-TEST";
        QTest::newRow("out-patient credit memo") << true << "CM-1"
                                                 << "CREDIT MEMO"
                                                 << "WS-TEST";
        QTest::newRow("out-patient adjustment") << true << "AJ-1"
                                                << "ADJUSTMENT"
                                                << "WS-TEST";
        // The memo's buffer keeps 10 characters of its owner.
        QTest::newRow("in-patient credit memo, long host name") << false << "CM-1"
                                                                << "CREDIT MEMO"
                                                                << "WS-PHARMA-01";
        QTest::newRow("out-patient adjustment, long host name") << true << "AJ-1"
                                                                << "ADJUSTMENT"
                                                                << "WS-PHARMA-01";
    }
    void reprintCreditMemoAndAdjustment() {
        QFETCH(bool, outPatient);
        QFETCH(QString, ref);
        QFETCH(QString, title);
        QFETCH(QString, host);
        Fixture f;
        // Set after the Fixture and before the window opens, so that the reprint writes its buffer
        // lines under this workstation name.
        gHostID = host;
        seed(f);
        const QString id = outPatient ? kOpd : kAdm;
        postExample(f, id);
        f.exec("INSERT INTO tbPharmaCMPrint (UserID, Idnum, RefNum, Description) VALUES ('OTHER-WS', ?, ?, 'kept')",
               {id, ref});
        Printed printed;
        std::unique_ptr<PostedListWindow> w;
        if (outPatient) {
            w = std::make_unique<frmListPostedOP>(id);
        } else {
            w = std::make_unique<frmListPosted>(id);
        }
        w->show();
        // The row is found by its number, since the memo and the adjustment stand at different
        // places in the list.
        w->flexMSHList->setRow(gridRowOf(*w->flexMSHList, ref));
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        // "WS-PHARMA-01" has 12 characters, two more than the buffer keeps, so the expected owner
        // is taken from shortBufferOwner and not from the host name. Writing and reading the
        // buffer under different names would print an empty memo.
        QCOMPARE(f.count("tbPharmaCMPrint", "UserID = ? AND RefNum = ? AND ChargeSlip = 'CS-1' AND Quantity = 2",
                         {shortBufferOwner(host), ref}),
                 1);
        QCOMPARE(f.count("tbPharmaCMPrint", "UserID = 'OTHER-WS'"), 1);
        QCOMPARE(printed.texts.size(), 1);
        // Compared in capitals, so the check does not depend on how the report writes its title.
        QVERIFY2(printed.texts.first().toUpper().contains(title), qPrintable(printed.texts.first()));
        QVERIFY2(printed.texts.first().contains("PARACETAMOL 500MG TAB (BIOGESIC)"), qPrintable(printed.texts.first()));
        QVERIFY(w->cmdPrint->isEnabled());
    }

    void reprintGivenUpWritesNoAuditLine() {
        Fixture f;
        seed(f);
        postExample(f, kAdm);
        // With this client code the reprint first asks for the number of copies. No answer is
        // queued, so the dialog closes unconfirmed.
        gClientCode = "ZOB";
        Printed printed;
        frmListPosted w(kAdm);
        w.show();
        w.flexMSHList->setRow(1);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);  // the copies dialog is closed without OK
        // Cleared before the checks: a failing check returns at once and would otherwise leave the
        // code set for the tests that follow.
        gClientCode.clear();
        QCOMPARE(printed.texts.size(), 0);
        // The buffer is filled before the copies are asked, so its line is there although nothing
        // was printed or logged.
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = 'WS-TEST'"), 1);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Re-Printed%'"), 0);
    }

    // Once per run: the next run asks again.
    void remarksAskedOnceAtLobix() {
        // Each round builds a new Fixture and stands for a new run of the program. The second
        // round has its own remark, so one kept from the first would be noticed.
        for (const QString remarks : {"LOST SLIP", "TORN SLIP"}) {
            Fixture f;
            seed(f);
            postExample(f, kAdm);
            gClientCode = "LOBIX";
            Printed printed;
            // The first answer is only blanks, which is not accepted, so the question comes again
            // and takes the second answer.
            Prompt::queueInput("  ");
            Prompt::queueInput(remarks);
            frmListPosted w(kAdm);
            w.show();
            w.flexMSHList->setRow(gridRowOf(*w.flexMSHList, "CM-1"));
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            gClientCode.clear();
            int asked = 0;
            for (const auto& s : Prompt::shown()) asked += s.kind == QLatin1String("input");
            // Both questions belong to the first print: the blank answer and the accepted one. The
            // second print asks nothing and reuses the remark, which its text must contain.
            QCOMPARE(asked, 2);
            QCOMPARE(printed.texts.size(), 2);
            QVERIFY(printed.texts.last().contains(remarks));
        }
    }
};

// Registers the class with the test program. The moc include after it is needed because a Q_OBJECT
// class is declared in a source file; it must come after the class, whose definition it uses.
TABLORA_TEST(PostedLists)
#include "tst_PostedLists.moc"
