/*
 * Fills an empty database with one invented hospital, every random choice coming from a single
 * generator. The master files and patients come first and stay in memory as items and stays. The
 * calendar is then walked day by day: a day's line budget is cut into postings, shuffled, stamped
 * with times and handed to the method for each kind. Those methods write the stock card through
 * write() and, for slips, returns and corrections, billing through charge(). Since all draws share
 * one stream, adding, removing or reordering a draw changes all the data drawn after it.
 */
#pragma once
// A large hospital's data folder for the report benchmark, made in seconds and the same on every run
// (seeded): two years of its pharmacy's stock card, 1,000,014 lines (592,014 in the last year, 55,304 in
// its last month), 3,000 items, 100,000 patients (50,000 admissions, 307 still in), 100,000 out-patient
// visits, 150,000 cash lines and the last year of billing (522,106 charges). The rows are those the
// postings write: in-patient and out-patient slips, returns and corrections, employee slips with their
// discount on billing's side, sales invoices, note sales, paid receipts and their credit advices (with the
// stock-card line pharmacy switch 23 writes beside them), the store's receipts and transfers. One
// transaction of prepared statements writes them.
#include "database/Database.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <utility>

namespace tablora::bench {

// The periods the benchmark reports on: a day of the last month, that month and the last year.
inline const QDate kHistoryStart(2025, 1, 1), kYearStart(2026, 1, 1), kMonthStart(2026, 12, 1),
    kHistoryEnd(2026, 12, 31), kReportDay(2026, 12, 10);
// The line totals are nested: the month's lines are part of the year's and the year's part of the
// history's. linesPerDay() subtracts them, so the first year gets 1,000,014 - 592,014 = 408,000
// and January to November of the second 592,014 - 55,304 = 536,710. Cash lines are a share of the
// history's total, not an addition to it.
constexpr int kHistoryLines = 1000014, kYearLines = 592014, kMonthLines = 55304, kCashLines = 150000,
              kYearCharges = 522106, kItems = 3000, kPatients = 100000, kAdmissions = 50000, kStillIn = 307,
              kVisits = 100000, kEmployeeAccounts = 40;
// The copy of a tenth of the history keeps the card's last lines.
constexpr int kShortHistoryLines = 100014;

namespace hospital {

// Pads with zeros to at least `digits`: ("C", 3, 2) gives C03 and ("1", 42, 5) gives 100042. A
// longer number is not cut, so it would only come out wider than its neighbours.
inline QString numbered(const char* prefix, int n, int digits = 8) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}
inline QString itemId(int i) { return numbered("1", i, 5); }
inline QString hospNum(int p) { return numbered("H", p, 7); }
// Year first and zero-padded, so the text sorts and compares in the order of time.
inline QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The code draws from these lists with their lengths written as literals: 28 last names, 24 first
// names, 28 drugs and 8 forms. A shortened list would be read past its end, and a longer one would
// leave its new entries unused, unless the literals change with it.
const char* const kLastNames[] = {"SANTOS", "REYES",    "CRUZ",    "BAUTISTA",  "OCAMPO",  "GARCIA",     "MENDOZA",
                                  "TORRES", "TOMAS",    "ANDRADA", "CASTILLO",  "FLORES",  "VILLANUEVA", "RAMOS",
                                  "CASTRO", "RIVERA",   "AQUINO",  "NAVARRO",   "SALAZAR", "MERCADO",    "AGUILAR",
                                  "LOPEZ",  "GONZALES", "DE LEON", "DELA CRUZ", "PASCUAL", "SORIANO",    "VALDEZ"};
const char* const kFirstNames[] = {"JUAN",   "MARIA", "JOSE",  "ANA",   "PEDRO", "ROSA", "LUIS",    "CARMEN",
                                   "RAMON",  "LIZA",  "PAULO", "GRACE", "MARK",  "JOY",  "ANTONIO", "TERESA",
                                   "MIGUEL", "ELENA", "CARLO", "SOFIA", "LEO",   "NORA", "RAFAEL",  "IRENE"};
const char* const kDrugs[] = {"PARACETAMOL",  "AMOXICILLIN", "CEFUROXIME",        "LOSARTAN",       "METFORMIN",
                              "OMEPRAZOLE",   "SALBUTAMOL",  "CEFTRIAXONE",       "AMLODIPINE",     "ASCORBIC ACID",
                              "IBUPROFEN",    "RANITIDINE",  "METOCLOPRAMIDE",    "TRAMADOL",       "KETOROLAC",
                              "HEPARIN",      "INSULIN",     "FUROSEMIDE",        "DEXAMETHASONE",  "CLINDAMYCIN",
                              "AZITHROMYCIN", "SIMVASTATIN", "CO-AMOXICLAV",      "MEFENAMIC ACID", "CETIRIZINE",
                              "MORPHINE",     "DIAZEPAM",    "POTASSIUM CHLORIDE"};
const char* const kForms[] = {"500 MG TABLET", "250 MG CAPSULE", "1 G VIAL",    "50 MG TABLET",
                              "10 MG AMPULE",  "100 ML BOTTLE",  "5 MG TABLET", "2 ML AMPULE"};

struct Item {
    QString id;
    double priceIn, priceOut, employeePrice;
};

// A line the benchmark may take back later: what a slip or receipt issued.
struct Issued {
    QString hosp, idNum, slip, item, location, room, account, payee;
    double quantity, amount;
    bool inPatient;
};

// The lines of one posting, written together at one moment.
struct Posting {
    enum Kind { InPatient, OutPatient, Employee, Return, Correction, Store, NoteSale, Invoice, Receipt, Advice };
    Kind kind;
    int lines;
};

// Owns the random stream, the counters and the in-memory copies of what later steps refer back to.
// It is made for one run(): the counters, number series and lists start empty and are not reset.
class Generator {
public:
    // The card's lines are numbered from 0 and those below m_firstKept are not stored: keeping
    // 100,014 of 1,000,014 gives 900,000. 0 means keep everything, so an empty card cannot be
    // asked for.
    Generator(Database& db, int keptLines) : m_db(db), m_firstKept(keptLines ? kHistoryLines - keptLines : 0) {}

