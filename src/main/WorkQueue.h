#pragma once
// The work queue's decisions, apart from the window: which nodes the category
// tree has, which list a node shows, which commands it enables, and where a
// selected row goes.
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace tablora {

class Recordset;

namespace workqueue {

struct TreeNode {
    QString key, text, parent, image;
};

struct TreeOptions {
    QString clientCode;
    bool separateER = false;
    bool keelmar = false;
    bool noDirectReturnSupplies = false;
};

// Every node in the order of adding: fixed nodes, optional branches, then one
// "@" node (and at site HOQ one "*" node) per station row (StationID, Station).
QVector<TreeNode> treeNodes(const TreeOptions& options, Recordset& stations);

enum class ListKind { Clear, Communication, UnitDose, EmergencyRoom, Assessment, PostReturns, Transcription };

struct ListRequest {
    ListKind kind = ListKind::Clear;
    QString station;
    int option = 0;
    QString inOut;
    int what = 0, type = 0;  // assessment and prescription lists
    QString key;             // station returns
    QString revenue;         // transcription notes
};

// The list the selected node shows. A node that lists nothing of its own ("By Station",
// the assessment and take-home parents) shows the empty layout, so that no row of an
// earlier list can be routed under it.
ListRequest listForNode(const QString& key, const QString& text, const QString& parentKey, const QString& parentText,
                        bool noDirectReturnSupplies);

// Which processing command the lists under a node serve, for the user's rights.
struct CommandStates {
    bool pending = false, autoDispense = false;
};
CommandStates commandsForNode(const QString& key, const QString& parentKey, bool canProcessRequest, bool canUnitDose);

enum class RouteAction { None, PendingRequest, AutoDispense, Transcription, TakeHomeInPatient, TakeHomeOutPatient };
// The command a double-click or Enter runs for the selected node's parent.
RouteAction routeForParent(const QString& parentKey, bool canProcessRequest, bool canUnitDose);
// The returns lists post their selected row.
bool isPostReturnsNode(const QString& key);

// A processing window to open for the current row: its name and properties, or the refusal shown instead.
struct WindowRoute {
    QString window;
    QMap<QString, QString> properties;
    QString refusal{};
    bool inPatient = false;
    // What the signed-in user must hold to open it, and still hold when it saves.
    QStringList rights{};
};
inline const QString kBillClosed = QStringLiteral(
    "Patient's bill has been closed.  Please verify with Billing section.");

// The current row's cells by column (texts as shown; they are trimmed here).
using RowCell = std::function<QString(int column)>;
// "P&rocess Pending Requests": an id ending in a digit is an in-patient (refused when its bill is closed).
WindowRoute pendingRequestRoute(const RowCell& cell, const std::function<bool(const QString&)>& billClosed);
WindowRoute takeHomeRoute(const RowCell& cell);
WindowRoute transcriptionRoute(const RowCell& cell);
WindowRoute autoDispenseRoute(const RowCell& cell);
WindowRoute postReturnRoute(const RowCell& cell);

// The workstation's own dispensing location: "20" main, "186" satellite ("256" at KOVIRA).
QString workstationLocation(const QString& clientCode, bool satellite);
QString locationTitle(const QString& locationId);
// The caption after a shift is chosen; empty for a shift other than 1 to 4.
QString shiftCaption(int shift, const QString& version);
// The version shown in the caption.
QString programVersion();
// 2 sorted, else 1 first in first out, else 0.
int sortCode(bool sorted, bool fifo);
// The assessment list a search reloads for the selected node; nullopt for other nodes.
std::optional<std::pair<int, int>> searchList(const QString& key);
// The category frame's width after a splitter drag, limited to a quarter and a half of the window.
int splitterLeft(int markerLeft, int outerWidth);

}  // namespace workqueue
}  // namespace tablora
