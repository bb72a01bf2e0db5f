/*
 * Works out the colours that mark a line's item and paints them, and fills two displays: a legend
 * of antibiotic colours and a grid of earlier orders. colourCodeCell and fixedPriceText only
 * return functions that mark one row when run, while markAntibiotics walks the lines at once. The
 * legend is built hidden and filled later, its labels matched to their texts by position alone.
 * fixedPriceText and markAntibiotics both set text colours, so where their columns overlap the one
 * run last shows.
 */
#include "shared/entry/EntryMarks.h"
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

namespace tablora {

// Colours are written with red in the lowest byte and blue in the highest: the legend's 0xFF0000
// is blue, and its 0x80FF, full red with half green, is orange.
QColor mdrpMark() { return bgr(0xFF80FF); }
QColor fixedPriceMark() { return bgr(0xC0FFC0); }
QColor vatExemptMark() { return bgr(0xFFC0C0); }

QColor codeCellColour(const EntryLine& line) {
    if (line.mdrp) return mdrpMark();
    // An unset fixed charge counts as 0, and a charge of 0 is no mark: the line goes on to the
    // tests after it.
    if (line.fixedCharge.value_or(0) != 0 || !line.sale.fixedPrice.isZero()) return fixedPriceMark();
    if (line.sale.vatExempt) return vatExemptMark();
    return systemColor(SystemColor::InfoBackground);
}

EntryGrid::ItemMarks colourCodeCell(int column) {
    return [column](FlexGrid& grid, int row, const EntryLine& line) {
        grid.setCellBackColor(row, column, codeCellColour(line));
    };
}

EntryGrid::ItemMarks fixedPriceText(int lastColumn, int mdrpColumn) {
    return [lastColumn, mdrpColumn](FlexGrid& grid, int row, const EntryLine& line) {
        // The plain colour is set too, so a line whose fixed charge is gone loses its red when the
        // marks run again.
        const QColor text = line.fixedCharge.value_or(0) != 0 ? bgr(0xFF) : systemColor(SystemColor::WindowText);
        for (int c = 1; c <= lastColumn; ++c) grid.setCellForeColor(row, c, text);
        if (mdrpColumn >= 0)
            grid.setCellBackColor(row, mdrpColumn, line.mdrp ? mdrpMark() : systemColor(SystemColor::InfoBackground));
    };
}

QGroupBox* buildAntibioticLegend(QWidget* parent, const QString& title, bool vertical, QVector<QLabel*>& meanings) {
    auto* legend = new QGroupBox(title, parent);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto* words = new QGridLayout(legend);
    const QList<QPair<QString, unsigned>> colours{{QStringLiteral("PINK"), 0xFF00FF},
                                                  {QStringLiteral("BLUE"), 0xFF0000},
                                                  {QStringLiteral("GREEN"), 0xC000},
                                                  {QStringLiteral("ORANGE"), 0x80FF}};
    // These names, the colours above and the fields in loadAntibioticLegend go together by index;
    // reordering one alone puts a meaning beside the wrong word.
    const char* names[] = {"lblRed", "lblBlue", "lblGreen", "lblOrange"};
    for (int i = 0; i < colours.size(); ++i) {
        auto* word = new QLabel(colours[i].first, legend);
        word->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(bgr(colours[i].second).name()));
        auto* meaning = new QLabel(legend);
        meaning->setObjectName(QLatin1String(names[i]));
        meanings << meaning;
        // In one row, GREEN (i = 2) stands in column 4 and its meaning in column 5.
        words->addWidget(word, vertical ? i : 0, vertical ? 0 : 2 * i);
        words->addWidget(meaning, vertical ? i : 0, vertical ? 1 : 2 * i + 1);
    }
    // Each meaning stands beside its word; the room left goes after the last one.
    if (vertical)
        words->setColumnStretch(2, 1);
    else
        words->setColumnStretch(2 * int(colours.size()), 1);
    legend->hide();
    return legend;
}

bool loadAntibioticLegend(QWidget* legend, const QVector<QLabel*>& meanings) {
    if (!gShowAntibioticColor) return false;
    legend->show();
    // When the procedure gives no row, the labels keep their text, yet the legend stays shown and
    // the result is true.
    Recordset rs = db().call(QStringLiteral("Pharma_GetColorCoding"));
    const char* fields[] = {"RED", "BLUE", "GREEN", "ORANGE"};
    if (!rs.eof())
        for (int i = 0; i < 4 && i < meanings.size(); ++i)
            meanings[i]->setText(QStringLiteral("- ") + rs.text(QLatin1String(fields[i])));
    return true;
}

void markAntibiotics(FlexGrid& grid, const EntryLines& lines, int lastColumn) {
    for (int r = 1; r < lines.Rows(); ++r) {
        const QString colour = GetAntibioticClassColor(lines.line(r).itemCode);
        if (colour.isEmpty()) continue;
        for (int c = 1; c <= lastColumn; ++c) {
            grid.setCellForeColor(r, c, bgr(colour.toUInt()));
            if (QTableWidgetItem* it = grid.item(r - 1, c)) {
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
        }
    }
}

bool MedicareItems::covers(const QString& itemCode) {
    const auto known = m_answers.constFind(itemCode);
    if (known != m_answers.constEnd()) return *known;
    Recordset rs = db().call(QStringLiteral("Pharma_IsMedicareItem"), {itemCode});
    const bool covered = !rs.eof() && rs.text(QStringLiteral("MedicareType")) != QLatin1String("N");
    // A no is kept as well as a yes, and an item without a row counts as not covered.
    m_answers.insert(itemCode, covered);
    return covered;
}

// The badge's background is itself the state: 0xC0C0FF, 0xFF, 0xC0, 0x80, then 0xC0C0FF again. Any
// other colour starts the round.
void blinkVipBadge(QLabel& badge) {
    QPalette p = badge.palette();
    const QColor now = p.color(QPalette::Window);
    QColor next = bgr(0xC0C0FF);
    if (now == bgr(0xC0C0FF))
        next = bgr(0xFF);
    else if (now == bgr(0xFF))
        next = bgr(0xC0);
    else if (now == bgr(0xC0))
        next = bgr(0x80);
    p.setColor(QPalette::Window, next);
    badge.setPalette(p);
}

bool showPreviousOrders(FlexGrid& grid, Recordset& held, const QString& admissionNumber, const QString& itemCode) {
    grid.Clear();
    grid.setRows(2);
    grid.setCols(5);
    grid.setFormatString(QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark"));
    grid.setColumnShares({1, 1, 1, 1, 2}, 6);
    // Emptied before the checks, so a false result never leaves the last item's orders in held.
    held = Recordset();
    if (admissionNumber.trimmed().isEmpty() || itemCode.trimmed().isEmpty()) return false;
    held = gDrug->Drug.ListProfile(admissionNumber.trimmed(), itemCode.trimmed());
    if (held.isEmpty()) return false;
    // Only the heading row stays, so the orders follow it directly. Their values go in by position
    // and must come in the order of the headings.
    grid.setRows(1);
    for (const QVariantList& values : held.rows()) {
        QStringList cells;
        for (const QVariant& v : values) cells << v.toString();
        grid.AddItem(cells.join(u'\t'));
    }
    return true;
}

}  // namespace tablora