    void run() {
        // The order matters. Stays are inserted by selecting from the patients, the card draws
        // from the items and stays already in memory, and the billing top-up needs the number of
        // charges the card has made.
        UnitOfWork work(m_db);
        masterFiles();
        patients();
        card();
        topUpBilling();
        work.commit();
    }

private:
    Database& m_db;
    int m_firstKept;
    // The fixed seed is what makes each run the same, so nothing here may draw from another source
    // or from the clock.
    QRandomGenerator m_random{118};
    QVector<Item> m_items;
    // One shape for admissions and out-patient visits. A visit has the room OPD and begins and
    // ends on the same day. The account equals the hospital number when the patient pays, and is
    // otherwise a health plan's or an employee account.
    struct Stay {
        QString id, hosp, room, doctor, account;
        QDate from, to;
    };
    // In order of admission date, which card() relies on to describe a day's admissions as a range
    // of indexes.
    QVector<Stay> m_admissions;
    QVector<QVector<Stay>> m_visitsByDay;  // by day of the history
    QVector<Stay> m_employees;             // visits charged to an employee account
    std::deque<Issued> m_recent;           // issued to patients, for returns and corrections
    std::deque<Issued> m_receipts;         // paid receipts' lines, for credit advices
    // Lines and cash lines are counted whether or not the line is stored; charges are counted only
    // when a billing row is written.
    int m_line = 0, m_charges = 0, m_cash = 0;
    int m_inFrom = 0, m_inTo = 0;  // the admissions a day's in-patient slips are charged to
    // The last number given in each document series, indexed by the first argument of next(). The
    // series 0 to 11 are all taken, so another one needs a larger array.
    std::array<int, 12> m_numbers{};

    int pick(int n) { return int(m_random.bounded(n)); }
    // Rounded to the centavo, so the sums of stored amounts add up as the printed ones would: 14.5
    // times 3 gives 43.50.
    double amount(double price, double quantity) { return std::round(price * quantity * 100) / 100; }
    QString next(int series, const char* prefix) { return numbered(prefix, ++m_numbers[size_t(series)]); }
    bool inBillingYear(const QDate& day) const { return day >= kYearStart; }

    void exec(const char* sql, const QVariantList& values) { m_db.execute(QString::fromLatin1(sql), values); }

