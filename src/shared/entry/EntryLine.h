#pragma once
#include "platform/Currency.h"

#include <QString>

#include <optional>

namespace tablora {

// A line withdrawn from a request keeps its values but posts nothing.
// Unit-dose lines add: by-passed, discontinued (its order ends at the save)
// and issued today as a drug of another kind.
enum class LineMark { None, Cancelled, Delayed, ByPassed, Discontinued, IssuedToday };

// Pictures a line cell can carry; tests and windows read them back by name.
enum class CellPicture { None, DiscountOff, DiscountOn, Greyed, Uncheck, Check, Wrong };

// The barcode verification of a line: not asked, asked and open, verified.
enum class BarcodeCheck { NotAsked, Open, Verified };

// The values an entry window's line can carry. Which of them a window shows,
// and in which column, is the window's column table (EntryColumns).
enum class EntryField {
    None,
    Number,
    Code,
    GenericName,
    Description,
    BrandName,
    Supplier,
    PNF,
    UOM,
    Dosage,
    Requested,
    Issued,
    Stock,
    Amount,
    Remarks,
    UnitPrice,
    RequestNumber,
    SCDiscount,
    Nurse,
    RequestDate,
    DiscountMark,
    OldAmount,
    RequestedCode,
    GenericMark,
    SellPriceOut,
    SellPriceIn,
    LastUnitPrice,
    OverStockChoice,
    FixedCharge,
    Posted,
    BarCode,
    BarcodeVerified,
    ActualPrice,
    Gross,
    VAT,
    Taxable,
    Discount,
    AtCost,
    ChargeSlip,
    ListCost,
    MarkUp,
    GSISAmount,
    GrossAmount,
    LineDiscount,
    MarkupIn,
    MarkupOut,
    RateA,
    RateB,
    OutPatientPrice,
    OutPatientAmount,
    MDRP,
    SalePrice,
    Classification,
    ReturnedBefore,
    DiscountType,
    VatExempt,
    DiscountRate,
    UnitDiscount,
    UnitVAT,
    // The amount at the in-patient price.
    InPatientAmount,
    // What an assessed line comes to after its discount.
    SaleAmount
};

// What a line sold for cash carries besides its price and amount: the VAT
// split and discount of the line, and the prices its price was chosen from.
// Its amounts are rounded to two decimals, or to five where the cash
// assessment deducts VAT from every line (finer than Currency).
struct SaleValues {
    std::optional<double> gross, vat, taxable, discount;
    std::optional<double> amount;  // an assessed line's amount after its discount
    Currency atCost;               // average cost of one unit
    Currency sellingPrice;         // the unit price saved; without VAT after a VAT split
    double inPatientPrice = 0, outPatientPrice = 0;
    Currency inPatientAmount, outPatientAmount;  // undiscounted amounts at those prices
    Currency fixedPrice;
    bool seniorDiscountable = false;
    bool vatExempt = false;
    double macDiscPercent = 0, macDiscAmount = 0;  // the manufacturer's discount
    bool plainAmounts = false;                     // amounts shown as plain numbers, not with two decimals
};

// One line of an entry window, as plain values. Texts a user reads in the grid
// are made from these by EntryLine::text, never the other way round.
struct EntryLine {
    QString number;  // the line's position as shown ("2", "2+" for a generic request)
    QString itemCode;
    QString genericName, description, brandName, supplier, pnf, uom;
    QString dosage;
    std::optional<double> requested, issued, stock;
    std::optional<Currency> amount;
    std::optional<Currency> oldAmount;  // the amount before the senior-citizen discount
    QString remarks;
    std::optional<double> unitPrice, sellPriceOut, sellPriceIn, lastUnitPrice, fixedCharge;
    std::optional<double> actualPrice;  // the item's price before any manual change
    // Company prices: the item's list cost, the mark-up it was priced at, its GSIS amount.
    std::optional<double> listCost, markUp, gsisAmount;
    QString requestNumber, nurse, requestDate, requestedCode;
    // A line serving a row of an earlier document (a take-home line, a ward
    // request): the row's own key and what was served of it before the load.
    qint64 earlierRowKey = 0;
    double servedBefore = 0;
    // What the row's units served before charged, undiscounted: a part's
    // discount runs on from there, as its amount does.
    Currency servedBeforeAmount;
    // Account charges (employee and company medicines): the amount before the
    // discount, the discount taken off it, and the item's price references.
    std::optional<Currency> grossAmount, lineDiscount, outPatientAmount;
    std::optional<double> unitCost, unitDiscount, markupIn, markupOut, rateA, rateB, outPatientPrice;
    // The charge slip a return or correction line takes back from; a line
    // holding only its slip is still blank.
    QString chargeSlip;
    // The pharmacy chosen for the line's item, when not the window's location.
    QString locationId;
    // The item's classification; a cash sale posts "A", "B" and "C" as drugs.
    QString classification;
    bool discounted = false;  // the senior-citizen discount is on
    bool generic = false;     // requested by generic name: no drug chosen yet
    bool posted = false;
    bool fixedPrice = false;
    bool mdrp = false;
    // The unit prices are shown with two decimals: a price change or a rule
    // that writes its price so set them; other prices show plain.
    bool priceInCents = false;
    LineMark mark = LineMark::None;
    QString overStockChoice;  // what the pharmacist chose when the quantity passed the stock
    QString barcode;
    BarcodeCheck barcodeCheck = BarcodeCheck::NotAsked;
    CellPicture numberPicture = CellPicture::None;
    SaleValues sale;
    // A line taken back from a paid sale: what earlier returns already took
    // of it, the sale's discount type and rate, and the VAT and what the
    // customer paid of one unit sold.
    std::optional<double> returnedBefore;
    // The earlier document's own row the line takes from (a receipt's, a note's); 0 for none.
    qint64 sourceRow = 0;
    QString discountType;
    std::optional<double> discountRate, unitVat, unitPaid;
    // The amount at the in-patient price, beside outPatientAmount.
    std::optional<Currency> inPatientAmount;

