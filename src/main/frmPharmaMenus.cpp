#include "main/frmPharma.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace tablora {

namespace {

// One entry a line, two blanks of indent per level: "name|caption|flags|shortcut".
// Flags: H hidden, D disabled, C checked. "-" is a separator ("-name|H" named or hidden).
// The last three top-level menus are pop-ups and never shown on the menu bar.
const char* const kMenus = R"(
mnuPostPrescriptions|&Post Prescriptions
  mnuPending|P&rocess Pending Requests||Ctrl+P
  mnuAutoDispense|&Automatic Dispensing||Ctrl+A
  mnuProcessTranscription|&Process Transcription Note|D
  mnuAssessment|Assessment Entry|H
  mnuProcessAssessment|Process Assessment|H
  -
  mnuManualPosting|&Manual Posting
    mnuManualInPatient|&In-Patient
    mnuManualOutPatient|&Out-Patient
  mnuEmployeesMeds|&Employee's Medicines
  mnuCompany|Company Medicines
    mnuCompanyMeds|In-Patient
    mnuCompanyOut|Out-Patient
mnuView|&View
  mnuSorted|&Sorted|C
  mnuFIFO|&FIFO|C
  -
  mnuRefresh|&Refresh
mnuPrint|&Print|H
  mnuPrintChargeSlip|&Print Charge Slip
  mnuPrintCreditMemo|Print &Credit Memo
mnuOthers|&Others
  mnuPostReturnedMedicines|&Post Returned Medicines
    mnuPostInPatient|&In-Patient
    mnuPostOutPatient|&Out-Patient
    mnuCash|Cash
    mnuCashReprint|Reprint Credit Advise
  mnuAdjustment|&Correction Entry
    mnuAdjustmentInPatient|&In-Patient
    mnuAdjustmentOutPatient|&Out-Patient
  mnuPCorrection|&Patient To Patient Correction|HD
    mnuPCorrectionIP|In-Patient
    mnuPCorrectionOP|Out-Patient
  mnuCashAdjustment|&Cash Adjustment
  mnuConfirmMeds|Confirm Return Meds by station
  mnuSI|Sales Invoice
    mnuSICancellation|Sales Invoice Cancellation
  -
  mnuPatientDrugProfile|Patient &Drug Profile|H
  mnuListOfMedicinesPosted|&List of Medicines Posted
    mnuListInPatient|&In-Patient
    mnuListOutPatient|&Out-Patient
    mnuListPostedCash|Cash
  mnuDrugsInquiry|&Drugs Inquiry
  -|H
  mnuVerification|&Verification
  -|H
  mnuOptions|&Options|H
  mnuCreditAdvise|Credit Advise Reprinting|H
  mnuSurcharge|Surcharge
mnuReport|&Reports
  mnuStockCard|Stock Card
  mnuAdmissionList|&Admission List
  mnuAdmissionListDateRange|&Admission List By Date Range
  mnuCensusStation|Census By Station
  mnuDischarge|Da&ily Discharge Report
  mnuUnitDoseList|Patient's &Unit Dose Report
  mnuForDischarge|Patients with Discharge &Notice
  mnuAuditTrail|Audit Trail Logs
  -
  mnuDailyIncome|&Daily Income Report
    mnuDIRIPGrp|&In-Patient
      mnuInDetailed|Detailed
      mnuInSummarized|Summarized
      mnuDIRIP|&In-Patient (Standard Format)|H
      mnuInPatientCompany|In-Patient Group by &Company Account|H
    mnuDIROPD|&Out-Patient
      mnuOutDetailed|Detailed
      mnuOutSummarized|Summarized
      mnuOPD|&OPD|H
      mnuOpdGroupByCompany|OPD Group by Company Account|H
      mnuKEJAdmin|&Admininistration|H
      mnuRepSisMeds|&Sister's Medicines|H
      mnuDIROut|Out-Patient (Standard Format)|H
    mnuDIRCashSales|&Cash Sales
    mnuDIRCashSalesSIRange|&Cash Sales (Sale Invoice Range)
    mnuCashDailyReport|Cash &Daily Income Report
  mnuMonthlyCash|&Monthly Income Report
    mnuMonIn|In-Patient
      mnuMonDet|Detailed
      mnuMonSumIn|Summary
    mnuMonOut|Out-Patient
      mnuMonOutDet|Detailed
      mnuMonSum|Summary
    mnuMonCash|Cash|H
    mnuTabulatedIncomeReport|Tabulated
      mnuTabDetailed|Detailed
      mnuTabSummary|Summary
  mnuMonthlyperItem|Monthly Income Report per Item
    mnuPatInPat|In-Patient
    mnuPatOutPat|Out-Patient
  mnuECIR|Emergency Carts Income Report
  mnuCashDiscount|Cash Pharmacy Discount Report
  mnuIncomeSummary|&Income Report Summary
  mnuConsumption|D&rug Distribution Report
  mnuDispenserReport|Dis&penser Report
  mnuAdditional|&Additional Reports
    mnuDRDrugConsumption|Doctors Drug Consumption for the Month 
    mnuPatientConfinement|Doctors Patient Confinement
  mnuCensus|Daily Prescription Census
  mnuIncomeTransdate|Income Report (By TransDate)
    mnuIncomeTransIn|In-Patient
    mnuIncomeTransOut|Out-Patient
    mnuIncomeTransCash|Cash
  mnuInSummary|Income Report (Standard Format)|H
  mnuPHICList|PHIC List of Available Meds
  mnuEmployeeMedicines|Employee Medicines
  mnuCardTransactions|Card Transactions
  mnuSeniorCash|Senior Citizen Discount Logbook (CASH)
  -sep101
  mnuSOAL|Statement Of Account Listing
  mnuAntibiotic|Antibiotic Monitoring Report
  mnuIPDOPD|Summary IPD/OPD && Sales|H
  mnuConsumption1|REW/Pharmacy Issuance Report|H
  mnuTotalDailyOutPut|REW / Pharmacy Total Daily Output By Shift|H
  mnuIncomeQOSTEV|Pharmacy Income Report  QOSTEV|H
  mnuSummReturns|&Summary Report of Credit Advise|H
  mnuFirstDoseReport|First Dose Issuances Report|H
  mnuPackageRequest|Package Request Report|H
  mnuDCSRep|Daily Credit Sales Report
  mnuConsReport|Consumption Report
  mnuFastMoving|Fast Moving Drugs
    mnuFastSummary|Fast Moving Drugs Summary
    mnuFastClassification|Fast Moving Drugs by Classification
  mnuNotFastMoving|Slow Moving Drugs
    mnuNotFastSummary|Slow Moving Drugs Summary
    mnuNotFastMovingClassification|Slow Moving Drugs by Classification
  mnuPDEA|Dangerous Drug Report
  mnuExpriringDrugs|Expiring Drugs
  mnuListOfCorrectedItems|List of Corrected Items
  -sep103|H
mnuOptionsChange|Option&s
  mnuPrinterSetup|Printer &Setup
  mnuBarcodeSettings|Barcode Settings|H
  mnuChangeDate|&Change Date|H
  -
  mnuChangeShift|C&hanges Shift
  mnuLogOff|&Log-Off||Ctrl+O
  mnuUserSetting|&User Settings
  mnuDiscountType|Build Discount Percentage
  mnuChargeSlip|Charge Slip Copies
mnuPopUp|PopUpMnu|H
  mnuRxOn|Rx O&N
  mnuRxOFF|Rx O&FF
mnuCheckPending|Check Pending|H
  mnuOutPatient|Out Patient
  mnuInpatient|In Patient
  mnuERpatient|ER Patient
mnuPopUp2|PopUp2
  mnuReprintAssess|Reprint Assessment
  mnuRevokeAssess|Revoke Assessment
  -
  mnuHelpSearch|Help Search Patient
)";

