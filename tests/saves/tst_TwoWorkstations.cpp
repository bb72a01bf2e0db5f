#include "dispensing/TakeHomeFixture.h"
#include "posting/CompanyFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/ManualFixture.h"

#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/Approval.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tablora;

namespace {

const QString kOther = QStringLiteral("2026000202");
const QString kVisit = QStringLiteral("2026000301B");
const QString kOtherVisit = QStringLiteral("2026000399B");

void showAndWait(QDialog& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

// Every stock-card line as "slip patient hospital-number item quantity", in the order written.
QStringList stockCard(test::Fixture& f) {
    QStringList rows;
    Recordset rs = f.db().open(
        "SELECT RefNum, IdNum, HospNum, ItemID, Quantity FROM tbInvStockCard ORDER BY StockCardID");
    for (; !rs.eof(); rs.MoveNext())
        rows << QStringList{rs.text("RefNum"), rs.text("IdNum"), rs.text("HospNum"), rs.text("ItemID"),
                            rs.text("Quantity")}
                    .join(u' ');
    return rows;
}

// A second admission (hospital number H2) and out-patient visits of H1 and H2 beside the request fixture's patient.
void addOtherPatients(test::RequestFixture& f) {
    gOutpatient = new OutpatientService;
    f.connect({gOutpatient});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
        "VALUES ('H2', 'LIM', 'ROSA', 'C', 'FEMALE', '1990-01-01')");
    f.exec(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) "
        "VALUES (?, 'H2', 'H2', 'D1', '101')",
        {kOther});
    f.exec(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID, ERNum) "
        "VALUES (?, 'H1', 'H1', 'D2', 1021), (?, 'H2', 'H2', 'D1', 1022)",
        {kVisit, kOtherVisit});
}

void visitRequest(test::Fixture& f, const QString& number, const QString& item, double quantity) {
    f.exec(
        "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
        "IsGeneric, Quantity, DosageID, DoctorID, Amount, StationID, RoomID, UserID, RequestDate, RecordStatus) "
        "VALUES (?, ?, 'H1', 'O', 'PH', ?, 0, ?, 'TID', 'D1', 0, 'ER', 'OP', '2002', '2026-12-12 07:00:00', '')",
        {number, kVisit, item, quantity});
}

void openVisitRequest(frmCommEntryOP& w) {
    w.RequestedStationID = QStringLiteral("ER");
    w.PatientID = kVisit;
    w.Form_Load();
    showAndWait(w);
}

void openUnitDose(frmUDEntry& w) {
    w.PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
    w.Form_Load();
    showAndWait(w);
    w.flexMSEntry->setCurrentCell(0, udcol::Code);
    w.refreshButtons();
}

// One window open on the fixture's first patient, ready for Save.
struct OpenWindow {
    std::shared_ptr<QDialog> window;
    std::function<void()> save;
};

OpenWindow wardRequest() {
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    return {w, [w] { w->cmdSave_Click(); }};
}

OpenWindow visitRequestWindow() {
    auto w = std::make_shared<frmCommEntryOP>();
    openVisitRequest(*w);
    return {w, [w] { w->cmdSave_Click(); }};
}

OpenWindow takeHome() {
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    return {w, [w] { w->cmdSave_Click(); }};
}

OpenWindow unitDose() {
    auto w = std::make_shared<frmUDEntry>();
    openUnitDose(*w);
    return {w, [w] { w->cmdSave_Click(); }};
}

// Types a manual line: item, dosage and quantity.
void manualLine(ManualEntry& w, int row, const QString& code, const QString& quantity) {
    const auto type = [&w](int r, int column, const QString& text) {
        w.grdItemList->setCurrentCell(r - 1, column);
        if (!w.txtEntry->isVisible()) w.editor->openOn(r, column);
        w.txtEntry->selectAll();
        QTest::keyClicks(w.txtEntry, text);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
    };
    type(row, mcol::Code, code);
    type(row, mcol::Dosage, QStringLiteral("TID"));
    type(row, mcol::Quantity, quantity);
}

