#include "main/WorkQueue.h"
#include "database/Recordset.h"
#include "suite/PatientService.h"

#include <QCoreApplication>

namespace tablora::workqueue {

namespace {

void add(QVector<TreeNode>& nodes, const char* key, const char* text, const char* parent, const char* image) {
    nodes.push_back(
        {QString::fromLatin1(key), QString::fromLatin1(text), QString::fromLatin1(parent), QString::fromLatin1(image)});
}

// A branch's in-patient list (current) and out-patient lists (current and previous).
void addPatientLists(QVector<TreeNode>& nodes, const char* branch) {
    const QByteArray in = QByteArray(branch) + ".1", out = QByteArray(branch) + ".2";
    add(nodes, in, "In-Patient", branch, "Patient");
    add(nodes, in + ".1", "Current", in, "Patient");
    add(nodes, out, "Out-Patient", branch, "Patient");
    add(nodes, out + ".1", "Current", out, "Patient");
    add(nodes, out + ".2", "Previous", out, "Patient");
}

QString cellText(const RowCell& cell, int column) { return cell(column).trimmed(); }

}  // namespace

QVector<TreeNode> treeNodes(const TreeOptions& o, Recordset& stations) {
    QVector<TreeNode> n;
    add(n, "_0", "Communication File", "", "CommOn");
    add(n, "_1", "In-Patient", "_0", "AllPatients");
    add(n, "_2", "Out-Patient", "_0", "AllPatients");
    const bool unitDose = o.clientCode == QLatin1String("TEZOL") || o.clientCode == QLatin1String("HOQ");
    if (unitDose) {
        add(n, "_3", "Unit-Dose", "_0", "UnitDose");
        add(n, "_3.1", "All", "_3", "Patient");
        add(n, "_3.2", "By Station", "_3", "AllStations");
    }
    if (o.separateER) {
        add(n, "_8", "E.R. Patient", "_0", "AllPatients");
        add(n, "_8.1", "All", "_8", "Patient");
    }
    add(n, "_4", "Cash", "_0", "AllPatients");
    add(n, "_1.1", "All", "_1", "Patient");
    add(n, "_1.2", "By Station", "_1", "AllStations");
    add(n, "_2.1", "All", "_2", "Patient");
    add(n, "_4.1", "Paid Assessments", "_4", "Peso");
    add(n, "_4.2", "Unpaid Assessments", "_4", "PesoCancelled");
    add(n, "_4.3", "Revoked Assessments", "_4", "TrashEmpty");
    for (const char* parent : {"_4.1", "_4.2", "_4.3"}) {
        const QByteArray p(parent);
        add(n, p + ".1", "Current", parent, "Patient");
        add(n, p + ".2", "Previous", parent, "Patient");
    }
    add(n, "_4.4", "Transcription Notes", "_4", "Patient");
    if (o.keelmar) {
        add(n, "_5", "Take-Home-Meds", "_0", "AllPatients");
        addPatientLists(n, "_5");
        add(n, "_6", "Refill", "_0", "AllPatients");
        add(n, "_6.1", "Current", "_6", "Patient");
        add(n, "_6.2", "Previous", "_6", "Patient");
    }
    if (o.noDirectReturnSupplies) {
        add(n, "_7", "Post Returns from Stations", "_0", "AllPatients");
        addPatientLists(n, "_7");
    }
    for (stations.MoveFirst(); !stations.eof(); stations.MoveNext()) {
        const QString id = stations.text(QStringLiteral("StationID"));
        const QString name = stations.text(QStringLiteral("Station"));
        n.push_back({u'@' + id, name, QStringLiteral("_1.2"), QStringLiteral("Station")});
        if (o.clientCode == QLatin1String("HOQ"))
            n.push_back({u'*' + id, name, QStringLiteral("_3.2"), QStringLiteral("Station")});
    }
    return n;
}

ListRequest listForNode(const QString& key, const QString& text, const QString& parentKey, const QString& parentText,
                        bool noDirectReturnSupplies) {
    ListRequest r;
    if (key == QLatin1String("_0") || parentKey == QLatin1String("_0")) return r;
    const QString station = key.trimmed().mid(1);
    if (text == QLatin1String("All")) {
        if (parentKey == QLatin1String("_1") || parentKey == QLatin1String("_2")) {
            r.kind = ListKind::Communication;
            r.option = 2;
            r.inOut = parentKey == QLatin1String("_1") ? QStringLiteral("I") : QStringLiteral("O");
        } else if (parentKey == QLatin1String("_8")) {
            r.kind = ListKind::EmergencyRoom;
            r.option = 2;
            r.inOut = QStringLiteral("O");
        } else if (parentKey == QLatin1String("_3")) {
            r.kind = ListKind::UnitDose;
            r.option = 1;
        }
        return r;
    }
    if (parentText == QLatin1String("By Station")) {
        if (parentKey == QLatin1String("_1.2")) {
            r.kind = ListKind::Communication;
            r.station = station;
            r.option = 1;
            r.inOut = QStringLiteral("I");
        } else if (parentKey == QLatin1String("_3.2")) {
            r.kind = ListKind::UnitDose;
            r.station = station;
            r.option = 2;
        }
        return r;
    }
    static const QMap<QString, std::pair<int, int>> assessments{
        {QStringLiteral("_4.1.1"), {1, 1}}, {QStringLiteral("_4.1.2"), {1, 2}}, {QStringLiteral("_4.2.1"), {2, 1}},
        {QStringLiteral("_4.2.2"), {2, 2}}, {QStringLiteral("_4.3.1"), {2, 3}}, {QStringLiteral("_4.3.2"), {2, 4}},
        {QStringLiteral("_5.1.1"), {5, 1}}, {QStringLiteral("_5.2.1"), {5, 3}}, {QStringLiteral("_5.2.2"), {5, 4}},
        {QStringLiteral("_6.1"), {6, 1}},   {QStringLiteral("_6.2"), {6, 2}}};
    if ((text == QLatin1String("Current") || text == QLatin1String("Previous")) && assessments.contains(key)) {
        r.kind = ListKind::Assessment;
        std::tie(r.what, r.type) = assessments.value(key);
        return r;
    }
    if (key == QLatin1String("_4.4")) {
        r.kind = ListKind::Transcription;
        r.revenue = QStringLiteral("PH");
        r.option = 1;
        return r;
    }
    if (noDirectReturnSupplies && isPostReturnsNode(key)) {
        r.kind = ListKind::PostReturns;
        r.key = key;
    }
    return r;
}

CommandStates commandsForNode(const QString& key, const QString& parentKey, bool canProcess, bool canUnitDose) {
    if (key == QLatin1String("_0") || parentKey == QLatin1String("_0")) return {};
    CommandStates states;
    for (const char* requests : {"_1", "_2", "_5", "_8", "_1.2"})
        if (parentKey == QLatin1String(requests)) states.pending = canProcess;
    if (parentKey == QLatin1String("_3") || parentKey == QLatin1String("_3.2")) states.autoDispense = canUnitDose;
    return states;
}

RouteAction routeForParent(const QString& p, bool canProcess, bool canUnitDose) {
    if ((p == QLatin1String("_1") || p == QLatin1String("_2") || p == QLatin1String("_8")) && canProcess)
        return RouteAction::PendingRequest;
    if (p == QLatin1String("_3") && canUnitDose) return RouteAction::AutoDispense;
    if (p == QLatin1String("_4")) return RouteAction::Transcription;
    if (p == QLatin1String("_5.1") && canProcess) return RouteAction::TakeHomeInPatient;
    if (p == QLatin1String("_5.2") && canProcess) return RouteAction::TakeHomeOutPatient;
    // The station nodes, under "_1.2" and "_3.2".
    if (p.left(2) == QLatin1String("_1") && canProcess) return RouteAction::PendingRequest;
    if (p.left(2) == QLatin1String("_3") && canUnitDose) return RouteAction::AutoDispense;
    return RouteAction::None;
}

bool isPostReturnsNode(const QString& key) {
    return key == QLatin1String("_7.1.1") || key == QLatin1String("_7.2.1") || key == QLatin1String("_7.2.2");
}

WindowRoute pendingRequestRoute(const RowCell& cell, const std::function<bool(const QString&)>& billClosed) {
    WindowRoute r;
    const QString id = cellText(cell, 1);
    r.inPatient = isInPatientId(id);
    if (r.inPatient) {
        if (billClosed(id)) {
            r.refusal = kBillClosed;
            return r;
        }
        r.window = QStringLiteral("frmCommEntry");
    } else {
        r.window = QStringLiteral("frmCommEntryOP");
        r.properties.insert(QStringLiteral("StationName"), cellText(cell, 4));
    }
    r.properties.insert(QStringLiteral("RequestedStationID"), cellText(cell, 5));
    r.properties.insert(QStringLiteral("PatientID"), id);
    r.rights = {QStringLiteral("canProcessRequest")};
    return r;
}

WindowRoute takeHomeRoute(const RowCell& cell) {
    WindowRoute r;
    r.window = QStringLiteral("frmCommEntryPres");
    r.properties = {{QStringLiteral("isHomeMed"), QStringLiteral("True")},
                    {QStringLiteral("RequestedStationID"), cellText(cell, 5)},
                    {QStringLiteral("PatientID"), cellText(cell, 1)}};
    r.rights = {QStringLiteral("canProcessRequest")};
    return r;
}

WindowRoute transcriptionRoute(const RowCell& cell) {
    WindowRoute r;
    if (!cellText(cell, 6).isEmpty()) {
        r.refusal = kBillClosed;
        return r;
    }
    r.window = QStringLiteral("frmEntryCash");
    r.properties = {{QStringLiteral("RoomID"), cellText(cell, 3)}, {QStringLiteral("IDNum"), cellText(cell, 1)}};
    return r;
}

WindowRoute autoDispenseRoute(const RowCell& cell) {
    WindowRoute r;
    r.window = QStringLiteral("frmUDEntry");
    r.properties = {{QStringLiteral("PatientID"), cellText(cell, 1)}};
    r.rights = {QStringLiteral("canUnitDose")};
    return r;
}

WindowRoute postReturnRoute(const RowCell& cell) {
    WindowRoute r;
    r.window = QStringLiteral("frmPostReturn");
    r.properties = {{QStringLiteral("IDNum"), cell(1)},
                    {QStringLiteral("HospNum"), cell(0)},
                    {QStringLiteral("CMSlip"), cell(2)},
                    {QStringLiteral("PatientName"), cell(3)}};
    r.rights = {QStringLiteral("canReturned")};
    return r;
}

QString workstationLocation(const QString& clientCode, bool satellite) {
    if (!satellite) return QStringLiteral("20");
    return clientCode == QLatin1String("KOVIRA") ? QStringLiteral("256") : QStringLiteral("186");
}

QString locationTitle(const QString& locationId) {
    return locationId == QLatin1String("20") ? QStringLiteral("Pharmacy Main") : QStringLiteral("Pharmacy Satelite");
}

QString shiftCaption(int shift, const QString& version) {
    static const char* const captions[] = {"Tablora (First Shift)", "Tablora (Second Shift)", "Tablora (Third Shift)",
                                           "XEN Tablora (Fourth Shift)"};
    if (shift < 1 || shift > 4) return {};
    return QString::fromLatin1(captions[shift - 1]) + QStringLiteral(" v.") + version;
}

int sortCode(bool sorted, bool fifo) { return sorted ? 2 : fifo ? 1 : 0; }

std::optional<std::pair<int, int>> searchList(const QString& key) {
    static const QMap<QString, std::pair<int, int>> lists{
        {QStringLiteral("_4.1.1"), {1, 1}}, {QStringLiteral("_4.1.2"), {1, 2}}, {QStringLiteral("_4.2.1"), {2, 1}},
        {QStringLiteral("_4.2.2"), {2, 2}}, {QStringLiteral("_4.3.1"), {2, 3}}, {QStringLiteral("_4.3.2"), {2, 4}}};
    if (!lists.contains(key)) return std::nullopt;
    return lists.value(key);
}

int splitterLeft(int markerLeft, int outerWidth) {
    const int low = qRound(outerWidth / 4.0), high = qRound(outerWidth / 2.0);
    if (markerLeft < low) return low;
    if (markerLeft > high) return high;
    return markerLeft;
}

QString programVersion() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

}  // namespace tablora::workqueue
