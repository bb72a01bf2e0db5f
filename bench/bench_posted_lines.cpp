// Reads a month of a year's posted lines (about 100,000 stock-card lines: in-patient and
// out-patient slips, returns, employee slips with their discount on billing's side and credit
// memos that each take back lines of two of them) as the reports read them: the out-patient
// income per item (code 97) and the month's income by patient class. Prints the processor
// time of each and its user-space instructions where the processor counts them (which the
// machine's load barely moves), the median of its rounds, and the tables the per-item read
// scans whole.
#include "InstructionCounter.h"
#include "ProcessorClock.h"
#include "QueryPlans.h"
#include "database/Database.h"
#include "database/PostedLines.h"
#include "suite/SessionLogin.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tablora;

namespace {

constexpr int kItems = 300, kPatients = 400, kRounds = 7;
const QDate kYearStart(2026, 1, 1);

QString item(int i) { return QStringLiteral("1%1").arg(i % kItems, 5, 10, QLatin1Char('0')); }
QString admission(int p) { return QStringLiteral("2026%1").arg(p % kPatients, 6, 10, QLatin1Char('0')); }
QString visit(int p) { return QStringLiteral("OPD%1").arg(p % kPatients, 6, 10, QLatin1Char('0')); }
QString at(const QDate& day, int minute) {
    return QStringLiteral("%1 %2:%3:00")
        .arg(day.toString(Qt::ISODate))
        .arg(7 + minute / 60 % 14, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

struct Card {
    Database& db;
    int line = 0;

    void write(const QString& summary, const QString& patient, const QString& slip, const QString& memo,
               int postOrReturn, const QString& itemId, double quantity, double amount, const QString& when) {
        const bool admitted = patient.front().isDigit();
        db.execute(QStringLiteral("INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, RefNum, "
                                  "CreditMemoNum, PostOrReturn, Quantity, Amount, InOut, RoomID, TransDate, "
                                  "LocationID, Shift, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'U1')"),
                   {summary, QStringLiteral("H") + patient.right(4), patient, itemId, slip, memo, postOrReturn,
                    quantity, amount, admitted ? QStringLiteral("I") : QStringLiteral("O"),
                    admitted ? QStringLiteral("101") : QStringLiteral("OPD"), when,
                    line % 5 ? QStringLiteral("20") : QStringLiteral("186"), 1 + line % 3});
        ++line;
    }
    void credit(const QString& patient, const QString& document, double amount) {
        db.execute(QStringLiteral("INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) "
                                  "VALUES (?, ?, 'ED', ?, 'C')"),
                   {patient, document, amount});
    }
};

// A year of a pharmacy's postings, about 270 stock-card lines a day.
void fill(Database& db) {
    UnitOfWork work(db);
    db.execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED')"));
    for (int i = 0; i < kItems; ++i)
        db.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, AverageCost) VALUES (?, ?, "
                                  "'500 MG TABLET', 1)"),
                   {item(i), QStringLiteral("DRUG %1").arg(i)});
    for (int p = 0; p < kPatients; ++p) {
        const QString hospNum = QStringLiteral("H") + admission(p).right(4);
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, "
                                  "'JUAN')"),
                   {hospNum, QStringLiteral("PATIENT %1").arg(p)});
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES (?, ?)"),
                   {admission(p), hospNum});
        db.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES (?, ?)"),
                   {visit(p), hospNum});
    }
    Card card{db};
    int slip = 0, memo = 0;
    const auto slipNumber = [](int n) { return QStringLiteral("CS%1").arg(n, 8, 10, QLatin1Char('0')); };
    for (QDate day = kYearStart; day.year() == kYearStart.year(); day = day.addDays(1)) {
        const int d = kYearStart.daysTo(day);
        for (int s = 0; s < 90; ++s, ++slip) {
            const bool admitted = s < 60;
            const QString patient = admitted ? admission(d * 7 + s) : visit(d * 5 + s);
            for (int l = 0; l < (admitted ? 3 : 2); ++l)
                card.write(QStringLiteral("PH"), patient, slipNumber(slip), {}, 1, item(slip + l * 31), 2 + l,
                           12.5 * (2 + l), at(day, s * 9 + l));
        }
        for (int r = 0; r < 8; ++r)
            card.write(QStringLiteral("PC"), admission(d * 7 + r), slipNumber(slip - 90 + r),
                       QStringLiteral("CM%1").arg(memo++, 8, 10, QLatin1Char('0')), 2, item(slip - 90 + r), 1, 12.5,
                       at(day, 800 + r));
        // Employee slips of two lines, 10 % of each credited on billing's side; the day after, each
        // credit memo takes back a line of two of them, each line with its share.
        const int firstEmployeeSlip = slip;
        for (int e = 0; e < 10; ++e, ++slip) {
            const QString employee = visit(e);
            card.write(QStringLiteral("PH"), employee, slipNumber(slip), {}, 1, item(slip), 10, 28, at(day, 600 + e));
            card.write(QStringLiteral("PH"), employee, slipNumber(slip), {}, 1, item(slip + 1), 10, 136,
                       at(day, 600 + e));
            card.credit(employee, slipNumber(slip), 16.4);
        }
        if (d == 0) continue;
        for (int m = 0; m < 3; ++m, ++memo) {
            const QString number = QStringLiteral("CM%1").arg(memo, 8, 10, QLatin1Char('0'));
            for (int e = 2 * m; e < 2 * m + 2; ++e) {
                const int taken = firstEmployeeSlip - 10 + e;
                card.write(QStringLiteral("PC"), visit(e), slipNumber(taken), number, 2, item(taken), 10, 28,
                           at(day, 700 + m));
                card.credit(visit(e), number, -2.8);
            }
        }
    }
    work.commit();
    std::printf("%d stock-card lines over %d days\n", card.line, kYearStart.daysInYear());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Read {
    double ms = 0, instructions = 0;
    int rows = 0;
};

