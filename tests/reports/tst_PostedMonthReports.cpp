#include "app/AccountChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/PostedLines.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/PostedMonth.h"
#include "reports/ReportTestSupport.h"
#include "reports/ReportText.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/frmView.h"
#include "suite/CompanyService.h"
#include "suite/DrugService.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

using Line = MonthLine;
using Which = std::function<bool(const Line&)>;

const QDate kDay(2026, 3, 10);  // a day at the main pharmacy, shift 2, with a return and a cash sale
// A day of an employee slip, partly returned, beside an out-patient's slip charged to no account.
const QDate kEmployeeDay(2026, 3, 11);
const QString kMain = QStringLiteral("20");
// An employee slip issued on the 20th comes back whole on the 22nd.
const QDate kWholeIssue(2026, 3, 20), kWholeReturn(2026, 3, 22);

Which all() {
    return [](const Line&) { return true; };
}
Which of(char patientClass) {
    return [patientClass](const Line& l) { return l.patientClass == patientClass; };
}
Which operator&&(const Which& a, const Which& b) {
    return [a, b](const Line& l) { return a(l) && b(l); };
}
Which on(const QDate& day) {
    return [day](const Line& l) { return l.day == day; };
}
Which at(const QString& location) {
    return [location](const Line& l) { return location.isEmpty() || l.location == location; };
}
// Where the line's goods stand: a credit advice's where they came back.
Which stockAt(const QString& location) {
    return [location](const Line& l) { return location.isEmpty() || l.stockLocation() == location; };
}
Which inShift(int shift) {
    return [shift](const Line& l) { return l.shift == shift; };
}
Which kind(Line::Kind k) {
    return [k](const Line& l) { return l.kind == k; };
}
Which notKind(Line::Kind k) {
    return [k](const Line& l) { return l.kind != k; };
}
Which item(const QString& id) {
    return [id](const Line& l) { return l.item == id; };
}
Which dispensedBy(int code) {
    return [code](const Line& l) { return l.dispenser == code; };
}
Which employee() {
    return [](const Line& l) { return l.employee; };
}
Which senior() {
    return [](const Line& l) { return l.senior; };
}
Which discounted() {
    return [](const Line& l) { return l.discount != 0; };
}
Which postedBy(const QString& cashier) {
    return [cashier](const Line& l) { return l.cashier == cashier; };
}
Which inOrOut() {
    return [](const Line& l) { return l.patientClass != 'C'; };
}

QString money(double v) { return formatNumber(v, QStringLiteral("#,##0.00")); }

// What a report prints for each drug: the last figure of each of its rows that names the drug, added up.
QMap<QString, double> drugFigures(const QString& text) {
    static const QRegularExpression last(QStringLiteral("(-?[\\d,]+\\.\\d{2})\\s*$"));
    QMap<QString, double> printed;
    for (const QString& row : text.split(u'\n'))
        for (const MonthItem& i : kMonthItems) {
            const QString drug = QStringLiteral("%1 %2").arg(QLatin1String(i.name), QLatin1String(i.desc));
            if (const auto m = last.match(row); row.contains(drug) && m.hasMatch())
                printed[drug] = cents(printed.value(drug) + m.captured(1).remove(u',').toDouble());
        }
    return printed;
}

// Prescriptions of the census: the slips issued, per day and patient type; a
// cancelled sale counts on neither the day it was sold nor the day it was cancelled.
double prescriptions(const PostedMonth& m, const Which& which) {
    QSet<QString> cancelled, issued;
    for (const Line& l : m.lines)
        if (l.cancels) cancelled.insert(l.slip);
    for (const Line& l : m.lines)
        if (which(l) && l.kind == Line::Issue && !cancelled.contains(l.slip))
            issued.insert(l.day.toString(Qt::ISODate) + QLatin1Char(l.patientClass) + l.slip);
    return issued.size();
}

// The report window's inputs for the month, as the report dialogs hand them over.
frmViewInputs monthInputs(qint16 code) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = kMonthStart.toString(QStringLiteral("MM/dd/yyyy"));
    in.EndDate = kMonthEnd.toString(QStringLiteral("MM/dd/yyyy"));
    in.ReportDate = kDay;
    in.ItemClassificationID = QStringLiteral("%");
    in.PatientType = QStringLiteral("ALL");
    in.IN_OR_OUT = 1;
    return in;
}

// What the report window shows for a code, also exported to an Excel workbook at `path`.
QString reportTextExported(const frmViewInputs& in, const QString& path) {
    frmView& view = frmView::instance();
    static_cast<frmViewInputs&>(view) = in;
    QString text;
    Prompt::queueDialog([&text, &path](QDialog* d) {
        if (ReportPtr r = static_cast<frmView*>(d)->report()) {
            text = r->document().text();
            exportReportExcel(*r, path);
        }
    });
    Prompt::exec(&view);
    return text;
}

// One cell of a workbook as a spreadsheet library reads it: a number as the shortest text that
// reads back as the very value held, with the cell's number format.
struct SheetCell {
    QString text;
    bool number = false;
    QString format;
};
using Sheet = QMap<std::pair<int, int>, SheetCell>;  // by row and column, from 1

// The first sheet of the workbook, read by Debian's python3-openpyxl, not by the program's writer.
Sheet readWorkbook(const QString& path) {
    static const char* const reader =
        "import json, sys, openpyxl\n"
        "cells = []\n"
        "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is None: continue\n"
        "        number = isinstance(c.value, (int, float)) and not isinstance(c.value, bool)\n"
        "        cells.append([c.row, c.column, repr(c.value) if number else str(c.value), number, c.number_format])\n"
        "print(json.dumps(cells))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(reader), path});
    Sheet sheet;
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("python3-openpyxl could not read %s: %s", qPrintable(path), python.readAllStandardError().constData());
        return sheet;
    }
    for (const auto& cell : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        const QJsonArray c = cell.toArray();
        sheet.insert({c[0].toInt(), c[1].toInt()}, {c[2].toString(), c[3].toBool(), c[4].toString()});
    }
    return sheet;
}

// The places a number format shows after its point; a cell of none ("General") shows up to four.
int formatDecimals(const QString& format) {
    if (format == QLatin1String("General")) return 4;
    const qsizetype point = format.indexOf(u'.');
    return point < 0 ? 0 : int(format.mid(point + 1).count(QRegularExpression(QStringLiteral("[0#]"))));
}

