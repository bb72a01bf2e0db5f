#pragma once
// One month of a pharmacy's work, posted through the postings themselves:
// in-patient and out-patient issues at two locations over three shifts by two
// dispensers, returns and corrections, cash sales with their discounts,
// senior-citizen sales invoices (one cancelled), a discounted cash sale replaced
// by another cashier, a cash sale's line brought back at the other pharmacy
// with a credit advice, and employee medicines with the discount that goes to
// billing, one of them partly returned, one corrected and one returned whole. The plan is kept as plain lines, so a
// test computes what every report must print from what it posted, never from a report's query.
#include "app/clsPharmaSwitches.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentSave.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/invoices/SalesInvoices.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/ReplacementSave.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/TranscriptionSale.h"
#include "database/Database.h"
#include "platform/Numbers.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/EmployeePosting.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnPosting.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/ReturnTwin.h"
#include "shared/IssueStockCard.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"

#include <QDate>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace tablora::test {

inline const QDate kMonthStart(2026, 3, 1), kMonthEnd(2026, 3, 31);

struct MonthItem {
    const char* id;
    const char* name;
    const char* desc;
    const char* classification;
    double priceIn, priceOut, cost;
};
inline const MonthItem kMonthItems[] = {{"100001", "PARACETAMOL", "500 MG TABLET", "C1", 2.35, 2.80, 1.10},
                                        {"100002", "AMOXICILLIN", "500 MG CAPSULE", "C2", 7.80, 8.95, 4.25},
                                        {"100003", "MORPHINE", "10 MG AMPULE", "C3", 105.50, 118.25, 60.00},
                                        {"100004", "LOSARTAN", "50 MG TABLET", "C4", 12.35, 13.60, 6.40}};

inline double cents(double v) { return std::round(v * 100.0) / 100.0; }

// One stock-card line of the month, as the reports must count it.
struct MonthLine {
    enum Kind { Issue, Return, Correction };
    QDate day;
    int shift = 1;
    QString location;
    char patientClass = 'I';  // 'I', 'O' or 'C'
    Kind kind = Issue;
    QString item;
    double qty = 0;
    double gross = 0;
    double discount = 0;  // on the stock card
    QString patient;      // admission, visit or the cash customer
    QString slip;         // the charge slip or sales document (a cash sale's is given when it posts)
    int posting = 0;      // lines of one posting share its number
    int dispenser = 0;
    bool senior = false;
    bool employee = false;  // charged to the employee account
    double billed = 0;      // the employee's discount its posting sent to billing; a take-back's gives back
    int takesBack = 0;      // a return's or correction's: the posting it takes back from
    bool cancels = false;   // the reversal of a cancelled sales invoice: the sale negated
    int replaces = 0;       // a replacement's line: the posting of the cash sale it replaces
    QString cashier = QStringLiteral("1001");
    // A credit advice's line: it stands at its receipt's location and shift, where its refund and the
    // goods' cost count; the goods came back at `goodsAt`, on the shift `goodsShift`.
    bool advised = false;
    QString goodsAt = {};
    int goodsShift = 0;
    double taken = 0;  // the senior-citizen discount its posting took off the gross: the stock card holds the rest

    int sign() const { return kind == Issue ? 1 : -1; }
    // What the account was charged or the drawer kept: the gross less the discount on the stock card or taken at
    // posting, and less the line's own share of billing's credit (an issue's discount, a take-back's gives some back).
    double net() const { return sign() * (gross - discount - taken) - billed; }
    double signedGross() const { return sign() * gross; }
    double signedDiscount() const { return sign() * (discount + taken) + billed; }
    double chargedQty() const { return sign() * qty; }
    double quantity() const { return qty; }
    double stockQty() const { return kind == Correction ? 0 : sign() * qty; }
    double cost() const;
    QString stockLocation() const { return goodsAt.isEmpty() ? location : goodsAt; }
};

inline double MonthLine::cost() const {
    for (const MonthItem& i : kMonthItems)
        if (item == QLatin1String(i.id)) return i.cost * stockQty();
    return 0;
}

struct PostedMonth {
    QVector<MonthLine> lines;

    double sum(const std::function<bool(const MonthLine&)>& which, double (MonthLine::*value)() const) const {
        double total = 0;
        for (const MonthLine& l : lines)
            if (which(l)) total += (l.*value)();
        return cents(total);
    }
};

