#include "main/PharmaCommands.h"
#include "app/ActingRights.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UserRights.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmLogOff.h"
#include "app/frmOptions.h"
#include "app/frmShift.h"
#include "app/frmUserSetting.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentReprint.h"
#include "database/Database.h"
#include "main/MenuRights.h"
#include "main/ProcessingWindows.h"
#include "main/dialogs/PrinterSetup.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/dialogs/frmBarcodeSettings.h"
#include "reports/dialogs/frmStationDate.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/frmView.h"
#include "shared/clsCashInfo.h"
#include "shared/frmChargeSlipCopies.h"
#include "suite/CounterRow.h"
#include "suite/DrugPicker.h"
#include "suite/SessionLogin.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace tablora {

using namespace workqueue;

namespace {

const char* const kWired = "wired";
// What the Rx mark procedures take of an admission number.
const int kMaxRxAdmissionLength = 10;

// A command that opens a window with properties set first ("Name=Value|..."), modal unless noted.
struct WindowCommand {
    const char* control;
    const char* window;
    const char* properties;
};

const WindowCommand kWindowCommands[] = {
    {"mnuManualInPatient", "frmEntry", ""},
    {"mnuManualOutPatient", "frmEntryOP", ""},
    {"mnuEmployeesMeds", "frmEmployee", ""},
    {"mnuCompanyMeds", "frmEntryMarkup", ""},
    {"mnuCompanyOut", "frmEntryOPMarkUp", ""},
    {"mnuPostInPatient", "frmReturn", "ReturnOrAdjustment=1"},
    {"mnuPostOutPatient", "frmReturnOP", "ReturnOrAdjustment=1"},
    {"mnuCash", "frmReturnCash", ""},
    {"mnuAdjustmentInPatient", "frmReturn", "ReturnOrAdjustment=2"},
    {"mnuAdjustmentOutPatient", "frmReturnOP", "ReturnOrAdjustment=2"},
    {"mnuCashAdjustment", "frmCashReplace", ""},
    {"mnuConfirmMeds", "frmListPharmaCommunication", ""},
    {"mnuSICancellation", "frmSICancellation", ""},
    {"mnuListInPatient", "frmListPosted", "IDNum="},
    {"mnuListOutPatient", "frmListPostedOP", "IDNum="},
    {"mnuListPostedCash", "frmListPostedCash", ""},
    {"mnuVerification", "frmVerification", "ReportType=18"},
    {"mnuSurcharge", "frmSurcharge", ""},
    {"mnuStockCard", "frmStockCard", "Show=Modeless"},
    {"mnuAdmissionListDateRange", "frmReportDateRange", "ReportType=6|chkSummary.Visible=False"},
    {"mnuDischarge", "frmReports", "ReportType=2"},
    {"mnuForDischarge", "frmReports", "ReportType=3|lblShift.Enabled=False|cboShift.Enabled=False"},
    {"mnuInDetailed", "frmReports", "ReportType=1|chkShift.Enabled=True"},
    {"mnuInSummarized", "frmReports", "ReportType=6|chkShift.Enabled=True"},
    {"mnuDIRIP", "frmReports", "ReportType=1|chkShift.Enabled=True"},
    {"mnuInPatientCompany", "frmReports", "ReportType=9"},
    {"mnuOutDetailed", "frmReports", "ReportType=4|chkShift.Enabled=True"},
    {"mnuOutSummarized", "frmReports", "ReportType=7|chkShift.Enabled=True"},
    {"mnuDIROut", "frmReports", "ReportType=12|chkShift.Enabled=True"},
    {"mnuDIRCashSalesSIRange", "frmSIRange", ""},
    {"mnuCashDailyReport", "frmCashReport", "ReportType=1"},
    {"mnuMonDet", "frmReportsRange", "ReportType=11|chkShift.Enabled=True"},
    {"mnuMonSumIn", "frmReportsRange", "ReportType=12|chkShift.Enabled=True"},
    {"mnuMonOutDet", "frmReportsRange", "ReportType=9|chkShift.Enabled=True"},
    {"mnuMonSum", "frmReportsRange", "ReportType=10|chkShift.Enabled=True"},
    {"mnuMonCash", "frmReportsRange", "ReportType=4"},
    {"mnuTabDetailed", "frmReportsRange",
     "ReportType=92|Frame1.Visible=False|chkShift.Visible=False|chkShift.Enabled=True"},
    {"mnuTabSummary", "frmReportsRange",
     "ReportType=93|Frame1.Visible=False|chkShift.Visible=False|chkShift.Enabled=True"},
    {"mnuPatInPat", "frmReportsRange", "ReportType=23"},
    {"mnuPatOutPat", "frmReportsRange", "ReportType=24"},
    {"mnuECIR", "frmReportEcart", "ReportType=11"},
    {"mnuCashDiscount", "frmReportsRange", "ReportType=5"},
    {"mnuIncomeSummary", "frmReportsRange", "ReportType=1"},
    {"mnuConsumption", "frmPostedDrugs", ""},
    {"mnuDispenserReport", "frmDispReport", ""},
    {"mnuDRDrugConsumption", "frmReportsRange", "ReportType=2"},
    {"mnuPatientConfinement", "frmReportsRange", "ReportType=3"},
    {"mnuCensus", "frmReportsRange", "ReportType=13|Show=Modeless"},
    {"mnuIncomeTransIn", "frmReportDateRange", "ReportType=1"},
    {"mnuIncomeTransOut", "frmReportDateRange", "ReportType=2"},
    {"mnuIncomeTransCash", "frmReportDateRange", "ReportType=3"},
    {"mnuInSummary", "frmReports", "ReportType=6"},
    {"mnuEmployeeMedicines", "frmEmployeeReport", ""},
    {"mnuCardTransactions", "frmCardTransactions", ""},
    {"mnuSeniorCash", "frmReportDateRange", "ReportType=4|chkSummary.Visible=False"},
    {"mnuSOAL", "frmReports", "ReportType=11"},
    {"mnuAntibiotic", "frmReportDateRange", "ReportType=5|chkSummary.Visible=False"},
    {"mnuIPDOPD", "frmReportsRange", "ReportType=14"},
    {"mnuConsumption1", "frmReportsRange", "ReportType=15"},
    {"mnuTotalDailyOutPut", "frmReportsRange", "ReportType=16"},
    {"mnuSummReturns", "frmReportsRange", "ReportType=18"},
    {"mnuFirstDoseReport", "frmReportsRange", "ReportType=19"},
    {"mnuPackageRequest", "frmReportsRange", "ReportType=20"},
    {"mnuDCSRep", "frmReportsRange", "ReportType=21"},
    {"mnuFastClassification", "frmLocDateRange", "Label1.Visible=False|cbLocation.Visible=False|ReportType=84"},
    {"mnuNotFastMovingClassification", "frmLocDateRange", "ReportType=86"},
    {"mnuExpriringDrugs", "frmLocDateRange",
     "Caption=Expiring Drugs|Label1.Visible=False|cbLocation.Visible=False|ReportType=90"},
    {"mnuPDEA", "frmPDEA", ""},
    {"mnuListOfCorrectedItems", "frmReportFilter", ""},
    {"mnuDiscountType", "frmBuildDiscount", ""},
};

// Report window commands: the report code and whether the window stays modeless.
struct ReportCommand {
    const char* control;
    qint16 code;
    bool modeless;
};
const ReportCommand kReportCommands[] = {
    {"mnuAdmissionList", 1, true}, {"mnuPHICList", 58, true}, {"mnuUnitDoseList", 3, false}};

// The right each menu entry asks, with the entries and toolbar buttons below it. The cash adjustment and the
// stations' returns have no right of their own: they go with the returns. The employee and company medicines are
// manual postings: their menu entries follow the right their toolbar button follows. The two processing commands
// follow the list shown as well (updateProcessingCommands).
struct Governed {
    const char* right;
    QList<const char*> menus;
    QList<int> buttons;
};
const Governed kGoverned[] = {{"canManualPosting", {"mnuManualPosting", "mnuEmployeesMeds", "mnuCompany"}, {4, 5}},
                              {"canReturned", {"mnuPostReturnedMedicines", "mnuCashAdjustment", "mnuConfirmMeds"}, {7}},
                              {"canCorrection", {"mnuAdjustment"}, {8}},
                              {"canViewPostedMeds", {"mnuListOfMedicinesPosted"}, {10}},
                              {"canDrugInquiry", {"mnuDrugsInquiry"}, {11}},
                              {"canVerification", {"mnuVerification"}, {}},
                              {"canViewReport", {"mnuReport"}, {}}};
const char* const kSupervised[] = {"mnuUserSetting", "mnuAuditTrail"};

// The entry's own right, and those of the menus it lies in.
QStringList entryRights(const QString& entry) {
    QStringList rights;
    for (const Governed& g : kGoverned)
        for (const char* menu : g.menus)
            if (entry == QLatin1String(menu)) rights << QString::fromLatin1(g.right);
    for (const char* supervised : kSupervised)
        if (entry == QLatin1String(supervised)) rights << kSupervisorRight;
    return rights;
}

QMap<QString, QString> properties(const QString& text) {
    QMap<QString, QString> map;
    for (const QString& pair : text.split(u'|', Qt::SkipEmptyParts))
        map.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return map;
}

bool anyWindow(const QStringList& windows) {
    for (const QString& w : windows)
        if (processingWindow(w)) return true;
    return false;
}

bool isSite(std::initializer_list<const char*> sites) {
    for (const char* s : sites)
        if (gClientCode == QLatin1String(s)) return true;
    return false;
}

// Consumption Report: the classification dialog at BOLVY and ZOB, the range dialog elsewhere.
WindowRoute consumptionReport() {
    if (isSite({"BOLVY", "ZOB"}))
        return {QStringLiteral("frmLocDateRange"),
                properties(QStringLiteral("FrameLoc.Visible=False|chkClassification.Visible=True|frameClassification."
                                          "Visible=True|ReportType=91"))};
    return {QStringLiteral("frmReportsRange"), properties(QStringLiteral("ReportType=22"))};
}

// Fast and slow moving drugs summaries: no location at ZOB, BOLVY and T7QX.
WindowRoute movingDrugsSummary(const QString& caption, int code, int codeAtBolvyZob) {
    if (!isSite({"ZOB", "BOLVY", "T7QX"}))
        return {QStringLiteral("frmLocDateRange"), {{QStringLiteral("ReportType"), QString::number(code)}}};
    auto p = properties(QStringLiteral("Label1.Visible=False|cbLocation.Visible=False"));
    p.insert(QStringLiteral("Caption"), caption);
    p.insert(QStringLiteral("ReportType"),
             QString::number(gClientCode == QLatin1String("T7QX") ? code : codeAtBolvyZob));
    return {QStringLiteral("frmLocDateRange"), p};
}

WindowRoute cashSales() {
    auto p = properties(QStringLiteral("ReportType=8|chkShift.Enabled=True|chkSummary.Visible=True"));
    p.insert(QStringLiteral("fraDispenser.Visible"), PharmaSwitches().EnableDailyIncomeCashSalesByDispenser()
                                                         ? QStringLiteral("True")
                                                         : QStringLiteral("False"));
    return {QStringLiteral("frmReportsRange"), p};
}

WindowRoute assessmentEntry() {
    if (PharmaSwitches().PharmacyCashStandAlone()) return {QStringLiteral("frmSISequence"), {}};
    return {QStringLiteral("frmCashEntry"), {{QStringLiteral("isTransNote"), QStringLiteral("False")}}};
}

// The window's one instance, kept between showings (its public values persist).
template <class T>
T& instanceOf(QWidget* owner) {
    T* w = owner->findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    return w ? *w : *new T(owner);
}

// The menu entries each toolbar button runs, in the order of its drop-down entries.
const QMap<int, QStringList>& toolbarCommands() {
    static const QMap<int, QStringList> commands{
        {4, {QStringLiteral("mnuManualInPatient"), QStringLiteral("mnuManualOutPatient")}},
        {5, {QStringLiteral("mnuEmployeesMeds")}},
        {7, {QStringLiteral("mnuPostInPatient"), QStringLiteral("mnuPostOutPatient")}},
        {8, {QStringLiteral("mnuAdjustmentInPatient"), QStringLiteral("mnuAdjustmentOutPatient")}},
        {10, {QStringLiteral("mnuListInPatient"), QStringLiteral("mnuListOutPatient")}},
        {11, {QStringLiteral("mnuDrugsInquiry")}},
        {12, {QStringLiteral("mnuLogOff")}},
        {16, {QStringLiteral("mnuAssessment")}},
        {18, {QStringLiteral("mnuRevokeAssess")}}};
    return commands;
}

}  // namespace