// Opens a manual posting window on the patient typed into its box, with one line.
template <class W>
std::shared_ptr<W> openManual(QLineEdit* W::*box, const QString& patient, const QString& code) {
    auto w = std::make_shared<W>();
    w->Form_Load();
    showAndWait(*w);
    QLineEdit* idBox = (*w).*box;
    idBox->setFocus();
    QTest::keyClicks(idBox, patient);
    QTest::keyClick(idBox, Qt::Key_Return);
    manualLine(*w, 1, code, QStringLiteral("4"));
    return w;
}

// Opens the employee window on the fixture's visit, or on a master-file patient whose save registers a visit.
void openEmployee(frmEmployee& w, bool walkIn, const QString& code, const QString& quantity) {
    if (walkIn) {
        w.Form_Load();
        showAndWait(w);
        w.txtIDNum->setText(QStringLiteral("LUMBAO"));
        w.txtAcctNum->setText(QStringLiteral("E100"));
        Prompt::queueDialog([](QDialog* d) { d->accept(); });
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdHospNum_Click();
    } else {
        test::openOnVisit(w);
    }
    QApplication::setActiveWindow(&w);
    test::commitCell(w, 1, empcol::Code, code);
    test::commitCell(w, 1, empcol::Dosage, QStringLiteral("TID"));
    test::commitCell(w, 1, empcol::Quantity, quantity);
}

template <class W>
std::shared_ptr<W> openCompany(const std::function<void(W&)>& find, const QString& code) {
    auto w = std::make_shared<W>();
    showAndWait(*w);
    find(*w);
    w->txtMarkUp->setText(QStringLiteral("10"));
    test::enterLine(*w, 1, code, QStringLiteral("2"));
    return w;
}

void findAdmission(frmEntryMarkup& w) {
    w.txtFind->setText(test::CompanyFixture::kAdmission);
    w.cmdFind->click();
}

void findVisit(frmEntryOPMarkUp& w) {
    w.txtHospNum->setText(test::CompanyFixture::kVisit);
    w.cmdHospNum->click();
}

}  // namespace

// Two workstations on one document: each save re-checks under its lock and
// posts to its own window's patient.
class TwoWorkstations : public QObject {
    Q_OBJECT
private slots:
    // Two windows on the same visit's request: the second save writes nothing and says why.
    void aVisitRequestPostsOnce() {
        test::RequestFixture f;
        addOtherPatients(f);
        visitRequest(f, "Q1", "I02", 5);
        frmCommEntryOP first;
        openVisitRequest(first);
        frmCommEntryOP second;
        openVisitRequest(second);
        first.cmdSave_Click();
        const qsizetype before = Prompt::shownTexts().size();
        second.cmdSave_Click();
        QCOMPARE(test::shownTexts().mid(before),
                 QStringList{"The request for AMOXICILLIN 500 MG was already processed at another workstation. "
                             "Nothing was saved; please close the window and open the request again."});
        QCOMPARE(stockCard(f), QStringList{"00000001 2026000301B H1 I02 5"});
        QCOMPARE(f.onHand("I02"), 95.0);
        QCOMPARE(f.scalar("SELECT count(*) FROM tbInvUserLog").toInt(), 1);
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000002"));
        QVERIFY(second.isVisible());
    }

    // Issued in full or in part by the first window, the take-home lines are posted once: the second window is
    // told the line was processed, or how much of it is left.
    void aTakeHomePostsOnce_data() {
        QTest::addColumn<QString>("firstIssues");
        QTest::addColumn<QString>("noted");
        QTest::addColumn<QString>("told");
        QTest::newRow("in full") << "3"
                                 << "P"
                                 << "The take-home request for PARACETAMOL 500 MG was already processed at another "
                                    "workstation. Nothing was saved; please close the window and open the request "
                                    "again.";
        QTest::newRow("in part") << "1"
                                 << ""
                                 << "Only 2 of PARACETAMOL 500 MG are left of the take-home request (3 requested, 1 "
                                    "issued). Nothing was saved; please issue at most what is left.";
    }

