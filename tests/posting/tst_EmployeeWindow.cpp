/*
 * Drives the employee-medicines window and its lists against a fixture database, through the same
 * fields, cells and buttons a user has. A typical test sets the site's globals, opens the window
 * on a visit, enters lines, saves, and compares the screen with the stock card, the billing
 * charges, the log and the printed slip. Dialogs block while they are open, so answers and
 * handlers are queued before the action that raises them, in the order they will appear. Texts
 * shown are collected by Prompt, and tests often note their count first to look at the new ones
 * alone.
 */
#include "EmployeeFixture.h"
#include "app/AccountChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/employee/frmEmployeeList.h"
#include "posting/posted/frmListPostedEM.h"
#include "posting/posted/frmListPostedOP.h"
#include "reports/ReportText.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmListDrugs.h"
#include "shared/frmOverStock.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "support/Approval.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/ShownWhole.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;
using test::commitCell;
using test::EmployeeFixture;
using test::openOnVisit;

namespace {
// Answers the over-stock question with "Find Substitute Drug".
void chooseSubstitute(QDialog* d) {
    // The cast is not checked, so this handler has to be queued for the over-stock question and
    // nothing else. The loop moves the highlight until it reaches option 2, wherever it started.
    auto* question = static_cast<frmOverStock*>(d);
    while (question->highlighted() != 2) question->UpDown(false);
    QTest::keyClick(question, Qt::Key_Return);
}

// Picks the item of that code in the drug list.
Prompt::DialogHandler pickDrug(const QString& code) {
    // The code is captured by value because the handler runs later, when the dialog opens and
    // pickDrug has long returned. If no entry has that code the list keeps its own current row,
    // and that one is accepted.
    return [code](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstItems"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == code) list->setCurrentRow(i);
        d->accept();
    };
}

// Collects the text of each report printed while the object lives. The sink holds a pointer to
// this object, so the destructor must take the sink away again, and a copy of the object would not
// receive the texts.
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    ~Printed() { setPrintSink({}); }
};

// Ticks "Discount Type A", chooses its first discount (10 %) and applies it.
void applyTypeA(frmEmployee& w) {
    // The discount reaches the lines at the click on the button and covers just those already
    // entered, so a test calls this after its enterLine calls.
    w.chkTypeA->setChecked(true);
    w.cmbA->setCurrentIndex(1);
    QTest::mouseClick(w.cmdApplyA, Qt::LeftButton);
}

// The code goes first because it brings the price and stock that the other cells rely on. The
// dosage fills in a quantity of its own, 3 for TID, so the wanted quantity has to be typed after
// it.
void enterLine(frmEmployee& w, int row, const QString& code, const QString& quantity) {
    commitCell(w, row, empcol::Code, code);
    commitCell(w, row, empcol::Dosage, QStringLiteral("TID"));
    commitCell(w, row, empcol::Quantity, quantity);
}

// Two lines entered where a supervisor, S1, approves every save.
void twoLinesToApprove(EmployeeFixture& f, frmEmployee& w) {
    // Validation makes the save ask for a supervisor's access code, so a test using this must
    // queue that dialog before it clicks Save. The lines come to 50.00 and 20.00.
    gHasValidation = true;
    test::addSupervisor(f, QStringLiteral("S1"));
    openOnVisit(w);
    enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
    enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("1"));
}

}  // namespace