PharmaCommands::PharmaCommands(frmPharma& window) : QObject(&window), m_window(window) { wireCommands(); }

void PharmaCommands::wireCommands() {
    wireMenuCommands();
    const auto wire = [this](QAction* action, void (frmPharma::*slot)()) {
        action->setProperty(kWired, true);
        connect(action, &QAction::triggered, &m_window, slot);
    };
    wire(m_window.mnuPending, &frmPharma::mnuPending_Click);
    wire(m_window.toolButton(1), &frmPharma::mnuPending_Click);
    wire(m_window.mnuAutoDispense, &frmPharma::mnuAutoDispense_Click);
    wire(m_window.toolButton(2), &frmPharma::mnuAutoDispense_Click);
    wire(m_window.mnuProcessTranscription, &frmPharma::mnuProcessTranscription_Click);
    wire(m_window.toolButton(14), &frmPharma::mnuProcessTranscription_Click);
    m_window.mnuSorted->setProperty(kWired, true);
    connect(m_window.mnuSorted, &QAction::triggered, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuSorted_Click"), [this](ErrorScope& scope) {
            scope.line(100);
            m_window.mnuFIFO->setChecked(!m_window.mnuSorted->isChecked());
            m_window.ClickTreeView();
        });
    });
    m_window.mnuFIFO->setProperty(kWired, true);
    connect(m_window.mnuFIFO, &QAction::triggered, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuFIFO_Click"), [this](ErrorScope& scope) {
            scope.line(100);
            m_window.mnuSorted->setChecked(!m_window.mnuFIFO->isChecked());
            m_window.ClickTreeView();
        });
    });
    m_window.mnuRefresh->setProperty(kWired, true);
    connect(m_window.mnuRefresh, &QAction::triggered, &m_window, &frmPharma::ClickTreeView);
    m_window.mnuHelpSearch->setProperty(kWired, true);
    connect(m_window.mnuHelpSearch, &QAction::triggered, this, [this] {
        m_window.pictSearch->setVisible(true);
        m_window.txtSearch->setFocus();
    });
    // Entries whose windows are not part of the program yet stay disabled.
    for (QAction* a : m_window.findChildren<QAction*>()) {
        if (a->isSeparator() || (a->menu() && !m_window.m_buttons.contains(a)) || a->objectName().isEmpty() ||
            a->property(kWired).toBool())
            continue;
        if (a->objectName().startsWith(QLatin1String("mnu")) || a->objectName().startsWith(QLatin1String("tbrPharma_")))
            a->setEnabled(false);
    }
    mirrorToolbarEntries();
}

