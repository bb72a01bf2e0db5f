#include "main/frmPharma.h"
#include "app/PatientChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/PharmaCommands.h"
#include "main/PharmaMonitors.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "suite/SessionLogin.h"
#include "suite/StationService.h"

#include <QAction>
#include <QApplication>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tablora {

namespace {
const int kKeyRole = Qt::UserRole;
const int kImageRole = Qt::UserRole + 1;
}  // namespace

bool frmPharma::LoadTreeView() {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadTreeView"));
    try {
        scope.line(100);
        StationService station;
        if (!station.InitConnection(gCurrentUser ? gCurrentUser->SQLConnection()->connectionString() : QString())) {
            Prompt::message(
                QStringLiteral("Important component(LoadTreeView.Station) was unable to connecto to server.;"
                               "Please contance EDP personell for assistance."),
                QStringLiteral("Tablora"), Prompt::Icon::Information);
            return false;
        }
        scope.line(102);
        workqueue::TreeOptions options;
        options.clientCode = gClientCode;
        options.separateER = gSeparateER;
        options.keelmar = PharmaSwitches().IsKeelmarHospital();
        options.noDirectReturnSupplies = IsNoDirectReturnSupplies();
        Recordset stations = station.List();
        scope.line(104);
        QMap<QString, QTreeWidgetItem*> byKey;
        for (const workqueue::TreeNode& n : workqueue::treeNodes(options, stations)) {
            if (byKey.contains(n.key))
                throw AppError(35602, QStringLiteral("treCategory"), QStringLiteral("Key is not unique in collection"));
            auto* item = n.parent.isEmpty() ? new QTreeWidgetItem(treCategory)
                                            : new QTreeWidgetItem(byKey.value(n.parent));
            item->setText(0, n.text);
            item->setData(0, kKeyRole, n.key);
            item->setData(0, kImageRole, n.image);
            byKey.insert(n.key, item);
        }
        byKey.value(QStringLiteral("_0"))->setExpanded(true);
        // The tree starts on the in-patients without loading their list.
        const QSignalBlocker quiet(treCategory);
        treCategory->setCurrentItem(byKey.value(QStringLiteral("_1")));
        return true;
    } catch (...) {
        scope.raise();
    }
}

QTreeWidgetItem* frmPharma::node(const QString& key) const {
    for (QTreeWidgetItemIterator it(treCategory); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

QString frmPharma::nodeKey(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kKeyRole).toString() : QString();
}

// "P&rocess Pending Requests" and "&Automatic Dispensing" act on a row of their own lists, for a user
// with the right; toolbar button 1 follows its menu entry.
void frmPharma::updateProcessingCommands() {
    QTreeWidgetItem* item = treCategory->currentItem();
    const workqueue::CommandStates states = workqueue::commandsForNode(
        nodeKey(item), nodeKey(item ? item->parent() : nullptr), gCanProcessRequest, gCanUnitDose);
    const bool rows = !m_emptyList && flexMSHList->isEnabled();
    mnuPending->setEnabled(rows && states.pending);
    toolButton(1)->setEnabled(mnuPending->isEnabled());
    mnuAutoDispense->setEnabled(rows && states.autoDispense);
}

void frmPharma::treCategory_NodeClick(QTreeWidgetItem*) {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.treCategory_NodeClick"), [&](ErrorScope& scope) {
        scope.line(100);
        m_monitors->acknowledgePendingBadges();
        scope.line(102);
        ClickTreeView();
    });
}

void frmPharma::ClickTreeView() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.ClickTreeView"), [this](ErrorScope& scope) {
        scope.line(100);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        QTreeWidgetItem* item = treCategory->currentItem();
        if (!item) return;
        QTreeWidgetItem* parent = item->parent();
        scope.line(102);
        const workqueue::ListRequest r = workqueue::listForNode(nodeKey(item), item->text(0), nodeKey(parent),
                                                                parent ? parent->text(0) : QString(),
                                                                IsNoDirectReturnSupplies());
        const int sort = Sorted();
        scope.line(104);
        switch (r.kind) {
        case workqueue::ListKind::Clear:
            ClearGrid();
            flexMSHList->setEnabled(false);
            break;
        case workqueue::ListKind::Communication: LoadList(r.station, QString(), r.option, sort, r.inOut); break;
        case workqueue::ListKind::EmergencyRoom: LoadListER(r.station, QString(), r.option, sort, r.inOut); break;
        case workqueue::ListKind::UnitDose: LoadUnitDoseList(r.station, r.option, sort); break;
        case workqueue::ListKind::Assessment:
            if (!LoadListAssessment(r.what, r.type, QString())) ClearGrid();
            break;
        case workqueue::ListKind::PostReturns: LoadPostReturns(r.key); break;
        case workqueue::ListKind::Transcription:
            if (!LoadTranscription(r.revenue, r.option)) ClearGrid();
            break;
        }
        if (r.kind != workqueue::ListKind::Transcription) enableTranscriptionCommand(false);
        m_commands->updateRevokeButton();
        updateProcessingCommands();
    });
}

int frmPharma::Sorted() const { return workqueue::sortCode(mnuSorted->isChecked(), mnuFIFO->isChecked()); }

}  // namespace tablora