// The decimals a number's exact text holds (459.0499999999999: 13; 12.0: none).
int heldDecimals(QString exact) {
    const qsizetype point = exact.indexOf(u'.');
    if (point < 0) return 0;
    while (exact.endsWith(u'0')) exact.chop(1);
    return int(exact.size() - point - 1);
}

void chooseMonth(QDateEdit* start, QDateEdit* end) {
    for (QDateEdit* picker : {start, end}) picker->setMaximumDate(kMonthEnd);
    start->setDate(kMonthStart);
    end->setDate(kMonthEnd);
}

void chooseLocation(QComboBox* box, const QString& location) {
    QVERIFY(box->isVisibleTo(box->window()));
    box->setCurrentIndex(box->findData(location));
    QVERIFY(box->currentIndex() >= 0);
}

// The income summary as its dialog rebuilds and shows it.
QString incomeSummary(const QString& location) {
    frmReportsRange dialog(1);
    chooseMonth(dialog.dpStartDate, dialog.dpEndDate);
    chooseLocation(dialog.cboLocation, location);
    return reportOf(dialog.cmdGenerate);
}

// What the employee postings sent to billing as discounts, less what their take-backs gave back.
double billedDiscounts(const PostedMonth& m, const Which& which) {
    double billed = 0;
    for (const Line& l : m.lines)
        if (l.employee && which(l)) billed += l.billed;
    return cents(billed);
}

// The employee medicines summary of the account over the days, as its dialog shows it.
QString employeeMedicines(const QDate& from, const QDate& to) {
    frmEmployeeReport dialog;
    for (QDateEdit* picker : {dialog.dtpBeginningDate, dialog.dtpEndDate}) picker->setMaximumDate(kMonthEnd);
    dialog.dtpBeginningDate->setDate(from);
    dialog.dtpEndDate->setDate(to);
    dialog.txtAccount[0]->setText(QLatin1String(kEmployeeAccount));
    if (!dialog.companyValidate()) return {};
    dialog.optAll->setChecked(true);
    return reportOf(dialog.optOptions[0]);
}

// One printed total and what the month's postings make it.
struct Expected {
    QString name;
    frmViewInputs inputs;
    QString label;
    double value;
};