// A submenu opens whenever allowed; a toolbar button only when a command behind it works.
void PharmaCommands::setCommandEnabled(QAction* action, bool enabled) {
    const bool submenu = action->menu() != nullptr && !m_window.m_buttons.contains(action);
    action->setEnabled(enabled && (submenu || action->property(kWired).toBool()));
}

// A drop-down entry is usable exactly when its menu entry is.
void PharmaCommands::mirrorToolbarEntries() {
    const QMap<int, QStringList>& buttonCommands = toolbarCommands();
    for (auto it = buttonCommands.begin(); it != buttonCommands.end(); ++it) {
        QMenu* drop = m_window.toolButton(it.key())->menu();
        if (!drop) continue;
        const auto entries = drop->actions();
        for (int i = 0; i < entries.size() && i < it.value().size(); ++i)
            entries[i]->setEnabled(m_window.menuAction(it.value().at(i))->isEnabled());
    }
}

// The rights of the entry and of every menu it lies in.
QStringList PharmaCommands::commandRights(const QString& entry) const {
    QStringList rights;
    for (QAction* action = m_window.menuAction(entry); action;) {
        rights << entryRights(action->objectName());
        QAction* above = nullptr;
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu->menuAction() != action)
                above = menu->menuAction();
        action = above;
    }
    return rights;
}

