#pragma once
// A signed-in run with the suite's components and a few items for the
// assessment window's tests, and the moves a cashier makes in it.
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmPriceInOut.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "support/Fixture.h"
#include "support/GenericLookUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tablora::test {

// The drug, doctor and dispenser services and pick-lists a cashier looks up in, on the fixture's database.
inline void openCounterLookups(Fixture& f) {
    gDrug = new DrugService;
    gDrugList = new DrugPicker;
    gDoctor = new DoctorService;
    gDoctorList = new DoctorPicker;
    gDispenser = new DispenserService;
    gDispenserList = new DispenserPicker;
    f.connect({gDrug, gDrugList, gDoctor, gDoctorList, gDispenser, gDispenserList});
}

class CashFixture : public Fixture {
public:
    CashFixture() {
        db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
        Prompt::setScripted(true);
        gLocationID = QStringLiteral("20");
        gCheckerID = QStringLiteral("C1");
        gCheckerName = QStringLiteral("REYES, LINA");
        gHospitalName = QStringLiteral("ST. JUDE HOSPITAL");
        openCounterLookups(*this);
        exec("INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment) VALUES (5, 123)");
        exec(
            "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LGRP, CashierActive, PHActive, "
            "RecordStatus) "
            "VALUES ('CF', 'SENIOR CITIZENS DISCOUNT', 'D', 'Y', 'Y', 'A'), ('OD', 'OTHER DISCOUNT', 'D', 'Y', 'Y', "
            "'A')");
        exec(
            "INSERT INTO BUILD_FILE..tbCoDiscountRates (DiscountCode, RevenueID, Rate, ChargeAtCost) "
            "VALUES ('CF', 'PH', 20, 0), ('OD', 'PH', 5, 0)");
        item("100001", "PARACETAMOL", "500 MG TABLET", 6, 5, 100);
        item("100002", "AMOXICILLIN", "500 MG CAPSULE", 12, 10, 3);
        item("100003", "ASCORBIC ACID", "500 MG TABLET", 9, 8, 50);
        exec("UPDATE tbInvent SET FixedPrice = 25 WHERE ItemID = '100003'");
        item("100004", "LOSARTAN", "50 MG TABLET", 15, 14, 40);
        exec("UPDATE tbInvMaster SET isMDRP = 1, MDRPDrugPrice = 8 WHERE ItemID = '100004'");
        item("100005", "RANITIDINE", "150 MG TABLET", 4, 3, 20);
        exec("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = '100005'");
        item("100006", "CETIRIZINE", "10 MG TABLET", 7, 6, 0);
        item("100007", "INSULIN", "100 IU VIAL", 560, 560, 10);
        exec("UPDATE tbInvMaster SET isVATExempt = 1, isSeniorDiscounted = 1 WHERE ItemID = '100007'");
    }

    void item(const QString& id, const QString& name, const QString& desc, double priceIn, double priceOut,
              double onHand) {
        exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus, AverageCost) VALUES (?, ?, ?, 0, ?)",
             {id, name, desc, priceOut / 2});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, ?, "
            "?)",
            {id, onHand, priceIn, priceOut});
    }
};

inline void openWindow(frmCashEntry& w) {
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

inline void clickCell(frmCashEntry& w, int row, int c) {
    const QModelIndex index = w.grdItemList->model()->index(row - 1, c);
    w.grdItemList->scrollTo(index);
    QTest::mouseClick(w.grdItemList->viewport(), Qt::LeftButton, {}, w.grdItemList->visualRect(index).center());
}

// Types into the cell as the cashier does: click, text, Enter.
inline void typeInCell(frmCashEntry& w, int row, int c, const QString& text) {
    clickCell(w, row, c);
    w.txtEntry->setText(text);
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
}

inline void enterLine(frmCashEntry& w, int row, const QString& code, const QString& quantity) {
    typeInCell(w, row, cashcol::Code, code);
    typeInCell(w, row, cashcol::Quantity, quantity);
}

// Ticks In-Patient and enters the admission's number, as the cashier does.
inline void selectInPatient(frmCashEntry& w, const QString& admission) {
    QTest::mouseClick(w.chkInPatient, Qt::LeftButton);
    w.txtIdNumber->setFocus();
    QTest::keyClicks(w.txtIdNumber, admission);
    QTest::keyClick(w.txtIdNumber, Qt::Key_Return);
}

// Ticks Type A, chooses the discount class and applies it, as the cashier does.
inline void applyClassDiscount(frmCashEntry& w, const QString& discountClass) {
    w.chkTypeA->setChecked(true);
    w.cboClass->setCurrentIndex(w.cboClass->findText(discountClass));
    w.cmdApplyA->click();
}

// The message boxes shown so far, without the dialogs.
inline QStringList messages() {
    QStringList texts;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("message")) texts << s.text;
    return texts;
}

// The window a modal dialog left is active again, as the window manager makes it.
inline void reactivate(QWidget* window) { QApplication::setActiveWindow(window); }

inline bool dialogShown(const QString& name) {
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("dialog") && s.text == name) return true;
    return false;
}

// Chooses an item in the drug pick-list.
inline void pickItem(QDialog* d, const QString& item) {
    auto* list = d->findChild<QListWidget*>("lstItems");
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == item) list->setCurrentRow(i);
    d->accept();
}

// Types a generic name in the code cell and picks the generic from the list, then the quantity.
inline void enterByGeneric(frmCashEntry& w, int row, const QString& generic, const QString& quantity) {
    Prompt::queueDialog([generic](QDialog* d) { pickItem(d, generic); });
    typeInCell(w, row, cashcol::Code, QStringLiteral("PARA"));
    if (!quantity.isEmpty()) typeInCell(w, row, cashcol::Quantity, quantity);
}

// Answers the next price change with the new price; the quantity the dialog was given lands in shown.
inline void answerPrice(const QString& price, double* shown) {
    Prompt::queueDialog([price, shown](QDialog* d) {
        auto* dialog = static_cast<frmPriceInOut*>(d);
        *shown = dialog->ItemQuantity;
        dialog->txtNewPrice->setText(price);
        dialog->imgProceed_Click();
    });
}

}  // namespace tablora::test
