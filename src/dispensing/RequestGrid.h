#pragma once
#include <QColor>
#include <QString>

namespace tablora {

class FlexGrid;

// The 32 columns of the in-patient request grid.
namespace col {
enum : int {
    Number = 0, Code = 1, GenericName = 2, Description = 3, BrandName = 4, Supplier = 5, PNF = 6, UOM = 7,
    Dosage = 8, Requested = 9, Issued = 10, Stock = 11, Amount = 12, Remarks = 13, SellPriceIn = 14,
    RequestNumber = 15, SCDiscount = 16, Nurse = 17, RequestDate = 18, Mark = 19, OldAmount = 20,
    RequestedCode = 21, GenericMark = 22, SellPriceOut = 24, LastUnitPrice = 25, OverStockChoice = 27,
    FixedCharge = 28, Posted = 29, BarCode = 30, BarcodeVerified = 31, Count = 32
};
}

// Pictures a cell can carry; tests and the window read them back by name.
enum class CellPicture { None, DiscountOff, DiscountOn, Greyed, Uncheck, Check, Wrong };
void setCellPicture(FlexGrid& grid, int row, int col, CellPicture picture);
CellPicture cellPicture(const FlexGrid& grid, int row, int col);

// Colours of the grid's legends.
QColor nonMedicareColor();   // &HC0E0FF
QColor mdrpColor();          // &HFF80FF
QColor fixedPriceColor();    // &HFF

// Rows, headers and widths of a freshly set-up grid (two rows: one empty line).
void setUpRequestGrid(FlexGrid& grid);

// Line states read from the cells.
bool BlankRow(const FlexGrid& grid, int row);
bool isCancelledRow(const FlexGrid& grid, int row);
bool isDelayedRow(const FlexGrid& grid, int row);
bool isGenericRow(const FlexGrid& grid, int row);
bool isPostedRow(const FlexGrid& grid, int row);
bool isCompleteRow(const FlexGrid& grid, int row, bool checkBarcode);
bool CanSaveRow(const FlexGrid& grid, int row, bool checkBarcode);
// Every line blank, or every line savable.
bool canSave(const FlexGrid& grid, bool checkBarcode);
// Sum of the amounts, "###0.00".
QString TotalCharges(const FlexGrid& grid);
// Sum of the numeric amounts as plain text, a blank before a value that is not negative.
QString headerTotalText(const FlexGrid& grid);
// The marks of a cancelled ("CANCELLED") or delayed ("DELAYED") line.
void markWithdrawnRow(FlexGrid& grid, int row, const QString& mark);

}  // namespace tablora