void PharmaCommands::wireMenuCommands() {
    // Each command asks, as it runs, the rights its entry asks; the windows it opens ask them again as they save.
    const auto wire = [this](const QString& name, const QString& location, std::function<void()> body) {
        QAction* action = m_window.menuAction(name);
        action->setProperty(kWired, true);
        connect(action, &QAction::triggered, this, [this, name, location, body] {
            reportAndEnd(location, [&](ErrorScope& scope) {
                scope.line(100);
                const QStringList rights = commandRights(name);
                if (!signedInUserHolds(rights)) return;
                const ActingRights acting(rights);
                body();
            });
        });
    };
    const auto open = [this](const WindowRoute& route) { m_window.openProcessingWindow(route, nullptr); };
    const auto handler = [](const QString& name) {
        return QStringLiteral("prjTablora.frmPharma.") + name + QStringLiteral("_Click");
    };
    for (const WindowCommand& c : kWindowCommands) {
        const QString window = QString::fromLatin1(c.window);
        if (!processingWindow(window)) continue;
        const WindowRoute route{window, properties(QString::fromLatin1(c.properties))};
        wire(QString::fromLatin1(c.control), handler(QString::fromLatin1(c.control)), [open, route] { open(route); });
    }
    for (const ReportCommand& c : kReportCommands) {
        if (!findCatalogueEntry(c.code)) continue;
        wire(QString::fromLatin1(c.control), handler(QString::fromLatin1(c.control)), [c] {
            if (!c.modeless) {
                frmView& view = frmView::instance();
                view.WhatReport = c.code;
                Prompt::exec(&view);
                return;
            }
            frmView& view = frmView::modelessInstance();
            // Asked for again, it shows the report asked for now.
            if (view.isVisible()) view.reject();
            view.WhatReport = c.code;
            view.show();
            view.raise();
        });
    }
    const auto site = [&](const char* name, const std::function<WindowRoute()>& route, const QStringList& windows) {
        if (anyWindow(windows))
            wire(QString::fromLatin1(name), handler(QString::fromLatin1(name)), [open, route] { open(route()); });
    };
    const QStringList locRange{QStringLiteral("frmLocDateRange")};
    site("mnuConsReport", consumptionReport, {QStringLiteral("frmLocDateRange"), QStringLiteral("frmReportsRange")});
    site(
        "mnuFastSummary", [] { return movingDrugsSummary(QStringLiteral("Fast Moving Drugs"), 83, 88); }, locRange);
    site(
        "mnuNotFastSummary", [] { return movingDrugsSummary(QStringLiteral("Slow Moving Drugs"), 85, 89); }, locRange);
    site("mnuDIRCashSales", cashSales, {QStringLiteral("frmReportsRange")});
    site("mnuAssessment", assessmentEntry, {QStringLiteral("frmSISequence"), QStringLiteral("frmCashEntry")});
    if (processingWindow(QStringLiteral("frmUnpostedCreditAdvise")))
        wire(QStringLiteral("mnuCashReprint"), handler(QStringLiteral("mnuCashReprint")), [open] {
            const QString receipt = Prompt::input(QStringLiteral("Receipt Number"),
                                                  QStringLiteral("Reprint Credit Advise"), QStringLiteral("OR"));
            if (receipt.isEmpty()) return;
            open({QStringLiteral("frmUnpostedCreditAdvise"),
                  {{QStringLiteral("ORNumber"), receipt}, {QStringLiteral("ItemID"), QString()}}});
        });
    if (processingWindow(QStringLiteral("frmAuditTrail")))
        wire(QStringLiteral("mnuAuditTrail"), handler(QStringLiteral("mnuAuditTrail")), [open] {
            open({QStringLiteral("frmAuditTrail"), {{QStringLiteral("Show"), QStringLiteral("Modeless")}}});
        });
    if (findCatalogueEntry(32))
        wire(QStringLiteral("mnuCensusStation"), handler(QStringLiteral("mnuCensusStation")), [this] {
            frmStationDate dialog(&m_window);
            Prompt::exec(&dialog);
        });

    // Commands of the main window itself; each reports its own errors.
    const auto own = [this](const char* name, void (PharmaCommands::*slot)()) {
        QAction* action = m_window.menuAction(QString::fromLatin1(name));
        action->setProperty(kWired, true);
        connect(action, &QAction::triggered, this, slot);
    };
    own("mnuChangeShift", &PharmaCommands::mnuChangeShift_Click);
    own("mnuLogOff", &PharmaCommands::mnuLogOff_Click);
    own("mnuUserSetting", &PharmaCommands::mnuUserSetting_Click);
    own("mnuChargeSlip", &PharmaCommands::mnuChargeSlip_Click);
    own("mnuBarcodeSettings", &PharmaCommands::mnuBarcodeSettings_Click);
    own("mnuOptions", &PharmaCommands::mnuOptions_Click);
    own("mnuPrinterSetup", &PharmaCommands::mnuPrinterSetup_Click);
    own("mnuReprintAssess", &PharmaCommands::mnuReprintAssess_Click);
    own("mnuRevokeAssess", &PharmaCommands::mnuRevokeAssess_Click);
    own("mnuRxOn", &PharmaCommands::mnuRxOn_Click);
    own("mnuRxOFF", &PharmaCommands::mnuRxOff_Click);
    own("mnuDrugsInquiry", &PharmaCommands::mnuDrugsInquiry_Click);

    // Toolbar: a button is usable when a command it runs is.
    const QMap<int, QStringList>& buttonCommands = toolbarCommands();
    for (auto it = buttonCommands.begin(); it != buttonCommands.end(); ++it) {
        const int index = it.key();
        bool usable = false;
        for (const QString& command : it.value())
            usable = usable || m_window.menuAction(command)->property(kWired).toBool();
        if (!usable) continue;
        QAction* button = m_window.toolButton(index);
        button->setProperty(kWired, true);
        connect(button, &QAction::triggered, this, [this, index] {
            reportAndEnd(QStringLiteral("prjTablora.frmPharma.tbrPharma_ButtonClick"), [&](ErrorScope& scope) {
                scope.line(100);
                tbrPharma_ButtonClick(index);
            });
        });
        if (QMenu* drop = button->menu()) {
            const auto items = drop->actions();
            for (int i = 0; i < items.size(); ++i)
                connect(items[i], &QAction::triggered, this, [this, index, i] {
                    reportAndEnd(QStringLiteral("prjTablora.frmPharma.tbrPharma_ButtonMenuClick"),
                                 [&](ErrorScope& scope) {
                                     scope.line(100);
                                     tbrPharma_ButtonMenuClick(index, i + 1);
                                 });
                });
        }
    }
}