struct MonthPatient {
    const char* id;
    const char* hospNum;
    const char* last;
    const char* first;
    const char* room;
    const char* doctor;
    bool inPatient;
};
inline const MonthPatient kMonthPatients[] = {{"2026000101", "H1", "DELA CRUZ", "JUAN", "101", "D1", true},
                                              {"2026000102", "H2", "SANTOS", "ANA", "102", "D2", true},
                                              {"OPD0001", "H3", "REYES", "PEDRO", "OPD", "D1", false},
                                              {"OPD0002", "H4", "LIM", "ROSA", "OPD", "D2", false},
                                              {"OPD0003", "H5", "TAN", "LEO", "OPD", "D1", false}};
inline const char* const kEmployeeVisit = "OPD0003";
inline const char* const kEmployeeAccount = "EMP1";
inline const char* const kCashDoctor = "DR. ABAD, LINA";

inline const MonthPatient& monthPatient(const QString& id) {
    for (const MonthPatient& p : kMonthPatients)
        if (id == QLatin1String(p.id)) return p;
    return kMonthPatients[0];
}

inline const MonthItem& monthItem(int i) { return kMonthItems[i % 4]; }

// What is posted on which day, before anything is posted: every day an
// in-patient and an out-patient issue (every third day at the satellite),
// on the 5th, 10th, ... a return (on the 30th of most of a large order), on the 7th, 14th, ... a correction of an
// out-patient's issue (on the 16th of an in-patient's too), every third day
// a cash sale of two lines, one of them with a 10% discount (the 7th's
// replaced on the 10th by another cashier, the 13th's amoxicillin brought
// back at the satellite on the 14th with a credit advice), on the 2nd, 8th, ... a
// senior-citizen sales invoice (the 14th's cancelled the next day), on the
// 4th, 11th, ... employee medicines with a 10% discount sent to billing (on
// the 11th partly returned, on the 18th partly corrected), and on the 20th 10
// amoxicillin at 7.80 with 5% returned whole on the 22nd: the stock card holds
// employee lines undiscounted, and each take-back gives its share of the
// discount back on billing's side. On the 23rd an employee slip whose 10% passes
// over an MDRP-priced line beside a discounted one, on the 26th a ward request
// charged less the senior-citizen discount; each of their lines partly or wholly
// returned two days later.
inline PostedMonth planMonth() {
    PostedMonth month;
    int posting = 0;
    auto add = [&](MonthLine l) {
        month.lines.append(l);
        return l;
    };
    for (int d = 1; d <= kMonthEnd.day(); ++d) {
        const QDate day(2026, 3, d);
        const int shift = 1 + d % 3;
        const QString location = d % 3 == 0 ? QStringLiteral("186") : QStringLiteral("20");
        const MonthItem& in = monthItem(d);
        const double inQty = 2 + d % 5;
        const MonthLine inIssue = add({day, shift, location, 'I', MonthLine::Issue, in.id, inQty,
                                       cents(inQty * in.priceIn), 0, kMonthPatients[d % 2].id,
                                       QStringLiteral("IP%1").arg(d, 4, 10, QLatin1Char('0')), ++posting, 7 + d % 2});
        const MonthItem& out = monthItem(d + 1);
        const double outQty = 1 + d % 3;
        const MonthLine outIssue = add({day, shift, location, 'O', MonthLine::Issue, out.id, outQty,
                                        cents(outQty * out.priceOut), 0, kMonthPatients[2 + d % 2].id,
                                        QStringLiteral("OP%1").arg(d, 4, 10, QLatin1Char('0')), ++posting, 8 - d % 2});
        auto takeBack = [&](const MonthLine& issued, MonthLine::Kind kind, double price, double qty = 1) {
            MonthLine l = issued;
            l.day = day;
            l.shift = shift;
            l.kind = kind;
            l.qty = qty;
            l.gross = cents(qty * price);
            // One take-back of a slip: its share of what the slip sent to billing.
            l.billed = -cents(issued.billed * l.gross / issued.gross);
            l.dispenser = 0;
            l.takesBack = issued.posting;
            l.posting = ++posting;
            add(l);
        };
        if (d % 5 == 0) takeBack(inIssue, MonthLine::Return, in.priceIn);
        if (d == 30) {
            // A large order mostly sent back: issued plus returned would rank it first.
            const MonthItem& bulk = kMonthItems[2];
            const MonthLine issued = add({day, shift, location, 'I', MonthLine::Issue, bulk.id, 60,
                                          cents(60 * bulk.priceIn), 0, kMonthPatients[1].id, QStringLiteral("IP0030B"),
                                          ++posting, 7});
            MonthLine back = issued;
            back.kind = MonthLine::Return;
            back.qty = 58;
            back.gross = cents(58 * bulk.priceIn);
            back.dispenser = 0;
            back.takesBack = issued.posting;
            back.posting = ++posting;
            add(back);
        }
        if (d % 7 == 0) takeBack(outIssue, MonthLine::Correction, out.priceOut);
        if (d == 16) takeBack(inIssue, MonthLine::Correction, in.priceIn);
        if (d % 3 == 1) {
            const QString customer = d % 2 ? QStringLiteral("GARCIA, ROSA") : QStringLiteral("CASH");
            const MonthItem& a = monthItem(d / 3);
            const MonthItem& b = monthItem(d / 3 + 1);
            ++posting;
            const double gross = cents(2 * a.priceOut);
            add({day,
                 shift,
                 QStringLiteral("20"),
                 'C',
                 MonthLine::Issue,
                 a.id,
                 2,
                 gross,
                 cents(gross * 0.10),
                 customer,
                 {},
                 posting});
            add({day,
                 shift,
                 QStringLiteral("20"),
                 'C',
                 MonthLine::Issue,
                 b.id,
                 1,
                 b.priceOut,
                 0,
                 customer,
                 {},
                 posting});
        }
        if (d == 10) {
            // The 7th's sale comes back whole, its discount included, for three amoxicillin.
            const MonthLine replaced = *std::find_if(month.lines.begin(), month.lines.end(), [](const MonthLine& l) {
                return l.day.day() == 7 && l.patientClass == 'C';
            });
            const int sale = replaced.posting;
            ++posting;
            const QVector<MonthLine> sold = month.lines;
            for (MonthLine back : sold) {
                if (back.posting != sale) continue;
                back.kind = MonthLine::Return;
                back.day = day;
                back.shift = shift;
                back.takesBack = back.replaces = sale;
                back.posting = posting;
                back.cashier = QStringLiteral("1002");
                add(back);
            }
            MonthLine given{day,   shift, QStringLiteral("20"), 'C', MonthLine::Issue, kMonthItems[1].id, 3,
                            27.00, 0,     replaced.patient,     {},  posting};
            given.replaces = sale;
            given.cashier = QStringLiteral("1002");
            add(given);
        }
        if (d == 14) {
            // The 13th's amoxicillin, sold at the main pharmacy on the second shift, comes back at the
            // satellite on the third with a credit advice.
            MonthLine back = *std::find_if(month.lines.begin(), month.lines.end(), [](const MonthLine& l) {
                return l.day.day() == 13 && l.patientClass == 'C' && l.item == QLatin1String("100002");
            });
            back.day = day;
            back.kind = MonthLine::Return;
            back.takesBack = back.posting;
            back.posting = ++posting;
            back.advised = true;
            back.goodsAt = QStringLiteral("186");
            back.goodsShift = shift;
            add(back);
        }
        if (d % 6 == 2) {
            const MonthItem& a = kMonthItems[3];
            const double gross = cents(3 * a.priceOut);
            MonthLine l{day,
                        shift,
                        QStringLiteral("20"),
                        'C',
                        MonthLine::Issue,
                        a.id,
                        3,
                        gross,
                        cents(gross * 0.20),
                        QStringLiteral("BAUTISTA, CELSO"),
                        QStringLiteral("SI%1").arg(d, 6, 10, QLatin1Char('0')),
                        ++posting};
            l.senior = true;
            add(l);
            if (d == 14) {
                // Cancelled the next day.
                MonthLine back = l;
                back.day = day.addDays(1);
                back.qty = -l.qty;
                back.gross = -l.gross;
                back.discount = -l.discount;
                back.cancels = true;
                back.posting = ++posting;
                add(back);
            }
        }
        auto employeeSlip = [&](const MonthItem& a, double price, double rate) {
            MonthLine l{day, shift,          location, 'O',      MonthLine::Issue, a.id, 10, cents(10 * price),
                        0,   kEmployeeVisit, {},       ++posting};
            l.employee = true;
            l.billed = cents(l.gross * rate);
            return add(l);
        };
        if (d % 7 == 4) {
            const MonthItem& a = kMonthItems[0];
            const MonthLine l = employeeSlip(a, a.priceOut, 0.10);
            if (d == 11) takeBack(l, MonthLine::Return, a.priceOut);
            if (d == 18) takeBack(l, MonthLine::Correction, a.priceOut);
        }
        if (d == 20) employeeSlip(kMonthItems[1], 7.80, 0.05);
        if (d == 23) {
            // One slip: 30 losartan at its MDRP price, which the 10 % passes over, beside 10 paracetamol.
            ++posting;
            for (const auto& [a, qty, rate] : {std::tuple{kMonthItems[3], 30.0, 0.0}, {kMonthItems[0], 10.0, 0.10}}) {
                MonthLine l{day, shift,          location, 'O',    MonthLine::Issue, a.id, qty, cents(qty * a.priceOut),
                            0,   kEmployeeVisit, {},       posting};
                l.employee = true;
                l.billed = cents(l.gross * rate);
                add(l);
            }
        }
        if (d == 26) {
            // A ward request charged less the senior-citizen discount (20 %) at its posting.
            ++posting;
            for (const auto& [a, qty] : {std::pair{kMonthItems[0], 8.0}, {kMonthItems[1], 6.0}}) {
                MonthLine l{day,
                            shift,
                            location,
                            'I',
                            MonthLine::Issue,
                            a.id,
                            qty,
                            cents(qty * a.priceIn),
                            0,
                            kMonthPatients[0].id,
                            QStringLiteral("IP0026S"),
                            posting,
                            7};
                l.taken = cents(l.gross * 0.20);
                add(l);
            }
        }
        // Part of each line of those two slips comes back two days later, each line as its own take-back.
        if (d == 25 || d == 28) {
            const QVector<MonthLine> before = month.lines;
            for (const MonthLine& issued : before) {
                if (issued.kind != MonthLine::Issue || issued.day != day.addDays(-2) ||
                    !(issued.employee || issued.taken != 0))
                    continue;
                const double qty = issued.item == QLatin1String(kMonthItems[1].id) ? issued.qty : issued.qty / 2;
                MonthLine l = issued;
                l.day = day;
                l.shift = shift;
                l.kind = MonthLine::Return;
                l.qty = qty;
                l.gross = cents(issued.gross * qty / issued.qty);
                l.billed = -cents(issued.billed * qty / issued.qty);
                // The return takes back what the slip charged for the units, the rest is what they were discounted.
                const double charged = issued.gross - issued.taken;
                if (issued.taken != 0)
                    l.taken = cents(
                        l.gross - (qty == issued.qty ? charged : cents(qty * roundHalfAway(charged / issued.qty, 4))));
                l.dispenser = 0;
                l.takesBack = issued.posting;
                l.posting = ++posting;
                add(l);
            }
        }
        if (d == 22) {
            const MonthLine issued = *std::find_if(month.lines.begin(), month.lines.end(),
                                                   [](const MonthLine& l) { return l.employee && l.day.day() == 20; });
            takeBack(issued, MonthLine::Return, 7.80, issued.qty);
        }
    }
    return month;
}

