/*
 * Builds the column tables of the two request grids and gives one legend colour. Each table is a
 * function-local static, built on the first call and handed out by reference afterwards. The
 * out-patient table is cut from the in-patient one, so a change to a shared column reaches both. A
 * column's place in the list is its number, which has to agree with the col and opcol enums.
 */
#include "dispensing/request/CommEntryGrid.h"
#include "platform/Geometry.h"

namespace tablora {

const EntryColumns& requestColumns() {
    using F = EntryField;
    // Position counts here: the unnamed None entries hold places 23 and 26, so that SellPriceOut
    // stays at 24 and OverStockChoice at 27.
    static const EntryColumns columns{{"#", 300, F::Number},
                                      {"Code", 984, F::Code},
                                      {"Generic Name", 0, F::GenericName},
                                      {"Product Description", 3000, F::Description},
                                      {"Brand Name", 2400, F::BrandName},
                                      {"Supplier", 0, F::Supplier},
                                      {"PNF", 0, F::PNF},
                                      {"UOM", 600, F::UOM},
                                      {"Dosage Frq.", 1200, F::Dosage},
                                      {"Requested", 996, F::Requested},
                                      {"Issued", 996, F::Issued},
                                      {"Stock", 696, F::Stock},
                                      {"Amount", 1200, F::Amount},
                                      {"Remarks", 3000, F::Remarks},
                                      {"SellPriceIn", 0, F::UnitPrice},
                                      {"RequestNumber", 0, F::RequestNumber},
                                      {"S.C. Discount", 1284, F::SCDiscount},
                                      {"Requesting Nurse", 3000, F::Nurse},
                                      {"Request Date", 1968, F::RequestDate},
                                      {"Mark", 0, F::DiscountMark},
                                      {"OldAmount", 0, F::OldAmount},
                                      {"", 0, F::RequestedCode},
                                      {"", 0, F::GenericMark},
                                      {"", 0, F::None},
                                      {"", 0, F::SellPriceOut},
                                      {"", 0, F::LastUnitPrice},
                                      {"", 0, F::None},
                                      {"", 0, F::OverStockChoice},
                                      {"Fixed Charge", 504, F::FixedCharge},
                                      {"Posted Mark", 504, F::Posted},
                                      {"BarCode", 984, F::BarCode},
                                      {"", 0, F::BarcodeVerified}};
    return columns;
}

const EntryColumns& outpatientRequestColumns() {
    using F = EntryField;
    static const EntryColumns columns = [] {
        // Takes columns 0 to 13; mid returns a copy, so the shared in-patient table stays as it
        // is.
        EntryColumns c = requestColumns().mid(0, opcol::UnitPrice);
        c << EntryColumn{"Unit Price", 960, F::UnitPrice};
        // Takes 24 - 15 = 9 columns, RequestNumber to the unnamed one at 23, which keep their
        // numbers because one price column replaced another at 14.
        c += requestColumns().mid(col::RequestNumber, col::SellPriceOut - col::RequestNumber);
        // From 24 on the order is this grid's own: LastUnitPrice is left out and SellPriceIn
        // stands at 25, so OverStockChoice falls on 26, not 27.
        c << EntryColumn{"", 0, F::SellPriceOut} << EntryColumn{"SellPriceIn", 0, F::SellPriceIn}
          << EntryColumn{"", 0, F::OverStockChoice} << EntryColumn{"Fixed Charge", 504, F::FixedCharge}
          << EntryColumn{"Posted Mark", 504, F::Posted} << EntryColumn{"BarCode", 984, F::BarCode}
          << EntryColumn{"", 0, F::BarcodeVerified};
        return c;
    }();
    return columns;
}

// The constant reads blue, green, red: C0, E0, FF.
QColor nonMedicareColor() { return bgr(0xC0E0FF); }

}  // namespace tablora
