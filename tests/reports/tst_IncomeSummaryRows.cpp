#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "platform/Prompt.h"
#include "reports/ReportFixture.h"
#include "reports/ReportText.h"
#include "reports/dialogs/IncomeSummary.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/frmView.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>
#include <optional>

using namespace tablora;
using namespace tablora::test;

namespace {

const QDateTime kNow(QDate(2026, 3, 11), QTime(9, 0));

// Two running copies of the program on one hospital's tables: the fixture's connection and another opened on
// its files, each its own on the server stand-in when asked. Their process ids are alike, as two workstations'
// may be.
struct TwoCopies {
    TwoCopies(Fixture& f, bool onTheServer) : first(f.db()) {
        second = Database::openEmbedded(f.db().folder(), false);
        for (Database* db : {&first, second.get()}) {
            db->setClock([] { return kNow; });
            db->setHostId(QStringLiteral("4242"));
            if (onTheServer) servers.push_back(std::make_unique<TestServer>(*db));
        }
    }
    ~TwoCopies() { servers.clear(); }
    TwoCopies(const TwoCopies&) = delete;
    TwoCopies& operator=(const TwoCopies&) = delete;

    Database& first;
    std::unique_ptr<Database> second;
    std::vector<std::unique_ptr<TestServer>> servers;
};

void rebuildOn(Database& copy) {
    UnitOfWork work(copy);
    rebuildIncomeSummary(copy, kReportDay, kReportDay);
    work.commit();
}

void onTheFilesOrTheServer() {
    QTest::addColumn<bool>("onTheServer");
    QTest::newRow("on the embedded files") << false;
    QTest::newRow("on the server stand-in") << true;
}

// The income summary of the fixture's day as its dialog generates it on the run's connection: its last net.
double printedNet() {
    frmReportsRange dialog(1);
    dialog.dpStartDate->setDate(kReportDay);
    dialog.dpEndDate->setDate(kReportDay);
    QString text;
    Prompt::queueDialog([&](QDialog* d) { text = static_cast<frmView*>(d)->report()->document().text(); });
    QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
    const QList<double> nets = figures(text, QStringLiteral("Net:"));
    return nets.isEmpty() ? -1 : nets.last();
}

}  // namespace

// The income summary's work table is one for every workstation; each running copy keeps its lines there under a
// key of its own, drawn at random, whatever its workstation or process, and sweeps the lines no copy reads any more.
class IncomeSummaryRows : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    // Two copies rebuilding the same day each rebuild and read their own lines: the report prints the day once,
    // and a second rebuild replaces its copy's lines, leaving the other's.
    void twoCopiesRebuildsDoNotMeet_data() { onTheFilesOrTheServer(); }
    void twoCopiesRebuildsDoNotMeet() {
        QFETCH(bool, onTheServer);
        const FixturesOnFiles files;
        Fixture f;
        addReportFixture(f);
        TwoCopies copies(f, onTheServer);
        QVERIFY(copies.first.workKey() != copies.second->workKey());
        const double net = f.scalar(QStringLiteral("SELECT SUM(p.Net) FROM (") + postedLinesQuery() +
                                        QStringLiteral(") p WHERE p.TransDate >= ? AND p.TransDate < ?"),
                                    {kReportDay, kReportDay.addDays(1)})
                               .toDouble();
        QVERIFY(net > 0);
        rebuildOn(*copies.second);
        QCOMPARE(printedNet(), std::round(net * 100) / 100);
        rebuildOn(*copies.second);
        QCOMPARE(printedNet(), std::round(net * 100) / 100);
        const auto linesOf = [&](const Database& copy) {
            return f.count("tbPharmaIncomeSummary", "HostID = ?", {copy.workKey()});
        };
        QCOMPARE(linesOf(copies.first), 5);
        QCOMPARE(linesOf(*copies.second), 5);
        QCOMPARE(f.count("tbPharmaIncomeSummary"), 10);
    }

    // A copy that ended left its lines; they are swept by the next rebuild of any copy once a day old by the
    // server's clock, with the lines an earlier version kept without a date. A running copy's lines of the
    // last day stay.
    void oldLinesOfAGoneCopyAreSwept_data() { onTheFilesOrTheServer(); }
    void oldLinesOfAGoneCopyAreSwept() {
        QFETCH(bool, onTheServer);
        const FixturesOnFiles files;
        Fixture f;
        addReportFixture(f);
        std::optional<TwoCopies> copies;
        {
            TwoCopies gone(f, false);
            rebuildOn(*gone.second);
        }
        f.exec("UPDATE tbPharmaIncomeSummary SET MadeOn = '2026-03-10 08:59:00'");
        f.exec(
            "INSERT INTO tbPharmaIncomeSummary (HostID, MadeOn, PatientType, ItemName, NetAmount) VALUES "
            "('RUNNING-COPY', '2026-03-10 09:01:00', 'I', 'RUNNING ROW', 5), ('4242', NULL, 'I', 'EARLIER ROW', 3)");
        copies.emplace(f, onTheServer);
        rebuildOn(*copies->second);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "MadeOn IS NULL OR MadeOn < '2026-03-10 09:00:00'"), 0);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = 'RUNNING-COPY'"), 1);
        QCOMPARE(f.count("tbPharmaIncomeSummary", "HostID = ?", {copies->second->workKey()}), 5);
        QCOMPARE(f.count("tbPharmaIncomeSummary"), 6);
    }
};

TABLORA_TEST(IncomeSummaryRows)
#include "tst_IncomeSummaryRows.moc"