inline void monthMasterFiles(Fixture& f) {
    f.exec(
        "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, Status) VALUES "
        "('20', 'MAIN PHARMACY', 'P', 0, 1, 'A'), ('186', 'SATELLITE PHARMACY', 'P', 0, 1, 'A')");
    f.exec(
        "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, classificationtype) "
        "VALUES "
        "('C1', 'ANALGESICS', 'A', 'D'), ('C2', 'ANTIBIOTICS', 'A', 'D'), ('C3', 'DANGEROUS DRUGS', 'A', 'D'), "
        "('C4', 'ANTIHYPERTENSIVES', 'A', 'D')");
    for (const MonthItem& i : kMonthItems) {
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID, AntibioticClassID, "
            "AverageCost, "
            "ItemStatus) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {i.id, i.name, i.desc, i.classification, QString(i.classification) == "C2" ? "AB" : "", i.cost});
        for (const char* location : {"20", "186"})
            f.exec(
                "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut, ExpiryDate) "
                "VALUES (?, ?, 1000, ?, ?, '2029-12-31 00:00:00')",
                {i.id, location, i.priceIn, i.priceOut});
    }
    f.exec(
        "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('1001', 'DELA CRUZ', "
        "'JUAN'), ('1002', 'REYES', 'LIZA')");
    f.exec(
        "INSERT INTO tbPharmaDispenser (Code, DispenserName, EmployeeID, Status) VALUES "
        "('7', 'SANTOS, MARIA', '1007', 'A'), ('8', 'REYES, JOSE', '1008', 'A')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'CRUZ', 'ANA'), "
        "('D2', 'VILLA', 'LUIS')");
    f.exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED'), (5, 1, 'ED')");
    f.exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES (?, 'HOSPITAL EMPLOYEES', 'Y')",
           {kEmployeeAccount});
    for (const MonthPatient& p : kMonthPatients) {
        f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)",
               {p.hospNum, p.last, p.first});
        f.exec(QStringLiteral("INSERT INTO PATIENT_DATA..%1 (IDNum, HospNum, DoctorID, LastName, FirstName) "
                              "VALUES (?, ?, ?, ?, ?)")
                   .arg(p.inPatient ? "tbPatient" : "tbOutPatient"),
               {p.id, p.hospNum, p.doctor, p.last, p.first});
    }
    f.exec(
        "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate, ReportStatus) "
        "VALUES (1, 1, 1, '2026-03-01 00:00:00', 'O')");
}

