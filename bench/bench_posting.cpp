// One 30-line posting (number, stock-card lines, print buffer) on a stock card
// of a million lines, against the same rows inserted bare.
#include "app/ChargeSlipNumbering.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace tablora;

namespace {

constexpr int kCardLines = 1000000;
constexpr int kItems = 500;
constexpr int kLines = 30;
constexpr int kRounds = 20;

void fillStockCard(Database& d) {
    UnitOfWork work(d);
    d.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbInvent (ItemID, LocationID, OnHand) SELECT 'I' || i, '20', 1000000 FROM n",
        {kItems});
    d.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbInvStockCard (SummaryCode, IdNum, HospNum, ItemID, LocationID, TransDate, RefNum, "
        "Quantity, Balance, SequenceNumber) "
        "SELECT 'PH', 'P' || (i % 20000), 'H' || (i % 20000), 'I' || (i % ?), '20', "
        "datetime('2025-01-01', '+' || (i / 100) || ' minutes'), printf('%08d', i / 3), 1, 0, i FROM n",
        {kCardLines, kItems});
    d.execute("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', '', ?)",
              {kCardLines});
    work.commit();
}

double postingMs(int round) {
    QElapsedTimer t;
    t.start();
    UnitOfWork work(db());
    const QString slip = DocumentNumber(DocumentKind::ChargeSlip).take();
    ClearChargePrint("WS-BENCH", "P1", slip);
    for (int i = 0; i < kLines; ++i) {
        StockCardLine line;
        line.summaryCode = "PH";
        line.revenueId = "PH";
        line.idNum = "P1";
        line.hospNum = "H1";
        line.itemId = QStringLiteral("I%1").arg((round * kLines + i) % kItems + 1);
        line.transDate = "12/12/2026 10:00:00";
        line.locationId = "20";
        line.refNum = slip;
        line.quantity = 1;
        Drug_AddStockCard(line);
        ChargeLine print;
        print.owner = "WS-BENCH";
        print.refNum = slip;
        print.idNum = "P1";
        print.itemId = line.itemId;
        print.quantity = "1";
        AppendCharge(print);
    }
    work.commit();
    return t.nsecsElapsed() / 1e6;
}

double bareMs(int round) {
    QElapsedTimer t;
    t.start();
    UnitOfWork work(db());
    db().execute("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 WHERE Kind = 'CHARGESLIP'");
    const QString slip = QStringLiteral("B%1").arg(round);
    for (int i = 0; i < kLines; ++i) {
        const QString item = QStringLiteral("I%1").arg((round * kLines + i) % kItems + 1);
        db().execute(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, HospNum, ItemID, LocationID, TransDate, RefNum, "
            "Quantity, Balance) VALUES ('PH', 'P1', 'H1', ?, '20', '2026-12-12 10:00:00', ?, 1, 0)",
            {item, slip});
        db().execute(
            "INSERT INTO tbPharmaChargePrint (UserID, RefNum, Idnum, ItemID, Quantity) "
            "VALUES ('WS-BENCH', ?, 'P1', ?, 1)",
            {slip, item});
    }
    work.commit();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(dir.path(), false));
    gUserCode = "1001";
    gDrug = new DrugService;
    gDrug->InitConnection(db().connectionString());

    QElapsedTimer fill;
    fill.start();
    fillStockCard(db());
    std::printf("stock card of %d lines filled in %.1f s\n", kCardLines, fill.elapsed() / 1000.0);

    double posting = 0, bare = 0;
    for (int r = 0; r < kRounds; ++r) {
        posting += postingMs(r);
        bare += bareMs(r);
    }
    posting /= kRounds;
    bare /= kRounds;
    std::printf("one %d-line posting: %.2f ms (mean of %d)\n", kLines, posting, kRounds);
    std::printf("same rows inserted bare: %.2f ms\n", bare);
    std::printf("ratio posting / bare: %.2f\n", posting / bare);
    releaseComponents();
    return 0;
}