    void masterFiles() {
        for (const auto& [id, name, type] : {std::array<const char*, 3>{"20", "MAIN PHARMACY", "P"},
                                             {"186", "SATELLITE PHARMACY", "P"},
                                             {"17", "SECOND OUTLET", "P"},
                                             {"21", "PHARMACY STOCKROOM", "S"}})
            exec(
                "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, "
                "Status) VALUES (?, ?, ?, 0, 1, 'A')",
                {id, name, type});
        for (int c = 1; c <= 20; ++c)
            exec(
                "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, "
                "classificationtype) VALUES (?, ?, 'A', 'D')",
                {numbered("C", c, 2), QStringLiteral("CLASS %1").arg(c)});
        // The 10 here is the percentage that employeeSlip() and takeBack() work out for their ED
        // charges; the two places must agree.
        exec(
            "INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode, DiscountName) VALUES (10, 1, 'ED', "
            "'EMPLOYEE DISCOUNT')",
            {});
        exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue, Description) VALUES ('23', 1, 'CREDIT ADVICE STOCK CARD')",
             {});
        for (int i = 0; i < kItems; ++i) {
            // A cost from 1.00 to 400.90 in steps of 0.10. The prices below are markups of 30, 45
            // and 15 percent, in the order of Item's fields: a cost of 10.00 gives 13.00 for
            // in-patients, 14.50 for out-patients and 11.50 for employees.
            const double cost = 1 + pick(4000) / 10.0;
            m_items.append(
                {itemId(i), std::round(cost * 130) / 100, std::round(cost * 145) / 100, std::round(cost * 115) / 100});
            // The drug's name comes from the remainder by 28 and its suffix from the quotient, so
            // no two items share a name: item 30 is CEFUROXIME 1.
            exec(
                "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, AntibioticClassID, "
                "AverageCost, ListCost, Packing, ItemStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 10, 0)",
                {itemId(i), QStringLiteral("%1 %2").arg(QLatin1String(kDrugs[i % 28])).arg(i / 28),
                 QLatin1String(kForms[i % 8]), numbered("C", 1 + i % 20, 2),
                 i % 10 == 1 ? QStringLiteral("2") : QString(), cost, cost});
            for (const char* location : {"20", "186", "17"})
                exec(
                    "INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, SellingPriceIn, "
                    "SellingPriceOut, ExpiryDate) VALUES (?, ?, ?, 20, ?, ?, ?)",
                    {itemId(i), location, pick(900), m_items.last().priceIn, m_items.last().priceOut,
                     stamp(QDateTime(kHistoryEnd.addDays(30 + pick(900)), QTime(0, 0)))});
        }
        // These 50 IDs, 1001 to 1050, are the ones user() draws from. The dispensers, doctors,
        // rooms and accounts below are likewise drawn later by literal ranges, so a loop made
        // shorter here would leave rows pointing at nothing.
        for (int u = 0; u < 50; ++u) {
            const QString id = QString::number(1001 + u);
            exec("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES (?, ?, ?)",
                 {id, QLatin1String(kLastNames[u % 28]), QLatin1String(kFirstNames[u % 24])});
            exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID) VALUES (?, '', '15')",
                 {id});
        }
        for (int d = 1; d <= 30; ++d)
            exec("INSERT INTO tbPharmaDispenser (Code, DispenserName, EmployeeID, Status) VALUES (?, ?, ?, 'A')",
                 {QString::number(d),
                  QStringLiteral("%1, %2").arg(QLatin1String(kLastNames[d % 28]), QLatin1String(kFirstNames[d % 24])),
                  QString::number(1000 + d)});
        for (int d = 0; d < 300; ++d)
            exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES (?, ?, ?)",
                 {numbered("D", d, 4), QLatin1String(kLastNames[(d * 7) % 28]), QLatin1String(kFirstNames[d % 24])});
        for (int s = 0; s < 10; ++s)
            exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES (?, ?, 'A')",
                 {numbered("NS", s, 2), QStringLiteral("STATION %1").arg(s)});
        for (int r = 0; r < 200; ++r)
            exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID, Status) VALUES (?, ?, ?, 'A')",
                 {numbered("R", r, 3), QStringLiteral("ROOM %1").arg(r), numbered("NS", r % 10, 2)});
        for (int a = 0; a < kEmployeeAccounts; ++a)
            exec(
                "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Address, Class, BusinessClass) VALUES (?, "
                "?, 'HOSPITAL', 'Y', ?)",
                {numbered("EMP", a, 3), QStringLiteral("EMPLOYEES DEPT %1").arg(a), numbered("BC", a % 5, 1)});
        for (int a = 0; a < 60; ++a)
            exec(
                "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Address, Class) VALUES (?, ?, 'MAKATI', "
                "'P')",
                {numbered("HMO", a, 3), QStringLiteral("HEALTH PLAN %1").arg(a)});
    }

    // One patient in five is charged to a health plan; the others get their own hospital number
    // back, which slip() reads as no account.
    QString account(const QString& hosp) { return pick(5) == 0 ? numbered("HMO", pick(60), 3) : hosp; }

    void patients() {
        for (int p = 0; p < kPatients; ++p)
            exec(
                "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {hospNum(p), QLatin1String(kLastNames[pick(28)]), QLatin1String(kFirstNames[pick(24)]),
                 QLatin1String(kLastNames[pick(28)]), p % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                 stamp(QDateTime(QDate(1940 + pick(80), 1 + pick(12), 1 + pick(28)), QTime(0, 0)))});
        const int days = int(kHistoryStart.daysTo(kHistoryEnd)) + 1;
        const QDateTime now(kHistoryEnd, QTime(20, 0));
        for (int a = 0; a < kAdmissions; ++a) {
            // Spreads the admissions evenly over the 730 days, 68 or 69 a day, with dates that
            // never go back. Admission 25,000 falls on day 365, the first of the second year;
            // topUpBilling() relies on that halfway point.
            const QDate from = kHistoryStart.addDays(qint64(a) * days / kAdmissions);
            const QDateTime admitted(from, QTime(pick(24), pick(60)));
            // The last 307 admissions, all from 27 December on, have no discharge date in the
            // database. In memory their stay runs to the end of the history, so card() can still
            // charge slips to them.
            const bool stillIn = a >= kAdmissions - kStillIn;
            // One to ten days and up to ten hours after admission, but not later than eight in the
            // evening of the last day, so no discharge lies beyond the history.
            const QDateTime discharged = std::min(admitted.addSecs(qint64(1 + pick(10)) * 86400 + pick(36000)), now);
            const QString hosp = hospNum(pick(kPatients));
            Stay stay{numbered(from.year() == 2025 ? "2025" : "2026", a, 6),
                      hosp,
                      numbered("R", pick(200), 3),
                      numbered("D", pick(300), 4),
                      account(hosp),
                      from,
                      stillIn ? kHistoryEnd : discharged.date()};
            // The names are copied from the patient's own row, so the two tables agree. A hospital
            // number without such a row would insert nothing and raise no error.
            exec(
                "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, AdmDate, DoctorID, RoomID, DCRDate, "
                "LastName, FirstName) SELECT ?, ?, ?, ?, ?, ?, ?, m.LastName, m.FirstName FROM PATIENT_DATA..tbMaster "
                "m WHERE m.HospNum = ?",
                {stay.id, hosp, stay.account, stamp(admitted), stay.doctor, stay.room,
                 stillIn ? QVariant() : QVariant(stamp(discharged)), hosp});
            m_admissions.append(stay);
        }
        // One list for each day, indexed by days since the history's start, the same index card()
        // passes to post(). The lists must exist before the visits are appended.
        m_visitsByDay.resize(days);
        for (int v = 0; v < kVisits; ++v) {
            const QDate day = kHistoryStart.addDays(qint64(v) * days / kVisits);
            const QDateTime seen(day, QTime(7 + pick(12), pick(60)));
            const QString hosp = hospNum(pick(kPatients));
            // Chosen by position and not by a draw, so exactly 2,500 of the 100,000 visits are
            // employees'. They go to a list of their own and are kept out of the days' ordinary
            // out-patient slips.
            const bool employee = v % 40 == 7;
            Stay stay{numbered("OPD", v, 7),
                      hosp,
                      QStringLiteral("OPD"),
                      numbered("D", pick(300), 4),
                      employee ? numbered("EMP", pick(kEmployeeAccounts), 3) : account(hosp),
                      day,
                      day};
            exec(
                "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DoctorID, dcrdate, "
                "LastName, FirstName) SELECT ?, ?, ?, ?, ?, ?, m.LastName, m.FirstName FROM PATIENT_DATA..tbMaster m "
                "WHERE m.HospNum = ?",
                {stay.id, hosp, stay.account, stamp(seen), stay.doctor, stamp(seen.addSecs(qint64(3) * 3600)), hosp});
            (employee ? m_employees : m_visitsByDay[int(kHistoryStart.daysTo(day))]).append(stay);
        }
    }

    // How many lines each day of a stretch holds: a weekday's share of its total, weekends lighter.
    static QVector<int> spread(const QDate& from, const QDate& to, int total) {
        // Only the proportions count: Sunday weighs 0.7, Saturday 0.85 and other days 1, and
        // shares() scales them to the total. Both end dates are included.
        QVector<double> weights;
        double sum = 0;
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            weights << (d.dayOfWeek() == 7 ? 0.7 : d.dayOfWeek() == 6 ? 0.85 : 1.0);
            sum += weights.last();
        }
        return shares(weights, sum, total);
    }
    // Largest remainders: the parts add up to the total.
    static QVector<int> shares(const QVector<double>& weights, double sum, int total) {
        // Each part is first rounded down, then the units left over go to the largest fractions.
        // Weights 1, 1 and 0.7 with a total of 10 give 3.70, 3.70 and 2.59, rounded down to 3, 3
        // and 2; the two units left make it 4, 4 and 2. `sum` must be the sum of the weights,
        // which keeps the units left over fewer than the parts.
        QVector<int> parts;
        QVector<std::pair<double, int>> rest;
        int given = 0;
        for (int i = 0; i < weights.size(); ++i) {
            const double exact = total * weights[i] / sum;
            parts << int(exact);
            given += parts.last();
            rest.append({exact - parts.last(), i});
        }
        std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (int i = 0; i < total - given; ++i) ++parts[rest[i].second];
        return parts;
    }

    // Three stretches spread separately, so that each reaches its own total exactly. They must
    // follow each other without a gap or overlap, as card() takes the position in the list for the
    // day of the history.
    QVector<int> linesPerDay() {
        const QVector<int> early = spread(kHistoryStart, kYearStart.addDays(-1), kHistoryLines - kYearLines);
        const QVector<int> year = spread(kYearStart, kMonthStart.addDays(-1), kYearLines - kMonthLines);
        const QVector<int> month = spread(kMonthStart, kHistoryEnd, kMonthLines);
        return early + year + month;
    }

    // The day's postings in the order they happen: the cash counter's and the wards' mixed.
    QVector<Posting> postingsOf(int lines, int cash) {
        QVector<Posting> day;
        // Draws postings until the budget is used up and shortens the last one to fit: with one
        // line left, an invoice of two becomes an invoice of one. The day's lines therefore match
        // the budget exactly, and so do the totals of the card.
        const auto fill = [&](int budget, const std::function<Posting()>& next) {
            while (budget > 0) {
                Posting p = next();
                p.lines = std::min(p.lines, budget);
                budget -= p.lines;
                day.append(p);
            }
        };
        // Of 100 draws about 60 are invoices, 18 note sales, 17 receipts and 5 credit advices. An
        // advice needs an earlier receipt; the list is looked at while the day is planned, before
        // any of it is posted, so the first day gets receipts instead.
        fill(cash, [&] {
            const int r = pick(100);
            if (r < 60) return Posting{Posting::Invoice, 2};
            if (r < 78) return Posting{Posting::NoteSale, 1 + pick(3)};
            if (r < 95 || m_receipts.empty()) return Posting{Posting::Receipt, 1 + pick(3)};
            return Posting{Posting::Advice, 1};
        });
        // At most 12 to 20 employee slips a day. Once they are used up, the draws that would have
        // made one fall through to the store's postings.
        int employeeSlips = 12 + pick(9);
        // The bounds are in thousandths: 40 for employee slips, 60 each for the store and returns,
        // 15 for corrections, 605 for in-patients and 220 for out-patients. With nothing issued
        // yet, returns and corrections fall through to in-patient slips, so takeBack() never meets
        // an empty list.
        fill(lines - cash, [&] {
            const int r = pick(1000);
            if (employeeSlips > 0 && r < 40) {
                --employeeSlips;
                return Posting{Posting::Employee, 2};
            }
            if (r < 100) return Posting{Posting::Store, 1 + pick(2)};
            if (r < 160 && !m_recent.empty()) return Posting{Posting::Return, 1};
            if (r < 175 && !m_recent.empty()) return Posting{Posting::Correction, 1};
            if (r < 780) return Posting{Posting::InPatient, 1 + pick(4)};
            return Posting{Posting::OutPatient, 1 + pick(3)};
        });
        // A Fisher-Yates shuffle drawing from the seeded stream. The cash postings were all added
        // first, and a posting's time follows from its place in the list, so without this they
        // would all be stamped early in the day.
        for (int i = day.size() - 1; i > 0; --i) std::swap(day[i], day[pick(i + 1)]);
        return day;
    }

    void card() {
        const QVector<int> lines = linesPerDay();
        QVector<double> weights;
        for (int n : lines) weights << n;
        // Each day's own lines are the weights, so cash takes about 15 percent of every day, busy
        // or quiet, and the parts still add up to the total.
        const QVector<int> cash = shares(weights, kHistoryLines, kCashLines);
        for (int d = 0; d < lines.size(); ++d) {
            const QDate day = kHistoryStart.addDays(d);
            while (m_admissions[m_inFrom].to < day) ++m_inFrom;
            // Keeps the range at least one admission long, so that post() never draws from an
            // empty range.
            m_inTo = std::max(m_inTo, m_inFrom + 1);
            while (m_inTo < kAdmissions && m_admissions[m_inTo].from <= day) ++m_inTo;
            const QVector<Posting> postings = postingsOf(lines[d], cash[d]);
            int written = 0;
            for (const Posting& p : postings) {
                // The time follows from the lines already written: with 800 of 1,600 behind it a
                // posting gets 11:59:59. Times never go back within a day and stay inside it,
                // because `written` is still below the day's total here.
                const QDateTime at(day, QTime(0, 0).addSecs(int(qint64(written) * 86399 / lines[d])));
                post(p, at, d);
                written += p.lines;
            }
        }
        std::printf(
            "%d stock-card lines kept of %d, %d of them cash lines; %d billing charges of the year before "
            "the other departments'\n",
            m_line - m_firstKept, m_line, m_cash, m_charges);
    }

    // Shift 1 runs from 6:00 to 13:59, shift 2 from 14:00 to 21:59, and shift 3 across midnight.
    int shiftAt(const QDateTime& at) const {
        const int hour = at.time().hour();
        return hour >= 6 && hour < 14 ? 1 : hour >= 14 && hour < 22 ? 2 : 3;
    }
    QString user() { return QString::number(1001 + pick(50)); }

    // One stock-card row before it is stored. The fields not set by the constructor keep defaults
    // that suit an ordinary issue without a discount, doctor or dispenser.
    struct Line {
        // The arguments are all strings told apart only by position, so two swapped ones still
        // compile. Callers pass {} to skip a field in the middle.
        Line(QString summaryCode, QString hospital, QString patient, QString itemCode, QString reference,
             QString creditMemo = {}, QString roomId = {}, QString inOrOut = {}, QString accountNumber = {},
             QString customer = {})
            : summary(std::move(summaryCode)),
              hosp(std::move(hospital)),
              idNum(std::move(patient)),
              item(std::move(itemCode)),
              ref(std::move(reference)),
              memo(std::move(creditMemo)),
              room(std::move(roomId)),
              inOut(std::move(inOrOut)),
              account(std::move(accountNumber)),
              cashName(std::move(customer)) {}
        QString summary, hosp, idNum, item, ref, memo, room, inOut, account, cashName, remark, location;
        // 1 for an ordinary line, 2 for a return and 3 for a correction. The quantity and amounts
        // stay positive on the card; this field and the summary code tell the direction.
        int postOrReturn = 1;
        double quantity = 1, gross = 0, discount = 0, net = 0;
        int dispenser = 0, senior = 0;
        QString doctor;
    };

    void write(const Line& l, const QDateTime& at) {
        // Drawn for every line, kept or not, so the copy of a tenth holds the same lines as the whole card.
        const QString poster = user();
        const int balance = pick(500);
        // Room OPD alone does not mean cash, since out-patient and employee slips have it too; a
        // paid receipt is known by its OR number as well. Note sales have CASH as the hospital
        // number, invoices and credit advices as the patient number.
        const bool paidReceipt = l.room == QLatin1String("OPD") && l.ref.startsWith(QLatin1String("OR"));
        if (l.hosp == QLatin1String("CASH") || l.idNum == QLatin1String("CASH") || paidReceipt ||
            l.ref.startsWith(QLatin1String("SI")))
            ++m_cash;
        // Only the card's row is skipped. The callers go on to write their charges, invoices,
        // assessments and advices, so a shortened card still stands beside full billing and cash
        // tables.
        if (m_line++ < m_firstKept) return;
        exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
            "Amount, UserID, RequestByID, LocationID, RoomID, InOut, PostOrReturn, CreditMemoNum, DispenserCode, "
            "CashName, Shift, Senior, AcctNum, Discount, NetAmount, Remark, Balance) VALUES (?, ?, ?, ?, ?, 'PH', ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {l.summary,  l.hosp,         l.idNum,    l.item,
             stamp(at),  l.ref,          l.quantity, l.gross,
             poster,     l.doctor,       l.location, l.room,
             l.inOut,    l.postOrReturn, l.memo,     l.dispenser ? QVariant(l.dispenser) : QVariant(),
             l.cashName, shiftAt(at),    l.senior,   l.account,
             l.discount, l.net,          l.remark,   balance});
    }

    // Charges dated before the billing year are dropped and not counted. The patient type is read
    // from the ID's first character: admission IDs begin with the year's digits, visits with OPD.
    // The ID must not be empty.
    void charge(const QDateTime& at, const QString& idNum, const QString& hosp, const QString& ref,
                const QString& revenue, const QString& item, double quantity, double amount, const char* drCr) {
        if (!inBillingYear(at.date())) return;
        ++m_charges;
        exec(
            "INSERT INTO BILLING..tbBillCharges (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
            "Amount, UserID, DrCr, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001', ?, ?)",
            {idNum.front().isDigit() ? QStringLiteral("I") : QStringLiteral("O"), idNum, hosp, ref, revenue, item,
             quantity, amount, drCr, stamp(at)});
    }

    // The product of two draws favours the low indexes, so a few items move often and many rarely:
    // 600 and 1,500 give item 300. About 60 percent of the draws land in the first quarter of the
    // list.
    const Item& anyItem() { return m_items[pick(kItems) * pick(kItems) / kItems]; }
    QString location() { return pick(5) == 0 ? QStringLiteral("186") : QStringLiteral("20"); }

    void remember(std::deque<Issued>& list, const Issued& issued) {
        list.push_back(issued);
        // Only the latest 4,000 lines are kept, so returns and advices refer to recent issues and
        // memory stays bounded. As a line is added before one is dropped, a list that has held
        // something never becomes empty.
        if (list.size() > 4000) list.pop_front();
    }

    void post(const Posting& p, const QDateTime& at, int day) {
        switch (p.kind) {
        case Posting::InPatient:
            slip(p.lines, at, m_admissions[m_inFrom + pick(m_inTo - m_inFrom)], true, next(0, "CS"));
            return;
        case Posting::OutPatient: {
            // Visits of the posting's own day. The fallback to an admission keeps the draw off an
            // empty list.
            const QVector<Stay>& visits = m_visitsByDay[day];
            slip(p.lines, at, visits.isEmpty() ? m_admissions[m_inFrom] : visits[pick(visits.size())], false,
                 next(0, "CS"));
            return;
        }
        case Posting::Employee: return employeeSlip(p.lines, at);
        case Posting::Return:
        case Posting::Correction: return takeBack(p.kind == Posting::Correction, at);
        case Posting::Store: return store(p.lines, at);
        case Posting::NoteSale: return noteSale(p.lines, at);
        case Posting::Invoice: return invoice(p.lines, at);
        case Posting::Receipt: return receipt(p.lines, at);
        case Posting::Advice: return advice(at);
        }
    }

    // The location, dispenser and number are drawn once and shared by the slip's lines. Each line
    // is written to the card, charged to billing in the billing year and remembered for a later
    // return or correction.
    void slip(int lines, const QDateTime& at, const Stay& s, bool inPatient, const QString& number) {
        const QString location = this->location();
        const int dispenser = 1 + pick(30);
        for (int i = 0; i < lines; ++i) {
            const Item& item = anyItem();
            const double quantity = 1 + pick(inPatient ? 10 : 30);
            // The room is a ward's for an admission and OPD for a visit. The account column stays
            // empty when the patient pays.
            Line l{QStringLiteral("PH"),
                   s.hosp,
                   s.id,
                   item.id,
                   number,
                   {},
                   s.room,
                   inPatient ? "I" : "O",
                   s.account == s.hosp ? QString() : s.account};
            l.location = location;
            l.quantity = quantity;
            l.gross = l.net = amount(inPatient ? item.priceIn : item.priceOut, quantity);
            l.dispenser = dispenser;
            l.doctor = s.doctor;
            write(l, at);
            charge(at, s.id, s.hosp, number, QStringLiteral("PH"), item.id, quantity, l.gross, "D");
            remember(m_recent,
                     {s.hosp, s.id, number, item.id, location, s.room, l.account, {}, quantity, l.gross, inPatient});
        }
    }

    void employeeSlip(int lines, const QDateTime& at) {
        const Stay& s = m_employees[pick(m_employees.size())];
        const QString number = next(1, "ES");
        double gross = 0;
        for (int i = 0; i < lines; ++i) {
            const Item& item = anyItem();
            const double quantity = 1 + pick(20);
            Line l{QStringLiteral("PH"), s.hosp,   s.id, item.id, number, QStringLiteral("0"), QStringLiteral("OPD"),
                   QStringLiteral("O"),  s.account};
            l.location = QStringLiteral("20");
            l.quantity = quantity;
            l.gross = l.net = amount(item.employeePrice, quantity);
            gross += l.gross;
            write(l, at);
            charge(at, s.id, s.hosp, number, QStringLiteral("PH"), item.id, quantity, l.gross, "D");
            remember(m_recent,
                     {s.hosp, s.id, number, item.id, l.location, l.room, s.account, {}, quantity, l.gross, false});
        }
        // The card and the PH charges carry the full employee price; the discount is a single ED
        // credit for the whole slip, without an item. Lines adding up to 123.40 give round(1234) /
        // 100 = 12.34.
        charge(at, s.id, s.hosp, number, QStringLiteral("ED"), {}, 0, std::round(gross * 10) / 100, "C");
    }

    void takeBack(bool correction, const QDateTime& at) {
        const Issued issued = m_recent[size_t(pick(int(m_recent.size())))];
        // At least one unit and at most what was issued, so the division below never meets zero.
        const double quantity = 1 + pick(int(issued.quantity));
        // The same share of the amount as of the quantity: 3 back out of 8 issued for 104.00 are
        // worth 39.00.
        const double worth = std::round(issued.amount * quantity / issued.quantity * 100) / 100;
        const QString memo = correction ? next(2, "AS") : next(3, "CM");
        // The reference stays the original slip's number, which ties the line to its issue; the
        // return's or correction's own number goes into the memo field. A correction has no
        // summary code and is known by its 3.
        Line l{correction ? QString() : QStringLiteral("PC"),
               issued.hosp,
               issued.idNum,
               issued.item,
               issued.slip,
               memo,
               issued.room,
               issued.inPatient ? "I" : "O",
               issued.account};
        l.location = issued.location;
        l.postOrReturn = correction ? 3 : 2;
        l.quantity = quantity;
        l.gross = l.net = worth;
        write(l, at);
        // Billing, unlike the card, takes the quantity and the amount as negatives, under the
        // memo's number.
        charge(at, issued.idNum, issued.hosp, memo, QStringLiteral("PH"), issued.item, -quantity, -worth, "C");
        // An employee slip's discount was credited separately, so the part belonging to the
        // returned goods is reversed too: for 39.00 taken back, -3.90.
        if (issued.slip.startsWith(QLatin1String("ES")))
            charge(at, issued.idNum, issued.hosp, memo, QStringLiteral("ED"), {}, 0, -std::round(worth * 10) / 100,
                   "C");
    }

    void store(int lines, const QDateTime& at) {
        const bool received = pick(2) == 0;
        const QString number = received ? next(4, "RR") : next(5, "TR");
        // A receipt puts its lines into the stockroom. A transfer alternates, an even line leaving
        // the stockroom (TO) and an odd one entering the main pharmacy (TI), so a transfer of one
        // line has only the leaving side. These lines carry no amounts and are not charged.
        for (int i = 0; i < lines; ++i) {
            Line l{received ? QStringLiteral("RR")
                   : i % 2  ? QStringLiteral("TI")
                            : QStringLiteral("TO"),
                   {},
                   {},
                   anyItem().id,
                   number};
            l.location = received || i % 2 == 0 ? QStringLiteral("21") : QStringLiteral("20");
            l.quantity = 100 + pick(400);
            write(l, at);
        }
    }

    QString customer() {
        return pick(3) == 0 ? QStringLiteral("CASH")
                            : QStringLiteral("%1, %2").arg(QLatin1String(kLastNames[pick(28)]),
                                                           QLatin1String(kFirstNames[pick(24)]));
    }

    void noteSale(int lines, const QDateTime& at) {
        const QString number = next(6, "PH");
        const QString name = customer();
        for (int i = 0; i < lines; ++i) {
            const Item& item = anyItem();
            const double quantity = 1 + pick(10);
            const double gross = amount(item.priceOut, quantity);
            const double discount = pick(4) == 0 ? std::round(gross * 20) / 100 : 0;
            // A note sale has its own number as both patient and reference. Its discount travels
            // as text in the account column, while gross and net both hold the amount after it:
            // 145.00 less 29.00 is stored as 116.00 with the account "29.00".
            Line l{QStringLiteral("PH"),
                   QStringLiteral("CASH"),
                   number,
                   item.id,
                   number,
                   {},
                   QStringLiteral("OP"),
                   QStringLiteral("O"),
                   QString::number(discount, 'f', 2),
                   name};
            l.location = QStringLiteral("20");
            l.quantity = quantity;
            l.gross = l.net = gross - discount;
            write(l, at);
        }
    }

    void invoice(int lines, const QDateTime& at) {
        const QString number = next(7, "SI");
        // Drawn once for the invoice, so its lines all carry the 20 percent discount or none does.
        // Here gross, discount and net each have their own column, unlike in a note sale.
        const bool senior = pick(3) == 0;
        const QString payee = customer();
        double total = 0, discounts = 0;
        for (int i = 0; i < lines; ++i) {
            const Item& item = anyItem();
            const double quantity = 1 + pick(10);
            Line l{QStringLiteral("PH"), {}, QStringLiteral("CASH"), item.id, number, {}, QStringLiteral("OPD"),
                   QStringLiteral("O")};
            l.location = QStringLiteral("20");
            l.quantity = quantity;
            l.gross = amount(item.priceOut, quantity);
            l.discount = senior ? std::round(l.gross * 20) / 100 : 0;
            l.net = l.gross - l.discount;
            l.senior = senior;
            l.remark = senior ? QStringLiteral("CF") : QString();
            total += l.net;
            discounts += l.discount;
            write(l, at);
        }
        // Written after the lines because it holds their sums; the total is net of the discounts.
        exec(
            "INSERT INTO tbInvSalesInvoice (SINumber, Total, Discount, Payee, CashierID, TransDate, DiscountType) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {number, total, discounts, payee, user(), stamp(at), senior ? QStringLiteral("CF") : QString()});
    }

    void receipt(int lines, const QDateTime& at) {
        // Two numbers for one sale: the assessment's is its reference in the cash table, and the
        // receipt's is stored there too and is the card's reference, so it links the two.
        const QString assessment = next(8, "PA"), official = next(9, "OR");
        const QString name = customer();
        const QString hosp = hospNum(pick(kPatients));
        for (int i = 0; i < lines; ++i) {
            const Item& item = anyItem();
            const double quantity = 1 + pick(10);
            Line l{QStringLiteral("PH"),
                   hosp,
                   numbered("OPD", pick(kVisits), 7),
                   item.id,
                   official,
                   {},
                   QStringLiteral("OPD"),
                   QStringLiteral("O")};
            l.location = QStringLiteral("20");
            l.quantity = quantity;
            l.gross = l.net = amount(item.priceOut, quantity);
            write(l, at);
            exec(
                "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, "
                "UnitPrice, IDNum, HospNum, ORNumber, TransDate, LocationID, userid) VALUES (?, ?, ?, 'PH', ?, ?, ?, "
                "?, ?, ?, ?, '20', ?)",
                {assessment, name, item.id, quantity, l.gross, item.priceOut, l.idNum, hosp, official, stamp(at),
                 user()});
            // The payee's name is kept because an advice repeats it and the card's line does not
            // hold it.
            remember(m_receipts,
                     {hosp, l.idNum, official, item.id, l.location, l.room, {}, name, quantity, l.gross, false});
        }
    }

    // A credit advice takes back part of a paid receipt's line; switch 23 writes its stock-card line beside it.
    void advice(const QDateTime& at) {
        // Needs at least one remembered receipt; postingsOf() plans an advice only when there is
        // one.
        const Issued sold = m_receipts[size_t(pick(int(m_receipts.size())))];
        const double quantity = 1 + pick(int(sold.quantity));
        const double worth = std::round(sold.amount * quantity / sold.quantity * 100) / 100;
        const QString number = next(10, "CA"), memo = next(11, "CC");
        exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, Payee, ItemID, UnitPrice, Quantity, Amount, "
            "userid, Discount, TransDate, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '')",
            {number, sold.slip, sold.payee, sold.item, worth / quantity, quantity, worth, user(), stamp(at)});
        // The line refers to the receipt's number but has CASH in place of the patient, and so
        // counts as cash.
        Line l{QStringLiteral("PC"), {}, QStringLiteral("CASH"), sold.item, sold.slip, memo, QStringLiteral("OPD"),
               QStringLiteral("O")};
        l.location = QStringLiteral("20");
        l.postOrReturn = 2;
        l.quantity = quantity;
        l.gross = l.net = worth;
        write(l, at);
    }

    // The other departments' charges of the year: the billing table is shared.
    void topUpBilling() {
        const int days = int(kYearStart.daysTo(kHistoryEnd)) + 1;
        // The loop counts what charge() has written, not its own turns, so a date outside the
        // billing year would bring it no nearer its end; the dates drawn below all lie inside. If
        // the card alone had reached the total, nothing would be added.
        for (int n = 0; m_charges < kYearCharges; ++n) {
            // The second half of the admissions are those of the second year.
            const Stay& s = m_admissions[kAdmissions / 2 + pick(kAdmissions / 2)];
            const QDateTime at(kYearStart.addDays(pick(days)), QTime(pick(24), pick(60)));
            charge(at, s.id, s.hosp, numbered("LB", n), pick(2) ? QStringLiteral("LB") : QStringLiteral("XR"),
                   numbered("X", pick(500), 4), 1, 100 + pick(3000), "D");
        }
    }
};

}  // namespace hospital

// Makes the hospital's files in an empty folder; `keptLines` other than 0 keeps only the card's last lines. The
// files end with the statistics a folder in use has: the program keeps them as it closes (PRAGMA optimize).
inline void makeLargeHospital(const QString& folder, int keptLines = 0) {
    std::unique_ptr<Database> db = Database::openEmbedded(folder, false);
    // The guard object lives for the one statement and is gone when the call returns, so it does
    // not cover the generator's own work.
    const auto files = [&db](const char* pragma) {
        const Database::EmbeddedOnly embedded(*db);
        db->execute(QString::fromLatin1(pragma));
    };
    // The whole transaction in memory until its commit.
    files("PRAGMA cache_size = -1000000");
    hospital::Generator(*db, keptLines).run();
    // Caps how many rows ANALYZE looks at in each index, so it must be set first, on the same
    // connection. Both come after the commit, when the tables hold the rows the statistics
    // describe.
    files("PRAGMA analysis_limit = 1000");
    files("ANALYZE");
}

}  // namespace tablora::bench
