/*
 * Defines the take-home grid's columns as one table that ties each header and width to the line
 * field shown there. An entry's position is its column number, so the table and the thcol
 * constants must change together. The quantity headers alone vary by site and are written over the
 * grid's header row afterwards.
 */
#include "dispensing/takehome/TakeHomeGrid.h"
#include "platform/FlexGrid.h"

namespace tablora {

const EntryColumns& takeHomeColumns() {
    using F = EntryField;
    // The order is the contract: thcol::SCDiscount is 11 and must stay the twelfth entry. Entries
    // with F::None hold their place without a line field; dropping the one at 22 would move
    // OverStockChoice from 23 to 22 and shift everything after it. The table is built on the first
    // call and shared by later ones.
    static const EntryColumns columns{{" ", 300, F::Number},
                                      {"Code", 984, F::Code},
                                      {"Product Description", 3000, F::Description},
                                      {"Dosage Frq.", 1200, F::Dosage},
                                      {"Requested", 996, F::Requested},
                                      {"Issued ", 996, F::Issued},
                                      {"Stock", 696, F::Stock},
                                      {"Amount", 1000, F::Amount},
                                      {"Remarks", 2400, F::Remarks},
                                      {"SellPriceIn", 0, F::UnitPrice},
                                      {"RequestNumber", 0, F::RequestNumber},
                                      {"S.C. Discount", 1284, F::SCDiscount},
                                      {"Requesting Nurse", 1800, F::Nurse},
                                      {"Request Date", 1700, F::RequestDate},
                                      {"Mark", 0, F::DiscountMark},
                                      {"OldAmount", 0, F::OldAmount},
                                      {"", 0, F::RequestedCode},
                                      {"", 0, F::GenericMark},
                                      {"", 0, F::None},
                                      {"Generic Request", 1200, F::None},
                                      {"", 0, F::SellPriceOut},
                                      {"", 0, F::LastUnitPrice},
                                      {"", 0, F::None},
                                      {"", 0, F::OverStockChoice},
                                      {"Fixed Charge", 500, F::FixedCharge},
                                      {"Posted Mark", 500, F::Posted},
                                      {"BarCode", 984, F::BarCode},
                                      {"", 0, F::BarcodeVerified}};
    return columns;
}

// Both cases write the text, so the headers come out right whatever the grid showed before.
void setTakeHomeHeaders(FlexGrid& grid, bool kovira) {
    grid.setTextMatrix(0, thcol::Requested, kovira ? QStringLiteral("Qty Requested") : QStringLiteral("Requested"));
    grid.setTextMatrix(0, thcol::Issued, kovira ? QStringLiteral("Qty Issued ") : QStringLiteral("Issued "));
}

}  // namespace tablora