inline void postIssue(const MonthLine& l) {
    const MonthPatient& p = monthPatient(l.patient);
    EntryLine line;
    line.itemCode = l.item;
    line.issued = l.qty;
    const double charged = cents(l.gross - l.taken);
    line.amount = Currency::fromDouble(charged);
    if (l.taken != 0) {
        // As a request window holds a line it discounted: the amount before the discount kept beside it.
        line.discounted = true;
        line.oldAmount = Currency::fromDouble(l.gross);
    }
    StockCardLine card = issueStockCardLine({p.hospNum, p.id, p.room, p.doctor, {}, l.location, qint16(l.shift)}, line,
                                            l.slip, charged);
    card.inOut = p.inPatient ? QStringLiteral("I") : QStringLiteral("O");
    card.dispenserCode = qint16(l.dispenser);
    gDrug->Drug.AppendStockCard(card);
}

inline void postTakeBack(const MonthLine& l, const MonthLine& issued) {
    const MonthPatient& p = monthPatient(l.patient);
    const ReturnTwin& twin = p.inPatient ? ReturnTwin::inPatientWindow() : ReturnTwin::outPatientWindow();
    EntryLines lines(returnColumns(twin));
    EntryLine line;
    line.chargeSlip = l.slip;
    line.itemCode = l.item;
    line.requested = issued.qty;
    line.issued = l.qty;
    line.amount = Currency::fromDouble(l.gross);
    line.locationId = l.location;
    lines.setLines({line});
    ReturnPosting posting(
        lines, twin, {l.kind == MonthLine::Correction, p.id, p.hospNum, p.room, p.doctor, l.location, {}, {}, gShift});
    posting.holdInOrder();
    if (posting.post() != ReturnPosting::Outcome::Posted) throw std::runtime_error("a return of the month was refused");
}