struct Button {
    const char* tip;
    const char* key;
    enum Style { Push, Separator, DropDown } style;
    QStringList entries;
    bool visible;
};

// A caption on two lines of about equal length: the row of buttons then fits a 1366-pixel screen.
QString twoLines(const QString& caption) {
    qsizetype best = -1;
    for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1))
        if (best < 0 || qAbs(caption.size() - 2 * i) < qAbs(caption.size() - 2 * best)) best = i;
    if (best < 0) return caption;
    QString text = caption;
    text[best] = u'\n';
    return text;
}

}  // namespace

void frmPharma::buildMenus() {
    QVector<QMenu*> parents;
    QAction* last = nullptr;
    QMenu* lastMenu = nullptr;
    for (const QString& line : QString::fromUtf8(kMenus).split(u'\n', Qt::SkipEmptyParts)) {
        const int level = int(line.size() - line.trimmed().size()) / 2;
        const QStringList f = line.trimmed().split(u'|');
        if (level > parents.size() && lastMenu == nullptr && last) {
            // The previous entry heads a submenu.
            QMenu* sub = new QMenu(last->text(), this);
            sub->setObjectName(last->objectName());
            QMenu* owner = parents.back();
            owner->insertMenu(last, sub);
            owner->removeAction(last);
            sub->menuAction()->setVisible(last->isVisible());
            sub->menuAction()->setEnabled(last->isEnabled());
            sub->menuAction()->setObjectName(last->objectName());
            delete last;
            parents.push_back(sub);
        }
        while (parents.size() > level) parents.pop_back();
        lastMenu = nullptr;
        const QString flags = f.value(2);
        if (f[0].startsWith(u'-')) {
            QAction* sep = parents.back()->addSeparator();
            sep->setObjectName(f[0].mid(1));
            sep->setVisible(!flags.contains(u'H') && !f.value(1).contains(u'H'));
            last = nullptr;
            continue;
        }
        if (level == 0) {
            QMenu* top = new QMenu(f[1], this);
            top->setObjectName(f[0]);
            top->menuAction()->setObjectName(f[0]);
            const bool popup = f[0] == QLatin1String("mnuPopUp") || f[0] == QLatin1String("mnuCheckPending") ||
                               f[0] == QLatin1String("mnuPopUp2");
            if (!popup) menuBar()->addMenu(top);
            top->menuAction()->setVisible(!flags.contains(u'H'));
            parents = {top};
            lastMenu = top;
            last = nullptr;
            continue;
        }
        last = parents.back()->addAction(f[1]);
        last->setObjectName(f[0]);
        last->setVisible(!flags.contains(u'H'));
        last->setEnabled(!flags.contains(u'D'));
        if (flags.contains(u'C')) {
            last->setCheckable(true);
            last->setChecked(true);
        }
        if (!f.value(3).isEmpty()) last->setShortcut(QKeySequence(f[3]));
    }
    mnuPending = menuAction(QStringLiteral("mnuPending"));
    mnuAutoDispense = menuAction(QStringLiteral("mnuAutoDispense"));
    mnuProcessTranscription = menuAction(QStringLiteral("mnuProcessTranscription"));
    mnuSorted = menuAction(QStringLiteral("mnuSorted"));
    mnuFIFO = menuAction(QStringLiteral("mnuFIFO"));
    mnuRefresh = menuAction(QStringLiteral("mnuRefresh"));
    mnuHelpSearch = menuAction(QStringLiteral("mnuHelpSearch"));
    mnuPopUp = menu(QStringLiteral("mnuPopUp"));
    mnuPopUp2 = menu(QStringLiteral("mnuPopUp2"));
    for (QAction* rx : {menuAction(QStringLiteral("mnuRxOn")), menuAction(QStringLiteral("mnuRxOFF"))})
        rx->setCheckable(true);
}