// A statement's read: the median of its rounds' processor time and instructions, and the rows it gave.
Read read(Database& db, const QString& sql, const QVariantList& values, const InstructionCounter& counter) {
    std::vector<double> times, counts;
    Read r;
    for (int i = 0; i < kRounds; ++i) {
        const double start = cpuMs(), startCount = counter.count();
        Recordset rs = db.open(sql, values);
        r.rows = rs.RecordCount();
        times.push_back(cpuMs() - start);
        counts.push_back(counter.count() - startCount);
    }
    r.ms = median(times);
    r.instructions = median(counts);
    return r;
}

void print(const char* what, const char* rows, const Read& r, const InstructionCounter& counter) {
    std::printf("%s: %d %s in %.0f ms", what, r.rows, rows, r.ms);
    if (counter.available()) std::printf(", %.0f million instructions", r.instructions / 1e6);
    std::printf(" (processor time, median of %d)\n", kRounds);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SessionLogin login;
    login.useDatabase(Database::openEmbedded(QString(), false));
    Database& db = *login.SQLConnection();
    fill(db);
    // Each reading's posted lines worked out for what it reads, as the report window gives them.
    const auto reading = [](const char* sql) {
        QString read = QString::fromLatin1(sql);
        return read.replace(QStringLiteral("{PostedLines}"), u'(' + postedLinesQuery(read) + u')');
    };
    const QVariantList march{QDate(2026, 3, 1), QDate(2026, 4, 1)};
    const QString perItem = reading(
        "SELECT s.ItemID, s.Drug, SUM(s.Qty) AS Qty, SUM(s.Net) AS Amount FROM {PostedLines} s WHERE s.PatientClass = "
        "'O' AND s.TransDate >= ? AND s.TransDate < ? AND s.LocationID = '20' GROUP BY s.ItemID, s.Drug ORDER BY "
        "s.Drug");
    const QString byClass = reading(
        "SELECT s.PatientClass, SUM(s.Gross) AS Gross, SUM(s.Discount) AS Discount, SUM(s.Net) AS Net FROM "
        "{PostedLines} s WHERE s.TransDate >= ? AND s.TransDate < ? GROUP BY s.PatientClass");
    const InstructionCounter counter;
    print("a month's out-patient income per item (code 97)", "items", read(db, perItem, march, counter), counter);
    print("a month's income by patient class", "classes", read(db, byClass, march, counter), counter);
    for (const QString& scan : tableScans(planOf(db, perItem, march))) std::printf("  %s\n", qPrintable(scan));
    return 0;
}
