// One round of every poll of the main window's monitors on a database with
// 200,000 request rows, 1,000,000 stock-card lines, 5,000 items, discharge
// notices and package requests, beside the same round on an empty database;
// then the query plan of each statement the round ran (each should search an
// index: a SCAN line reads a whole table). The fastest poll runs every second.
#include "ProcessorClock.h"
#include "QueryPlans.h"
#include "database/Database.h"
#include "suite/SessionLogin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace tablora;

namespace {

void fill(Database& db) {
    UnitOfWork work(db);
    for (int p = 0; p < 2500; ++p)
        db.execute(
            QStringLiteral(
                "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, ERNum) VALUES (?, ?, 'OP', ?)"),
            {QStringLiteral("OP%1").arg(p), QStringLiteral("H%1").arg(p), p % 10 == 0 ? 1 : 0});
    // 200,000 ward-request lines, one in forty still pending.
    for (int i = 0; i < 200000; ++i) {
        const bool in = i % 3 != 0;
        const int p = i % 2500;
        db.execute(
            QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, InOut, RevenueID, ItemID, StationID, "
                           "RequestDate, RecordStatus) VALUES (?, ?, 'PH', '100001', 'NS2', '2026-12-12 07:00:00', ?)"),
            {in ? QStringLiteral("2026%1").arg(p, 6, 10, QLatin1Char('0')) : QStringLiteral("OP%1").arg(p),
             in ? QStringLiteral("I") : QStringLiteral("O"), i % 40 == 0 ? QString() : QStringLiteral("P")});
    }
    for (int i = 0; i < 1000000; ++i)
        db.execute(
            QStringLiteral("INSERT INTO tbInvStockCard (ItemID, LocationID, RevenueID, Quantity, TransDate, IdNum) "
                           "VALUES (?, '20', 'PH', 1, '2026-12-12 08:00:00', ?)"),
            {QStringLiteral("1%1").arg(i % 5000, 5, 10, QLatin1Char('0')),
             QStringLiteral("2026%1").arg(i % 2500, 6, 10, QLatin1Char('0'))});
    for (int i = 0; i < 5000; ++i)
        db.execute(
            QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus, ExpiryDate) "
                           "VALUES (?, ?, 100, 10, 0, '2030-01-01')"),
            {QStringLiteral("1%1").arg(i, 5, 10, QLatin1Char('0')),
             i % 2 ? QStringLiteral("20") : QStringLiteral("186")});
    for (int i = 0; i < 3000; ++i)
        db.execute(
            QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RevenueID, NoticeDate, ClearDate) "
                           "VALUES (?, 'PH', '2026-12-01 06:00:00', ?)"),
            {QStringLiteral("2026%1").arg(i, 6, 10, QLatin1Char('0')),
             i < 2990 ? QVariant(QStringLiteral("2026-12-02")) : QVariant()});
    for (int i = 0; i < 20000; ++i)
        db.execute(QStringLiteral("INSERT INTO tbPharmaPackageRequest (ChargeSlip, ItemID, RequestDate, Status) VALUES "
                                  "(?, '100001', ?, 'P')"),
                   {QStringLiteral("PKG%1").arg(i / 5),
                    QStringLiteral("2026-%1-10 08:00:00").arg(1 + i % 12, 2, 10, QLatin1Char('0'))});
    work.commit();
}