    void aTakeHomePostsOnce() {
        QFETCH(QString, firstIssues);
        QFETCH(QString, noted);
        QFETCH(QString, told);
        test::TakeHomeFixture f;
        gMaxReceiptEntry = 20;
        f.homeMed("H1", "I01", 3);
        frmCommEntryPres first;
        test::openTakeHome(first);
        frmCommEntryPres second;
        test::openTakeHome(second);
        test::typeInto(first, 1, thcol::Issued, firstIssues);
        first.cmdSave_Click();
        QCOMPARE(f.homeMedValue("RecordStatus", "H1"), noted);
        const qsizetype before = Prompt::shownTexts().size();
        second.cmdSave_Click();
        QCOMPARE(test::shownTexts().mid(before), QStringList{told});
        QCOMPARE(stockCard(f), QStringList{"00000001 2026000201 H1 I01 " + firstIssues});
        QCOMPARE(f.onHand("I01"), 50 - firstIssues.toDouble());
        QCOMPARE(f.homeMedValue("ReferenceNum", "H1"), QString("00000001"));
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000002"));
        QVERIFY(second.isVisible());
        QVERIFY(!second.lines->line(1).posted);
    }

    // A unit dose issued today may be issued again: two windows on one patient each post theirs, under
    // numbers of their own, and the lines land once per save.
    void unitDosesPostedByTwoWindowsTakeANumberEach() {
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
            "VALUES (?, 'I01', 'OD', 3, 30, 'NS1')",
            {test::RequestFixture::kPatient});
        const OpenWindow first = unitDose();
        const OpenWindow second = unitDose();
        first.save();
        second.save();
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(stockCard(f), (QStringList{"00000001 2026000201 H1 I01 3", "00000002 2026000201 H1 I01 3"}));
        QCOMPARE(f.onHand("I01"), 44.0);
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QString("00000003"));
    }

    // Another window looks up a second patient between this window's load and its save.
    void aLookUpElsewhereChangesNothingOfWhatAWindowPosts_data() {
        QTest::addColumn<std::function<OpenWindow()>>("open");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("audit");
        QTest::newRow("ward request") << std::function<OpenWindow()>(wardRequest) << "2026000201"
                                      << "Saved Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001";
        QTest::newRow("visit request") << std::function<OpenWindow()>(visitRequestWindow) << "2026000301B"
                                       << "Saved Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001";
        QTest::newRow("take-home") << std::function<OpenWindow()>(takeHome) << "2026000201"
                                   << "";
        QTest::newRow("unit dose") << std::function<OpenWindow()>(unitDose) << "2026000201"
                                   << "";
    }

    void aLookUpElsewhereChangesNothingOfWhatAWindowPosts() {
        QFETCH(std::function<OpenWindow()>, open);
        QFETCH(QString, patient);
        QFETCH(QString, audit);
        test::TakeHomeFixture f;
        addOtherPatients(f);
        gMaxReceiptEntry = 20;
        f.exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
        f.request("R1", "I01", 3);
        visitRequest(f, "Q1", "I01", 3);
        f.homeMed("H1", "I01", 3);
        f.exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
            "VALUES (?, 'I01', 'OD', 3, 30, 'NS1')",
            {test::RequestFixture::kPatient});
        const OpenWindow w = open();
        QVERIFY(gPatient->LoadInfo(kOther));
        QVERIFY(gOutpatient->Search(kOtherVisit));
        w.save();
        QCOMPARE(stockCard(f), QStringList{"00000001 " + patient + " H1 I01 3"});
        if (!audit.isEmpty()) QCOMPARE(f.auditLines(), QStringList{audit});
    }

    // Each manual posting is a new charge: two windows post each their own line to their own patient.
    void manualPostingsEachPostTheirOwnLines_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("firstPatient");
        QTest::addColumn<QString>("secondPatient");
        QTest::newRow("in-patient") << true << "2026000301"
                                    << "2026000302";
        QTest::newRow("out-patient") << false << "OPD0001"
                                     << "OPD0002";
    }

    void manualPostingsEachPostTheirOwnLines() {
        QFETCH(bool, inPatient);
        QFETCH(QString, firstPatient);
        QFETCH(QString, secondPatient);
        test::ManualFixture f;
        std::shared_ptr<ManualEntry> first, second;
        if (inPatient) {
            first = openManual<frmEntry>(&frmEntry::txtFind, firstPatient, "10001");
            second = openManual<frmEntry>(&frmEntry::txtFind, secondPatient, "00077");
        } else {
            first = openManual<frmEntryOP>(&frmEntryOP::txtIDNum, firstPatient, "10001");
            second = openManual<frmEntryOP>(&frmEntryOP::txtIDNum, secondPatient, "00077");
        }
        first->cmdSave_Click();
        second->cmdSave_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(stockCard(f), (QStringList{"00000001 " + firstPatient + " H1 10001 4",
                                            "00000002 " + secondPatient + " H2 00077 4"}));
        QCOMPARE(f.onHand("10001"), 46.0);
        QCOMPARE(f.onHand("00077"), 16.0);
        const QStringList audit = f.auditLines();
        QCOMPARE(audit.size(), 2);
        QVERIFY2(audit[0].contains("O'BRIEN"), qPrintable(audit[0]));
        QVERIFY2(audit[1].contains("LIM"), qPrintable(audit[1]));
    }

    // Employee medicines: each save posts its own lines under a number of its own; a walk-in's saves
    // each register a visit of their own.
    void employeeSavesEachPostTheirOwnLines_data() {
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<QString>("patient");
        QTest::newRow("visit") << false << "H7";
        QTest::newRow("walk-in") << true << "H8";
    }

    void employeeSavesEachPostTheirOwnLines() {
        QFETCH(bool, walkIn);
        QFETCH(QString, patient);
        test::EmployeeFixture f;
        frmEmployee first;
        openEmployee(first, walkIn, "100001", "4");
        frmEmployee second;
        openEmployee(second, walkIn, "100002", "2");
        f.exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate) "
            "VALUES ('5002B', 'H8', 'E100', '2026-12-12')");
        QVERIFY(gOutpatient->Search("5002B"));
        first.cmdSave_Click();
        second.cmdSave_Click();
        const QStringList card = stockCard(f);
        QCOMPARE(card.size(), 2);
        QVERIFY2(card[0].endsWith(patient + " 100001 4"), qPrintable(card[0]));
        QVERIFY2(card[1].endsWith(patient + " 100002 2"), qPrintable(card[1]));
        QVERIFY(card[0].section(u' ', 0, 0) != card[1].section(u' ', 0, 0));
        const QString firstVisit = card[0].section(u' ', 1, 1), secondVisit = card[1].section(u' ', 1, 1);
        if (walkIn) {
            QVERIFY(firstVisit != secondVisit);
            QVERIFY(firstVisit != "5002B" && secondVisit != "5002B");
        } else {
            QCOMPARE(firstVisit, QString("5001B"));
            QCOMPARE(secondVisit, QString("5001B"));
            QCOMPARE(f.auditLines().filter("LUNA, ROSA").size(), 2);
        }
    }

    // Employee medicines: two windows on one visit, each within the account's limit of 1,000.00 alone,
    // 750.00 and 375.00 together over it. The first lands while the second, checked already, waits for its
    // supervisor; the second then reads the first one's charge under its lock and posts nothing.
    void twoWindowsOnOneAccountStayWithinItsCreditLimit() {
        test::EmployeeFixture f;
        gClientCode = "QVX";
        gHasValidation = true;
        test::addSupervisor(f, "S1");
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1002', 7)");
        const QString firstCounter = gUserCode;
        frmEmployee first;
        openEmployee(first, false, "100001", "60");
        frmEmployee second;
        openEmployee(second, false, "100001", "30");
        QCOMPARE(first.lblNet->text(), QString(" 750.00"));
        QCOMPARE(second.lblNet->text(), QString(" 375.00"));
        const int shown = Prompt::shownTexts().size();
        Prompt::queueDialog([&](QDialog* d) {
            gUserCode = firstCounter;
            test::approveNextAs("S1");
            first.cmdSave_Click();
            gUserCode = "1002";
            auto* access = static_cast<frmDeletePassword*>(d);
            access->txtUserID->setText("S1");
            access->txtPassword->setText("Secret1");
            QTest::mouseClick(access->cmdEnter, Qt::LeftButton);
        });
        gUserCode = "1002";
        second.cmdSave_Click();
        const QString overLimit = QStringLiteral(
            "The Total Medicine Charges (incurred for the current year) + Total Amount of Current Transaction already "
            "exceeds the Total Credit Limit of the Employee Account.");
        QCOMPARE(test::shownTexts().mid(shown),
                 (QStringList{"frmDeletePassword", "frmDeletePassword", "Saving completed successfully.", overLimit}));
        QCOMPARE(stockCard(f).size(), 1);
        QVERIFY2(stockCard(f).first().endsWith("H7 100001 60"), qPrintable(stockCard(f).first()));
        QCOMPARE(f.scalar("SELECT sum(Amount) FROM tbInvStockCard WHERE AcctNum = 'E100'").toDouble(), 750.0);
        // The second window keeps its line and shows the charges the first one made.
        QCOMPARE(second.lines->line(1).issuedQuantity(), 30.0);
        QCOMPARE(second.lblTotalCredit->text(), QString("750.00"));
    }

    // On the hospital's server the second save waits on the account's row, taken inside its unit of work
    // before it reads the credit limit and the year's charges, and reads them afresh once the first ends.
    void theEmployeeSaveLocksTheAccountBeforeReadingItsCredit() {
        test::EmployeeFixture f;
        gClientCode = "QVX";
        frmEmployee w;
        openEmployee(w, false, "100001", "4");
        test::SentToServer sent;
        w.cmdSave_Click();
        const QStringList texts = sent.texts();
        const auto after = [&texts](qsizetype from, const QString& start) {
            for (qsizetype i = from; i < texts.size(); ++i)
                if (texts[i].startsWith(start)) return i;
            return qsizetype(-1);
        };
        const qsizetype lock = after(0,
                                     "SELECT AccountNum FROM Build_File..tbCoCompany WITH (UPDLOCK, HOLDLOCK, ROWLOCK) "
                                     "WHERE AccountNum IN (CAST(? AS VARCHAR(255)))");
        QVERIFY2(lock >= 0, qPrintable(texts.join(u'\n')));
        QCOMPARE(sent.statements()[lock].values, QVariantList{"E100"});
        const qsizetype limit = after(lock,
                                      "SELECT ISNULL(CreditLimit, 0) AS CreditLimit FROM Build_File..tbCoCompany");
        const qsizetype charges = after(lock, "EXEC Pharma_GetChargesAccount");
        const qsizetype posting = after(lock, "EXEC Drug_AddStockCard");
        QVERIFY2(limit > lock && charges > lock, qPrintable(texts.join(u'\n')));
        QVERIFY2(posting > limit && posting > charges, qPrintable(texts.join(u'\n')));
        QCOMPARE(f.count("tbInvStockCard", "AcctNum = 'E100'"), 1);
    }

    // Company medicines: each save posts its own lines to the patient its window found.
    void companySavesEachPostTheirOwnLines_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("patient");
        QTest::newRow("in-patient") << true << "2026000301 H1";
        QTest::newRow("out-patient") << false << "2026000311B H2";
    }

    void companySavesEachPostTheirOwnLines() {
        QFETCH(bool, inPatient);
        QFETCH(QString, patient);
        test::CompanyFixture f;
        std::shared_ptr<frmEntryMarkup> first, second;
        if (inPatient) {
            first = openCompany<frmEntryMarkup>(findAdmission, "101");
            second = openCompany<frmEntryMarkup>(findAdmission, "103");
        } else {
            first = openCompany<frmEntryOPMarkUp>(findVisit, "101");
            second = openCompany<frmEntryOPMarkUp>(findVisit, "103");
        }
        first->cmdSave_Click();
        second->cmdSave_Click();
        const QStringList card = stockCard(f);
        QCOMPARE(card.size(), 2);
        QVERIFY2(card[0].endsWith(patient + " 101 2"), qPrintable(card[0]));
        QVERIFY2(card[1].endsWith(patient + " 103 2"), qPrintable(card[1]));
        QVERIFY(card[0].section(u' ', 0, 0) != card[1].section(u' ', 0, 0));
    }

    // Billing closed the bill while the window was open: its save posts nothing and says why. The
    // company window asks the supervisor first, as its find does, before the save takes its lock.
    void aBillClosedSinceTheLoadRefusesTheSave_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("shown");
        const QString closed = "Patient bill is closed.  You are not allowed to enter charges.";
        QTest::newRow("ward request") << 0 << QStringList{closed};
        QTest::newRow("manual posting") << 1 << QStringList{closed};
        QTest::newRow("company medicines") << 2 << QStringList{"frmDeletePassword", closed};
    }

    void aBillClosedSinceTheLoadRefusesTheSave() {
        QFETCH(int, window);
        std::shared_ptr<test::Fixture> fixture;
        std::shared_ptr<QDialog> w;
        std::function<void()> save;
        QString admission;
        if (window == 0) {
            auto f = std::make_shared<test::RequestFixture>();
            fixture = f;
            f->request("R1", "I01", 3);
            auto request = std::make_shared<frmCommEntry>();
            test::openRequest(*request);
            w = request;
            save = [request] { request->cmdSave_Click(); };
            admission = test::RequestFixture::kPatient;
        } else if (window == 1) {
            fixture = std::make_shared<test::ManualFixture>();
            auto manual = openManual<frmEntry>(&frmEntry::txtFind, test::ManualFixture::kAdmission, "10001");
            w = manual;
            save = [manual] { manual->cmdSave_Click(); };
            admission = test::ManualFixture::kAdmission;
        } else {
            fixture = std::make_shared<test::CompanyFixture>();
            auto company = openCompany<frmEntryMarkup>(findAdmission, "101");
            w = company;
            save = [company] { company->cmdSave_Click(); };
            admission = test::CompanyFixture::kAdmission;
        }
        QCOMPARE(Prompt::shownTexts(), QStringList());
        fixture->exec("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-11-30 10:00:00' WHERE IDNum = ?",
                      {admission});
        save();
        QTEST(test::shownTexts(), "shown");
        QCOMPARE(fixture->count("tbInvStockCard"), 0);
        QCOMPARE(fixture->count("tbInvUserLog"), 0);
        QVERIFY(w->isVisible());
    }

    // On the hospital's server the save holds the patient's row it asks billing's rules on, before it
    // posts: billing's closing of the account waits for the save, or the save waits and reads it closed.
    void theSaveHoldsThePatientsRowItChecks_data() {
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("row");
        QTest::newRow("manual posting, admission") << false << "SELECT BillingDate, CASE WHEN";
        QTest::newRow("company medicines, visit") << true << "SELECT HospNum, AccountNum, CASE WHEN";
    }
    void theSaveHoldsThePatientsRowItChecks() {
        QFETCH(bool, company);
        QFETCH(QString, row);
        std::shared_ptr<test::Fixture> fixture;
        std::function<void()> save;
        if (company) {
            fixture = std::make_shared<test::CompanyFixture>();
            auto w = openCompany<frmEntryOPMarkUp>(findVisit, "101");
            save = [w] { w->cmdSave_Click(); };
        } else {
            fixture = std::make_shared<test::ManualFixture>();
            auto w = openManual<frmEntry>(&frmEntry::txtFind, test::ManualFixture::kAdmission, "10001");
            save = [w] { w->cmdSave_Click(); };
        }
        test::SentToServer sent;
        save();
        QCOMPARE(fixture->count("tbInvStockCard"), 1);
        const QStringList texts = sent.texts();
        const auto held = std::find_if(texts.cbegin(), texts.cend(), [&row](const QString& sql) {
            return sql.startsWith(row) && sql.contains("WITH (UPDLOCK, HOLDLOCK, ROWLOCK)");
        });
        const auto posted = std::find_if(texts.cbegin(), texts.cend(),
                                         [](const QString& sql) { return sql.startsWith("EXEC Drug_AddStockCard"); });
        QVERIFY2(held != texts.cend() && held < posted, qPrintable(texts.join(u'\n')));
    }

    // Where stock may not go below zero, another workstation's issue since the load stops the save.
    void stockIssuedElsewhereSinceTheLoadRefusesTheSave() {
        test::ManualFixture f;
        gAllowZeroOnHand = true;
        auto w = openManual<frmEntry>(&frmEntry::txtFind, test::ManualFixture::kAdmission, "10001");
        f.exec("UPDATE tbInvent SET OnHand = 3 WHERE ItemID = '10001'");
        w->cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY(!Prompt::shown().first().insideWork);
        QVERIFY2(Prompt::shownTexts().first().contains(
                     "==> Stock is not available to fill Prescription. Please enter quantity not greater than the "
                     "stock onhand."),
                 qPrintable(Prompt::shownTexts().first()));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.onHand("10001"), 3.0);
        QVERIFY(!w->lines->line(1).posted);
        QVERIFY(w->isVisible());
    }
};

TABLORA_TEST(TwoWorkstations)
#include "tst_TwoWorkstations.moc"
