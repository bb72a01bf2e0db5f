/*
 * Drives the posted-cash list window as a user would and checks its grid, totals, senior-citizen
 * card, report dialogs and slip reprints. Each test starts from its own seeded database, adds what
 * it needs with direct SQL or through the entry window, then types a patient number into the
 * search box or leaves the search out on purpose. Rows and marks meant to be seen must be stored
 * before that search, while tests of vanished records delete them after it. Results are read from
 * the widgets, from the messages Prompt has shown, from the database, or from printed text caught
 * by a sink.
 */
#include "CashFixture.h"
#include "app/mdlMain.h"
#include "cash/posted/PostedCashList.h"
#include "cash/posted/frmListPostedCash.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;
using tablora::test::Fixture;

namespace {

const QString kAdm = QStringLiteral("2026000101");
const QString kOpd = QStringLiteral("260000201B");

// Creates the four global patient services and connects them to this fixture's database, so it
// must run before a window searches for a patient. Seeding again in the next test replaces the
// globals with ones bound to the new connection.
void seed(Fixture& f) {
    gPatient = new PatientService;
    gOutpatient = new OutpatientService;
    gInpatientList = new InpatientPicker;
    gOutpatientList = new OutpatientPicker;
    const QString cs = f.db().connectionString();
    QVERIFY(gPatient->InitConnection(cs) && gOutpatient->InitConnection(cs) && gInpatientList->InitConnection(cs) &&
            gOutpatientList->InitConnection(cs));
    // H1 carries a senior card and H2 has none. H2 is given both an admission and an out-patient
    // visit below, so one person can be found under either kind of number.
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, SeniorCitizenID, SCBookletNumber) "
        "VALUES ('H1', 'SANTOS', 'ANA', 'FEMALE', 'SC-77', 'B-9'), ('H2', 'REYES', 'BEN', 'MALE', NULL, NULL)");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, LastName, FirstName) VALUES "
        "(?, 'H1', 'H1', 'SANTOS', 'ANA'), ('2026000102', 'H2', 'H2', 'REYES', 'BEN')",
        {kAdm});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, LastName, FirstName) "
        "VALUES (?, 'H2', 'H2', 'REYES', 'BEN')",
        {kOpd});
    // Only I1 and I2 exist in the item master; a line with another ItemID stands for an item the
    // master lacks.
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('I1', 'BIOGESIC', '500MG TAB'), "
        "('I2', 'GAUZE', '4X4')");
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('1001', 'DELA CRUZ', "
        "'JUAN')");
}

// One assessment line; paid when it carries an official receipt.
void assess(Fixture& f, const QString& id, const QString& name, const QString& ref, const QString& item, double qty,
            double amount, double discount, const QVariant& orNumber = QStringLiteral("OR-1"),
            const QString& revenue = QStringLiteral("PH"), const QString& discountName = QString(),
            const QString& day = QStringLiteral("2026-12-10 09:00:00")) {
    // The unit price is derived from the amount, so 1000 for 10 pieces stores 100. A zero quantity
    // stores a price of 0 rather than dividing by it. A null orNumber is bound as NULL, which
    // leaves the line unpaid.
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (IDNum, Name, RefNum, ItemID, Description, Quantity, Amount, "
        "Discount, DiscountName, UnitPrice, ORNumber, RevenueID, userid, Doctor, TransDate) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1001', 'DR. LIM', ?)",
        {id, name, ref, item, item + QStringLiteral(" DESC"), qty, amount, discount, discountName,
         qty == 0 ? 0 : amount / qty, orNumber, revenue, day});
}

