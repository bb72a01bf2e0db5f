// One 30-line posting (number, stock-card lines, print buffer) on a stock card
// of a million lines, against the same rows inserted bare, step by step. Times
// are this thread's processor time; the ratio is the median of each round's pair.
#include "ProcessorClock.h"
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
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tablora;

namespace {

constexpr int kCardLines = 1000000;
constexpr int kItems = 500;
constexpr int kLines = 30;
constexpr int kRounds = 100;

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

// One round's processor time, step by step: the number (or the counter raised)
// and the print buffer cleared, the stock-card lines, the print lines, the commit.
struct Steps {
    double number = 0, stockCard = 0, print = 0, commit = 0;
    double total() const { return number + stockCard + print + commit; }
};

// Adds the processor time since the last call to the step given.
class StepClock {
public:
    void to(double& step) {
        const double now = cpuMs();
        step += now - m_last;
        m_last = now;
    }

private:
    double m_last = cpuMs();
};

// A round's posting and bare rows name items of their own: neither finds the
// stock card's pages of its items read in just before by the other.
enum class Side { Posting, Bare };
QString itemOf(int round, Side side, int line) {
    const int set = 2 * round + (side == Side::Bare ? 1 : 0);
    return QStringLiteral("I%1").arg((set * kLines + line) % kItems + 1);
}

Steps posting(int round) {
    Steps steps;
    StepClock clock;
    UnitOfWork work(db());
    const QString slip = DocumentNumber(DocumentKind::ChargeSlip).take();
    ClearChargePrint("WS-BENCH", "P1", slip);
    clock.to(steps.number);
    for (int i = 0; i < kLines; ++i) {
        StockCardLine line;
        line.summaryCode = "PH";
        line.revenueId = "PH";
        line.idNum = "P1";
        line.hospNum = "H1";
        line.itemId = itemOf(round, Side::Posting, i);
        line.transDate = "12/12/2026 10:00:00";
        line.locationId = "20";
        line.refNum = slip;
        line.quantity = 1;
        Drug_AddStockCard(line);
        clock.to(steps.stockCard);
        ChargeLine print;
        print.owner = "WS-BENCH";
        print.refNum = slip;
        print.idNum = "P1";
        print.itemId = line.itemId;
        print.quantity = "1";
        AppendCharge(print);
        clock.to(steps.print);
    }
    work.commit();
    clock.to(steps.commit);
    return steps;
}

// The two rows a posting line writes, with the values it writes, each inserted
// by one statement: what the writer costs beyond this is its own work.
const QString kBareStockCard = QStringLiteral(
    "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
    "QuantityRec, Amount, UserID, DosageID, ClinicID, ItemType, RequestByID, LocationID, TargetLocationID, "
    "RoomID, Remark, RequestNumber, InOut, Communication, PostOrReturn, CreditMemoNum, DispenserCode, "
    "CashName, Sequence, ReportDate, Shift, Senior, AcctNum, CashAddress, CashDoctor, DisCompute, PackageID, "
    "DiscountRevenueID, Discount, VATAmount, NetAmount, Balance, SequenceNumber) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kBarePrint = QStringLiteral(
    "INSERT INTO tbPharmaChargePrint (UserID, RefNum, Description, Quantity, Amount, Idnum, ItemID, UnitPrice, "
    "Discount, DiscountType, Dosage, Nurse, SCNumber, DiscountPercentage, IsVATExempt, TaxableAmount, VATAmount, "
    "OrigUnitPrice, NetAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList bareStockCardRow(const QString& item, const QString& slip, int sequence) {
    const QString none;
    return {"PH",
            "H1",
            "P1",
            item,
            "2026-12-12 10:00:00",
            "PH",
            slip,
            1.0,
            0.0,
            0.0,
            none,
            none,
            none,
            none,
            none,
            "20",
            none,
            none,
            none,
            none,
            none,
            0,
            0,
            none,
            0,
            none,
            none,
            "1899-12-30 00:00:00",
            0,
            0,
            none,
            none,
            none,
            0,
            none,
            none,
            0.0,
            0.0,
            0.0,
            999999.0,
            sequence};
}

QVariantList barePrintRow(const QString& item, const QString& slip) {
    const QString none;
    return {"WS-BENCH", slip, none, 1.0, 0.0, "P1", item, 0.0, 0.0, none, none, none, none, 0.0, 0, 0.0, 0.0, 0.0, 0.0};
}

Steps bare(int round) {
    Steps steps;
    StepClock clock;
    UnitOfWork work(db());
    db().execute("UPDATE tbPharmaChargeSlipCounter SET LastNumber = LastNumber + 1 WHERE Kind = 'CHARGESLIP'");
    const QString slip = QStringLiteral("B%1").arg(round);
    clock.to(steps.number);
    for (int i = 0; i < kLines; ++i) {
        const QString item = itemOf(round, Side::Bare, i);
        db().execute(kBareStockCard, bareStockCardRow(item, slip, kCardLines + round * kLines + i));
        clock.to(steps.stockCard);
        db().execute(kBarePrint, barePrintRow(item, slip));
        clock.to(steps.print);
    }
    work.commit();
    clock.to(steps.commit);
    return steps;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of each step over the rounds.
Steps medians(const std::vector<Steps>& rounds) {
    std::vector<double> number, stockCard, print, commit;
    for (const Steps& r : rounds) {
        number.push_back(r.number);
        stockCard.push_back(r.stockCard);
        print.push_back(r.print);
        commit.push_back(r.commit);
    }
    return {median(number), median(stockCard), median(print), median(commit)};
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

    // The posting's and the bare inserts' rounds alternate, after one each to
    // warm the statement caches: a busy machine slows both alike.
    posting(kRounds);
    bare(kRounds);
    std::vector<Steps> postings, bares;
    std::vector<double> ratios;
    for (int r = 0; r < kRounds; ++r) {
        postings.push_back(posting(r));
        bares.push_back(bare(r));
        ratios.push_back(postings.back().total() / bares.back().total());
    }
    const Steps p = medians(postings), b = medians(bares);
    std::printf("one %d-line posting against the same rows inserted bare (processor time, median of %d rounds):\n",
                kLines, kRounds);
    std::printf("  number and print buffer cleared %6.2f ms   counter raised   %6.2f ms\n", p.number, b.number);
    std::printf("  %d stock-card lines             %6.2f ms   bare inserts     %6.2f ms\n", kLines, p.stockCard,
                b.stockCard);
    std::printf("  %d print lines                  %6.2f ms   bare inserts     %6.2f ms\n", kLines, p.print, b.print);
    std::printf("  commit                          %6.2f ms   commit           %6.2f ms\n", p.commit, b.commit);
    std::printf("  posting %.2f ms, bare %.2f ms\n", p.total(), b.total());
    std::printf("ratio posting / bare: %.2f (at most 1.25)\n", median(ratios));
    releaseComponents();
    return 0;
}