// The cash sale takes the workstation's clock, which a test cannot set: its
// lines are moved to the day they stand for once posted.
inline void postCashSale(Fixture& f, QVector<MonthLine*> sale) {
    EntryLines lines(cashSaleColumns(11400));
    QVector<EntryLine> entries;
    for (const MonthLine* l : sale) {
        EntryLine e;
        e.itemCode = l->item;
        e.description = l->item;
        e.issued = l->qty;
        e.amount = Currency::fromDouble(l->gross - l->discount);
        e.sale.discount = l->discount;
        e.discounted = l->discount != 0;
        e.classification = QStringLiteral("A");
        entries << e;
    }
    lines.setLines(entries);
    const QStringList slips = PostCashSale(
        {sale.first()->patient, kCashDoctor, {}, sale.first()->shift, QDate(2026, 3, 1)}, lines);
    const QString stamp = QDateTime(sale.first()->day, QTime(12, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString& slip : slips) {
        f.exec("UPDATE tbInvStockCard SET TransDate = ? WHERE RefNum = ?", {stamp, slip});
        f.exec("UPDATE tbPharmaCashStockCard SET TransDate = ? WHERE CISlip = ?", {stamp, slip});
    }
    for (MonthLine* l : sale) l->slip = slips.value(0);
}

inline void postSalesInvoice(const MonthLine& l) {
    SalesInvoice invoice;
    invoice.number = l.slip;
    invoice.total = cents(l.gross - l.discount);
    invoice.discount = l.discount;
    invoice.payee = l.patient;
    invoice.discountType = QStringLiteral("CF");
    AssessmentHeader header;
    header.name = l.patient;
    header.hospNum = QStringLiteral("CASH");
    header.userId = gUserCode;
    AssessmentLine line;
    line.item = l.item;
    line.quantityText = plainNumber(l.qty);
    line.amount = l.gross;
    line.discount = l.discount;
    line.netAmount = cents(l.gross - l.discount);
    line.discountName = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");
    line.discountType = QStringLiteral("CF");
    if (!PostSalesInvoice(invoice, header, {line}))
        throw std::runtime_error("a sales invoice of the month was refused");
}

// One slip's lines, each with the discount the window's pricing took off it (none on a line it passes over).
inline QString postEmployeeMedicines(const QVector<MonthLine*>& slip) {
    const MonthLine& l = *slip.first();
    const MonthPatient& p = monthPatient(l.patient);
    EntryLines lines(employeeColumns(11400));
    QVector<EntryLine> entries;
    double discount = 0;
    for (const MonthLine* each : slip) {
        EntryLine line;
        line.itemCode = each->item;
        line.issued = each->qty;
        line.dosage = QStringLiteral("OD");
        line.grossAmount = Currency::fromDouble(each->gross);
        if (each->billed != 0) line.lineDiscount = Currency::fromDouble(each->billed);
        line.amount = Currency::fromDouble(cents(each->gross - each->billed));
        discount += each->billed;
        entries << line;
    }
    lines.setLines(entries);
    EmployeePostingHeader header;
    header.hospitalNumber = p.hospNum;
    header.visitNumber = header.patientKey = p.id;
    header.accountNumber = kEmployeeAccount;
    header.locationId = l.location;
    header.discountCode = QStringLiteral("ED");
    header.discount = Currency::fromDouble(cents(discount));
    header.shift = qint16(l.shift);
    EmployeePosting posting(lines, header);
    if (posting.post()) throw std::runtime_error("employee medicines of the month were refused");
    return posting.number();
}

// A slip of one line, the whole discount its own.
inline QString postEmployeeMedicines(const MonthLine& l, double discount) {
    MonthLine line = l;
    line.billed = discount;
    return postEmployeeMedicines(QVector<MonthLine*>{&line});
}

// The replacement at the counter, by its own cashier: every item of the
// replaced sale back, the posting's issues given in their place.
inline void postReplacement(const PostedMonth& month, const QVector<MonthLine*>& lines) {
    const int sale = lines.first()->replaces;
    const QString slip = std::find_if(month.lines.begin(), month.lines.end(), [sale](const MonthLine& l) {
                             return l.posting == sale;
                         })->slip;
    ReplacementReceipt receipt;
    if (findReceiptToReplace(slip, receipt) != ReceiptLookup::Found)
        throw std::runtime_error("the replaced sale of the month was not found");
    QVector<EntryLine> entries;
    for (MonthLine* l : lines) {
        l->slip = slip;
        if (l->kind != MonthLine::Issue) continue;
        EntryLine e;
        e.itemCode = l->item;
        e.issued = l->qty;
        e.amount = Currency::fromDouble(l->gross);
        entries << e;
    }
    EntryLines given(replacementColumns());
    given.setLines(entries);
    const QString signedIn = gCurrentUser->EmployeeCode;
    gCurrentUser->EmployeeCode = lines.first()->cashier;
    const bool posted = PostReplacement(receipt, given);
    gCurrentUser->EmployeeCode = signedIn;
    if (!posted) throw std::runtime_error("the replacement of the month was refused");
}

inline void cancelSalesInvoice(const MonthLine& l) {
    if (!CancelSalesInvoice(l.slip, invoiceLines(l.slip)))
        throw std::runtime_error("a sales invoice of the month was not cancelled");
}

// The credit advice of a paid cash sale's line, made where the goods come back, on that shift.
inline void postCreditAdvice(Fixture& f, const MonthLine& l) {
    CreditAdviceLine line;
    line.orNumber = l.slip;
    line.itemId = l.item;
    line.quantity = l.qty;
    line.unitPrice = cents(l.gross / l.qty);
    line.amount = l.gross;
    line.discountAmount = l.discount;
    line.receiptRow = f.scalar("SELECT CashStockCardID FROM tbPharmaCashStockCard WHERE CISlip = ? AND ItemID = ?",
                               {l.slip, l.item})
                          .toLongLong();
    const QString location = gLocationID;
    const qint16 shift = gShift;
    gLocationID = l.goodsAt;
    gShift = qint16(l.goodsShift);
    const QString number = SaveCreditAdvice(l.patient, l.cashier, {line});
    gLocationID = location;
    gShift = shift;
    if (number.isEmpty()) throw std::runtime_error("the credit advice of the month was refused");
}

// The month's stock, held first as every save holds what it posts.
inline void holdMonthStock() {
    QList<QVariantList> itemsAt;
    for (const MonthItem& item : kMonthItems)
        for (const char* location : {"20", "186"})
            itemsAt.append({QString::fromLatin1(item.id), QString::fromLatin1(location)});
    holdStock(itemsAt);
}

// One posting at its day, on the first shift, in its own unit of work; what it posts held first (the month's
// stock unless told) as every save holds it.
inline void postOn(Fixture& f, const QDate& day, const std::function<void()>& posting,
                   const std::function<void()>& hold = holdMonthStock) {
    const QDateTime at(day, QTime(9, 30));
    f.db().setClock([at] { return at; });  // NOLINT(performance-no-automatic-move): every call tells the same moment
    gShift = 1;
    UnitOfWork work(f.db());
    hold();
    posting();
    work.commit();
}

// Posts the plan day by day, each posting on its own shift's hour.
inline void postMonth(Fixture& f, PostedMonth& month) {
    monthMasterFiles(f);
    gDrug = new DrugService;
    f.connect({gDrug});
    gUserCode = QStringLiteral("1001");
    // The credit advice writes its stock-card line, which brings the goods back where it was made.
    f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
    PharmaSwitches().Load(f.db(), gClientCode);
    for (int i = 0; i < month.lines.size(); ++i) {
        MonthLine& l = month.lines[i];
        const QDateTime at(l.day, QTime(7 + 8 * (l.shift - 1) + 1, 30));
        f.db().setClock(
            [at] { return at; });  // NOLINT(performance-no-automatic-move): every call tells the same moment
        gShift = qint16(l.shift);
        UnitOfWork work(f.db());
        holdMonthStock();
        if (l.cancels) {
            cancelSalesInvoice(l);
        } else if (l.advised) {
            l.slip = std::find_if(month.lines.begin(), month.lines.end(), [&l](const MonthLine& o) {
                         return o.posting == l.takesBack && o.item == l.item;
                     })->slip;
            postCreditAdvice(f, l);
        } else if (l.replaces) {
            QVector<MonthLine*> replacement{&l};
            while (i + 1 < month.lines.size() && month.lines[i + 1].posting == l.posting)
                replacement << &month.lines[++i];
            postReplacement(month, replacement);
        } else if (l.kind != MonthLine::Issue) {
            const auto issued = std::find_if(month.lines.begin(), month.lines.end(),
                                             [&l](const MonthLine& o) { return o.posting == l.takesBack; });
            l.slip = issued->slip;
            postTakeBack(l, *issued);
        } else if (l.patientClass == 'C' && !l.senior) {
            QVector<MonthLine*> sale{&l};
            while (i + 1 < month.lines.size() && month.lines[i + 1].posting == l.posting) sale << &month.lines[++i];
            postCashSale(f, sale);
        } else if (l.senior) {
            postSalesInvoice(l);
        } else if (l.employee) {
            QVector<MonthLine*> slip{&l};
            while (i + 1 < month.lines.size() && month.lines[i + 1].posting == l.posting) slip << &month.lines[++i];
            const QString number = postEmployeeMedicines(slip);
            for (MonthLine* each : slip) each->slip = number;
        } else {
            postIssue(l);
        }
        work.commit();
    }
}

}  // namespace tablora::test