// Types over a box as the pharmacist does; "-" leaves it as shown.
void retype(QLineEdit* box, const QString& text) {
    // Returning before the focus moves keeps the box entirely untouched, which differs from an
    // empty text: that one erases the content.
    if (text == QLatin1String("-")) return;
    box->setFocus();
    // With everything selected, the first key typed replaces the old content. An empty text has no
    // key to type, so Delete removes the selection instead.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// MAX gives one row even when H1 has been deleted, and IFNULL turns its NULL into an empty string.
// A missing patient and an erased card therefore both read as "". The column name is put into the
// SQL text because a bound parameter cannot name a column.
QString storedCard(Fixture& f, const char* column) {
    return f
        .scalar(QStringLiteral("SELECT IFNULL(MAX(%1), '') FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'")
                    .arg(QLatin1String(column)))
        .toString();
}

// The patient kind is chosen before Return is pressed, since Return starts the search. The box is
// cleared first because a previous search leaves its number there, and the keys would be added to
// it.
void find(frmListPostedCash& w, const QString& id, bool outPatient = false) {
    (outPatient ? w.optOutPatient : w.optInPatient)->setChecked(true);
    w.txtFind->clear();
    QTest::keyClicks(w.txtFind, id);
    QTest::keyClick(w.txtFind, Qt::Key_Return);
}

// The order is posted, returned, adjusted, total, discount; expected lists must follow it.
QStringList totals(const frmListPostedCash& w) {
    return {w.lblTotalPosted->text(), w.lblTotalReturn->text(), w.lblAdjusted->text(), w.lblTotal->text(),
            w.lblDiscount->text()};
}

// Collects the text of each printed report while it lives. The sink holds this object's address,
// so the destructor removes it before the address goes stale, and a copy would not receive
// anything itself. Create it before the click that prints.
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};

}  // namespace