QVector<Expected> expectations(const PostedMonth& m) {
    const auto net = &Line::net;
    const auto qty = &Line::stockQty;
    auto in = [](qint16 code, const std::function<void(frmViewInputs&)>& set = {}) {
        frmViewInputs i = monthInputs(code);
        if (set) set(i);
        return i;
    };
    auto main = [](frmViewInputs& i) { i.LocationID = QStringLiteral("20"); };
    auto mainShift = [](frmViewInputs& i) {
        i.LocationID = QStringLiteral("20");
        i.Shift = QStringLiteral("2");
    };
    // The senior-citizen invoices, the cancelled one among them, are sold on the third shift.
    auto mainShift3 = [](frmViewInputs& i) {
        i.LocationID = QStringLiteral("20");
        i.Shift = QStringLiteral("3");
    };
    const auto gross = &Line::signedGross;
    const auto discount = &Line::signedDiscount;
    const double dayIn = m.sum(of('I') && on(kDay) && at(kMain), net);
    const double dayOut = m.sum(of('O') && on(kDay) && at(kMain), net);
    const double monthIn = m.sum(of('I') && at(kMain), net);
    const double monthOut = m.sum(of('O') && at(kMain), net);
    const Which cash = of('C');
    QVector<Expected> e{
        // Daily income at the chosen location, whole day and one shift.
        {"4 in-patient day", in(4, main), "Total:", dayIn},
        {"27 in-patient day, summarized", in(27, main), "Total:", dayIn},
        {"34 in-patient shift", in(34, mainShift),
         "Total:", m.sum(of('I') && on(kDay) && at(kMain) && inShift(2), net)},
        {"35 in-patient shift, summarized", in(35, mainShift),
         "Total:", m.sum(of('I') && on(kDay) && at(kMain) && inShift(2), net)},
        {"5 out-patient day", in(5, main), "Total:", dayOut},
        {"28 out-patient day, summarized", in(28, main), "Total:", dayOut},
        {"36 out-patient shift", in(36, mainShift),
         "Total:", m.sum(of('O') && on(kDay) && at(kMain) && inShift(2), net)},
        {"37 out-patient shift, summarized", in(37, mainShift),
         "Total:", m.sum(of('O') && on(kDay) && at(kMain) && inShift(2), net)},
        {"64 out-patient shift", in(64, mainShift),
         "Total:", m.sum(of('O') && on(kDay) && at(kMain) && inShift(2), net)},
        {"12 out-patient day, every location", in(12), "Total:", m.sum(of('O') && on(kDay), net)},
        // The sisters' medicines: the out-patient lines charged to the employee's account, on a day with some.
        {"13 employee account's day, every location", in(13, [](frmViewInputs& i) { i.ReportDate = kEmployeeDay; }),
         "Total:", m.sum(of('O') && on(kEmployeeDay) && employee(), net)},
        {"23 in-patient by company", in(23), "Total:", m.sum(of('I') && on(kDay), net)},
        {"24 out-patient by company", in(24), "Total:", m.sum(of('O') && on(kDay), net)},
        // Monthly income at the chosen location.
        {"43 in-patient month", in(43, main), "Total:", monthIn},
        {"45 in-patient month, summary", in(45, main), "Total:", monthIn},
        {"54 in-patient month by date", in(54, main), "Total:", monthIn},
        {"55 in-patient month by date, summary", in(55, main), "Total:", monthIn},
        {"96 in-patient month per item", in(96, main), "Total:", monthIn},
        {"44 in-patient month, shift", in(44, mainShift), "Total:", m.sum(of('I') && at(kMain) && inShift(2), net)},
        {"46 in-patient month, shift summary", in(46, mainShift),
         "Total:", m.sum(of('I') && at(kMain) && inShift(2), net)},
        {"39 out-patient month", in(39, main), "Total:", monthOut},
        {"41 out-patient month, summary", in(41, main), "Total:", monthOut},
        {"52 out-patient month by date, summary", in(52, main), "Total:", monthOut},
        {"53 out-patient month by date", in(53, main), "Total:", monthOut},
        {"97 out-patient month per item", in(97, main), "Total:", monthOut},
        {"40 out-patient month, shift", in(40, mainShift), "Total:", m.sum(of('O') && at(kMain) && inShift(2), net)},
        {"42 out-patient month, shift summary", in(42, mainShift),
         "Total:", m.sum(of('O') && at(kMain) && inShift(2), net)},
        {"45 in-patient month, every location", in(45), "Total:", m.sum(of('I'), net)},
        {"68 in-patient income", in(68), "Total:", m.sum(of('I'), net)},
        {"92 tabulated", in(92), "Total:", m.sum(all(), net)},
        {"93 tabulated, summary", in(93), "Total:", m.sum(all(), net)},
        // Cash: the gross before the discount, the discount once, the net.
        {"8 cash day, gross", in(8, main), "Gross:", m.sum(cash && on(kDay), &Line::signedGross)},
        {"8 cash day, discount", in(8, main), "Discount:", m.sum(cash && on(kDay), &Line::signedDiscount)},
        {"8 cash day, net", in(8, main), "Net:", m.sum(cash && on(kDay), net)},
        {"29 cash sales, gross", in(29, main), "Gross:", m.sum(cash, &Line::signedGross)},
        {"29 cash sales, net", in(29, main), "Net:", m.sum(cash, net)},
        {"38 cash sales, shift", in(38, mainShift), "Net:", m.sum(cash && inShift(2), net)},
        {"48 cash sales, summary", in(48, main), "Net:", m.sum(cash, net)},
        {"50 cash sales by date", in(50, main), "Net:", m.sum(cash, net)},
        {"51 cash sales by date, summary", in(51, main), "Discount:", m.sum(cash, &Line::signedDiscount)},
        {"31 monthly cash", in(31, main), "Net:", m.sum(cash, net)},
        // The signed-in cashier's own lines: another cashier's replacement that day is not theirs.
        {"30 cash day of the user, gross", in(30), "Gross:", m.sum(cash && on(kDay) && postedBy("1001"), gross)},
        {"30 cash day of the user, net", in(30), "Net:", m.sum(cash && on(kDay) && postedBy("1001"), net)},
        {"33 discounted cash sales", in(33), "Discount:", m.sum(cash && discounted(), &Line::signedDiscount)},
        {"62 senior-citizen logbook", in(62), "Net:", m.sum(senior(), net)},
        // A cancelled invoice is taken back whole: gross, discount, net and its senior mark.
        {"29 cash sales, discount", in(29, main), "Discount:", m.sum(cash, discount)},
        {"38 cash sales, third shift, gross", in(38, mainShift3), "Gross:", m.sum(cash && inShift(3), gross)},
        {"38 cash sales, third shift, discount", in(38, mainShift3), "Discount:", m.sum(cash && inShift(3), discount)},
        {"38 cash sales, third shift, net", in(38, mainShift3), "Net:", m.sum(cash && inShift(3), net)},
        {"48 cash sales, summary, gross", in(48, main), "Gross:", m.sum(cash, gross)},
        {"48 cash sales, summary, discount", in(48, main), "Discount:", m.sum(cash, discount)},
        {"50 cash sales by date, gross", in(50, main), "Gross:", m.sum(cash, gross)},
        {"50 cash sales by date, discount", in(50, main), "Discount:", m.sum(cash, discount)},
        {"51 cash sales by date, summary, gross", in(51, main), "Gross:", m.sum(cash, gross)},
        {"51 cash sales by date, summary, net", in(51, main), "Net:", m.sum(cash, net)},
        {"31 monthly cash, gross", in(31, main), "Gross:", m.sum(cash, gross)},
        {"31 monthly cash, discount", in(31, main), "Discount:", m.sum(cash, discount)},
        {"33 discounted cash sales, gross", in(33), "Gross:", m.sum(cash && discounted(), gross)},
        {"33 discounted cash sales, net", in(33), "Net:", m.sum(cash && discounted(), net)},
        {"62 senior-citizen logbook, gross", in(62), "Gross:", m.sum(senior(), gross)},
        {"62 senior-citizen logbook, discount", in(62), "Discount:", m.sum(senior(), discount)},
        {"47 prescription census", in(47), "Prescriptions:", prescriptions(m, all())},
        // Accounts: the employee charges, never a cash sale's discount.
        {"73 credit sales", in(73), "Total:", m.sum(employee(), net)},
        {"60 statement of account", in(60, [](frmViewInputs& i) { i.ReportDate = QDate(2026, 3, 4); }),
         "Total:", m.sum(employee() && on(QDate(2026, 3, 4)), net)},
        {"60 statement of account, a return's day", in(60, [](frmViewInputs& i) { i.ReportDate = QDate(2026, 3, 11); }),
         "Total:", m.sum(employee() && on(QDate(2026, 3, 11)), net)},
        {"60 statement of account, a correction's day",
         in(60, [](frmViewInputs& i) { i.ReportDate = QDate(2026, 3, 18); }),
         "Total:", m.sum(employee() && on(QDate(2026, 3, 18)), net)},
        {"60 statement of account, a whole slip's return day",
         in(60, [](frmViewInputs& i) { i.ReportDate = kWholeReturn; }),
         "Total:", m.sum(employee() && on(kWholeReturn), net)},
        // Dispensers: a cash sale has none.
        // Lists of postings, issues and output print the stock card's gross.
        {"11 postings of the day", in(11), "Total:", m.sum(on(kDay), gross)},
        {"11 one dispenser's postings", in(11, [](frmViewInputs& i) { i.DispenserCode = QStringLiteral("7"); }),
         "Total:", m.sum(on(kDay) && dispensedBy(7), gross)},
        {"20 one dispenser's month", in(20, [](frmViewInputs& i) { i.DispenserCode = QStringLiteral("8"); }),
         "Total:", m.sum(dispensedBy(8), net)},
        {"21 distribution of the main pharmacy", in(21), "Total:", m.sum(at(kMain), net)},
        {"25 doctors' patients", in(25), "Total:", m.sum(inOrOut(), net)},
        {"80 emergency cart", in(80), "Total:", m.sum(at(QStringLiteral("186")), net)},
        // Stock that moved: issues less returns; corrections move none.
        {"78 consumption", in(78), "Quantity:", m.sum(stockAt(kMain), qty)},
        {"91 consumption of meds", in(91), "Quantity:", m.sum(all(), qty)},
        {"83 fast moving", in(83, main), "Quantity:", m.sum(stockAt(kMain), qty)},
        {"83 fast moving at the satellite", in(83, [](frmViewInputs& i) { i.LocationID = QStringLiteral("186"); }),
         "Quantity:", m.sum(stockAt(QStringLiteral("186")), qty)},
        {"85 slow moving", in(85, main), "Quantity:", m.sum(stockAt(kMain), qty)},
        {"84 fast moving by classification", in(84), "Quantity:", m.sum(all(), qty)},
        {"86 slow moving by classification", in(86), "Quantity:", m.sum(all(), qty)},
        {"88 drug speed, fast", in(88), "Quantity:", m.sum(all(), qty)},
        {"89 drug speed, slow", in(89), "Quantity:", m.sum(all(), qty)},
        {"63 antibiotics", in(63), "Quantity:", m.sum(item(QStringLiteral("100002")), qty)},
        {"66 issuance", in(66), "Total:", m.sum(notKind(Line::Correction), gross)},
        {"65 summary of sales", in(65), "Amount:", m.sum(all(), net)},
        {"67 daily output", in(67), "Total:", m.sum(all(), gross)},
        {"7 one drug's distribution", in(7, [](frmViewInputs& i) { i.DrugCode = QStringLiteral("100003"); }),
         "Quantity:", m.sum(item(QStringLiteral("100003")), qty)},
        {"87 dangerous drug register", in(87, [](frmViewInputs& i) { i.ItemID = QStringLiteral("100003"); }),
         "Quantity:", m.sum(item(QStringLiteral("100003")), qty)},
        // Returns and corrections read as what they took back.
        {"69 returned medicines, quantity", in(69),
         "Quantity:", m.sum(kind(Line::Return) && at(kMain), &Line::quantity)},
        {"69 returned medicines, amount", in(69), "Amount:", -m.sum(kind(Line::Return) && at(kMain), net)},
        {"95 corrected items, quantity", in(95, [](frmViewInputs& i) { i.ItemID.clear(); }),
         "Quantity:", m.sum(kind(Line::Correction), &Line::quantity)},
        {"95 corrected items, amount", in(95, [](frmViewInputs& i) { i.ItemID.clear(); }),
         "Amount:", -m.sum(kind(Line::Correction), net)},
    };
    return e;
}

}  // namespace