void PharmaCommands::tbrPharma_ButtonClick(int index) {
    const auto run = [this](const char* name) {
        Q_EMIT m_window.menuAction(QString::fromLatin1(name))->triggered(false);
    };
    const auto choice = [&](quint8 chosen, const char* in, const char* out) { run(chosen == 2 ? out : in); };
    switch (index) {
    case 1: m_window.mnuPending_Click(); break;
    case 2: m_window.mnuAutoDispense_Click(); break;
    case 4: choice(ManualPostingChoice, "mnuManualInPatient", "mnuManualOutPatient"); break;
    case 5: run("mnuEmployeesMeds"); break;
    case 7: choice(PostReturnsChoice, "mnuPostInPatient", "mnuPostOutPatient"); break;
    case 8: choice(CorrectionChoice, "mnuAdjustmentInPatient", "mnuAdjustmentOutPatient"); break;
    case 10: choice(PostedListChoice, "mnuListInPatient", "mnuListOutPatient"); break;
    case 11: run("mnuDrugsInquiry"); break;
    case 12: mnuLogOff_Click(); break;
    case 14: m_window.mnuProcessTranscription_Click(); break;
    case 16: run("mnuAssessment"); break;
    case 18:
        // Only an unpaid assessment can be revoked.
        if (m_window.toolButton(18)->isEnabled()) RevokeAssessment(m_window.currentRow()(0).trimmed());
        break;
    default: break;
    }
}

