/*
 * Lists the medicines posted to a hospital number's employee account, totals them and hands the
 * totals to the report window. The opener fills HospNum and PatientName and then runs Form_Load,
 * which fetches the records, copies them into the grid and calls ComputeTotals. Grid and m_lines
 * run in parallel: entry r of m_lines belongs to grid row r + 1, because row 0 holds the headings.
 * ComputeTotals reads kinds and amounts from the grid into m_lines, SCDiscounter writes amounts
 * back the other way, and printing takes its figures from the labels.
 */
#include "posting/frmListPostedEM.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/frmView.h"
#include "suite/DrugService.h"
#include "shared/ValueLabel.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// Grid columns that ComputeTotals reads by position. They must match the field order of the
// posted-drugs record set, since Form_Load copies field c into column c.
constexpr int kKindCol = 5;
constexpr int kAmountCol = 7;
constexpr int kListWidthTwips = 10515;

// Gives the full procedure name that reportAndEnd is called with, so that Form_Load becomes
// prjTablora.frmListPostedEM.Form_Load.
QString where(const char* procedure) {
    return QStringLiteral("prjTablora.frmListPostedEM.") + QLatin1String(procedure);
}

QLabel* amountLabel(QWidget* parent, const QString& name) { return valueLabel(name, parent, 120, Qt::AlignRight); }
}  // namespace

