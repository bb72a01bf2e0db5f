/*
 * Lays out the request grid, draws its cell pictures and judges from the cells whether a line may
 * be saved. A line's state is kept as text in the grid itself (the Dosage word, "XXX" in Issued,
 * the generic and posted marks), so code that writes those cells must use exactly the words tested
 * here. canSave() asks CanSaveRow() about the lines, which in turn relies on BlankRow() and
 * isCompleteRow(). Row 0 is the header in TextMatrix, while item() counts from the first line,
 * hence the row - 1.
 */
#include "dispensing/RequestGrid.h"
#include "app/GridUtils.h"
#include "dispensing/LinePricing.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <QPixmap>

namespace tablora {

namespace {
// The picture's enum value is stored beside the icon, because cellPicture() could not tell from a
// QIcon which state it shows.
constexpr int kPictureRole = Qt::UserRole + 7;

QIcon pictureIcon(CellPicture picture) {
    QPixmap pixmap(21, 17);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box(4, 2, 12, 12);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(picture == CellPicture::Greyed ? QColor(Qt::lightGray) : QColor(Qt::white));
    p.drawRect(box);
    if (picture == CellPicture::DiscountOn || picture == CellPicture::Check) {
        p.setPen(QPen(picture == CellPicture::Check ? QColor(0, 160, 0) : QColor(Qt::black), 2));
        p.drawPolyline(QPolygon({QPoint(6, 8), QPoint(9, 11), QPoint(14, 4)}));
    } else if (picture == CellPicture::Wrong) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(6, 4, 14, 12);
        p.drawLine(14, 4, 6, 12);
    }
    return QIcon(pixmap);
}

QString trimmed(const FlexGrid& grid, int row, int c) { return grid.TextMatrix(row, c).trimmed(); }

struct ColumnSpec {
    const char* header;
    int width;
};
// Entries are matched to the col enum by position, so a column added there needs its entry at the
// same place here; an entry left out at the end would give an empty header and width 0.
const ColumnSpec kColumns[col::Count] = {
    {"#", 300}, {"Code", 984}, {"Generic Name", 0}, {"Product Description", 3000}, {"Brand Name", 2400},
    {"Supplier", 0}, {"PNF", 0}, {"UOM", 600}, {"Dosage Frq.", 1200}, {"Requested", 996}, {"Issued", 996},
    {"Stock", 696}, {"Amount", 1200}, {"Remarks", 3000}, {"SellPriceIn", 0}, {"RequestNumber", 0},
    {"S.C. Discount", 1284}, {"Requesting Nurse", 3000}, {"Request Date", 1968}, {"Mark", 0}, {"OldAmount", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 504}, {"", 504}, {"BarCode", 984}, {"", 0}};
}  // namespace

void setCellPicture(FlexGrid& grid, int row, int c, CellPicture picture) {
    if (row < 1 || row >= grid.Rows()) return;
    // Writing the cell's own text back makes the grid create the item that the picture is attached
    // to; an untouched cell may have none.
    if (!grid.item(row - 1, c)) grid.setTextMatrix(row, c, grid.TextMatrix(row, c));
    QTableWidgetItem* it = grid.item(row - 1, c);
    it->setData(kPictureRole, int(picture));
    it->setIcon(picture == CellPicture::None ? QIcon() : pictureIcon(picture));
}

CellPicture cellPicture(const FlexGrid& grid, int row, int c) {
    if (row < 1 || row >= grid.Rows()) return CellPicture::None;
    const QTableWidgetItem* it = grid.item(row - 1, c);
    return it ? CellPicture(it->data(kPictureRole).toInt()) : CellPicture::None;
}

QColor nonMedicareColor() { return bgr(0xC0E0FF); }
QColor mdrpColor() { return bgr(0xFF80FF); }
QColor fixedPriceColor() { return bgr(0xFF); }

void setUpRequestGrid(FlexGrid& grid) {
    grid.setRows(1);
    grid.setCols(col::Count);
    grid.setRows(2);
    for (int c = 0; c < col::Count; ++c) {
        grid.setColAlignment(c, c <= 11 ? Qt::AlignLeft : Qt::Alignment());
        grid.setTextMatrix(0, c, QString::fromLatin1(kColumns[c].header));
        grid.setColWidth(c, kColumns[c].width);
    }
}

