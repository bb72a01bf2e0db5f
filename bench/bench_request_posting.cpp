// Opening and posting a 30-line ward request on a stock card of a million
// lines, against the same on an empty stock card; the Save alone (checks,
// served-elsewhere check, stock-card lines, request update, number, audit line)
// against the bare inserts of the same stock-card rows; the statements one
// request sends through the database seam; and a drug search among 5,000
// items against the same among 500. The two cards' rounds alternate. Times
// are this thread's processor time (and its user-space instructions where the
// processor counts them), the median of the rounds.
#include "InstructionCounter.h"
#include "ProcessorClock.h"
#include "QueryPlans.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/Prompt.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace tablora;

namespace {

constexpr int kCardLines = 1000000;
constexpr int kItems = 500;
constexpr int kLines = 30;
constexpr int kRounds = 31;
// Half of the statements one request once sent: 221 to load, 252 to save.
constexpr int kMostStatements = (221 + 252) / 2;
const QString kPatient = QStringLiteral("2026000201");

void connectComponents() {
    gDrug = new DrugService;
    gPatient = new PatientService;
    gDosage = new DosageService;
    gDosageList = new DosagePicker;
    gDoctor = new DoctorService;
    gDoctorList = new DoctorPicker;
    gDrugList = new DrugPicker;
    const QString cs = db().connectionString();
    for (SuiteComponent* c :
         std::initializer_list<SuiteComponent*>{gDrug, gPatient, gDosage, gDosageList, gDoctor, gDoctorList, gDrugList})
        c->InitConnection(cs);
}

void fillItems(Database& d, int items) {
    d.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode, ItemStatus, MedicareType) "
        "SELECT 'I' || i, 'DRUG ' || i, '500 MG', '48' || i, 0, 'Y' FROM n",
        {items});
    d.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) "
        "SELECT 'I' || i, '20', 1000000, 10, 9 FROM n",
        {items});
}

void fillMasters(Database& d) {
    UnitOfWork work(d);
    d.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NS1', 'NURSE STATION 1')");
    d.execute("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('W', 'WARD', 25)");
    d.execute(
        "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID) VALUES ('101', 'ROOM 101', "
        "'W', 'NS1')");
    d.execute("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA')");
    d.execute(
        "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('TID', 3, 'THREE TIMES A DAY')");
    d.execute(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
        "VALUES ('H1', 'REYES', 'MARK', 'T', 'MALE', '1980-05-05')");
    d.execute(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) VALUES (?, 'H1', 'H1', "
        "'D1', '101')",
        {kPatient});
    fillItems(d, kItems);
    work.commit();
}

void fillStockCard(Database& d) {
    UnitOfWork work(d);
    d.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO tbInvStockCard (SummaryCode, IdNum, HospNum, ItemID, LocationID, TransDate, RefNum, "
        "Quantity, Balance, SequenceNumber) "
        "SELECT 'PH', '2026' || printf('%06d', i % 20000), 'H' || (i % 20000), 'I' || (i % ? + 1), '20', "
        "datetime('2025-01-01', '+' || (i / 100) || ' minutes'), printf('X%08d', i / 3), 1, 0, i FROM n",
        {kCardLines, kItems});
    work.commit();
}