// One month posted through the postings; every report's totals are those of
// what was posted, and the accountant's cross-checks hold.
class PostedMonthReports : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    PostedMonth month = planMonth();

private slots:
    void initTestCase() {
        useSourceReports();
        f = std::make_unique<Fixture>();
        f->db().setHostId(QStringLiteral("WS-TEST"));
        gLocationID = kMain;
        gECartLocationID = QStringLiteral("186");
        postMonth(*f, month);
        gCompany = new CompanyService;
        f->connect({gCompany});
    }
    void cleanupTestCase() { f.reset(); }

    void everyReportsTotalIsWhatWasPosted_data() {
        QTest::addColumn<int>("row");
        const QVector<Expected> e = expectations(month);
        for (int i = 0; i < e.size(); ++i) QTest::newRow(qPrintable(e[i].name)) << i;
    }
    void everyReportsTotalIsWhatWasPosted() {
        QFETCH(int, row);
        const Expected e = expectations(month).at(row);
        QVERIFY2(e.value != 0, "the month posts something the report counts");
        const QString text = reportText(e.inputs);
        const QList<double> printed = figures(text, e.label);
        QVERIFY2(!printed.isEmpty(), qPrintable(text));
        QCOMPARE(printed.last(), e.value);
        QVERIFY(!programEndRequested());
    }

    // The month's reports exported to Excel, read back by a spreadsheet library: every figure is the
    // decimal the report prints, and every subtotal and total a number under its column, its label in
    // the cell on its left, as many and as much as the report prints.
    void anExcelExportHoldsWhatTheReportPrints_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("totals");  // label, then the caption of its column
        QTest::newRow("66 issuance") << 66 << "" << QStringList{"Total:", "Amount"};
        QTest::newRow("67 daily output, by day") << 67 << "" << QStringList{"Day:", "Amount", "Total:", "Amount"};
        QTest::newRow("69 returned medicines") << 69 << "" << QStringList{"Quantity:", "Quantity", "Amount:", "Amount"};
        QTest::newRow("78 consumption, by classification") << 78 << "" << QStringList{"Quantity:", "Quantity"};
        QTest::newRow("65 summary of sales, by class")
            << 65 << "" << QStringList{"Subtotal:", "Amount", "Quantity:", "Quantity", "Amount:", "Amount"};
        QTest::newRow("62 senior-citizen logbook, by day")
            << 62 << "" << QStringList{"Day:", "Net", "Gross:", "Gross", "Discount:", "Discount", "Net:", "Net"};
        QTest::newRow("43 in-patient month, by patient")
            << 43 << kMain << QStringList{"Subtotal:", "Amount", "Total:", "Amount"};
    }
    void anExcelExportHoldsWhatTheReportPrints() {
        QFETCH(int, code);
        QFETCH(QString, location);
        QFETCH(QStringList, totals);
        frmViewInputs in = monthInputs(qint16(code));
        in.LocationID = location;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.xlsx"));
        const QString printed = reportTextExported(in, path);
        const Sheet sheet = readWorkbook(path);
        QVERIFY2(!sheet.isEmpty(), qPrintable(printed));
        int numbers = 0;
        for (auto it = sheet.cbegin(); it != sheet.cend(); ++it) {
            if (!it->number) continue;
            ++numbers;
            QVERIFY2(heldDecimals(it->text) <= formatDecimals(it->format),
                     qPrintable(QStringLiteral("row %1, column %2 holds %3 under %4")
                                    .arg(it.key().first)
                                    .arg(it.key().second)
                                    .arg(it->text, it->format)));
        }
        QVERIFY(numbers > 0);
        for (qsizetype t = 0; t < totals.size(); t += 2) {
            const QString& label = totals[t];
            int column = 0;
            for (auto it = sheet.cbegin(); it != sheet.cend() && !column; ++it)
                if (!it->number && it->text == totals[t + 1]) column = it.key().second;
            QVERIFY2(column > 1, qPrintable(totals[t + 1]));
            QList<double> exported;
            for (auto it = sheet.cbegin(); it != sheet.cend(); ++it) {
                const auto [row, c] = it.key();
                const SheetCell beside = sheet.value({row, c - 1});
                if (c == column && it->number && !beside.number && beside.text == label)
                    exported << it->text.toDouble();
            }
            const QList<double> shown = figures(printed, label);
            QVERIFY2(!shown.isEmpty(), qPrintable(printed));
            QCOMPARE(exported, shown);
        }
        QVERIFY(!programEndRequested());
    }

    // The accountant's check: the daily reports summed over the month, the
    // monthly report and the income summary agree, per patient type and location.
    void dailyMonthlyAndSummaryAgree_data() {
        QTest::addColumn<QChar>("patientClass");
        QTest::addColumn<QString>("location");
        for (const char c : {'I', 'O', 'C'})
            for (const QString& location : {kMain, QString()})
                QTest::addRow("%c at %s", c, location.isEmpty() ? "every location" : "the main pharmacy")
                    << QChar(c) << location;
    }
    void dailyMonthlyAndSummaryAgree() {
        QFETCH(QChar, patientClass);
        QFETCH(QString, location);
        const char c = patientClass.toLatin1();
        struct Codes {
            qint16 daily, monthly;
            const char* label;
            int group;  // the income summary's patient type, in its order
        };
        const Codes codes = c == 'I'   ? Codes{4, 45, "Total:", 0}
                            : c == 'O' ? Codes{5, 41, "Total:", 1}
                                       : Codes{8, 31, "Net:", 2};
        const double posted = month.sum(of(c) && at(location), &Line::net);
        QVERIFY(posted > 0);

        double daily = 0;
        for (QDate d = kMonthStart; d <= kMonthEnd; d = d.addDays(1)) {
            frmViewInputs in = monthInputs(codes.daily);
            in.ReportDate = d;
            in.LocationID = location;
            daily += figures(reportText(in), QLatin1String(codes.label)).value(0);
        }
        QCOMPARE(cents(daily), posted);
        frmViewInputs in = monthInputs(codes.monthly);
        in.LocationID = location;
        QCOMPARE(figures(reportText(in), QLatin1String(codes.label)).value(0), posted);

        // Each site rebuilds the summary with its own procedures; cash is loaded once at every one.
        for (const char* site : {"", "KEJ", "TRUV", "NAZET"}) {
            gClientCode = QLatin1String(site);
            const QString summary = incomeSummary(location);
            gClientCode.clear();
            const QList<double> nets = figures(summary, QStringLiteral("Net:"));
            QVERIFY2(nets.size() == 4, qPrintable(summary));  // three patient types, then the grand total
            QCOMPARE(nets.at(codes.group), posted);
            QCOMPARE(nets.last(), month.sum(at(location), &Line::net));
            QCOMPARE(figures(summary, QStringLiteral("Gross:")).value(0), month.sum(at(location), &Line::signedGross));
            QCOMPARE(figures(summary, QStringLiteral("Discount:")).value(0),
                     month.sum(at(location), &Line::signedDiscount));
            QCOMPARE(figures(summary, QStringLiteral("Cost:")).value(0), month.sum(at(location), &Line::cost));
            QVERIFY2(summary.contains(location.isEmpty() ? QStringLiteral("Location: ALL LOCATIONS")
                                                         : QStringLiteral("Location: MAIN PHARMACY")),
                     qPrintable(summary));
        }
    }

    // A sales invoice sold on the 14th and cancelled on the 15th counts on neither day.
    void theCensusCountsACancelledSaleAsNothing_data() {
        QTest::addColumn<QDate>("day");
        QTest::newRow("the day it was sold") << QDate(2026, 3, 14);
        QTest::newRow("the day it was cancelled") << QDate(2026, 3, 15);
    }
    void theCensusCountsACancelledSaleAsNothing() {
        QFETCH(QDate, day);
        QVERIFY(std::any_of(month.lines.begin(), month.lines.end(),
                            [&day](const Line& l) { return l.day == day && l.senior; }));
        frmViewInputs in = monthInputs(47);
        in.StartDate = in.EndDate = day.toString(QStringLiteral("MM/dd/yyyy"));
        const QString text = reportText(in);
        QCOMPARE(figures(text, QStringLiteral("Prescriptions:")).value(0), prescriptions(month, on(day)));
        QVERIFY2(!text.contains(QStringLiteral("CASH")), qPrintable(text));
    }

    // The cashier's own report lists that cashier's lines of the day, whoever else sold or replaced.
    void theUsersReportListsTheirLinesOnly_data() {
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QString>("name");
        QTest::newRow("the day's seller") << "1001"
                                          << "DELA CRUZ, JUAN";
        QTest::newRow("the replacing cashier") << "1002"
                                               << "REYES, LIZA";
    }
    void theUsersReportListsTheirLinesOnly() {
        QFETCH(QString, cashier);
        QFETCH(QString, name);
        const QString signedIn = gCurrentUser->EmployeeName;
        gCurrentUser->EmployeeName = name;
        const QString text = reportText(monthInputs(30));
        gCurrentUser->EmployeeName = signedIn;
        const Which sold = of('C') && on(kDay) && postedBy(cashier);
        QVERIFY(month.sum(sold, &Line::net) != 0);
        QCOMPARE(figures(text, QStringLiteral("Gross:")).value(0), month.sum(sold, &Line::signedGross));
        QCOMPARE(figures(text, QStringLiteral("Net:")).value(0), month.sum(sold, &Line::net));
        QVERIFY2(text.contains(QStringLiteral("Prepared by: ") + name), qPrintable(text));
    }

    // The replaced sale's discount comes back with its gross: the month's discounted cash sales
    // print the sale less what came back, not its discount again as gross.
    void aReplacedDiscountedSaleComesBackWhole() {
        const Which replaced = [](const Line& l) { return l.replaces != 0 && l.kind == Line::Return; };
        const double discount = month.sum(replaced, &Line::signedDiscount);
        QVERIFY(discount < 0);
        const QString text = reportText(monthInputs(33));
        const Which kept = of('C') && discounted();
        QCOMPARE(figures(text, QStringLiteral("Gross:")).last(), month.sum(kept, &Line::signedGross));
        QCOMPARE(figures(text, QStringLiteral("Discount:")).last(), month.sum(kept, &Line::signedDiscount));
        QCOMPARE(figures(text, QStringLiteral("Net:")).last(), month.sum(kept, &Line::net));
        QCOMPARE(f->scalar("SELECT SUM(Discount) FROM tbInvStockCard WHERE SummaryCode = 'PC' AND RevenueID = 'PH'")
                     .toDouble(),
                 -discount);
    }

    // An employee take-back stands on the stock card as its slip's issue does, undiscounted, and gives
    // its own line's share of the slip's discount back on billing's side, under its own credit memo: none
    // for a line the discount passed over.
    void employeeTakeBacksGiveTheirShareBackOnTheBill() {
        int checked = 0;
        for (const Line& l : month.lines) {
            if (!l.employee || l.kind == Line::Issue) continue;
            Recordset card = f->db().open(
                "SELECT CreditMemoNum, Amount, ISNULL(Discount, 0) AS Discount FROM tbInvStockCard "
                "WHERE RefNum = CAST(? AS VARCHAR(255)) AND ItemID = CAST(? AS VARCHAR(255)) AND PostOrReturn = ?",
                {l.slip, l.item, l.kind == Line::Return ? 2 : 3});
            QCOMPARE(card.RecordCount(), 1);
            QCOMPARE(card.value("Amount").toDouble(), l.gross);
            QCOMPARE(card.value("Discount").toDouble(), 0.0);
            QVERIFY(l.billed <= 0);
            QCOMPARE(f->scalar("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillCharges WHERE RefNum = ? AND "
                               "DrCr = 'C' AND RevenueID = 'ED'",
                               {card.text("CreditMemoNum")})
                         .toDouble(),
                     l.billed);
            ++checked;
        }
        QCOMPARE(checked, 5);
        QCOMPARE(f->scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE DrCr = 'C'").toDouble(),
                 billedDiscounts(month, all()));
    }

    // Each drug's figure in a report that prints one per drug or per line is what its own lines were
    // charged: a slip's discount stays on the lines that took it (none on the MDRP-priced line beside a
    // discounted one), a line charged less the senior-citizen discount at its posting counts what it was
    // charged, and their take-backs give back what they took.
    void everyDrugsFigureIsWhatItsOwnLinesWereCharged_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QChar>("patientClass");
        QTest::addColumn<QDate>("day");  // a daily report's day; none for the month
        QTest::newRow("96 in-patient month per item") << 96 << QChar('I') << QDate();
        QTest::newRow("97 out-patient month per item") << 97 << QChar('O') << QDate();
        QTest::newRow("5 out-patient day of the slip beside an MDRP line") << 5 << QChar('O') << QDate(2026, 3, 23);
        QTest::newRow("5 out-patient day of its take-backs") << 5 << QChar('O') << QDate(2026, 3, 25);
        QTest::newRow("4 in-patient day of the discounted request") << 4 << QChar('I') << QDate(2026, 3, 26);
        QTest::newRow("4 in-patient day of its take-backs") << 4 << QChar('I') << QDate(2026, 3, 28);
    }
    void everyDrugsFigureIsWhatItsOwnLinesWereCharged() {
        QFETCH(int, code);
        QFETCH(QChar, patientClass);
        QFETCH(QDate, day);
        frmViewInputs in = monthInputs(qint16(code));
        in.LocationID = kMain;
        if (day.isValid()) in.ReportDate = day;
        const Which which = of(patientClass.toLatin1()) && at(kMain) && (day.isValid() ? on(day) : all());
        QMap<QString, double> expected;
        for (const Line& l : month.lines)
            for (const MonthItem& i : kMonthItems)
                if (which(l) && l.item == QLatin1String(i.id))
                    expected[QStringLiteral("%1 %2").arg(QLatin1String(i.name), QLatin1String(i.desc))] = month.sum(
                        which && item(l.item), &Line::net);
        QCOMPARE(drugFigures(reportText(in)), expected);
    }

    // Every document's lines add up to what it charged: the stock card's amounts less billing's credit
    // under its number, each line counting its own part.
    void everyDocumentsLinesAddUpToItsTotal() {
        QMap<QString, double> planned;
        for (const Line& l : month.lines)
            if (l.patientClass != 'C' && l.kind == Line::Issue)
                planned[l.slip] = cents(planned.value(l.slip) + l.net());
        QMap<QString, double> posted, charged;
        for (Recordset p = f->db().open(QStringLiteral("SELECT RefNum, SUM(Net) AS Net FROM (") + postedLinesQuery() +
                                        QStringLiteral(") p WHERE p.LineKind = 'ISSUE' AND p.PatientClass <> 'C' "
                                                       "GROUP BY RefNum"));
             !p.eof(); p.MoveNext())
            posted[p.text("RefNum")] = cents(p.value("Net").toDouble());
        for (auto it = planned.cbegin(); it != planned.cend(); ++it)
            charged[it.key()] = cents(
                f->scalar("SELECT SUM(Amount) FROM tbInvStockCard WHERE RefNum = ? AND SummaryCode = 'PH'", {it.key()})
                    .toDouble() -
                f->scalar("SELECT ISNULL(SUM(Amount), 0) FROM BILLING..tbBillCharges WHERE RefNum = ? AND DrCr = 'C'",
                          {it.key()})
                    .toDouble());
        QCOMPARE(posted, planned);
        QCOMPARE(charged, planned);
    }

    // The slip of 10 x 7.80 with 5 % (3.90) sent to billing, all of it returned two days later, leaves
    // nothing: on the posted lines every report reads, on the bill, in the employee medicines summary
    // and on the account.
    void aWholeEmployeeSlipReturnedNetsToNothing() {
        const Line issue = *std::find_if(month.lines.begin(), month.lines.end(),
                                         [](const Line& l) { return l.employee && l.day == kWholeIssue; });
        QCOMPARE(issue.gross, 78.00);
        QCOMPARE(issue.billed, 3.90);
        Recordset posted = f->db().open(
            QStringLiteral("SELECT COUNT(*) AS Lines, SUM(Qty) AS Qty, SUM(Gross) AS Gross, "
                           "SUM(Discount) AS Discount, SUM(Net) AS Net FROM (") +
                postedLinesQuery() + QStringLiteral(") p WHERE p.RefNum = CAST(? AS VARCHAR(255))"),
            {issue.slip});
        QCOMPARE(posted.value("Lines").toInt(), 2);
        for (const char* figure : {"Qty", "Gross", "Discount", "Net"})
            QVERIFY2(posted.value(figure).toDouble() == 0, figure);
        const QString memo = f->scalar("SELECT CreditMemoNum FROM tbInvStockCard WHERE RefNum = ? AND PostOrReturn = 2",
                                       {issue.slip})
                                 .toString();
        QCOMPARE(f->scalar("SELECT SUM(Amount) FROM BILLING..tbBillCharges WHERE RefNum IN (?, ?) AND DrCr = 'C'",
                           {issue.slip, memo})
                     .toDouble(),
                 0.0);
        const QString summary = employeeMedicines(kWholeIssue, kWholeReturn);
        QVERIFY2(summary.contains(issue.slip) && summary.contains(QStringLiteral("DISCOUNT")), qPrintable(summary));
        QCOMPARE(figures(summary, QStringLiteral("Total:")), QList<double>{0.0});
        // The account counts what it was charged: the other slips' lines less their discounts.
        QCOMPARE(GetChargesAccount(QLatin1String(kEmployeeAccount)).toDouble(),
                 cents(month.sum(employee(), &Line::signedGross) - billedDiscounts(month, employee())));
    }

    // A revoked assessment never became a sale: its card discount is not listed.
    void cardDiscountsLeaveRevokedAssessmentsOut() {
        const char* sql =
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Description, RevenueID, Quantity, Amount, "
            "CardNum, CardTypeID, CardDiscount, RecordStatus, TransDate) VALUES (?, 'GARCIA, ROSA', '100001', "
            "'PARACETAMOL', 'PH', 2, 5.04, 'C-77', 3, ?, ?, ?)";
        f->exec(sql, {"PH000501", 12.50, "", "2026-03-01 08:00:00"});
        f->exec(sql, {"PH000502", 30.00, "R", "2026-03-05 10:00:00"});
        f->exec(sql, {"PH000503", 7.25, QVariant(), "2026-03-31 22:00:00"});
        const QString text = reportText(monthInputs(59));
        f->exec("DELETE FROM BILLING..tbCashAssessment WHERE CardNum = 'C-77'");
        QCOMPARE(figures(text, QStringLiteral("Card discounts:")).value(0), 19.75);
        QVERIFY2(text.contains("PH000501") && !text.contains("PH000502") && text.contains("PH000503"),
                 qPrintable(text));
    }

    void consumptionIsIssuesLessReturns() {
        double issued = 0, returned = 0;
        for (const Line& l : month.lines) {
            if (l.kind == Line::Issue) issued += l.qty;
            if (l.kind == Line::Return) returned += l.qty;
        }
        QVERIFY(returned > 0);
        QCOMPARE(figures(reportText(monthInputs(91)), QStringLiteral("Quantity:")).value(0), issued - returned);
    }

    // A correction shows on the patient's list and its printout, and in the list of corrected items.
    void correctionsAppearWhereListed() {
        const Line correction = *std::find_if(month.lines.begin(), month.lines.end(), [](const Line& l) {
            return l.kind == Line::Correction && l.patientClass == 'I';
        });
        Recordset list = gDrug->Drug.ListPostedDrugs(correction.patient, 2);
        QStringList kinds;
        QString slip;
        for (; !list.eof(); list.MoveNext()) {
            kinds << list.text(QStringLiteral("Transaction"));
            if (kinds.last() == QLatin1String("Adjusted")) slip = list.text(QStringLiteral("Ref. #"));
        }
        QCOMPARE(kinds.count(QStringLiteral("Adjusted")), 1);
        QVERIFY(!slip.isEmpty());
        // The adjustment slip's reprint finds its line.
        Recordset reprint = f->db().call(QStringLiteral("Pharma_GetCMPrint"), {correction.patient, slip});
        QCOMPARE(reprint.RecordCount(), 1);
        QCOMPARE(reprint.text(QStringLiteral("ItemID")), correction.item);

        frmViewInputs in = monthInputs(9);
        in.AdmNum = correction.patient;
        in.TotalAdjusted = correction.gross;
        const QString posted = reportText(in);
        QVERIFY2(
            posted.contains(QRegularExpression(QStringLiteral("%1 .*Adjusted").arg(QRegularExpression::escape(slip)))),
            qPrintable(posted));
        QVERIFY2(posted.contains(QStringLiteral("Total Adjusted: ") + money(correction.gross)), qPrintable(posted));

        frmViewInputs corrected = monthInputs(95);
        corrected.ItemID.clear();
        const QString items = reportText(corrected);
        QVERIFY2(items.contains(slip), qPrintable(items));
    }

    // The rankings sort by the quantity they print: what moved, issues less returns.
    void rankingsSortByTheirPrintedQuantity_data() {
        QTest::addColumn<bool>("fast");
        QTest::newRow("fast") << true;
        QTest::newRow("slow") << false;
    }
    void rankingsSortByTheirPrintedQuantity() {
        QFETCH(bool, fast);
        frmView& view = frmView::instance();
        static_cast<frmViewInputs&>(view) = monthInputs(fast ? 88 : 89);
        QList<double> printed;
        Prompt::queueDialog([&printed](QDialog* d) {
            ReportPtr r = static_cast<frmView*>(d)->report();
            for (const QString& line : r->document().text().split(u'\n'))
                if (line.startsWith(QStringLiteral("10000"))) {
                    const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
                    printed << QString(cells.value(cells.size() - 2)).remove(u',').toDouble();
                }
        });
        Prompt::exec(&view);
        QCOMPARE(printed.size(), 4);
        QList<double> expected;
        for (const MonthItem& i : kMonthItems) expected << month.sum(item(QLatin1String(i.id)), &Line::stockQty);
        std::sort(expected.begin(), expected.end());
        if (fast) std::reverse(expected.begin(), expected.end());
        QCOMPARE(printed, expected);
    }

    // A cash sale has no dispenser: its discount mark is not one.
    void cashSalesStandUnderNoDispenser() {
        QVERIFY(month.sum(of('C') && on(kDay) && discounted() && kind(Line::Issue), &Line::net) > 0);
        const QString text = reportText(monthInputs(11));
        QVERIFY2(text.contains(QStringLiteral("Dispenser: (NONE)")) &&
                     text.contains(QStringLiteral("Dispenser: SANTOS, MARIA")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("Dispenser: [01]\\b"))), qPrintable(text));
    }

    // The dangerous-drug register names a cash buyer and the buyer's doctor.
    void dangerousDrugRegisterNamesTheCashBuyer() {
        const Line sale = *std::find_if(month.lines.begin(), month.lines.end(), [](const Line& l) {
            return l.patientClass == 'C' && l.item == QLatin1String("100003") && l.patient != QLatin1String("CASH");
        });
        frmViewInputs in = monthInputs(87);
        in.ItemID = sale.item;
        const QString text = reportText(in);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("%1\\s+%2").arg(sale.patient, kCashDoctor))),
                 qPrintable(text));
    }

    // The stand-alone counter's sales templates (by cashier, shift and summary)
    // read the same sales, the cancelled invoice taken back whole.
    void standAloneSalesTemplatesAgree_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<int>("shift");  // 0: every shift
        QTest::newRow("29 sales") << 29 << "" << 0;
        QTest::newRow("29 sales of a cashier") << 29 << "1001" << 0;
        QTest::newRow("38 sales of a shift") << 38 << "" << 3;
        QTest::newRow("38 sales of a cashier's shift") << 38 << "1001" << 3;
        QTest::newRow("48 summary") << 48 << "" << 0;
        QTest::newRow("48 summary of a shift") << 48 << "" << 3;
        QTest::newRow("48 summary of a cashier") << 48 << "1001" << 0;
    }
    void standAloneSalesTemplatesAgree() {
        QFETCH(int, code);
        QFETCH(QString, cashier);
        QFETCH(int, shift);
        // The counter's switches, set for this test only.
        struct StandAlone {
            explicit StandAlone(Fixture& on) : fixture(on) {
                set("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1), ('202', 1)");
            }
            ~StandAlone() { set("DELETE FROM tbPharmaSwitch WHERE IDKey IN ('24', '202')"); }
            void set(const char* sql) {
                fixture.exec(sql);
                PharmaSwitches().Load(fixture.db(), gClientCode);
            }
            Fixture& fixture;
        } standAlone(*f);
        frmViewInputs in = monthInputs(qint16(code));
        in.DispenserCode = cashier;
        if (shift) in.Shift = QString::number(shift);
        const QString text = reportText(in);
        QVERIFY2(text.contains(QStringLiteral("Net:")), qPrintable(text));
        const Which sold = of('C') && Which([shift, cashier](const Line& l) {
                               return (shift == 0 || l.shift == shift) && (cashier.isEmpty() || l.cashier == cashier);
                           });
        QCOMPARE(figures(text, QStringLiteral("Gross:")).last(), month.sum(sold, &Line::signedGross));
        QCOMPARE(figures(text, QStringLiteral("Discount:")).last(), month.sum(sold, &Line::signedDiscount));
        QCOMPARE(figures(text, QStringLiteral("Net:")).last(), month.sum(sold, &Line::net));
    }

    // The employee was charged the gross less the discount the posting sent to billing, and credited
    // a take-back's gross less the share of that discount it gave back.
    void employeeMedicinesAreWhatWasCharged() {
        const QString text = employeeMedicines(kMonthStart, kMonthEnd);
        const double billed = billedDiscounts(month, all());
        QVERIFY(billed > 0);
        QCOMPARE(figures(text, QStringLiteral("Total:")).value(0), month.sum(employee(), &Line::net));
    }

    // The daily report covers the location chosen in its dialog, or all, and says which.
    void theDailyReportCoversTheChosenLocation_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name");
        QTest::newRow("satellite") << "186"
                                   << "SATELLITE PHARMACY";
        QTest::newRow("all") << ""
                             << "ALL LOCATIONS";
    }
    void theDailyReportCoversTheChosenLocation() {
        QFETCH(QString, location);
        QFETCH(QString, name);
        const QDate satelliteDay(2026, 3, 9);
        frmReports dialog(1);
        dialog.dpReportDate->setMaximumDate(kMonthEnd);
        dialog.dpReportDate->setDate(satelliteDay);
        QCOMPARE(dialog.cboLocation->currentData().toString(), kMain);  // the workstation's own at first
        chooseLocation(dialog.cboLocation, location);
        const QString text = reportOf(dialog.cmdGenerate);
        QVERIFY2(text.contains(QStringLiteral("Location: ") + name), qPrintable(text));
        QCOMPARE(figures(text, QStringLiteral("Total:")).value(0),
                 month.sum(of('I') && on(satelliteDay) && at(location), &Line::net));
    }

    // Stock expiring soon, one location after another; stock good for years is left out.
    void expiringDrugsByLocation_data() {
        QTest::addColumn<int>("alert");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("alert off") << 0 << QStringList{"100001", "100004", "100002"};
        QTest::newRow("alert on") << 1 << QStringList{"100001", "100002"};
    }
    void expiringDrugsByLocation() {
        QFETCH(int, alert);
        QFETCH(QStringList, listed);
        f->db().setClock([] { return QDateTime(QDate(2026, 4, 1), QTime(10, 0)); });
        f->exec(
            "UPDATE tbInvent SET ExpiryDate = CASE WHEN ItemID = '100001' AND LocationID = '20' THEN '2026-04-20 "
            "00:00:00' "
            "WHEN ItemID = '100002' AND LocationID = '186' THEN '2026-05-15 00:00:00' "
            "WHEN ItemID = '100004' AND LocationID = '20' THEN '2026-06-20 00:00:00' ELSE '2029-12-31 00:00:00' END");
        frmView& view = frmView::instance();
        static_cast<frmViewInputs&>(view) = monthInputs(82);
        QString text;
        ReportPtr shown;
        Prompt::queueDialog([&](QDialog* d) {
            shown = static_cast<frmView*>(d)->report();
            shown->setValue(shown->parameterIndex(QStringLiteral("@ALERT")), alert);
            text = shown->document().text();
        });
        Prompt::exec(&view);
        QStringList printed;
        for (const QString& line : text.split(u'\n'))
            if (line.startsWith(QStringLiteral("10000"))) printed << line.left(6);
        QCOMPARE(printed, listed);
        QCOMPARE(text.count(QStringLiteral("MAIN PHARMACY")), 1);
        QCOMPARE(text.count(QStringLiteral("SATELLITE PHARMACY")), 1);
    }
};

TABLORA_TEST(PostedMonthReports)
#include "tst_PostedMonthReports.moc"