void frmPharma::buildToolbar() {
    tbrPharma = addToolBar(QString());
    tbrPharma->setObjectName(QStringLiteral("tbrPharma"));
    tbrPharma->setMovable(false);
    const QStringList inOut{QStringLiteral("In-Patient"), QStringLiteral("Out-Patient")};
    const QVector<Button> buttons{{"Process Pending Requests", "", Button::Push, {}, true},
                                  {"Automatic Dispensing", "", Button::Push, {}, true},
                                  {"", "", Button::Separator, {}, true},
                                  {"Manual Posting", "ManualPosting", Button::DropDown, inOut, true},
                                  {"Employee's Medicines", "", Button::Push, {}, true},
                                  {"", "", Button::Separator, {}, true},
                                  {"Post Returned Medicines",
                                   "",
                                   Button::DropDown,
                                   {QStringLiteral("InPatient"), QStringLiteral("OutPatient")},
                                   true},
                                  {"Correction Entry", "", Button::DropDown, inOut, true},
                                  {"Patient's Drug Profile", "", Button::Push, {}, false},
                                  {"List Posted Medicines", "", Button::DropDown, inOut, true},
                                  {"Drug Inquiry", "", Button::Push, {}, true},
                                  {"Log off", "", Button::Push, {}, true},
                                  {"", "", Button::Separator, {}, true},
                                  {"Transcription Notes", "", Button::Push, {}, true},
                                  {"", "Sep2", Button::Separator, {}, true},
                                  {"Assessment Entry - Cash", "Assess", Button::Push, {}, true},
                                  {"Processess Paid Assessment", "ProcessAssess", Button::Push, {}, false},
                                  {"Revoke Assessment Request", "REVOKE", Button::Push, {}, true}};
    for (int i = 0; i < buttons.size(); ++i) {
        const Button& b = buttons[i];
        QAction* action = nullptr;
        if (b.style == Button::Separator) {
            action = tbrPharma->addSeparator();
        } else {
            action = tbrPharma->addAction(twoLines(QString::fromLatin1(b.tip)));
            action->setToolTip(QString::fromLatin1(b.tip));
            if (b.style == Button::DropDown) {
                auto* drop = new QMenu(this);
                for (const QString& entry : b.entries) drop->addAction(entry);
                action->setMenu(drop);
                if (auto* tool = qobject_cast<QToolButton*>(tbrPharma->widgetForAction(action)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        action->setObjectName(QStringLiteral("tbrPharma_%1").arg(i + 1));
        action->setData(QString::fromLatin1(b.key));
        action->setVisible(b.visible);
        m_buttons.push_back(action);
    }
    if (QMenu* manual = toolButton(4)->menu()) {
        const auto entries = manual->actions();
        entries[0]->setData(QStringLiteral("Manual_1"));
        entries[1]->setData(QStringLiteral("Manual_2"));
    }
}

void frmPharma::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbrPharma"));
    for (int i = 1; i <= 5; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("sbrPharma_%1").arg(i));
        if (i <= 2)
            statusBar()->addWidget(panel, i == 1 ? 2 : 1);
        else
            statusBar()->addPermanentWidget(panel);
        m_panels.push_back(panel);
    }
}

QAction* frmPharma::menuAction(const QString& name) const {
    for (QAction* a : findChildren<QAction*>(name))
        if (a->objectName() == name) return a;
    return nullptr;
}

QMenu* frmPharma::menu(const QString& name) const { return findChild<QMenu*>(name); }

}  // namespace tablora