// A request of kLines lines; the same number asks for the same items.
void pendingRequest(Database& d, int number, const QString& tag) {
    UnitOfWork work(d);
    for (int i = 0; i < kLines; ++i)
        d.execute(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "IsGeneric, Quantity, DosageID, Remarks, DoctorID, Amount, StationID, RoomID, TargetLocationID, UserID, "
            "RequestDate, RecordStatus) VALUES (?, ?, 'H1', 'I', 'PH', ?, 0, 2, 'TID', '', 'D1', 0, 'NS1', '101', "
            "'20', '2001', '2026-12-12 07:00:00', '')",
            {QStringLiteral("R%1%2-%3").arg(tag).arg(number).arg(i), kPatient,
             QStringLiteral("I%1").arg((number * kLines + i) % kItems + 1)});
    work.commit();
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The rows the Save wrote, inserted again by plain prepared statements in one
// transaction, then taken out again: what the Save costs at the very least.
double bareInsertMs(Database& d, const QString& refNum) {
    const Recordset rows = d.open("SELECT * FROM tbInvStockCard WHERE RefNum = ?", {refNum});
    QStringList columns;
    for (int c = 0; c < rows.fieldCount(); ++c)
        if (rows.fieldNames()[c].compare("StockCardID", Qt::CaseInsensitive) != 0) columns << rows.fieldNames()[c];
    const QString insert = QStringLiteral("INSERT INTO tbInvStockCard (%1) VALUES (%2)")
                               .arg(columns.join(", "), QStringList(columns.size(), "?").join(", "));
    const qlonglong last = d.scalar("SELECT MAX(StockCardID) FROM tbInvStockCard").toLongLong();
    const double start = cpuMs();
    {
        UnitOfWork work(d);
        for (const QVariantList& row : rows.rows()) {
            QVariantList values;
            for (int c = 0; c < rows.fieldCount(); ++c)
                if (rows.fieldNames()[c].compare("StockCardID", Qt::CaseInsensitive) != 0) values << row[c];
            d.execute(insert, values);
        }
        work.commit();
    }
    const double ms = cpuMs() - start;
    d.execute("DELETE FROM tbInvStockCard WHERE StockCardID > ?", {last});
    return ms;
}

void openFolder(const QString& folder) {
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
    gUserCode = "1001";
    gHostID = "WS-BENCH";
    gLocationID = "20";
    connectComponents();
}

// A data folder with the masters, and with the stock card's history or without.
struct Card {
    explicit Card(bool history) {
        openFolder(dir.path());
        fillMasters(db());
        if (history) {
            QElapsedTimer fill;
            fill.start();
            fillStockCard(db());
            std::printf("stock card of %d lines filled in %.1f s\n", kCardLines, fill.elapsed() / 1000.0);
        }
        releaseComponents();
    }
    QTemporaryDir dir;
};

// One request opened and posted, measured.
struct Request {
    double ms = 0;
    double instructions = 0;
    double saveMs = 0;
    // Statements sent through the database seam.
    qint64 loadStatements = 0;
    qint64 saveStatements = 0;
};

Request openAndPost(frmCommEntry& w, const InstructionCounter& counter) {
    Request r;
    const double startInstructions = counter.count();
    const double start = cpuMs();
    w.PatientID = kPatient;
    w.RequestedStationID = QStringLiteral("NS1");
    const qint64 beforeLoad = db().statementCount();
    w.Form_Load();
    const qint64 beforeSave = db().statementCount();
    const double saveStart = cpuMs();
    w.cmdSave_Click();
    const double end = cpuMs();
    r.instructions = counter.count() - startInstructions;
    r.ms = end - start;
    r.saveMs = end - saveStart;
    r.loadStatements = beforeSave - beforeLoad;
    r.saveStatements = db().statementCount() - beforeSave;
    const int left = db().scalar(
                             "SELECT count(*) FROM STATION..tbNurseCommunicationFile "
                             "WHERE ISNULL(RecordStatus, '') = ''")
                         .toInt();
    if (left != 0) std::printf("request left %d lines pending\n", left);
    return r;
}

// A round on one card: its folder opened, a request posted to warm the
// connection's caches, then a request for the same items measured.
struct Round {
    Request request;
    double bareInsertsMs = 0;
};

Round cardRound(const Card& card, int round, const InstructionCounter& counter) {
    openFolder(card.dir.path());
    Round result;
    {
        frmCommEntry w;
        pendingRequest(db(), round, QStringLiteral("W"));
        openAndPost(w, counter);
        pendingRequest(db(), round, QStringLiteral("M"));
        result.request = openAndPost(w, counter);
        result.bareInsertsMs = bareInsertMs(db(), w.lblPatInfo[5]->text().trimmed());
    }
    releaseComponents();
    return result;
}

// The plans of one request's open and post on the card: what reads the card, and any read of a whole table.
void printStockCardPlans(const Card& card) {
    openFolder(card.dir.path());
    {
        frmCommEntry w;
        pendingRequest(db(), 0, QStringLiteral("P"));
        const Statements statements = statementsOf(db(), [&] {
            w.PatientID = kPatient;
            w.RequestedStationID = QStringLiteral("NS1");
            w.Form_Load();
            w.cmdSave_Click();
        });
        std::printf("\nthe statements of open and post that read the stock card, with their plans:\n");
        const int scans = printPlans(db(), statements, false, QStringLiteral("tbInvStockCard"));
        std::printf("\n%zu statements in open and post, %d reading a whole table\n", statements.size(), scans);
    }
    releaseComponents();
}

// The two cards' rounds alternate, each pair moments apart, which of the two
// first changing every round: a busy machine slows both alike.
struct Comparison {
    QList<double> emptyMs, fullMs, pairRatios, emptyInstructions, fullInstructions;
    QList<double> save, bareInserts, saveOverBare;
    Request last;
};

Comparison compare(const Card& empty, const Card& full, const InstructionCounter& counter) {
    Comparison c;
    for (int r = 0; r < kRounds; ++r) {
        Round e, f;
        if (r % 2) {
            f = cardRound(full, r, counter);
            e = cardRound(empty, r, counter);
        } else {
            e = cardRound(empty, r, counter);
            f = cardRound(full, r, counter);
        }
        c.emptyMs << e.request.ms;
        c.fullMs << f.request.ms;
        c.pairRatios << f.request.ms / e.request.ms;
        c.emptyInstructions << e.request.instructions;
        c.fullInstructions << f.request.instructions;
        c.save << f.request.saveMs;
        c.bareInserts << f.bareInsertsMs;
        c.saveOverBare << f.request.saveMs / f.bareInsertsMs;
        c.last = f.request;
    }
    return c;
}

// Microseconds per search of an item code at the pharmacy, among that many items.
double searchMicroseconds(int items) {
    constexpr int kSearches = 5000;
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(QString(), false));
    connectComponents();
    {
        UnitOfWork work(db());
        fillItems(db(), items);
        work.commit();
    }
    const double start = cpuMs();
    for (int i = 0; i < kSearches; ++i)
        if (!gDrug->Drug.SearchDrug(QStringLiteral("I%1").arg(i % items + 1), QStringLiteral("20")))
            std::printf("item I%d not found\n", i % items + 1);
    const double us = (cpuMs() - start) * 1e3 / kSearches;
    releaseComponents();
    return us;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Prompt::setScripted(true);
    const InstructionCounter counter;
    const Card empty(false), full(true);
    const Comparison c = compare(empty, full, counter);
    std::printf("open and post a %d-line request, empty stock card: %.2f ms (median of %d)\n", kLines,
                median(c.emptyMs), kRounds);
    std::printf("open and post a %d-line request, %d stock-card lines: %.2f ms (median of %d)\n", kLines, kCardLines,
                median(c.fullMs), kRounds);
    // Processor time counts the kernel's work too: on the large card each line
    // dirties its own leaf of the per-item card index (ItemID first), which the
    // commit writes to the journal and the file; the instructions hardly grow.
    const double timeRatio = median(c.pairRatios);
    std::printf("processor time: ratio of the medians %.2f, median of each round's pair %.2f\n",
                median(c.fullMs) / median(c.emptyMs), timeRatio);
    if (counter.available()) {
        const double ratio = median(c.fullInstructions) / median(c.emptyInstructions);
        std::printf("user-space instructions: %.1f million on the empty card, %.1f million on the full one\n",
                    median(c.emptyInstructions) / 1e6, median(c.fullInstructions) / 1e6);
        std::printf("ratio: %.2f of instructions (at most 1.1)\n", ratio);
    } else {
        std::printf(
            "ratio: %.2f of processor time, each round's pair (at most 1.1; no instruction counter here: "
            "1.02 of instructions under callgrind)\n",
            timeRatio);
    }
    const double save = median(c.save), bare = median(c.bareInserts);
    std::printf(
        "Save alone, %d stock-card lines: %.2f ms; bare inserts of the same rows: %.2f ms; ratio %.2f, of each "
        "round's pair %.2f (at most 2; 2.3 before the lines' drugs were read in one statement, 2.0 to 2.2 before "
        "the request's lines were marked served in one)\n",
        kCardLines, save, bare, save / bare, median(c.saveOverBare));
    std::printf(
        "statements through the database seam for one %d-line request: %lld to load, %lld to save (at most %d in "
        "all; 102 and 103 before the lines' drugs were read in one statement, 73 and 74 before the request's lines "
        "were marked served in one)\n",
        kLines, static_cast<long long>(c.last.loadStatements), static_cast<long long>(c.last.saveStatements),
        kMostStatements);
    printStockCardPlans(full);
    const double few = searchMicroseconds(kItems), many = searchMicroseconds(10 * kItems);
    std::printf("drug search among %d items: %.1f us; among %d items: %.1f us; ratio %.2f (about 1)\n", kItems, few,
                10 * kItems, many, many / few);
    return 0;
}