frmListPostedEM::frmListPostedEM(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListPostedEM"));
    setWindowTitle(QStringLiteral("List of Posted Medicines ( OUT-PATIENT )"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* layout = new QVBoxLayout(this);
    auto* patient = new QGroupBox(QStringLiteral("&Patient Name"), this);
    auto* header = new QGridLayout(patient);
    lblPatInfo << valueLabel(QStringLiteral("lblPatInfo_0"), patient, 120)
               << valueLabel(QStringLiteral("lblPatInfo_1"), patient, 120);
    header->addWidget(new QLabel(QStringLiteral("Hospital No."), patient), 0, 0);
    header->addWidget(lblPatInfo[0], 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Name"), patient), 0, 2);
    header->addWidget(lblPatInfo[1], 0, 3);
    layout->addWidget(patient);
    auto* list = new QGroupBox(QStringLiteral("&List of Posted Medicines"), this);
    auto* listBox = new QVBoxLayout(list);
    flexMSHList = new FlexGrid(list);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    listBox->addWidget(flexMSHList);
    layout->addWidget(list);
    auto* totals = new QGridLayout;
    lblTotalPosted = amountLabel(this, QStringLiteral("lblTotalPosted"));
    lblTotalReturn = amountLabel(this, QStringLiteral("lblTotalReturn"));
    lblTotal = amountLabel(this, QStringLiteral("lblTotal"));
    lblDiscount = amountLabel(this, QStringLiteral("lblDiscount"));
    int row = 0;
    // The pairs copy the label pointers, so the four labels have to be created before this array.
    const std::pair<const char*, QLabel*> captions[] = {{"Total Posted:", lblTotalPosted}, {"Total Returned:", lblTotalReturn},
                                                        {"Total:", lblTotal}, {"Total Discount:", lblDiscount}};
    for (const auto& [caption, label] : captions) {
        totals->addWidget(new QLabel(QLatin1String(caption), this), row, 1, Qt::AlignRight);
        // row moves on only here, after the caption was placed, so that caption and amount share a
        // row.
        totals->addWidget(label, row++, 2);
    }
    // The empty column 0 takes the spare width and pushes the totals to the right edge.
    totals->setColumnStretch(0, 1);
    layout->addLayout(totals);
    auto* buttons = new QHBoxLayout;
    cmdPrintList = new QPushButton(QStringLiteral("&Print List"), this);
    cmdPrintList->setObjectName(QStringLiteral("cmdPrintList"));
    cmdReprint = new QPushButton(QStringLiteral("&Reprint"), this);
    cmdReprint->setObjectName(QStringLiteral("cmdReprint"));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    for (QPushButton* b : {cmdPrintList, cmdReprint, cmdClose}) {
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // could press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    resize(900, 520);
    connect(cmdPrintList, &QPushButton::clicked, this, &frmListPostedEM::cmdPrintList_Click);
    connect(cmdReprint, &QPushButton::clicked, this, [this] {
        // The kinds have no reprint of their own here.
        cmdReprint->setEnabled(false);
        cmdReprint->setEnabled(true);
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(flexMSHList, &FlexGrid::EnterCell, this, [this] { ColorGrid(*flexMSHList, true); });
}

// Brings the grid back to its empty shape of one heading row and one blank row, and drops m_lines
// with it, so that no entry is left without a matching grid row.
void frmListPostedEM::ClearGridList() {
    flexMSHList->Clear();
    flexMSHList->setRows(2);
    flexMSHList->setCols(13);
    // These captions stand while the list is empty; Form_Load writes the record set's field names
    // over them.
    flexMSHList->setFormatString(
        QStringLiteral("<Trans. Date |<Ref. # |<Encoder |<Drug Name |<Drug Code |<Transaction |<Quantity |>Amount"));
    // The unit is an eleventh of the list width: 10515 / 11 = 955.9, rounded to 956. A wide column
    // is then 3 * 956 - 100 = 2768, and the last two columns get no width.
    const int u = int(roundHalfEven(kListWidthTwips / 11.0, 0));
    const QList<int> widths{u, u + 100, 3 * u - 100, 3 * u - 100, u, u + 100, u, u, 3 * u - 100, 3 * u - 100, u, 0, 0};
    for (int c = 0; c < widths.size(); ++c) flexMSHList->setColWidth(c, widths[c]);
    m_lines.clear();
}

// Empties the patient header and the list; the total labels are cleared by Form_Load.
void frmListPostedEM::ClearAll() {
    for (QLabel* l : lblPatInfo) l->clear();
    ClearGridList();
}

void frmListPostedEM::Form_Load() {
    reportAndEnd(where("Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        ClearGridList();
        // Cleared before the fetch because an empty list returns before ComputeTotals, and the
        // totals then stay blank.
        for (QLabel* l : {lblTotalPosted, lblTotalReturn, lblTotal, lblDiscount}) l->clear();
        lblPatInfo[0]->setText(QStringLiteral(" ") + HospNum);
        lblPatInfo[1]->setText(QStringLiteral(" ") + PatientName);
        s.line(102);
        // The number is read back from the label, so trimmed() has to take off the leading space
        // added for display above.
        Recordset list = gDrug->Drug.ListPostedDrugs(lblPatInfo[0]->text().trimmed(), DrugService::DrugObject::kEmployeeList);
        if (list.isEmpty()) return ClearGridList();
        m_lines = PostedLines(list);
        // From here the record set decides the grid's shape: one column for each field and one row
        // for each record, plus the headings. Three records give four rows.
        flexMSHList->setCols(list.fieldCount());
        flexMSHList->setRows(list.RecordCount() + 1);
        for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(0, c, list.fieldNames().at(c));
        int r = 1;
        for (list.MoveFirst(); !list.eof(); list.MoveNext(), ++r)
            for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(r, c, list.value(c).toString());
        ComputeTotals();
    });
}

// Takes kind and amount from the grid text, with the kind trimmed and in capitals so that spacing
// and case do not matter to the summing. It needs the grid filled and m_lines no longer than the
// rows below the heading.
void frmListPostedEM::ComputeTotals() {
    for (int r = 0; r < m_lines.size(); ++r) {
        m_lines[r].kind = flexMSHList->TextMatrix(r + 1, kKindCol).trimmed().toUpper();
        m_lines[r].amount = readPostedAmount(flexMSHList->TextMatrix(r + 1, kAmountCol));
    }
    const PostedTotals totals = SumPostedRows(m_lines, true);
    lblTotalPosted->setText(formatPostedAmount(totals.posted));
    lblTotalReturn->setText(formatPostedAmount(totals.returned));
    lblTotal->setText(formatPostedAmount(totals.total()));
}

// Works on the amounts held in m_lines, so ComputeTotals must have run first. The new amounts go
// back to the grid, and lblTotal is replaced by the total after discount, while the posted and
// returned labels keep their figures.
void frmListPostedEM::SCDiscounter(bool IsDiscount) {
    // Redrawing is held until every amount is written, then switched on again below.
    flexMSHList->setRedraw(false);
    const SeniorTotals totals = ApplySeniorDiscount(m_lines, IsDiscount, gSeniorDiscountPercent);
    for (int r = 0; r < m_lines.size(); ++r) flexMSHList->setTextMatrix(r + 1, kAmountCol, formatPostedAmount(m_lines[r].amount));
    flexMSHList->setRedraw(true);
    lblDiscount->setText(formatPostedAmount(totals.discount));
    lblTotal->setText(formatPostedAmount(totals.total));
}

void frmListPostedEM::cmdPrintList_Click() {
    reportAndEnd(where("cmdPrintList_Click"), [this](ErrorScope&) {
        frmView& view = frmView::instance();
        // The figures are parsed from the labels, so the report gets what the window shows,
        // including a discount set by SCDiscounter.
        view.TotalPosted = readPostedAmount(lblTotalPosted->text());
        view.TotalReturned = readPostedAmount(lblTotalReturn->text());
        view.TotalDiscount = readPostedAmount(lblDiscount->text());
        view.WhatReport = 10;
        // The list is the hospital number's: the report takes it, not a visit.
        view.AdmNum.clear();
        // The view is a shared instance that keeps its fields between uses, so number and totals
        // are set again at each print.
        view.HospNum = lblPatInfo[0]->text().trimmed();
        Prompt::exec(&view);
    });
}

}  // namespace tablora