// Column 0 is left out, so a row holding just its number still counts as blank, as does one with
// nothing but spaces.
bool BlankRow(const FlexGrid& grid, int row) {
    for (int c = 1; c < grid.Cols(); ++c)
        if (!trimmed(grid, row, c).isEmpty()) return false;
    return true;
}

bool isCancelledRow(const FlexGrid& grid, int row) { return trimmed(grid, row, col::Dosage) == QLatin1String("CANCELLED"); }
bool isDelayedRow(const FlexGrid& grid, int row) { return trimmed(grid, row, col::Dosage) == QLatin1String("DELAYED"); }
bool isGenericRow(const FlexGrid& grid, int row) { return grid.TextMatrix(row, col::GenericMark) == QLatin1String("*"); }
// Tested untrimmed: any text counts. RequestPosting writes "P" here once a line is on the stock
// card.
bool isPostedRow(const FlexGrid& grid, int row) { return !grid.TextMatrix(row, col::Posted).isEmpty(); }

bool isCompleteRow(const FlexGrid& grid, int row, bool checkBarcode) {
    if (BlankRow(grid, row)) return false;
    if (leadingNumber(grid.TextMatrix(row, col::Issued)) <= 0) return false;
    if (leadingNumber(grid.TextMatrix(row, col::Amount)) <= 0) return false;
    if (trimmed(grid, row, col::Dosage).isEmpty() || trimmed(grid, row, col::Code).isEmpty()) return false;
    if (isGenericRow(grid, row)) return false;
    return !checkBarcode || grid.TextMatrix(row, col::BarcodeVerified) == QLatin1String("1");
}

// A withdrawn line has "XXX" as its issued quantity and can never be complete, so it is let
// through here and does not hold up the other lines.
bool CanSaveRow(const FlexGrid& grid, int row, bool checkBarcode) {
    if (BlankRow(grid, row)) return false;
    return isCompleteRow(grid, row, checkBarcode) || trimmed(grid, row, col::Issued) == QLatin1String("XXX");
}

// A wholly blank grid passes, but once one line is filled a blank line makes the result false,
// because CanSaveRow() refuses it.
bool canSave(const FlexGrid& grid, bool checkBarcode) {
    bool allBlank = true;
    for (int r = 1; r < grid.Rows() && allBlank; ++r) allBlank = BlankRow(grid, r);
    if (allBlank) return true;
    for (int r = 1; r < grid.Rows(); ++r)
        if (!CanSaveRow(grid, r, checkBarcode)) return false;
    return true;
}

QString TotalCharges(const FlexGrid& grid) {
    double total = 0;
    for (int r = 1; r < grid.Rows(); ++r) total += leadingNumber(grid.TextMatrix(r, col::Amount));
    return formatNumber(total, QStringLiteral("###0.00"));
}

QString headerTotalText(const FlexGrid& grid) {
    // Rounding to four decimals removes the noise of adding doubles. A total that is not negative
    // gets a leading space in the sign's place: 12.5 becomes " 12.5".
    const double total = roundHalfAway(SumGridColumn(grid, col::Amount, 1), 4);
    return (total < 0 ? QString() : QStringLiteral(" ")) + plainNumber(total);
}

// The mark must be "CANCELLED" or "DELAYED" for isCancelledRow() or isDelayedRow() to recognise
// the line later. The loop covers Requested, Issued, Stock and Amount, columns 9 to 12.
void markWithdrawnRow(FlexGrid& grid, int row, const QString& mark) {
    grid.setTextMatrix(row, col::Dosage, mark);
    grid.setTextMatrix(row, col::Remarks, mark);
    for (int c = col::Requested; c <= col::Amount; ++c) grid.setTextMatrix(row, c, QStringLiteral("XXX"));
    setCellPicture(grid, row, col::SCDiscount, CellPicture::Greyed);
}

}  // namespace tablora
