/*
 * Exercises the functions behind a work queue window as plain calls: which tree nodes a site gets,
 * which list a node loads, which commands it enables, and which window a double click leads to.
 * The stations come from a recordset built in memory and the list rows from string lists, so the
 * expected values depend on nothing but the arguments. Node keys tie the tests together: "_"
 * starts a fixed node, "@" a station among the in-patients and "*" a station under unit dose.
 * Table-driven tests take their cases from the matching _data method.
 */
#include "database/Recordset.h"
#include "main/WorkQueue.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;
using namespace tablora::workqueue;

namespace {

// The order matters: expected key strings have NS2 before ICU, and stationNodesCarryTheStationName
// takes ICU as the last node.
Recordset stations() {
    return Recordset({"StationID", "Station"}, {{"NS2", "2ND FLOOR"}, {"ICU", "INTENSIVE CARE UNIT"}});
}

// Joining the keys in tree order lets one string check both which nodes exist and where they
// stand.
QStringList keys(const TreeOptions& o) {
    Recordset rs = stations();
    QStringList k;
    for (const TreeNode& n : treeNodes(o, rs)) k << n.key;
    return k;
}

// The lambda keeps its own copy of the cells, so it outlives the list it was made from. A column
// past the end reads as empty, so a test row can stop at the last cell it needs.
RowCell row(const QStringList& cells) {
    return [cells](int c) { return cells.value(c); };
}

}  // namespace