void PharmaCommands::tbrPharma_ButtonMenuClick(int button, int item) {
    quint8* remembered = button == 4    ? &ManualPostingChoice
                         : button == 7  ? &PostReturnsChoice
                         : button == 8  ? &CorrectionChoice
                         : button == 10 ? &PostedListChoice
                                        : nullptr;
    if (!remembered || (item != 1 && item != 2)) return;
    *remembered = quint8(item);
    tbrPharma_ButtonClick(button);
}

void PharmaCommands::mnuChangeShift_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuChangeShift_Click"), [this](ErrorScope& scope) {
        scope.line(102);
        {
            frmShift dialog(&m_window);
            Prompt::exec(&dialog);
            keepShiftAnswer(dialog.answer());
        }
        scope.line(104);
        const QString caption = shiftCaption(gShift, workqueue::programVersion());
        if (!caption.isEmpty()) m_window.setWindowTitle(caption);
    });
}

void PharmaCommands::mnuLogOff_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuLogOff_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        m_window.LogOff().setUnlocked(false);
        m_window.showLockScreen();
    });
}

void PharmaCommands::mnuUserSetting_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuUserSetting_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        if (!signedInSupervisor()) return;
        scope.line(102);
        {
            const ActingRights acting({kSupervisorRight});
            frmUserSetting editor(&m_window);
            Prompt::exec(&editor);
        }
        scope.line(104);
        LoadUserSettings(gUserCode);
    });
}

void PharmaCommands::mnuDrugsInquiry_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuDrugsInquiry_Click"), [](ErrorScope& scope) {
        scope.line(100);
        // The pick-list is the inquiry: what the pharmacist picks there is not used.
        if (auto* list = dynamic_cast<DrugPickList*>(gDrugList)) list->ShowList(QString(), gLocationID);
    });
}