// The statements the monitors' ticks and announcers run.
using Poll = std::pair<const char*, std::function<void(Database&)>>;
const std::vector<Poll>& polls() {
    static const std::vector<Poll> all = [] {
        std::vector<Poll> list;
        for (const char* proc : {"PharmaCsr_Check_Communication_In", "PharmaCsr_Check_Communication_Out",
                                 "PharmaCsr_Check_Communication_Out_ER", "PharmaCsr_Check_Communication_In_Count",
                                 "PharmaCsr_Check_Communication_Out_Count",
                                 "PharmaCsr_Check_Communication_Out_Count_ER", "Pharma_LoadDischargeNoticeCount"})
            list.emplace_back(proc,
                              [proc](Database& db) { db.call(QString::fromLatin1(proc), {QStringLiteral("PH")}); });
        list.emplace_back("Pharma_AssessmentList", [](Database& db) {
            db.call(QStringLiteral("Pharma_AssessmentList"), {QStringLiteral("1")});
        });
        list.emplace_back("critical stock", [](Database& db) {
            db.open(
                QStringLiteral(" Select top 1 itemid From tbinvent where LocationID = '20' "
                               " and OnHand <= MinStockLevel and ItemStatus = 0  "));
        });
        list.emplace_back("sp_inv_PharmaExpiringDrugs",
                          [](Database& db) { db.call(QStringLiteral("sp_inv_PharmaExpiringDrugs")); });
        list.emplace_back("Pharma_ConfirmReturnMeds",
                          [](Database& db) { db.call(QStringLiteral("Pharma_ConfirmReturnMeds")); });
        list.emplace_back("Pharma_CheckVantelRequest", [](Database& db) {
            db.call(QStringLiteral("Pharma_CheckVantelRequest"), {QStringLiteral("PH"), QStringLiteral("12/12/2026")});
        });
        list.emplace_back("Pharma_LoadDischargeNoticeWarning", [](Database& db) {
            db.call(QStringLiteral("Pharma_LoadDischargeNoticeWarning"), {QStringLiteral("2026000101")});
        });
        return list;
    }();
    return all;
}

// Many rounds: the empty one takes hundredths of a millisecond, which a busy
// machine easily doubles for a while, and the ratio takes the best of them.
constexpr int kRounds = 200;

double roundMs(Database& db) {
    const double start = cpuMs();
    for (const auto& [name, poll] : polls()) poll(db);
    return cpuMs() - start;
}

struct Rounds {
    double best = 1e9;
    double worst = 0;
    void add(double ms) {
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The two databases' rounds alternate, after one each to warm the statement
// caches: a busy machine slows both alike. Gives the rounds of each and the
// median of each pair's ratio.
double compareRounds(Database& empty, Database& full, Rounds& emptyRounds, Rounds& fullRounds) {
    roundMs(empty);
    roundMs(full);
    std::vector<double> ratios;
    for (int i = 0; i < kRounds; ++i) {
        const double e = roundMs(empty), f = roundMs(full);
        emptyRounds.add(e);
        fullRounds.add(f);
        ratios.push_back(f / e);
    }
    return median(ratios);
}

// Each poll's best of the rounds.
void printPollTimes(Database& db) {
    for (const auto& [name, poll] : polls()) {
        double best = 1e9;
        for (int i = 0; i < kRounds; ++i) {
            const double start = cpuMs();
            poll(db);
            best = std::min(best, cpuMs() - start);
        }
        std::printf("  %-45s %.3f ms\n", name, best);
    }
}

// Every statement one round runs, procedures' own ones too, with its plan.
void printPlans(Database& db) {
    const Statements statements = statementsOf(db, [&] { roundMs(db); });
    const int scans = printPlans(db, statements, true);
    std::printf("\n%zu statements, %d reading a whole table\n", statements.size(), scans);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::unique_ptr<Database> empty = Database::openEmbedded(QString(), false);
    SessionLogin login;
    login.useDatabase(Database::openEmbedded(QString(), false));
    Database& db = *login.SQLConnection();
    QElapsedTimer filling;
    filling.start();
    fill(db);
    std::printf("filled in %.1f s\n", filling.elapsed() / 1000.0);
    Rounds emptyRounds, fullRounds;
    const double pairs = compareRounds(*empty, db, emptyRounds, fullRounds);
    std::printf(
        "one round of all polls (processor time): %.2f ms best, %.2f ms worst of %d (fastest poll interval 1000 ms)\n",
        fullRounds.best, fullRounds.worst, kRounds);
    std::printf("  the same on an empty database: %.3f ms best, %.3f ms worst of %d\n", emptyRounds.best,
                emptyRounds.worst, kRounds);
    std::printf("  ratio of best rounds: %.1f (at most 10); median of each round's pair %.1f\n",
                fullRounds.best / emptyRounds.best, pairs);
    printPollTimes(db);
    printPlans(db);
    return 0;
}
