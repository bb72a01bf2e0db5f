#include "main/frmPharma.h"
#include "app/ActingRights.h"
#include "app/PatientChecks.h"
#include "app/mdlMain.h"
#include "main/PharmaMonitors.h"
#include "main/ProcessingWindows.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/clsPatient.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

namespace tablora {

using namespace workqueue;

namespace {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

bool refused(const WindowRoute& route) {
    if (route.refusal.isEmpty()) return false;
    Prompt::message(route.refusal, QStringLiteral("MESSAGE"), Prompt::Icon::Information);
    return true;
}

}  // namespace

RowCell frmPharma::currentRow() const {
    const int row = flexMSHList->Row();
    return [this, row](int column) {
        return row >= 1 && column < flexMSHList->Cols() ? flexMSHList->TextMatrix(row, column) : QString();
    };
}

bool frmPharma::openProcessingWindow(const WindowRoute& route, bool* cancelled) {
    const ProcessingOpener opener = processingWindow(route.window);
    // Every way to a window asks the right its menu entry asks.
    if (!opener || !signedInUserHolds(route.rights)) return false;
    m_processing = true;
    bool result = false;
    {
        const ActingRights acting(route.rights);
        result = opener(route.properties);
    }
    m_processing = false;
    if (cancelled) *cancelled = result;
    if (m_activationPending) {
        m_activationPending = false;
        QMetaObject::invokeMethod(this, &frmPharma::Form_Activate, Qt::QueuedConnection);
    }
    return true;
}

void frmPharma::flexMSHList_DblClick() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.flexMSHList_DblClick"), [this](ErrorScope& scope) {
        scope.line(100);
        // An empty list, or one with no patient selected, takes no double-click.
        if (!flexMSHList->isEnabled() || flexMSHList->Row() < 1) return;
        QTreeWidgetItem* item = treCategory->currentItem();
        if (!item || !item->parent()) return;
        scope.line(102);
        switch (routeForParent(nodeKey(item->parent()), gCanProcessRequest, gCanUnitDose)) {
        case RouteAction::PendingRequest: mnuPending_Click(); break;
        case RouteAction::AutoDispense: mnuAutoDispense_Click(); break;
        case RouteAction::Transcription: mnuProcessTranscription_Click(); break;
        case RouteAction::TakeHomeInPatient:
        case RouteAction::TakeHomeOutPatient: mnuTakeHome_Click(); break;
        case RouteAction::None: break;
        }
        scope.line(104);
        if (isPostReturnsNode(nodeKey(item)) && IsNoDirectReturnSupplies()) {
            if (openProcessingWindow(postReturnRoute(currentRow()), nullptr)) ClickTreeView();
        }
    });
}

void frmPharma::mnuPending_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuPending_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        if (!gCanProcessRequest) return;
        const WindowRoute route = pendingRequestRoute(
            currentRow(), [](const QString& id) { return clsPatient::shared().isBilled(id); });
        if (refused(route)) return;
        // A row without a patient (an empty list) has nothing to process.
        if (route.properties.value(QStringLiteral("PatientID")).isEmpty() || !processingWindow(route.window)) return;
        scope.line(102);
        m_reloadWorkList = true;
        WaitCursor wait;
        bool cancelled = false;
        openProcessingWindow(route, &cancelled);
        m_reloadWorkList = !cancelled;
        reloadWorkList();
        scope.line(104);
        if (route.window == QLatin1String("frmCommEntryOP"))
            m_monitors->CheckPendingRequestCountOutER(QStringLiteral("PH"));
    });
}

void frmPharma::mnuTakeHome_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuPreviousPres_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        const WindowRoute route = takeHomeRoute(currentRow());
        if (route.properties.value(QStringLiteral("PatientID")).isEmpty() || !processingWindow(route.window)) return;
        m_reloadWorkList = true;
        WaitCursor wait;
        bool cancelled = false;
        openProcessingWindow(route, &cancelled);
        m_reloadWorkList = !cancelled;
        reloadWorkList();
    });
}

void frmPharma::mnuProcessTranscription_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuProcessTranscription_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        const WindowRoute route = transcriptionRoute(currentRow());
        if (refused(route) || route.properties.value(QStringLiteral("IDNum")).isEmpty()) return;
        bool notSaved = true;
        if (openProcessingWindow(route, &notSaved) && !notSaved) ClickTreeView();
    });
}

void frmPharma::mnuAutoDispense_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuAutoDispense_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        if (!gCanUnitDose) return;
        const WindowRoute route = autoDispenseRoute(currentRow());
        if (route.properties.value(QStringLiteral("PatientID")).isEmpty()) return;
        scope.line(102);
        const QString number = currentRow()(1).trimmed();
        const QString who = currentRow()(2).trimmed() + QStringLiteral(" ( with Admission # ") + number +
                            QStringLiteral(" ) ");
        if (!IsChargeOkay(number)) {
            Prompt::message(who + QStringLiteral("is for cash basis only. Please verify with the billing section."),
                            QStringLiteral("WARNING"), Prompt::Icon::Critical);
            return;
        }
        if (m_monitors->WarningNotice(number)) {
            Prompt::message(who + QStringLiteral(" is with discharge notice. Please verify with the billing section."),
                            QStringLiteral("WARNING"), Prompt::Icon::Critical);
            return;
        }
        if (IsCleared(number)) {
            Prompt::message(who + QStringLiteral(" is already cleared. Please verify with the billing section."),
                            QStringLiteral("MESSAGE"), Prompt::Icon::Critical);
            return;
        }
        scope.line(104);
        openProcessingWindow(route, nullptr);
    });
}

void frmPharma::showListPopup(const QPoint& at) {
    QTreeWidgetItem* item = treCategory->currentItem();
    if (!item || !item->parent() || flexMSHList->Row() == 0) return;
    const QString p = nodeKey(item->parent());
    if (p == QLatin1String("_3") || p.startsWith(QLatin1String("_3."))) {
        const bool rx = flexMSHList->TextMatrix(flexMSHList->Row(), 3).trimmed().startsWith(QLatin1String("(RX)"));
        menuAction(QStringLiteral("mnuRxOn"))->setChecked(rx);
        menuAction(QStringLiteral("mnuRxOFF"))->setChecked(!rx);
        mnuPopUp->popup(at);
        return;
    }
    const QString group = p.left(4);
    if (group != QLatin1String("_4.1") && group != QLatin1String("_4.2") && group != QLatin1String("_4.3")) return;
    QAction* reprint = menuAction(QStringLiteral("mnuReprintAssess"));
    QAction* revoke = menuAction(QStringLiteral("mnuRevokeAssess"));
    reprint->setVisible(group != QLatin1String("_4.3"));
    revoke->setVisible(group == QLatin1String("_4.2"));
    mnuPopUp2->popup(at);
}

}  // namespace tablora