// Enums are compared as int, the type their data columns hold, so a failure prints their numbers.
class WorkQueue : public QObject {
    Q_OBJECT
private slots:
    void treeNodesFollowSiteAndSwitches_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("er");
        QTest::addColumn<bool>("keelmar");
        QTest::addColumn<bool>("noDirect");
        QTest::addColumn<QString>("expected");
        // These nodes are expected in each row below. In the expected strings a parent stands
        // before its children, so a tree can be filled in one pass.
        const QString fixed = "_4,_1.1,_1.2,_2.1,_4.1,_4.2,_4.3,_4.1.1,_4.1.2,_4.2.1,_4.2.2,_4.3.1,_4.3.2,_4.4";
        QTest::newRow("plain") << "" << false << false << false << "_0,_1,_2," + fixed + ",@NS2,@ICU";
        QTest::newRow("TEZOL with ER") << "TEZOL" << true << false << false
                                       << "_0,_1,_2,_3,_3.1,_3.2,_8,_8.1," + fixed + ",@NS2,@ICU";
        // Each station comes as a pair, "@" for the in-patient branch and "*" for unit dose. The
        // row above also has the _3 branch, but without "*" nodes.
        QTest::newRow("HOQ lists stations twice")
            << "HOQ" << false << false << false << "_0,_1,_2,_3,_3.1,_3.2," + fixed + ",@NS2,*NS2,@ICU,*ICU";
        // In lower case the code is no longer that site's, so only the plain tree is left.
        QTest::newRow("site codes are exact")
            << "tezol" << false << false << false << "_0,_1,_2," + fixed + ",@NS2,@ICU";
        // Both switches are on, which adds the _5, _6 and _7 branches between the fixed nodes and
        // the stations. The row doesn't tell which switch adds which branch.
        QTest::newRow("take-home and returns") << "" << false << true << true
                                               << "_0,_1,_2," + fixed +
                                                      ",_5,_5.1,_5.1.1,_5.2,_5.2.1,_5.2.2,_6,_6.1,_6.2,"
                                                      "_7,_7.1,_7.1.1,_7.2,_7.2.1,_7.2.2,@NS2,@ICU";
    }
    void treeNodesFollowSiteAndSwitches() {
        QFETCH(QString, site);
        QFETCH(bool, er);
        QFETCH(bool, keelmar);
        QFETCH(bool, noDirect);
        QFETCH(QString, expected);
        // The options are filled by position: site, er, keelmar, noDirect.
        QCOMPARE(keys({site, er, keelmar, noDirect}).join(','), expected);
    }

    void stationNodesCarryTheStationName() {
        Recordset rs = stations();
        const auto nodes = treeNodes({"HOQ", false, false, false}, rs);
        // The key carries the StationID and the text below the Station name, so code that needs
        // the station has to read the key.
        QCOMPARE(nodes.last().key, QString("*ICU"));
        QCOMPARE(nodes.last().text, QString("INTENSIVE CARE UNIT"));
        QCOMPARE(nodes.last().parent, QString("_3.2"));
        QCOMPARE(nodes.last().image, QString("Station"));
    }

    void nodesChooseTheirList_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("parentText");
        QTest::addColumn<int>("kind");
        // Holds station, option and inOut joined by bars: "NS2|1|I" is station NS2, option 1,
        // inOut I. It stays empty where only the kind is checked.
        QTest::addColumn<QString>("args");
        QTest::newRow("root") << "_0"
                              << "Communication File"
                              << ""
                              << "" << int(ListKind::Clear) << "";
        QTest::newRow("category") << "_1"
                                  << "In-Patient"
                                  << "_0"
                                  << "Communication File" << int(ListKind::Clear) << "";
        QTest::newRow("in-patients") << "_1.1"
                                     << "All"
                                     << "_1"
                                     << "In-Patient" << int(ListKind::Communication) << "|2|I";
        QTest::newRow("out-patients") << "_2.1"
                                      << "All"
                                      << "_2"
                                      << "Out-Patient" << int(ListKind::Communication) << "|2|O";
        // The trailing space in the key has to be gone from the station in the request. Option is
        // 1 for a station here and 2 for all patients.
        QTest::newRow("station") << "@NS2 "
                                 << "2ND FLOOR"
                                 << "_1.2"
                                 << "By Station" << int(ListKind::Communication) << "NS2|1|I";
        QTest::newRow("unit dose") << "_3.1"
                                   << "All"
                                   << "_3"
                                   << "Unit-Dose" << int(ListKind::UnitDose) << "|1|";
        // Unit dose numbers its options the other way round: 1 for all, 2 for a station.
        QTest::newRow("unit-dose station") << "*ICU"
                                           << "ICU"
                                           << "_3.2"
                                           << "By Station" << int(ListKind::UnitDose) << "ICU|2|";
        // The arguments equal those of the out-patients, so only the kind tells the two lists
        // apart.
        QTest::newRow("emergency room") << "_8.1"
                                        << "All"
                                        << "_8"
                                        << "E.R. Patient" << int(ListKind::EmergencyRoom) << "|2|O";
        // This node only groups the stations below it, so choosing it clears the list. The next
        // two rows are groups of the same sort.
        QTest::newRow("by station is empty") << "_1.2"
                                             << "By Station"
                                             << "_1"
                                             << "In-Patient" << int(ListKind::Clear) << "";
        QTest::newRow("paid parent is empty") << "_4.1"
                                              << "Paid Assessments"
                                              << "_4"
                                              << "Cash" << int(ListKind::Clear) << "";
        QTest::newRow("take-home parent is empty") << "_5.1"
                                                   << "In-Patient"
                                                   << "_5"
                                                   << "Take-Home-Meds" << int(ListKind::Clear) << "";
        // A node that would load returns gets nothing here, because the test passes false as the
        // last argument; returnsListOnlyWithoutDirectReturns covers true.
        QTest::newRow("returns while direct returns") << "_7.2.2"
                                                      << "Previous"
                                                      << "_7.2"
                                                      << "Out-Patient" << int(ListKind::Clear) << "";
    }
    void nodesChooseTheirList() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, parent);
        QFETCH(QString, parentText);
        QFETCH(int, kind);
        QFETCH(QString, args);
        const ListRequest r = listForNode(key, text, parent, parentText, false);
        QCOMPARE(int(r.kind), kind);
        if (!args.isEmpty()) QCOMPARE(QString("%1|%2|%3").arg(r.station).arg(r.option).arg(r.inOut), args);
    }

    void currentAndPreviousLoadTheirLists_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("type");
        QTest::newRow("paid previous") << "_4.1.2" << 1 << 2;
        QTest::newRow("revoked current") << "_4.3.1" << 2 << 3;
        QTest::newRow("take-home out previous") << "_5.2.2" << 5 << 4;
        QTest::newRow("refill current") << "_6.1" << 6 << 1;
    }
    void currentAndPreviousLoadTheirLists() {
        QFETCH(QString, key);
        QFETCH(int, what);
        QFETCH(int, type);
        // The text follows the key's last digit: _4.1.2 gives "Previous", _4.3.1 "Current". The
        // parent is a made-up key, so the result can't depend on a real one.
        const ListRequest r = listForNode(key, key.endsWith('1') ? "Current" : "Previous", "p", "", false);
        QCOMPARE(int(r.kind), int(ListKind::Assessment));
        QCOMPARE(r.what, what);
        QCOMPARE(r.type, type);
    }

    void transcriptionNotesListThePharmacysPatients() {
        const ListRequest r = listForNode("_4.4", "Transcription Notes", "_4", "Cash", false);
        QCOMPARE(int(r.kind), int(ListKind::Transcription));
        QCOMPARE(r.revenue, QString("PH"));
        QCOMPARE(r.option, 1);
        // A double click under _4 leads to transcription even with both rights off.
        QCOMPARE(int(routeForParent("_4", false, false)), int(RouteAction::Transcription));
    }

    void returnsListOnlyWithoutDirectReturns() {
        // The request also carries the node's key, which the next line checks.
        QCOMPARE(int(listForNode("_7.1.1", "Current", "_7.1", "In-Patient", true).kind), int(ListKind::PostReturns));
        QCOMPARE(listForNode("_7.1.1", "Current", "_7.1", "In-Patient", true).key, QString("_7.1.1"));
    }

    void nodeClickSetsCommands() {
        // The first flag is off, and the second alone enables nothing on an in-patient node.
        CommandStates s = commandsForNode("_1.1", "_1", false, true);
        QVERIFY(!s.pending && !s.autoDispense);
        s = commandsForNode("@NS2", "_1.2", true, false);
        QVERIFY(s.pending && !s.autoDispense);
        // With both flags on, an assessment list still enables neither command, so the branch
        // counts as well as the rights.
        s = commandsForNode("_4.2.1", "_4.2", true, true);
        QVERIFY(!s.pending && !s.autoDispense);
        s = commandsForNode("*ICU", "_3.2", false, true);
        QVERIFY(!s.pending && s.autoDispense);
        // A category hangs under _0 and enables nothing, whatever the rights.
        s = commandsForNode("_1", "_0", true, true);
        QVERIFY(!s.pending && !s.autoDispense);
    }

    void doubleClickRoutesByParent_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("process");
        QTest::addColumn<bool>("unitDose");
        QTest::addColumn<int>("action");
        QTest::newRow("in-patients") << "_1" << true << false << int(RouteAction::PendingRequest);
        QTest::newRow("station") << "_1.2" << true << false << int(RouteAction::PendingRequest);
        // The unit dose right doesn't stand in for the process right; "unit dose without right"
        // checks the reverse.
        QTest::newRow("no right") << "_2" << false << true << int(RouteAction::None);
        QTest::newRow("emergency room") << "_8" << true << false << int(RouteAction::PendingRequest);
        QTest::newRow("unit dose station") << "_3.2" << false << true << int(RouteAction::AutoDispense);
        QTest::newRow("unit dose without right") << "_3" << true << false << int(RouteAction::None);
        QTest::newRow("cash needs no right") << "_4" << false << false << int(RouteAction::Transcription);
        // The parent _4 leads to transcription but _4.2 doesn't, so a key can't be judged by its
        // first digit alone.
        QTest::newRow("assessment lists") << "_4.2" << true << true << int(RouteAction::None);
        QTest::newRow("take-home") << "_5.2" << true << false << int(RouteAction::TakeHomeOutPatient);
        // The parent of a category is _0, so this is a double click on the category itself.
        QTest::newRow("category itself") << "_0" << true << true << int(RouteAction::None);
        QTest::newRow("refills") << "_6" << true << true << int(RouteAction::None);
    }
    void doubleClickRoutesByParent() {
        QFETCH(QString, parent);
        QFETCH(bool, process);
        QFETCH(bool, unitDose);
        QFETCH(int, action);
        QCOMPARE(int(routeForParent(parent, process, unitDose)), action);
    }

    void pendingRequestsGoToTheirWindow() {
        QStringList asked;
        // Stands in for the check of a closed bill: false lets the request through, and asked
        // records which patients were looked up.
        const auto open = [&](const QString& id) {
            asked << id;
            return false;
        };
        // The patient and station cells are padded on purpose: the route has to carry them
        // trimmed, and the lookup has to get the trimmed number too.
        WindowRoute r = pendingRequestRoute(row({"000458", " 2026000101  ", "DELA CRUZ", "201", "2ND FLOOR", " NS2 "}),
                                            open);
        QCOMPARE(r.window, QString("frmCommEntry"));
        QCOMPARE(r.properties.value("PatientID"), QString("2026000101"));
        QCOMPARE(r.properties.value("RequestedStationID"), QString("NS2"));
        QVERIFY(!r.properties.contains("StationName"));
        QCOMPARE(asked, QStringList{"2026000101"});
        r = pendingRequestRoute(row({"001702", "2026000046B", "NAVARRO", "OP", "EMERGENCY ROOM", "ER"}), open);
        QCOMPARE(r.window, QString("frmCommEntryOP"));
        QCOMPARE(r.properties.value("StationName"), QString("EMERGENCY ROOM"));
        // Still one lookup, so the out-patient request went to its window without asking about the
        // bill.
        QCOMPARE(asked.size(), 1);
    }

    void closedBillIsRefused() {
        const WindowRoute r = pendingRequestRoute(row({"001533", "2026000107", "", "", "", "NS2"}),
                                                  [](const QString&) { return true; });
        // A refusal comes with an empty window name, so a caller must look at it before opening
        // anything.
        QVERIFY(r.window.isEmpty());
        QCOMPARE(r.refusal, QString("Patient's bill has been closed.  Please verify with Billing section."));
        // Here the state is read from the row's seventh cell instead of a callback. In the next
        // check that cell is a single space, which counts as not closed.
        QCOMPARE(transcriptionRoute(row({"", "X", "", "", "", "", "CLOSED"})).refusal, kBillClosed);
        QCOMPARE(transcriptionRoute(row({"", "2026000048B", "", "OP", "", "", " "})).properties.value("RoomID"),
                 QString("OP"));
    }

    void siteRules() {
        QCOMPARE(workstationLocation("", false), QString("20"));
        QCOMPARE(workstationLocation("", true), QString("186"));
        // With the same flag this site gets 256 instead of 186, the code whose title is checked
        // next.
        QCOMPARE(workstationLocation("KOVIRA", true), QString("256"));
        QCOMPARE(locationTitle("256"), QString("Pharmacy Satelite"));
        QCOMPARE(shiftCaption(4, "1.2.3"), QString("XEN Tablora (Fourth Shift) v.1.2.3"));
        QCOMPARE(shiftCaption(2, "1.0.0"), QString("Tablora (Second Shift) v.1.0.0"));
        // A shift number without a caption gives an empty text, not a default one.
        QVERIFY(shiftCaption(5, "1.0.0").isEmpty());
        QCOMPARE(sortCode(true, true), 2);
        QCOMPARE(sortCode(false, true), 1);
        QCOMPARE(sortCode(false, false), 0);
        // In a width of 16000 the position is held between 4000 and 8000, a quarter and a half of
        // it: 10 rises to 4000, 9000 falls to 8000 and 5000 stays.
        QCOMPARE(splitterLeft(10, 16000), 4000);
        QCOMPARE(splitterLeft(9000, 16000), 8000);
        QCOMPARE(splitterLeft(5000, 16000), 5000);
        QCOMPARE(searchList("_4.3.2").value(), std::make_pair(2, 4));
        // An in-patient node has no list to search, which shows as an empty optional rather than a
        // pair of zeros.
        QVERIFY(!searchList("_1.1"));
    }
};

TABLORA_TEST(WorkQueue)
#include "tst_WorkQueue.moc"