    bool isBlank() const;
    bool hasItem() const { return !itemCode.trimmed().isEmpty(); }
    bool isCancelled() const { return mark == LineMark::Cancelled; }
    bool isWithdrawn() const { return mark != LineMark::None; }
    // Every value a posting needs is there (and the barcode verified when asked).
    bool isComplete(bool checkBarcode) const;
    // Complete, or withdrawn: the save may pass over it.
    bool canSave(bool checkBarcode) const;
    // What an open line still lacks for a save ("a dosage"); empty when nothing.
    QString missingForSave(bool checkBarcode) const;
    // An amount of its own that the discount or a price change may replace.
    bool isPriced() const;
    double issuedQuantity() const { return issued.value_or(0); }
    // Where the line was checked and priced, so where it is issued from: the
    // pharmacy chosen for its item, else the window's location.
    QString stockedAt(const QString& windowLocation) const {
        return locationId.isEmpty() ? windowLocation : locationId;
    }
    Currency amountValue() const { return amount.value_or(Currency()); }

    // The text a grid shows for a field.
    QString text(EntryField field) const;
    CellPicture picture(EntryField field) const;
};

// The amount after a discount of percent, rounded to the centavo. A part of
// a row served in parts (before: what the units served before charged) takes
// the discount of all its units so far less that of the units before.
Currency discountedAmount(Currency base, double percent, Currency before = {});
// Discounts the line's amount by percent, or puts back the amount it had
// before its discount.
void switchDiscount(EntryLine& line, double percent);
// Puts a new undiscounted amount on the line; a discounted line keeps its
// discount of percent on it.
void putAmount(EntryLine& line, Currency amount, double percent);
// Every amount the line carries is one a posting holds (kMaxAmount at most).
bool amountsInRange(const EntryLine& line);

}  // namespace tablora