// The employee-medicines window driven as a pharmacist would.
class EmployeeWindow : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and each data row, so answers left in the queue
    // or texts shown by one test do not reach the next.
    void init() { Prompt::reset(); }

    void takesVisitAndAccount() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        QCOMPARE(w.lblPatInfo[0]->text(), QStringLiteral(" LUNA, ROSA M"));
        QCOMPARE(w.lblPatInfo[1]->text().trimmed(), QStringLiteral("H7"));
        QCOMPARE(w.lblAccount[0]->text().trimmed(), QStringLiteral("HOSPITAL EMPLOYEES"));
        QVERIFY(!w.chkFringe->isChecked());
        // Once a visit is taken its number is locked and the grid is opened, so the lines cannot
        // end up under another visit typed over it.
        QVERIFY(!w.txtIDNum->isEnabled());
        QVERIFY(w.flexMSEntry->isEnabled());
    }

    void enterInTheOpdBoxLooksUpOnce() {
        EmployeeFixture f;
        frmEmployee w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txtIDNum->setFocus();
        QTest::keyClicks(w.txtIDNum, QStringLiteral("5001b"));
        w.txtAcctNum->setText(QStringLiteral("E100"));
        // Only one answer is queued, and the list of texts is compared whole: a second look-up
        // would ask the fringe question again and add a second entry.
        Prompt::queueAnswer(Prompt::Answer::No);
        QTest::keyClick(w.txtIDNum, Qt::Key_Return);
        QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Is this a fringe benefit?")});
        QCOMPARE(w.lblPatInfo[1]->text().trimmed(), QStringLiteral("H7"));
    }

    void linesPriceAndTotal() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        QCOMPARE(w.lines->text(1, empcol::Description), QStringLiteral("PARACETAMOL 500 MG"));
        // 4 x 12.50 = 50.00. The labels put a blank before the figure, which the comparison of the
        // net below includes.
        QCOMPARE(w.lines->text(1, empcol::Amount), QStringLiteral("50.00"));
        QCOMPARE(w.lblNet->text(), QStringLiteral(" 50.00"));
        QVERIFY(w.cmdSave->isEnabled());
        // The columns past Remarks are headed by the names of what they hold.
        QCOMPARE(w.flexMSEntry->TextMatrix(0, empcol::UnitPrice), QStringLiteral("UnitPrice"));
        // unheaded gives the columns that have no heading, so the empty list means that each
        // column has one.
        QCOMPARE(test::unheaded(*w.flexMSEntry), QList<int>());
        // The same item on another line is refused.
        commitCell(w, 2, empcol::Code, QStringLiteral("100001"));
        QVERIFY(Prompt::shownTexts().contains(QStringLiteral("The same medicine was already requested")));
        QVERIFY(w.lines->line(2).itemCode.isEmpty());
    }

    // The barcode look-up and the search that brings the item's facts: its brand, unit, MDRP price and employee price.
    void anItemTypedSendsTwoStatements() {
        EmployeeFixture f;
        f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('U1', 'TAB')");
        f.exec(
            "UPDATE tbInvMaster SET BrandName = 'BIOGESIC', UnitOfMeasureID = 'U1', isMDRP = 1, MDRPDrugPrice = 9.75, "
            "FixedEmp = 11, isSeniorDiscounted = 1 WHERE ItemID = '100001'");
        frmEmployee w;
        openOnVisit(w);
        const qint64 before = f.db().statementCount();
        commitCell(w, 1, empcol::Code, QStringLiteral("100001"));
        // The count is exact: a further query for the brand, the unit or a price would raise it,
        // and each item typed would cost another trip to the server.
        QCOMPARE(f.db().statementCount() - before, 2);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.itemCode, QStringLiteral("100001"));
        QCOMPARE(line.brandName, QStringLiteral("BIOGESIC"));
        QCOMPARE(line.uom, QStringLiteral("TAB"));
        QVERIFY(line.mdrp);
        // The MDRP price takes the place of the 12.50 selling price, and the senior flag does not
        // lower it. The fixed employee price of 11 is carried along on the line without being the
        // unit price.
        QCOMPARE(line.unitPrice.value_or(0), 9.75);
        QCOMPARE(line.fixedCharge.value_or(0), 11.0);
    }

    void saveEndToEndWithBillingDiscount() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));    // 50.00
        enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("2.5"));  // 50.00
        applyTypeA(w);
        QCOMPARE(w.lblGross->text(), QStringLiteral(" 100.00"));
        QCOMPARE(w.lblDiscount->text(), QStringLiteral(" 10.00"));
        QCOMPARE(w.lblNet->text(), QStringLiteral(" 90.00"));
        QCOMPARE(w.txtDiscount->text(), QStringLiteral("10"));
        // The reference number has to be read before the save, which clears the window and this
        // label with it.
        const QString slip = w.lblAccount[2]->text().trimmed();

        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(Prompt::shownTexts().contains(QStringLiteral("Saving completed successfully.")));
        QCOMPARE(
            f.count("tbInvStockCard", "RefNum = ? AND IdNum = '5001B' AND AcctNum = 'E100' AND RoomID = 'OPD'", {slip}),
            2);
        // The stock card takes the undiscounted amounts; the discount goes to billing once.
        QCOMPARE(f.scalar("SELECT sum(Amount) FROM tbInvStockCard WHERE RefNum = ?", {slip}).toDouble(), 100.0);
        // Billing receives the discount as one credit under revenue ED: 10 % of 50.00 + 50.00, not
        // one entry for each line.
        QCOMPARE(
            f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = ? AND RevenueID = 'ED' AND DrCr = 'C'",
                     {slip})
                .toDouble(),
            10.0);
        QCOMPARE(f.count("tbInvUserLog", "LogText = ?",
                         {QStringLiteral("Saved Request under Patient : LUNA, ROSA M |  Reference# : ") + slip}),
                 1);
        // Cleared for the next patient.
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
        // The cleared window must also switch Save off and untick the discount, so that neither
        // carries over to the next patient.
        QVERIFY(!w.cmdSave->isEnabled());
        QVERIFY(!w.chkTypeA->isChecked());
    }

    // An entry read everywhere it is read adds up to the one figure, to the centavo: the screen's totals,
    // the stock card's undiscounted lines less billing's discount line, the printed slip, and the
    // account's charges the next credit limit counts. A QVX selling price holds its VAT already.
    void oneFigureFromTheScreenToTheAccount_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("net");
        // 12.50 a unit; a mark-up group's list price 125.00 (rate A 100 and 25 % out), its group price 100.00.
        QTest::newRow("discount type A, no VAT") << "ZOB" << false << "10" << 1000 << "125.00"
                                                 << "12.50"
                                                 << "112.50";
        // The limit of 120 lies between the gross 125.00 and the net 112.50, so the save goes
        // through only if the limit is held against the net. The VAT rate must add nothing, as the
        // price already contains it.
        QTest::newRow("QVX, VAT 12 %, limit 120") << "QVX" << false << "10" << 120 << "125.00"
                                                  << "12.50"
                                                  << "112.50";
        // Two units list at 250.00 and are charged at 200.00; the discount is the 50.00 between
        // them, not 10 % of either.
        QTest::newRow("QVX, a mark-up group") << "QVX" << true << "2" << 1000 << "250.00"
                                              << "50.00"
                                              << "200.00";
    }
    void oneFigureFromTheScreenToTheAccount() {
        QFETCH(QString, site);
        QFETCH(bool, markUpGroup);
        QFETCH(QString, quantity);
        QFETCH(int, limit);
        QFETCH(QString, gross);
        QFETCH(QString, discount);
        QFETCH(QString, net);
        EmployeeFixture f;
        test::useSourceReports();
        Printed printed;
        // The globals are set before the window opens, because taking the account already loads
        // its credit limit according to the site.
        gClientCode = site;
        gMarkUpGroup = markUpGroup;
        gEmployeeRate = 10;
        gVATRate = 12;
        f.exec("UPDATE BUILD_FILE..tbCoCompany SET CreditLimit = ? WHERE AccountNum = 'E100'", {limit});
        // Rate B of zero leaves the group price at 100.00, and the 25 % mark-up makes the list
        // price 125.00.
        if (markUpGroup) f.exec("UPDATE tbInvent SET RateA = 100, RateB = 0, MarkupOut = 25 WHERE ItemID = '100001'");
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), quantity);
        // QVX takes the employee rate off by itself; elsewhere the discount has to be chosen and
        // applied.
        if (site != QLatin1String("QVX")) applyTypeA(w);
        QCOMPARE(
            (QStringList{w.lblGross->text().trimmed(), w.lblDiscount->text().trimmed(), w.lblNet->text().trimmed()}),
            (QStringList{gross, discount, net}));
        const QString slip = w.lblAccount[2]->text().trimmed();
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        QVERIFY2(Prompt::shownTexts().contains(QStringLiteral("Saving completed successfully.")),
                 qPrintable(Prompt::shownTexts().join('|')));
        const auto money = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
        QCOMPARE(money(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE RefNum = ?", {slip})), gross);
        QCOMPARE(
            money(f.scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE RefNum = ? AND DrCr = 'C'", {slip})),
            discount);
        // The rows kept for the slip include the discount as a negative line, so their sum is the
        // net, whereas the stock card's sum is the gross.
        QCOMPARE(money(f.scalar("SELECT SUM(Amount) FROM tbPharmaChargePrint WHERE RefNum = ?", {slip})), net);
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY2(printed.texts.first().contains(QStringLiteral("TOTAL  ") + net), qPrintable(printed.texts.first()));
        // The account's charges must count the discount as well, or the next credit check would
        // start from the gross.
        QCOMPARE(money(GetChargesAccount(QStringLiteral("E100")).toDouble()), net);
    }

    // FLORES's slip: 30 losartan at 195.00 beside 10 paracetamol at 22.80, the discount taking 2.28 off the
    // paracetamol alone (the losartan's MDRP price, or at QVX its fixed charge, takes none). Each line keeps
    // its own discount, and the income reports print each drug at what it was charged: losartan 195.00,
    // paracetamol 20.52, the slip 215.52.
    void eachDrugIsReportedAtWhatItsLineWasCharged_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("losartan");  // how the losartan is priced
        // 30 x 6.50 = 195.00 carries no discount. The paracetamol is 10 x 2.28 = 22.80, and 10 %
        // of that is the 2.28 taken off.
        QTest::newRow("discount type A beside an MDRP price") << "ZOB"
                                                              << "isMDRP = 1, MDRPDrugPrice = 6.50";
        QTest::newRow("QVX employee rate beside a fixed charge") << "QVX"
                                                                 << "FixedEmp = 6.50";
    }
    void eachDrugIsReportedAtWhatItsLineWasCharged() {
        QFETCH(QString, site);
        QFETCH(QString, losartan);
        EmployeeFixture f;
        test::useSourceReports();
        gClientCode = site;
        gEmployeeRate = 10;
        f.item(QStringLiteral("100010"), QStringLiteral("LOSARTAN"), QStringLiteral("50 MG"), 9.10, 500);
        // The data column holds the SET clause itself, so each row decides by which field the
        // losartan gets its 6.50.
        f.exec(QStringLiteral("UPDATE tbInvMaster SET %1 WHERE ItemID = '100010'").arg(losartan));
        // Both selling prices are set alike, so the paracetamol costs 2.28 whichever of the two
        // the site charges.
        f.exec("UPDATE tbInvent SET SellingPriceIn = 2.28, SellingPriceOut = 2.28 WHERE ItemID = '100001'");
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100010"), QStringLiteral("30"));
        enterLine(w, 2, QStringLiteral("100001"), QStringLiteral("10"));
        if (site != QLatin1String("QVX")) applyTypeA(w);
        QCOMPARE((QList<double>{w.lblGross->text().toDouble(), w.lblDiscount->text().toDouble(),
                                w.lblNet->text().toDouble()}),
                 (QList<double>{217.80, 2.28, 215.52}));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY2(Prompt::shownTexts().contains(QStringLiteral("Saving completed successfully.")),
                 qPrintable(Prompt::shownTexts().join('|')));
        // The stored forms billing reads are kept: the undiscounted lines, and one credit of 2.28.
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM tbInvStockCard").toDouble(), 217.80);
        QCOMPARE(f.scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE DrCr = 'C'").toDouble(), 2.28);

        frmViewInputs in;
        in.ReportDate = QDate(2026, 12, 12);
        in.StartDate = in.EndDate = QStringLiteral("12/12/2026");
        in.ItemClassificationID = QStringLiteral("%");
        in.PatientType = QStringLiteral("ALL");
        in.IN_OR_OUT = 1;
        in.LocationID = QStringLiteral("20");
        // Both reports are run on the same entry and must print the same figures for it.
        for (const qint16 code : {qint16(5), qint16(97)}) {
            in.WhatReport = code;
            const QString text = test::reportText(in);
            for (const char* row : {"LOSARTAN 50 MG", "PARACETAMOL 500 MG"}) {
                // Takes the text after the drug's name up to the end of its line, then the last
                // word of that as the figure. A drug not in the report gives an empty text, which
                // fails the comparison.
                const QString printed = text.section(QLatin1String(row), 1, 1).section(u'\n', 0, 0);
                const QString figure = printed.trimmed().section(u' ', -1);
                QCOMPARE(figure, QString::fromLatin1(row[0] == 'L' ? "195.00" : "20.52"));
            }
            // The total must be the sum of the rows above it, 195.00 + 20.52 = 215.52, which is
            // also the net the window showed.
            QCOMPARE(test::figures(text, QStringLiteral("Total:")).value(0), 215.52);
        }
    }

    // A 600.00 sale charged 540.00 after its 10 % discount leaves 460.00 of a 1,000.00 limit: the account
    // shows what it was charged, and a further 450.00 is taken.
    void theLimitCountsWhatTheAccountWasCharged() {
        EmployeeFixture f;
        // The credit limit applies here through this switch.
        gEmpCreditLimit = true;
        {
            // The first window is closed before the second opens, so the 540.00 seen there has to
            // come from the saved entries and not from anything still held in memory.
            frmEmployee first;
            openOnVisit(first);
            enterLine(first, 1, QStringLiteral("100002"), QStringLiteral("30"));
            applyTypeA(first);
            QCOMPARE(first.lblNet->text(), QStringLiteral(" 540.00"));
            QTest::mouseClick(first.cmdSave, Qt::LeftButton);
        }
        frmEmployee w;
        openOnVisit(w);
        QCOMPARE(w.lblTotalCredit->text(), QStringLiteral("540.00"));
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("36"));  // 450.00
        // Notes how many texts were shown so far, so that mid(shown) gives those of the save
        // alone. 540 + 450 = 990 stays under 1000; counted at the gross 600, the total would be
        // 1050 and the save refused.
        const int shown = Prompt::shownTexts().size();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shownTexts().mid(shown), QStringList{"Saving completed successfully."});
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '100001'"), 1);
    }

    // The slip printed again from the visit's list of posted medicines is the employee's, worded as the
    // site's employee slip words its lines and with the discount billing credited, as the original printed it.
    void theReprintIsTheSlipTheEmployeeWasGiven_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("line");
        // This site's slip puts the generic name first and the item's own name in brackets after
        // the strength.
        QTest::newRow("type A discount") << "ZOB"
                                         << "ACETAMINOPHEN 500 MG (PARACETAMOL)  4  12.50  50.00";
        // The generic name is on file for this row too, but the QVX slip prints the item's own
        // name.
        QTest::newRow("QVX employee rate") << "QVX"
                                           << "PARACETAMOL 500 MG  4  12.50  50.00";
    }
    void theReprintIsTheSlipTheEmployeeWasGiven() {
        QFETCH(QString, site);
        QFETCH(QString, line);
        EmployeeFixture f;
        test::useSourceReports();
        gClientCode = site;
        gEmployeeRate = 10;
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G1', 'ACETAMINOPHEN')");
        f.exec("UPDATE tbInvMaster SET GenericID = 'G1' WHERE ItemID = '100001'");
        Printed printed;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        if (site != QLatin1String("QVX")) applyTypeA(w);
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        QCOMPARE(printed.texts.size(), 1);
        // The original slip is kept so that the same parts can be looked for in it and in the
        // reprint.
        const QString original = printed.texts.first();
        // Radiology's credit to another patient under the same number is not this slip's discount.
        f.exec(
            "INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) SELECT '2026000777', RefNum, "
            "'ED', 500, 'C' FROM tbInvStockCard LIMIT 1");

        frmListPostedOP list(QStringLiteral("5001B"));
        list.show();
        // Row 0 holds the headings, so row 1 is the first posted medicine.
        list.flexMSHList->setRow(1);
        QString reprint;
        // The handler writes to reprint by reference; that works because it runs inside the click
        // below, while this function is still active.
        Prompt::queueDialog([&](QDialog* d) { reprint = static_cast<frmView*>(d)->report()->document().text(); });
        QTest::mouseClick(list.cmdPrint, Qt::LeftButton);
        // 50.00 less 10 % gives the -5.00 line and the total of 45.00. The 500 credited to the
        // other patient would change both if credits were matched by reference number alone.
        for (const QString& part :
             {QStringLiteral("EMPLOYEE MEDICINES CHARGE SLIP"), QStringLiteral("(E100)HOSPITAL EMPLOYEES"), line,
              QStringLiteral("1  -5.00  -5.00"), QStringLiteral("TOTAL  45.00")}) {
            QVERIFY2(original.contains(part), qPrintable(original));
            QVERIFY2(reprint.contains(part), qPrintable(reprint));
        }
        QVERIFY2(reprint.contains(QStringLiteral("Reprint")), qPrintable(reprint));
    }

    // Where the pharmacy is asked for, the one chosen serves this window's lines; the run keeps its own.
    void aChosenPharmacyServesTheWindowsLinesOnly() {
        EmployeeFixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Seafarer) VALUES ('H', 1)");
        // The switches are read from the table into memory, so they have to be loaded again after
        // the row is inserted.
        PharmaSwitches().Load(f.db(), QString());
        // Gives the item a second stock row, at location 109, so there is stock for the other
        // pharmacy to issue from.
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES ('100001', "
            "'109', 50, 12.5, 12.5)");
        frmEmployee w;
        openOnVisit(w);
        Prompt::queueDialog([](QDialog* d) {
            auto* chooser = static_cast<frmListDrugs*>(d);
            chooser->Option1_1->setChecked(true);
            QTest::mouseClick(chooser->Command1, Qt::LeftButton);
        });
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        // The choice must not change the global location, which the rest of the run goes on using.
        QCOMPARE(gLocationID, QString("20"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(Prompt::shownTexts().contains(QStringLiteral("Saving completed successfully.")));
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '100001' AND LocationID = '109'"), 1);
        // Nothing may be taken from location 20 as well, or the one issue would lower the stock of
        // two pharmacies.
        QCOMPARE(f.count("tbInvStockCard", "LocationID = '20'"), 0);
    }

    void printSavePrintsTheSlipWithTheDiscountLine() {
        EmployeeFixture f;
        test::useSourceReports();
        Printed printed;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("1"));
        applyTypeA(w);
        const QString slip = w.lblAccount[2]->text().trimmed();
        // Recording starts after the window is open and the lines are in, so the look-ups made on
        // the way do not count against the print.
        test::SentToServer sent;
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        // Its template prints no company line nor package: the print asks for neither.
        for (const QString& sql : sent.texts())
            QVERIFY2(!sql.contains("SearchAccount") && !sql.contains("ExecutivePackage"), qPrintable(sql));
        // Three rows are expected for two lines: the third is the discount.
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = ? AND Idnum = '5001B' AND UserID = ?", {slip, gUserCode}), 3);
        QCOMPARE(printed.texts.size(), 1);
        const QString text = printed.texts.first();
        QVERIFY2(text.contains(slip), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("(E100)HOSPITAL EMPLOYEES")));
        QVERIFY(text.contains(QStringLiteral("PARACETAMOL 500 MG  4  12.50  50.00")));
        // 50.00 + 20.00 = 70.00, so the 10 % is 7.00 and the slip totals 63.00.
        QVERIFY(text.contains(QStringLiteral("EMPLOYEE DISCOUNT  1  -7.00  -7.00")));
        QVERIFY(text.contains(QStringLiteral("TOTAL  63.00")));
        // The pharmacist who issued it is named, not numbered.
        QVERIFY2(text.contains(QStringLiteral("Issued by: ") + gUserName) && !gUserName.isEmpty(), qPrintable(text));
        QCOMPARE(
            f.count("tbInvUserLog", "LogText = ?",
                    {QStringLiteral("Saved and Print Request under Patient : LUNA, ROSA M  | Reference# : ") + slip}),
            1);
        // One Save-and-Print is one audit line.
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Saved%'"), 1);
        QVERIFY(w.lblPatInfo[0]->text().isEmpty());
    }

    void substituteRunsTheFullItemEntry_data() {
        QTest::addColumn<QString>("substitute");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("itemAfter");
        QTest::addColumn<QString>("choiceAfter");
        // The accepted substitute replaces the item on the line, and the line keeps a record of
        // how the over-stock question was answered.
        QTest::newRow("priced as an entered item") << "100001"
                                                   << ""
                                                   << "100001"
                                                   << "Find Substitute Drug";
        // A refused substitute leaves the line as it was, its own over-stock answer included.
        QTest::newRow("already on another line") << "100002"
                                                 << "The same medicine was already requested"
                                                 << "100003"
                                                 << "";
    }
    void substituteRunsTheFullItemEntry() {
        QFETCH(QString, substitute);
        QFETCH(QString, message);
        QFETCH(QString, itemAfter);
        EmployeeFixture f;
        // The dosage's 3 fit the stock; the 5 typed after do not.
        f.item("100003", "IBUPROFEN", "200 MG", 5, 4);
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100002"), QStringLiteral("1"));
        commitCell(w, 2, empcol::Code, QStringLiteral("100003"));
        commitCell(w, 2, empcol::Dosage, QStringLiteral("TID"));
        // Clears what the entries so far have shown, so the message looked for below can only come
        // from the substitution.
        Prompt::reset();
        // The two handlers are used in this order: the over-stock question opens first, and its
        // answer opens the drug list.
        Prompt::queueDialog(chooseSubstitute);
        Prompt::queueDialog(pickDrug(substitute));
        // 5 is above the stock of 4, and this is what raises the over-stock question.
        commitCell(w, 2, empcol::Quantity, QStringLiteral("5"));
        const EntryLine& line = w.lines->line(2);
        QCOMPARE(line.itemCode, itemAfter);
        QTEST(line.overStockChoice, "choiceAfter");
        if (message.isEmpty()) {
            // The substitute's price and stock; its quantity is entered afresh.
            QCOMPARE(line.unitPrice.value_or(0), 12.5);
            QCOMPARE(line.stock.value_or(0), 500.0);
            // No quantity may be carried over from the replaced drug, hence the amount of 0.00
            // beside a valid price.
            QVERIFY(!line.issued);
            QCOMPARE(w.lines->text(2, empcol::Amount), QStringLiteral("0.00"));
        } else {
            QVERIFY(Prompt::shownTexts().contains(message));
            // The refused 5 is dropped and the line returns to the 3 that the TID dosage had
            // filled in.
            QCOMPARE(line.issuedQuantity(), 3.0);
        }
    }

    void aQuantityChangedAfterApplyTakesTheShownDiscount() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));    // 50.00
        enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("2.5"));  // 50.00
        applyTypeA(w);
        commitCell(w, 1, empcol::Quantity, QStringLiteral("8"));  // 100.00
        // Comparing with an optional makes a line with no discount at all fail, which a plain
        // amount read with a default could hide.
        QCOMPARE(w.lines->line(1).lineDiscount, std::optional<Currency>(Currency::fromText("10")));
        QCOMPARE(w.lines->text(1, empcol::Amount), QStringLiteral("90.00"));
        // This box holds the rate in per cent, not an amount: it stays at 10 while the total
        // discount rises to 15.00.
        QCOMPARE(w.txtDiscount->text(), QStringLiteral("10"));
        // The new quantity gives 8 x 12.50 = 100.00, with 50.00 on the second line. The totals and
        // the later billing credit must follow that change without another click on Apply.
        QCOMPARE(w.lblGross->text(), QStringLiteral(" 150.00"));
        QCOMPARE(w.lblDiscount->text(), QStringLiteral(" 15.00"));
        QCOMPARE(w.lblNet->text(), QStringLiteral(" 135.00"));
        const QString slip = w.lblAccount[2]->text().trimmed();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(
            f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = ? AND RevenueID = 'ED' AND DrCr = 'C'",
                     {slip})
                .toDouble(),
            15.0);
    }

    // "Apply" discounts the lines it finds; a line entered later waits for the next "Apply".
    void aLineEnteredAfterApplyIsNotDiscounted() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));  // 50.00
        applyTypeA(w);
        enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("2.5"));  // 50.00
        // The line's own flag tells whether Apply has covered it, so a later change to one line
        // cannot spread the discount to the others.
        QVERIFY(!w.lines->line(2).discounted);
        QCOMPARE(w.lines->text(1, empcol::Amount), QStringLiteral("45.00"));
        QCOMPARE(w.lines->text(2, empcol::Amount), QStringLiteral("50.00"));
        // 45.00 + 50.00 = 95.00, and the billing credit checked below is 5.00, from the first line
        // alone.
        QCOMPARE(w.lblNet->text(), QStringLiteral(" 95.00"));
        const QString slip = w.lblAccount[2]->text().trimmed();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(
            f.scalar("SELECT Amount FROM BILLING..tbBillCharges WHERE RefNum = ? AND RevenueID = 'ED' AND DrCr = 'C'",
                     {slip})
                .toDouble(),
            5.0);
    }

    void theSlipNamesTheGenericFirst() {
        EmployeeFixture f;
        test::useSourceReports();
        Printed printed;
        // The generic has to be both on file here and linked from the item below before the slip
        // can name it.
        f.exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('8', 'AMOXICILLIN')");
        f.item("100005", "AMOXIL", "500MG CAP", 8, 100);
        f.exec("UPDATE tbInvMaster SET GenericID = '8' WHERE ItemID = '100005'");
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100005"), QStringLiteral("2"));
        // The second item has no generic, so its description must stay as it is, without empty
        // brackets.
        enterLine(w, 2, QStringLiteral("100001"), QStringLiteral("1"));
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
        // Sorting by the row's id reads the slip's lines in the order they were written, which has
        // to be the order of the grid.
        Recordset rs = f.db().open("SELECT Description FROM tbPharmaChargePrint ORDER BY ChargePrintID");
        QCOMPARE(rs.text("Description"), QStringLiteral("AMOXICILLIN 500MG CAP (AMOXIL)"));
        rs.MoveNext();
        QCOMPARE(rs.text("Description"), QStringLiteral("PARACETAMOL 500 MG"));
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY(printed.texts.first().contains(QStringLiteral("AMOXICILLIN 500MG CAP (AMOXIL)")));
    }

    void theAntibioticLegendFollowsTheSetting_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void theAntibioticLegendFollowsTheSetting() {
        QFETCH(bool, on);
        EmployeeFixture f;
        // The setting is changed before the window is built and opened, since the legend is looked
        // at right after opening.
        gShowAntibioticColor = on;
        f.exec(
            "INSERT INTO tbPharmaColorCoding (RED, BLUE, GREEN, ORANGE) VALUES "
            "('PENICILLINS', 'CEPHALOSPORINS', 'MACROLIDES', 'RESERVE')");
        frmEmployee w;
        openOnVisit(w);
        QCOMPARE(w.Frame4->isVisible(), on);
        // The labels are checked as well as the frame: with the setting off they must be empty,
        // not merely hidden.
        QStringList meanings;
        for (const char* name : {"lblRed", "lblBlue", "lblGreen", "lblOrange"})
            meanings << w.findChild<QLabel*>(QLatin1String(name))->text();
        const QStringList shown{"- PENICILLINS", "- CEPHALOSPORINS", "- MACROLIDES", "- RESERVE"};
        // QStringList(4, QString()) is four empty texts, one for each colour.
        QCOMPARE(meanings, on ? shown : QStringList(4, QString()));
    }

    void aRefusedQuantityKeepsTheLinesOwnChoice() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100002"), QStringLiteral("2"));
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });  // over the stock: cancel
        commitCell(w, 1, empcol::Quantity, QStringLiteral("150"));
        // Cancelling the over-stock question puts back the quantity of 2 accepted before, and the
        // line records no choice because none was made.
        QCOMPARE(w.lines->line(1).issuedQuantity(), 2.0);
        QCOMPARE(w.lines->line(1).overStockChoice, QString());
        // A refused value stays in its box, which a save would take again: the pharmacist leaves it.
        w.flexMSEntry->setCurrentCell(0, empcol::Code);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(f.count("tbInvStockCard", "ItemID = '100002' AND Quantity = 2"), 1);
        // The cancelled question must leave no entry in the choice log, even though the line
        // itself is saved.
        QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
    }

    void cancelRequestMovesTheLinesUpAndBlanksTheLast() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("1"));
        w.flexMSEntry->setCurrentCell(0, empcol::Code);
        // The cancel button asks for confirmation, and the answer has to be waiting before the
        // click.
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdClearRow, Qt::LeftButton);
        QCOMPARE(w.lines->line(1).itemCode, QStringLiteral("100002"));
        QVERIFY(w.lines->line(2).isBlank());
        // The number belongs to the place in the grid and not to the drug, so the blanked line
        // still shows 2.
        QCOMPARE(w.lines->text(2, empcol::Number), QStringLiteral(" 2"));
        // The second drug's 20.00 is what remains once the totals are worked out again.
        QCOMPARE(w.lblNet->text(), QStringLiteral(" 20.00"));
        QCOMPARE(
            f.count("tbInvUserLog", "LogText = 'Cancelled Request ItemID# : 100001 |  under Patient : LUNA, ROSA M'"),
            1);
        // The last line has none below it: cancelling it leaves it blank.
        EntryLine last = w.lines->line(1);
        w.lines->setLine(kEmployeeLines, last);
        w.flexMSEntry->setCurrentCell(kEmployeeLines - 1, empcol::Code);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdClearRow, Qt::LeftButton);
        QVERIFY(w.lines->line(kEmployeeLines).isBlank());
        // The count is the lines plus the heading row; cancelling blanks a line and must not
        // remove its row.
        QCOMPARE(w.lines->Rows(), kEmployeeLines + 1);
    }

    void incompleteLineRefused() {
        EmployeeFixture f;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        commitCell(w, 2, empcol::Code, QStringLiteral("100002"));  // no dosage, no quantity
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QVERIFY(Prompt::shownTexts().contains(QStringLiteral("Entries has incomplete information.  Please check.")));
        QVERIFY(!Prompt::shownTexts().contains(QStringLiteral("Saving completed successfully.")));
        // The complete first line is held back too. Nothing is written for any line until the
        // whole list passes.
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbInvUserLog"), 0);
        QCOMPARE(f.count("BILLING..tbBillCharges"), 0);
    }

    void creditLimitRefusal_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("limitOn");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("refused");
        // Limit 1000; a line of 12.50 a unit.
        QTest::newRow("QVX, within") << "QVX" << false << "4" << false;
        // Reaching the limit exactly already counts as exceeding it.
        QTest::newRow("QVX, 80 x 12.50 equals the limit") << "QVX" << false << "80" << true;
        // 81 x 12.50 = 1012.50; away from QVX the switch has to be on for this to be refused, as
        // the next row shows.
        QTest::newRow("elsewhere with isEmpCreditLimit, over") << "ZOB" << true << "81" << true;
        QTest::newRow("elsewhere without isEmpCreditLimit") << "ZOB" << false << "81" << false;
    }
    void creditLimitRefusal() {
        QFETCH(QString, site);
        QFETCH(bool, limitOn);
        QFETCH(QString, quantity);
        QFETCH(bool, refused);
        EmployeeFixture f;
        gClientCode = site;
        gEmpCreditLimit = limitOn;
        // With the rate and the VAT at zero the amount is plainly the quantity times 12.50, which
        // puts 80 units exactly on the limit at QVX too.
        gEmployeeRate = 0;
        gVATRate = 0;
        frmEmployee w;
        openOnVisit(w);
        // The figures are the account's wherever the limit applies.
        QCOMPARE(w.creditLimit().has_value(), site == QLatin1String("QVX") || limitOn);
        // The limit is an optional: where no limit applies it holds nothing, which must not be
        // read as a limit of zero.
        if (w.creditLimit()) QCOMPARE(w.creditLimit()->toString(), QStringLiteral("1000"));
        enterLine(w, 1, QStringLiteral("100001"), quantity);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        const bool shown = Prompt::shownTexts().contains(
            QStringLiteral("The Total Medicine Charges (incurred for the current year) + Total Amount of Current "
                           "Transaction already exceeds the Total Credit Limit of the Employee Account."));
        // The message and the stock card are both tested, so a save that warns and still posts
        // would fail.
        QCOMPARE(shown, refused);
        QCOMPARE(f.count("tbInvStockCard") == 0, refused);
    }

    // A code typed over the account without Enter is the account the save posts to, looked up and
    // held to its own limit like one entered.
    void anAccountTypedOverWithoutEnterIsLookedUpAtTheSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");  // of E200
        QTest::addColumn<QString>("refusal");
        const QString noAccount = QStringLiteral("Account code doesn't exists.");
        const QString overLimit = QStringLiteral(
            "The Total Medicine Charges (incurred for the current year) + Total Amount of Current Transaction already "
            "exceeds the Total Credit Limit of the Employee Account.");
        QTest::newRow("an unknown code") << "ZZZ9" << 1000 << noAccount;
        // The line of 50.00 is over E200's limit of 40 but well under that of E100, so the outcome
        // shows whose limit was used.
        QTest::newRow("another employee's account over its own limit") << "E200" << 40 << overLimit;
        // A fringe account counts as unknown while the fringe box is unticked, even though the
        // code is on file.
        QTest::newRow("a fringe account, the fringe box unticked") << "F100" << 1000 << noAccount;
        QTest::newRow("another employee's account within its limit") << "E200" << 1000 << QString();
    }
    void anAccountTypedOverWithoutEnterIsLookedUpAtTheSave() {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QString, refusal);
        EmployeeFixture f;
        gEmpCreditLimit = true;
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class, CreditLimit) VALUES "
            "('E200', 'MEDICAL STAFF', 'Y', ?)",
            {limit});
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));  // 50.00
        // setText puts in the code without any key being pressed, so no look-up has run and the
        // window still holds E100's details when Save is clicked.
        w.txtAcctNum->setText(typed);
        const int shown = Prompt::shownTexts().size();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        if (refusal.isEmpty()) {
            QCOMPARE(Prompt::shownTexts().mid(shown), QStringList{"Saving completed successfully."});
            QCOMPARE(f.scalar("SELECT AcctNum FROM tbInvStockCard").toString(), typed);
            // The checks below describe a refused save and do not fit the row that is accepted.
            return;
        }
        QCOMPARE(Prompt::shownTexts().mid(shown), QStringList{refusal});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        // After a refusal the typed code and the lines stay in place, so the entry can be
        // corrected without starting over.
        QCOMPARE(w.txtAcctNum->text(), typed);
        QCOMPARE(w.lines->line(1).itemCode, QStringLiteral("100001"));
    }

    // An account already at its limit is refused at its look-up, by the check the save makes again.
    void anAccountAtItsLimitIsRefusedAtTheLookUp() {
        EmployeeFixture f;
        // At QVX the credit limit applies without a further switch.
        gClientCode = QStringLiteral("QVX");
        f.exec("UPDATE BUILD_FILE..tbCoCompany SET CreditLimit = 40 WHERE AccountNum = 'E100'");
        // An earlier charge of 50.00 is already above the limit of 40, so the account is over
        // before a single line is entered.
        f.exec(
            "INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, RefNum, Quantity, Amount, SummaryCode, RevenueID, "
            "AcctNum, TransDate) VALUES ('H7', '5001B', '100001', 'C1', 4, 50, 'PH', 'PH', 'E100', "
            "'2026-12-01 09:00:00')");
        frmEmployee w;
        openOnVisit(w);
        // The list is compared whole: the fringe question comes first, then the refusal, and
        // nothing after it.
        QCOMPARE(Prompt::shownTexts(),
                 (QStringList{"Is this a fringe benefit?",
                              "The Total Medicine Charges (incurred for the current year) + Total Amount of Current "
                              "Transaction already exceeds the Total Credit Limit of the Employee Account."}));
        // A refused account must leave neither its code, its name nor its limit behind, or a later
        // save could still use them.
        QVERIFY(w.txtAcctNum->text().isEmpty());
        QVERIFY(w.lblAccount[0]->text().isEmpty());
        QVERIFY(!w.creditLimit());
    }

    // A line whose drug left the location between the check and the posting stops the whole save, named.
    void aLineThatCannotBePostedStopsTheSave() {
        EmployeeFixture f;
        frmEmployee w;
        twoLinesToApprove(f, w);
        // Another workstation takes the item off the location while the supervisor approves.
        Prompt::queueDialog([&f](QDialog* d) {
            // The handler runs in the middle of the save, while it waits for the access code; this
            // is how the item can vanish after the lines were checked and before they are posted.
            f.exec("DELETE FROM tbInvent WHERE ItemID = '100002'");
            auto* access = static_cast<frmDeletePassword*>(d);
            access->txtUserID->setText(QStringLiteral("S1"));
            access->txtPassword->setText(QStringLiteral("Secret1"));
            QTest::mouseClick(access->cmdEnter, Qt::LeftButton);
        });
        const int shown = Prompt::shownTexts().size();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        // This list names the dialogs opened as well as the messages, so it also proves that the
        // approval came before the refusal.
        QCOMPARE(test::shownTexts().mid(shown),
                 (QStringList{"frmDeletePassword",
                              "Line 2 (AMOXICILLIN 500 MG) cannot be posted: its item is no longer kept at this "
                              "location. Nothing was saved; the lines stay in the list."}));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("BILLING..tbBillCharges"), 0);
        QCOMPARE(f.count("tbInvUserLog"), 0);
        QCOMPARE(w.lines->line(1).itemCode, QStringLiteral("100001"));
        QCOMPARE(w.lines->line(2).itemCode, QStringLiteral("100002"));
        QVERIFY(w.isVisible());
    }

    // The supervisor who approved the save stands on every line of the slip.
    void theApproverIsStampedOnEveryLine() {
        EmployeeFixture f;
        frmEmployee w;
        twoLinesToApprove(f, w);
        // The approval is arranged before the click, because the click does not return until the
        // access dialog is closed.
        test::approveNextAs(QStringLiteral("S1"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(f.count("tbInvStockCard"), 2);
        // The same count as above, now with the approver's code, shows that neither of the two
        // lines was left unstamped.
        QCOMPARE(f.count("tbInvStockCard", "VerifyID = 'S1'"), 2);
    }

    // A supervisor who does not approve: the access code's refusal, then the window's failed save.
    void aRefusedAccessCodeIsToldAsAFailedSave() {
        EmployeeFixture f;
        gHasValidation = true;
        frmEmployee w;
        openOnVisit(w);
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        // Closes the access dialog without entering anything, as a supervisor who walks away
        // would.
        Prompt::queueDialog([](QDialog* d) { d->reject(); });
        const int shown = Prompt::shownTexts().size();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::shownTexts().mid(shown),
                 (QStringList{"frmDeletePassword", "Invalid Password.", "Saving failed. Please try again"}));
        QCOMPARE(f.count("tbInvStockCard"), 0);
        // The lines survive the failed save, so it can be tried again.
        QCOMPARE(w.lines->line(1).itemCode, QStringLiteral("100001"));
    }

    // A visit not found leaves no patient: Save posts nothing, whatever stands in the lines and the account.
    void aSaveWithNoPatientPostsNothing() {
        EmployeeFixture f;
        frmEmployee w;
        w.Form_Load();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.txtIDNum->setText(QStringLiteral("9999B"));
        Prompt::queueDialog([](QDialog* d) { d->reject(); });  // no visit picked from the list
        Prompt::queueDialog([](QDialog* d) { d->reject(); });  // none registered
        // Calls the handler directly; the number matches no visit, so the two dialogs queued above
        // open one after the other and both are turned down.
        w.cmdHospNum_Click();
        w.txtAcctNum->setText(QStringLiteral("E100"));
        // The line is entered on purpose: without it, the save could stop for want of lines and
        // the test would prove nothing about the patient.
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
        QCOMPARE(w.lines->line(1).itemCode, QStringLiteral("100001"));
        const int shown = Prompt::shownTexts().size();
        // The handler is called instead of clicking the button, so the check inside it is tested
        // whether or not the button is enabled.
        w.cmdSave_Click();
        // The save stops without a word, so no new text may appear.
        QCOMPARE(Prompt::shownTexts().mid(shown), QStringList());
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbInvUserLog"), 0);
    }

    void aVisitPickedFromTheListIsTaken() {
        EmployeeFixture f;
        frmEmployee w;
        w.Form_Load();
        // The number is typed without its letter. Accepting the visit list fills in the full
        // 5001B, which the box must show afterwards.
        w.txtIDNum->setText(QStringLiteral("5001"));
        w.txtAcctNum->setText(QStringLiteral("E100"));
        Prompt::queueDialog([](QDialog* d) { d->accept(); });
        Prompt::queueAnswer(Prompt::Answer::No);
        w.cmdHospNum_Click();
        QCOMPARE(w.txtIDNum->text(), QStringLiteral("5001B"));
        // Since a visit was found, the list for registering an employee must not have been
        // offered.
        QVERIFY(!Prompt::shownTexts().contains(QStringLiteral("frmEmployeeList")));
        QVERIFY(w.lblGross->text().isEmpty());
    }

    void masterFilePatientIsPostedUnderTheNewVisit() {
        EmployeeFixture f;
        frmEmployee w;
        w.Form_Load();
        // The box takes a name as well as a number. This patient has no visit yet, so the look-up
        // goes on to the master file.
        w.txtIDNum->setText(QStringLiteral("LUMBAO"));
        Prompt::queueDialog([](QDialog* d) { d->accept(); });  // the master file's LUMBAO
        Prompt::queueAnswer(Prompt::Answer::No);
        w.txtAcctNum->setText(QStringLiteral("E100"));
        w.cmdHospNum_Click();
        // Until the save there is no visit number, and the box shows NEW in its place.
        QCOMPARE(w.txtIDNum->text(), QStringLiteral("NEW"));
        QCOMPARE(w.lblPatInfo[1]->text().trimmed(), QStringLiteral("H8"));
        enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("2"));
        applyTypeA(w);
        // The reference number is what ties the stock card to billing here, since the visit number
        // is not known until the save has run.
        const QString slip = w.lblAccount[2]->text().trimmed();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        // The stock card gives the walk-in a visit; billing's discount line stands under it.
        const QString visit = f.scalar("SELECT IdNum FROM tbInvStockCard WHERE RefNum = ?", {slip}).toString();
        // The number has to be a real one; the placeholder must not reach the stock card.
        QVERIFY(!visit.isEmpty() && visit != QLatin1String("NEWOPD"));
        QCOMPARE(f.scalar("SELECT IDNum FROM BILLING..tbBillCharges WHERE RefNum = ?", {slip}).toString(), visit);
    }

    void creditFiguresClearedWithTheWindow() {
        EmployeeFixture f;
        gClientCode = QStringLiteral("QVX");
        frmEmployee w;
        openOnVisit(w);
        // Makes sure a limit was loaded in the first place, as the check after ClearAll would
        // otherwise pass for a window that never had one.
        QVERIFY(w.creditLimit());
        w.ClearAll();
        QVERIFY(!w.creditLimit());
        QVERIFY(w.lblCredit->text().isEmpty());
    }

    void employeeSearchAndVisitRegistration() {
        EmployeeFixture f;
        // A visit number of ten digits keeps its series letter.
        f.exec("INSERT OR REPLACE INTO PATIENT_DATA..tbPatientIDCounter (Kind, LastNumber) VALUES ('OPD', 2026000048)");
        frmEmployeeList list;
        list.Form_Load(QStringLiteral("LU"));
        // Two employees are found; the third row is the heading.
        QCOMPARE(list.flexMSHList->Rows(), 3);
        QCOMPARE(list.flexMSHList->TextMatrix(1, 0), QStringLiteral("H8"));
        // An employee whose account is not an advances account is not registered.
        list.flexMSHList->setRow(1);
        list.cmdRegister_Click();
        QVERIFY(
            Prompt::shownTexts().contains(QStringLiteral("Account Not Valid, Employee doesnt have Advances Account")));
        // An empty visit is how a caller can tell that no registration took place.
        QCOMPARE(list.registeredVisit(), QString());
        list.flexMSHList->setRow(2);
        list.cmdRegister_Click();
        const QString visit = list.registeredVisit();
        // The counter stood at 2026000048, so the next number is 2026000049, with the letter B
        // added for the series.
        QCOMPARE(visit, QStringLiteral("2026000049B"));
        // Registration writes the visit with the employee's own account, S100, so the look-up that
        // follows can find it.
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient", "IDNum = ? AND HospNum = 'H7' AND AccountNum = 'S100'", {visit}),
                 1);
    }

    // A search that finds more employees than the list shows says so; a narrower one lists them all.
    void aCutEmployeeListSaysSo() {
        EmployeeFixture f;
        // Adds MANY000 to MANY204, five more names than the list will show. The numbers are padded
        // to three digits, which the narrower search below relies on.
        for (int n = 0; n < 205; ++n)
            f.exec(
                "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, AccountNum) VALUES (?, ?, 'ANA', "
                "'E100')",
                {QString("HX%1").arg(n, 3, 10, QChar('0')), QString("MANY%1").arg(n, 3, 10, QChar('0'))});
        frmEmployeeList list;
        list.show();
        list.Form_Load(QStringLiteral("MANY"));
        // 200 employees and the heading row.
        QCOMPARE(list.flexMSHList->Rows(), 201);
        QVERIFY(list.lblCut->isVisible());
        QCOMPARE(list.lblCut->text(),
                 QString("Only the first 200 are listed. Type more of the name or code to narrow the list."));
        // The search becomes MANY20, which fits MANY200 to MANY204: five names and the heading
        // make 6 rows. MANY020 does not begin that way.
        QTest::keyClicks(list.txtSearch, QStringLiteral("20"));
        QCOMPARE(list.flexMSHList->Rows(), 6);
        QVERIFY(!list.lblCut->isVisible());
    }

    void lookupRegistersThroughTheEmployeeList() {
        EmployeeFixture f;
        frmEmployee w;
        w.Form_Load();
        // A name is typed, so the look-up goes through lists: first her visits, then the
        // employees, and last the fringe accounts. The handlers below are queued in that order.
        w.txtIDNum->setText(QStringLiteral("LUNA"));
        // Her earlier visit is not taken: the visit list is left.
        Prompt::queueDialog([](QDialog* d) {
            // Checks which dialog has come up, so that a change in the order fails here and not
            // somewhere later.
            QCOMPARE(d->objectName(), QStringLiteral("frmOutpatientListNoPrevious"));
            d->reject();
        });
        Prompt::queueDialog([](QDialog* d) {
            auto* list = qobject_cast<frmEmployeeList*>(d);
            // A failed QVERIFY returns from this handler alone and not from the test; it also
            // keeps a null list from being used below.
            QVERIFY(list);
            list->flexMSHList->setRow(1);
            list->cmdRegister_Click();
        });
        Prompt::queueAnswer(Prompt::Answer::Yes);              // fringe benefit
        Prompt::queueDialog([](QDialog* d) { d->accept(); });  // the fringe-benefit account list
        w.cmdHospNum_Click();
        // The number itself comes from the counter, so the test looks only at the series letter.
        QVERIFY(w.txtIDNum->text().endsWith(u'B'));
        QCOMPARE(w.lblPatInfo[1]->text().trimmed(), QStringLiteral("H7"));
        QVERIFY(w.chkFringe->isChecked());
        // The account was empty before; accepting the list is what fills it in, and the Yes to the
        // fringe question is why F100 is offered.
        QCOMPARE(w.txtAcctNum->text(), QStringLiteral("F100"));
    }

    void postedEmployeeList() {
        EmployeeFixture f;
        {
            // The inner block closes the entry window before the posted list is opened, so the
            // list shows what was stored.
            frmEmployee w;
            openOnVisit(w);
            enterLine(w, 1, QStringLiteral("100001"), QStringLiteral("4"));
            enterLine(w, 2, QStringLiteral("100002"), QStringLiteral("1"));
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        }
        // A posting to the same person's visit without an account is no employee medicine.
        f.exec(
            "INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, RefNum, Quantity, Amount, SummaryCode, RevenueID, "
            "RoomID, "
            "TransDate) VALUES ('H7', '5001B', 'I02', 'X1', 1, 99, 'PH', 'PH', 'OP', '2026-12-12 09:00:00')");
        frmListPostedEM list;
        // The person is set before Form_Load, which reads these fields to decide whose postings to
        // fetch.
        list.HospNum = QStringLiteral("H7");
        list.PatientName = QStringLiteral("LUNA, ROSA M");
        list.Form_Load();
        // Two medicines and the heading. The posting of 99 without an account is left out of the
        // rows and of both totals, 50.00 + 20.00 = 70.00.
        QCOMPARE(list.flexMSHList->Rows(), 3);
        QCOMPARE(list.lblTotalPosted->text(), QStringLiteral("70.00"));
        QCOMPARE(list.lblTotal->text(), QStringLiteral("70.00"));
        QCOMPARE(list.lblPatInfo[0]->text(), QStringLiteral(" H7"));

        // The printed list is the same person's.
        test::useSourceReports();
        QString text;
        // The report opens as a dialog, and its text has to be taken while it is up.
        Prompt::queueDialog([&](QDialog* d) { text = static_cast<frmView*>(d)->report()->document().text(); });
        // The report window is a single shared object, so a visit number set by an earlier use
        // stays in it. The printed list must go by the hospital number in spite of that.
        frmView::instance().AdmNum = QStringLiteral("5001B");  // a visit of an earlier use of the report window
        QTest::mouseClick(list.cmdPrintList, Qt::LeftButton);
        QVERIFY2(text.contains(QStringLiteral("Hosp. No.: H7")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("PARACETAMOL 500 MG")));
        QVERIFY(text.contains(QStringLiteral("AMOXICILLIN 500 MG")));
        // The printed list has to leave out the posting without an account just as the screen
        // does.
        QVERIFY(!text.contains(QStringLiteral("99.00")));
    }
};

TABLORA_TEST(EmployeeWindow)
#include "tst_EmployeeWindow.moc"