void PharmaCommands::mnuChargeSlip_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuChargeSlip_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        frmChargeSlipCopies dialog(&m_window);
        dialog.fromMain = true;
        Prompt::exec(&dialog);
    });
}

void PharmaCommands::mnuBarcodeSettings_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuBarcodeSettings_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        frmBarcodeSettings dialog(&m_window);
        Prompt::exec(&dialog);
    });
}

void PharmaCommands::mnuOptions_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuOptions_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        frmOptions& options = instanceOf<frmOptions>(&m_window);
        options.setWindowFlag(Qt::Window);
        options.show();
        options.raise();
        options.activateWindow();
    });
}

void PharmaCommands::mnuPrinterSetup_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuPrinterSetup_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        PrinterSetup dialog(&m_window);
        Prompt::exec(&dialog);
    });
}

void PharmaCommands::mnuReprintAssess_Click() {
    try {
        QTreeWidgetItem* item = m_window.treCategory->currentItem();
        const bool paid = item && item->parent() && m_window.nodeKey(item->parent()).left(4) == QLatin1String("_4.1");
        const RowCell cell = m_window.currentRow();
        const QString refNum = cell(paid ? 7 : 0), name = cell(paid ? 2 : 1);
        keepOwnWorkOnFailure(QString::fromLatin1(assessment::kAssessmentNotReprinted), [&] {
            const assessment::SlipKind kind = assessment::slipKindOf(refNum);
            const assessment::ReprintLines lines = assessment::fillReprintBuffer(refNum);
            if (lines.count == 0) {
                Prompt::message(QStringLiteral("Assessment # ") + refNum + QStringLiteral(" has no lines to reprint."),
                                QStringLiteral("Message"), Prompt::Icon::Information);
                return;
            }
            ReprintPrintAssessSlip(name, lines.userId, refNum, int(kind), lines.doctor);
            SaveUserLogAlone(QStringLiteral("Reprint Assessment under Patient : ") + name +
                                 QStringLiteral(" | Reference# : ") + refNum,
                             kPrintNotLogged);
        });
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"));
    }
}

void PharmaCommands::ReprintPrintAssessSlip(const QString& name, const QString& userId, const QString& refNum,
                                            int slipKind, const QString& doctor) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.ReprintPrintAssessSlip"));
    try {
        scope.line(1);
        const QString remarks = assessment::askRemarks(gClientCode);
        scope.line(2);
        const ReportPtr slip = assessment::openAssessSlip(
            {name, userId, refNum, doctor, remarks, assessment::SlipKind(slipKind)});
        scope.line(5);
        assessment::printAssessSlip(slip);
    } catch (...) {
        scope.raise();
    }
}

void PharmaCommands::mnuRevokeAssess_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuRevokeAssess_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        if (!m_window.toolButton(18)->isEnabled()) return;
        RevokeAssessment(m_window.currentRow()(0).trimmed());
    });
}

void PharmaCommands::RevokeAssessment(const QString& strRefNum) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.RevokeAssessment"));
    try {
        scope.line(1);
        if (strRefNum.isEmpty()) return;
        scope.line(2);
        // The question names the assessment, so that the one revoked is the one meant.
        if (Prompt::askBeforeDestroying(
                QStringLiteral("Are you sure to revoke this request?\r\n\r\nAssessment No.: ") + strRefNum,
                QStringLiteral("Message"), Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes) {
            scope.line(3);
            clsCashInfo::shared().Revoke_Assessment(strRefNum,
                                                    QStringLiteral("Revoked Assessment. AssessSlip# : ") + strRefNum);
        }
        scope.line(4);
        m_window.ClickTreeView();
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        scope.raise();
    }
}

bool PharmaCommands::unitDoseListShown() const {
    QTreeWidgetItem* item = m_window.treCategory->currentItem();
    if (!item || !item->parent()) return false;
    const QString p = m_window.nodeKey(item->parent());
    return p == QLatin1String("_3") || p.startsWith(QLatin1String("_3."));
}