class PostedCashList : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and again for every data row, so a changed
    // global discount does not carry over into the next one.
    void init() {
        test::useSourceReports();
        gSeniorDiscountPercent = 20;
    }

    void listsOnlyThePatientsPaidPharmacyLines() {
        Fixture f;
        seed(f);
        // Stored before A-1 although it is expected after it, so a list in plain insertion order
        // would fail the checks below.
        assess(f, kAdm, "SANTOS, ANA", "A-2", "I2", 2, 234.5, 0, "OR-2", "PH", {}, "2026-12-11 08:00:00");
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I1", 10, 1000, 50, "OR-1", "PH", "CF SENIOR");
        assess(f, kAdm, "SANTOS, ANA", "A-3", "I1", 1, 99, 0, QVariant());    // not paid
        assess(f, kAdm, "SANTOS, ANA", "A-4", "I1", 1, 77, 0, "OR-4", "LB");  // not pharmacy
        assess(f, kAdm, "SANTOS, A.", "A-5", "I1", 1, 55, 0);                 // another name
        assess(f, kAdm, "SANTOS, ANA", "A-6", "GONE", 0, 0, 0, "OR-6", "PH", {}, "2026-12-12 08:00:00");
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        // A found in-patient's number and name are shown with a leading space; the out-patient
        // test below expects the name without one.
        QCOMPARE(w.txtFind->text(), QStringLiteral(" ") + kAdm);
        QCOMPARE(w.lblPatInfo[1]->text(), QStringLiteral(" SANTOS, ANA"));
        QVERIFY(!w.cmdFind->isEnabled());
        const FlexGrid& g = *w.flexMSHList;
        // The header counts as a row: 4 means the header plus A-1, A-2 and A-6, with A-3, A-4 and
        // A-5 left out.
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Reference #"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A-1"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("DELA CRUZ, JUAN"));
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("BIOGESIC 500MG TAB"));
        QCOMPARE(g.TextMatrix(1, 5), QStringLiteral("Issued"));
        // The mark is expected on A-1, which has a discount of 50 named CF SENIOR, and not on A-2,
        // which has neither a discount nor a discount name.
        QCOMPARE(g.TextMatrix(1, 12), QStringLiteral("*"));
        QCOMPARE(g.TextMatrix(1, 13), QStringLiteral("100"));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("A-2"));
        QCOMPARE(g.TextMatrix(2, 12), QString());
        // A line without a quantity lists with no unit price and an item missing from the master.
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("A-6"));
        // Item name and description are joined by a space, as in "BIOGESIC 500MG TAB"; with
        // neither found, just the space is left.
        QCOMPARE(g.TextMatrix(3, 3), QStringLiteral(" "));
        QCOMPARE(g.TextMatrix(3, 13), QStringLiteral("0"));
        // Amounts are stored net of discount: 1000 + 234.50 + 0 gives the total of 1,234.50, and
        // adding the discount of 50 back gives 1,284.50 posted. The skipped 99, 77 and 55 would
        // show up here if they were counted.
        QCOMPARE(totals(w), (QStringList{"1,284.50", "0.00", "0.00", "1,234.50", "50.00"}));
    }

    void aPatientWithoutLinesZeroesTheTotals() {
        Fixture f;
        seed(f);
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I1", 10, 1000, 50);
        frmListPostedCash w;
        w.show();
        // The first search puts real figures in the totals, so the zeroes checked later prove that
        // the second search reset them.
        find(w, kAdm);
        QCOMPARE(w.lblTotal->text(), QStringLiteral("1,000.00"));
        find(w, kOpd, true);
        QCOMPARE(w.lblPatInfo[1]->text(), QStringLiteral("REYES, BEN"));
        QCOMPARE(w.lblPatInfo[4]->text(), QStringLiteral("OPD"));
        // An empty list keeps one blank row under its header, so two rows here do not mean that a
        // line was found.
        QCOMPARE(w.flexMSHList->Rows(), 2);
        QCOMPARE(w.flexMSHList->TextMatrix(1, 1), QString());
        QCOMPARE(totals(w), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    void anUnknownPatientIsSaid() {
        Fixture f;
        seed(f);
        frmListPostedCash w;
        w.show();
        find(w, "2026999999");
        QCOMPARE(Prompt::shownTexts().last(), QStringLiteral("Patient number not found!"));
        QCOMPARE(w.lblPatInfo[1]->text(), QString());
    }

    // What the pharmacist types over the card's boxes ("-": a box left as shown) is what the update writes.
    void seniorCardUpdate_data() {
        QTest::addColumn<QString>("scId");
        QTest::addColumn<QString>("booklet");
        QTest::addColumn<bool>("removePatient");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("storedBooklet");
        const QString updated = QStringLiteral("SC Updated. Click ok to continue.");
        QTest::newRow("updated") << "SC-88"
                                 << "B-10" << false << updated << "SC-88"
                                 << "B-10";
        QTest::newRow("id erased") << ""
                                   << "B-10" << false << updated << ""
                                   << "B-10";
        // A typed space is stored as an empty string, so the ID is trimmed on its way to the
        // server. The booklet is emptied with Delete instead, which covers both ways of erasing a
        // box.
        QTest::newRow("both erased") << " "
                                     << "" << false << updated << ""
                                     << "";
        QTest::newRow("booklet alone") << "-"
                                       << "B-10" << false << updated << "SC-77"
                                       << "B-10";
        QTest::newRow("nothing changed") << "-"
                                         << "-" << false
                                         << "The S.C. ID and booklet number were not changed; nothing was updated."
                                         << "SC-77"
                                         << "B-9";
        // Both stored values are expected empty because the row is gone, not because the update
        // cleared them.
        QTest::newRow("no patient record")
            << "SC-88"
            << "B-10" << true << "No patient record matched hospital no. H1; nothing was updated."
            << ""
            << "";
    }
    void seniorCardUpdate() {
        QFETCH(QString, scId);
        QFETCH(QString, booklet);
        QFETCH(bool, removePatient);
        QFETCH(QString, message);
        Fixture f;
        seed(f);
        // The card frame and the senior list button depend on this mark, which is read during the
        // search, so it is set first.
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1 WHERE IDNum = ?", {kAdm});
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        QVERIFY(w.fraSC->isVisible());
        QVERIFY(w.cmdPrintSeniorList->isVisible());
        QCOMPARE(w.txtSCID->text(), QStringLiteral("SC-77"));
        QCOMPARE(w.txtBookletNumber->text(), QStringLiteral("B-9"));
        // Deleted after the search, so the window still holds hospital number H1 and its update
        // matches no row. Deleted earlier, the card's SC-77 and B-9 could not have been shown.
        if (removePatient) f.exec("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'");
        retype(w.txtSCID, scId);
        retype(w.txtBookletNumber, booklet);
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), message);
        // QTEST compares with the named column of the current data row, which is why storedId and
        // storedBooklet are not fetched above.
        QTEST(storedCard(f, "SeniorCitizenID"), "storedId");
        QTEST(storedCard(f, "SCBookletNumber"), "storedBooklet");
        // A following patient without the mark hides the card again.
        find(w, "2026000102");
        QVERIFY(!w.fraSC->isVisible());
    }

    // A card stored longer than its box (by an earlier release) is shown whole, never cut by showing it, and
    // written back only as the pharmacist changes it.
    void aCardStoredLongerThanItsBoxIsNeverCut() {
        Fixture f;
        seed(f);
        // 40 characters, against the limit of 30 named in the last message below.
        const QString stored = QStringLiteral("OSCA-2019-1388-BATANGAS-SAN-ISIDRO-00001");
        f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = ? WHERE HospNum = 'H1'", {stored});
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1 WHERE IDNum = ?", {kAdm});
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        QCOMPARE(w.txtSCID->text(), stored);
        // Created after the search, so that the three clicks on the update button below fall
        // within what it is asked about at the end.
        test::SentToServer sent;
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("The S.C. ID and booklet number were not changed; nothing was updated."));
        // The untouched ID is over the limit, yet changing the booklet alone must still succeed.
        // The length is therefore held only against a box that was changed.
        retype(w.txtBookletNumber, "B-10");
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(), QString("SC Updated. Click ok to continue."));
        QCOMPARE(storedCard(f, "SeniorCitizenID"), stored);
        QCOMPARE(storedCard(f, "SCBookletNumber"), QString("B-10"));
        // Shortened by one, it is still longer than the server keeps: a shorter one is asked for.
        w.txtSCID->setFocus();
        // Moves the cursor to the end without selecting, so Backspace takes off one character.
        // With the text selected it would erase the whole ID, which is within the limit, and no
        // message about length would appear.
        w.txtSCID->end(false);
        QTest::keyClick(w.txtSCID, Qt::Key_Backspace);
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("The S.C. ID is longer than the server keeps: at most 30 characters. Please shorten it."));
        QCOMPARE(storedCard(f, "SeniorCitizenID"), stored);
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
    }

    void printedLists_data() {
        QTest::addColumn<bool>("seniorList");
        QTest::newRow("list") << false;
        QTest::newRow("senior-citizen list") << true;
    }
    void printedLists() {
        QFETCH(bool, seniorList);
        Fixture f;
        seed(f);
        f.exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1 WHERE IDNum = ?", {kAdm});
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I1", 10, 1000, 50);
        assess(f, kAdm, "SANTOS, ANA", "A-2", "I2", 2, 234.5, 0);
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        qint16 code = 0;
        QString id;
        QList<double> figures;
        QString shownText;
        // Queued before the click because the click is what opens the dialog. The handler copies
        // out the numbers and the text while the view exists; the checks run after the click
        // returns and do not touch the view. The cast is unchecked, so the dialog opened must be a
        // frmView.
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            code = view->WhatReport;
            id = view->AdmNum;
            figures = {view->TotalPosted, view->TotalReturned, view->TotalDiscount, view->TotalAdjusted};
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(seniorList ? w.cmdPrintSeniorList : w.cdmPrintPosted, Qt::LeftButton);
        // The button decides the report number, 9 for the senior-citizen list and 94 for the plain
        // one, while patient and figures are the same for both.
        QCOMPARE(code, qint16(seniorList ? 9 : 94));
        QCOMPARE(id, kAdm);
        // The order here is posted, returned, discount, adjusted, unlike totals(). Posted is 1000
        // + 234.50 plus the discount of 50.
        QCOMPARE(figures, (QList<double>{1284.5, 0, 50, 0}));
        QVERIFY2(shownText.contains("1,284.50"), qPrintable(shownText));
    }

    void printsTheDrugProfile() {
        Fixture f;
        seed(f);
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        QStringList handed;
        QString shownText;
        Prompt::queueDialog([&](QDialog* d) {
            auto* view = static_cast<frmView*>(d);
            // The report number is turned into text so that all four values handed to the view can
            // be compared as one list, and a failure shows which of them differs.
            handed = {QString::number(view->WhatReport), view->AdmNum, view->PatientName, view->HospNum};
            shownText = view->report()->document().text();
        });
        QTest::mouseClick(w.cmdDrugProfile, Qt::LeftButton);
        QCOMPARE(handed, (QStringList{"16", kAdm, "SANTOS, ANA", "H1"}));
        // The admission's own sex, which the list does not show.
        QVERIFY2(shownText.contains("SANTOS, ANA") && shownText.contains("FEMALE"), qPrintable(shownText));
    }

    void reprintsTheAssessmentSlip() {
        Fixture f;
        seed(f);
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I1", 10, 1000, 50);
        // Shares reference A-1 with the line before it, which makes the two lines one assessment.
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I2", 2, 234.5, 0);
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        Printed printed;
        // Only the second line is selected, yet the slip must contain both items: the row supplies
        // the reference number, and the reprint gathers every line stored under it.
        w.flexMSHList->setRow(2);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(printed.texts.size(), 1);
        const QString slip = printed.texts.first();
        QVERIFY2(slip.contains("SANTOS, ANA") && slip.contains("A-1"), qPrintable(slip));
        QVERIFY2(slip.contains("I1 DESC") && slip.contains("I2 DESC"), qPrintable(slip));
        QVERIFY(w.cmdPrint->isEnabled());
    }

    // Reprinted while another user is signed in, an in-patient's slip names who assessed it and
    // the patient's number, as its first print did.
    void aReprintNamesWhoAssessedItAndThePatient() {
        test::CashFixture f;
        seed(f);
        f.exec("UPDATE PASSWORD..tbPasswordMaster SET Position = 'PHARMACIST' WHERE EmployeeID = '1001'");
        gUserPosition = "PHARMACIST";
        // Declared ahead of both windows and kept to the end, so the first print is at index 0 and
        // the reprint at index 1.
        Printed printed;
        frmCashEntry cash;
        test::openWindow(cash);
        cash.chkInPatient->setChecked(true);
        cash.txtIdNumber->setText(kAdm);
        bool notFound = false;
        // Finds the patient as the entry window would, so that the saved assessment and its slip
        // carry the admission number. It has to succeed before a line is entered.
        QVERIFY(cash.presenter->ValidateIDNum(notFound, 1));
        test::enterLine(cash, 1, "100001", "10");
        cash.cmdPrintSave->click();
        QCOMPARE(printed.texts.size(), 1);
        cash.close();
        // The cashier collects it; another pharmacist signs in.
        f.exec("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-9'");
        // From here the signed-in name and position differ from those of the assessor. A reprint
        // that took them from these globals would name PASCUAL, ANGELICA and fail the comparison
        // with the first slip.
        gUserCode = "1002";
        gUserName = "PASCUAL, ANGELICA";
        gUserPosition = "CASHIER";
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        QCOMPARE(w.flexMSHList->TextMatrix(1, 5), QStringLiteral("Issued"));
        w.flexMSHList->setRow(1);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(printed.texts.size(), 2);
        // Picks out the patient number up to the next blank and the assessor up to the end of the
        // line. A pattern that does not match adds an empty string, so the list has two entries in
        // either case and a missing line shows as a difference.
        const auto names = [](const QString& slip) {
            QStringList found;
            for (const char* pattern : {R"(Patient No\.: *\S*)", R"(Assessed by: [^\n]*)"})
                found << QRegularExpression(QString::fromLatin1(pattern)).match(slip).captured().trimmed();
            return found;
        };
        const QStringList first = names(printed.texts.at(0));
        // The first slip is checked against exact text before the second is compared with it;
        // otherwise two slips that both lacked the names would pass as equal.
        QCOMPARE(first, (QStringList{"Patient No.: " + kAdm, "Assessed by: DELA CRUZ, JUAN"}));
        QCOMPARE(names(printed.texts.at(1)), first);
        QVERIFY2(printed.texts.at(1).contains("AMOUNT DUE"), qPrintable(printed.texts.at(1)));
    }

    void aReprintOfAVanishedAssessmentSaysSo() {
        Fixture f;
        seed(f);
        assess(f, kAdm, "SANTOS, ANA", "A-1", "I1", 10, 1000, 50);
        frmListPostedCash w;
        w.show();
        find(w, kAdm);
        // Deleted after the search, so the grid still shows A-1 while the server no longer has it.
        // The reprint must read the lines from the server again to notice.
        f.exec("DELETE FROM BILLING..tbCashAssessment");
        Printed printed;
        // No row is chosen here, so the reprint relies on the row that is current after a search,
        // which the message shows to be A-1.
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QVERIFY(printed.texts.isEmpty());
        QCOMPARE(Prompt::shownTexts().last(), QStringLiteral("Assessment # A-1 was not found."));
        // A failed reprint must also leave no row behind in the print table.
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
    }

    void anEmptyRowReprintsNothing() {
        Fixture f;
        seed(f);
        frmListPostedCash w;
        w.show();
        Printed printed;
        // No patient has been searched for, so the current row has no reference number. The click
        // must end quietly and leave the button usable for a later print.
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QVERIFY(printed.texts.isEmpty());
        QVERIFY(w.cmdPrint->isEnabled());
    }
};

// The class is declared in a source file, so the moc output included after this line supplies its
// meta-object; without it QtTest could not find the slots and the program would not link.
TABLORA_TEST(PostedCashList)
#include "tst_PostedCashList.moc"