void PharmaCommands::setRxMark(bool on) {
    // Only a unit-dose list holds admissions to mark; the other lists hold request and slip numbers.
    const int row = m_window.flexMSHList->Row();
    if (!unitDoseListShown() || !m_window.flexMSHList->isEnabled() || row < 1 || row >= m_window.flexMSHList->Rows())
        return;
    const QString admission = m_window.flexMSHList->TextMatrix(row, 1).trimmed();
    if (admission.size() > kMaxRxAdmissionLength) {
        Prompt::message(QStringLiteral("The admission number ") + admission + QStringLiteral(" is longer than ") +
                            QString::number(kMaxRxAdmissionLength) +
                            QStringLiteral(" characters: its Rx mark cannot be set."),
                        QStringLiteral("MESSAGE"), Prompt::Icon::Exclamation);
        return;
    }
    if (!runWrite(on ? QStringLiteral("prjTablora.frmPharma.mnuRxOn_Click")
                     : QStringLiteral("prjTablora.frmPharma.mnuRxOff_Click"),
                  [&] {
                      db().callNamed(on ? QStringLiteral("Pharma_RxOn") : QStringLiteral("Pharma_RxOff"),
                                     {{QStringLiteral("@strIdNum"), admission}});
                      // The lists read the program's own mark, whatever the suite's procedure keeps.
                      raiseCounterRow(db(), {QStringLiteral("UPDATE tbPharmaRxMark SET RxOn = ?, MarkDate = GETDATE() "
                                                            "WHERE IDNum = CAST(? AS VARCHAR(100))"),
                                             {on ? 1 : 0, admission},
                                             QStringLiteral("INSERT INTO tbPharmaRxMark (IDNum, RxOn, MarkDate) "
                                                            "SELECT ?, ?, GETDATE() WHERE NOT EXISTS (SELECT 1 FROM "
                                                            "tbPharmaRxMark WHERE IDNum = CAST(? AS VARCHAR(100)))"),
                                             {admission, on ? 1 : 0, admission},
                                             /*madeRaised*/ true});
                  }))
        return;
    const QString plain = m_window.flexMSHList->TextMatrix(row, 4).trimmed();
    m_window.flexMSHList->setTextMatrix(row, 3, on ? QStringLiteral("(RX)-") + plain : plain);
}

void PharmaCommands::mnuRxOn_Click() { setRxMark(true); }

void PharmaCommands::mnuRxOff_Click() { setRxMark(false); }

void PharmaCommands::flexMSHList_KeyDelete() {
    if (!unitDoseListShown() || !m_window.flexMSHList->isEnabled() || m_window.flexMSHList->Row() < 1) return;
    if (m_window.flexMSHList->TextMatrix(m_window.flexMSHList->Row(), 3).trimmed().startsWith(QLatin1String("(RX)")))
        mnuRxOff_Click();
    else
        mnuRxOn_Click();
}

void PharmaCommands::updateRevokeButton() {
    QTreeWidgetItem* item = m_window.treCategory->currentItem();
    const bool unpaid = item && item->parent() && m_window.nodeKey(item->parent()) == QLatin1String("_4.2");
    setCommandEnabled(m_window.toolButton(18),
                      unpaid && m_window.flexMSHList->isEnabled() && m_window.flexMSHList->Rows() > 1);
}

void PharmaCommands::LoadUserSettings(const QString& strUserID) {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.LoadUserSettings"), [&](ErrorScope& scope) {
        scope.line(100);
        const MenuRights r = readMenuRights(strUserID, gClientCode);
        scope.line(102);
        for (const Governed& g : kGoverned) {
            const bool on = r.found && r.right(QString::fromLatin1(g.right));
            for (const char* menu : g.menus) setCommandEnabled(m_window.menuAction(QString::fromLatin1(menu)), on);
            for (int button : g.buttons) setCommandEnabled(m_window.toolButton(button), on);
        }
        // Only a supervisor gets past the check these two make first.
        const bool supervisor = signedInSupervisor();
        for (const char* supervised : kSupervised)
            setCommandEnabled(m_window.menuAction(QString::fromLatin1(supervised)), supervisor);
        scope.line(104);
        gCanProcessRequest = r.right(QStringLiteral("canProcessRequest"));
        gCanUnitDose = r.right(QStringLiteral("canUnitDose"));
        m_window.updateProcessingCommands();
        scope.line(106);
        if (r.incomeMenus) {
            m_window.setVisibleNamed(QStringLiteral("mnuDailyIncome"), *r.incomeMenus);
            m_window.setVisibleNamed(QStringLiteral("mnuMonthlyCash"), *r.incomeMenus);
        }
        if (r.correctedItems) m_window.setVisibleNamed(QStringLiteral("mnuListOfCorrectedItems"), *r.correctedItems);
    });
}

}  // namespace tablora
