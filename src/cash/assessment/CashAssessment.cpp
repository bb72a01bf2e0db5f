/*
 * Prices and discounts the entry lines of a cash assessment and hands them over as values to save.
 * itemLine builds a priced line from an item code, the quantity and price methods work out its
 * amounts, computeDiscounts applies the chosen discount, and savedLines or preNumberedLines
 * converts the result. The chosen discount is kept apart from the site's switches, and discount()
 * joins the two whenever they are needed. computeDiscounts also records whether senior-citizen
 * pricing is in force, which rules() and salesInvoice pass on, so it has to run before them.
 */
#include "cash/assessment/CashAssessment.h"
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/PriceLookups.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/DiscountTables.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLines.h"

namespace tablora {

namespace {
using Option = DiscountChoice::Option;

}  // namespace

CashAssessment::CashAssessment(EntryLines& lines, const QString& locationId)
    : m_lines(lines), m_locationId(locationId) {}

// The prices already on the lines stay as they are, as does the chosen discount; only the mark-up
// and room of the previous customer go.
void CashAssessment::customerChanged() {
    customer.markUp = 0;
    customer.roomId.clear();
}

void CashAssessment::newCustomer() {
    customerChanged();
    m_chargeAtCost = false;
    m_scPwd = false;
}

void CashAssessment::chooseDiscount(const DiscountChoice& controls) { m_controls = controls; }

// Layout, at-cost flag and VAT settings are overwritten on every call, so values for them in the
// controls passed to chooseDiscount have no effect.
DiscountChoice CashAssessment::discount() const {
    DiscountChoice c = m_controls;
    c.optionLayout = gOptDiscountType;
    c.chargeAtCost = m_chargeAtCost;
    c.regularVat = PharmaSwitches().ActivateCashierRegularVATDeduction(gClientCode);
    c.vatInPrices = gInvSwitch106;
    return c;
}

std::optional<double> CashAssessment::classRate(const QString& classEntry) {
    const std::optional<DiscountRate> row = discountRateOf(classEntry);
    if (!row) return std::nullopt;
    return row->rate;
}

// Also sets whether lines are charged at cost, which discount() passes on. An unknown type clears
// that flag and returns a blank; a rate of 20 returns "20", an at-cost type "At Cost" whatever its
// rate.
QString CashAssessment::chooseDiscountType(const QString& typeEntry) {
    const std::optional<DiscountRate> row = discountRateOf(typeEntry);
    m_chargeAtCost = row && row->chargeAtCost;
    if (!row) return QStringLiteral(" ");
    return m_chargeAtCost ? QStringLiteral("At Cost") : plainNumber(row->rate);
}

bool CashAssessment::discountTypeMissing() const {
    return m_controls.option == Option::Others && m_controls.othersText.trimmed().isEmpty();
}

EntryLine CashAssessment::itemLine(const QString& code, const DrugService::DrugObject& drug) const {
    const DrugService::DrugObject::InventInfo& invent = drug.Invent;
    EntryLine line;
    line.itemCode = code;
    line.description = drug.DrugName + u' ' + drug.Description;
    const ItemFacts facts = ReadItemFacts(code, m_locationId);
    line.brandName = facts.brandName;
    line.genericName = facts.genericName;
    line.uom = facts.unitOfMeasure;
    line.sale.fixedPrice = facts.fixedPrice;
    line.mdrp = facts.mdrp;
    // Fixed price and mdrp must be on the line by now: linePrices reads both from it, not from the
    // facts.
    const LinePrices prices = linePrices(code, line, facts, invent);
    line.unitPrice = prices.price;
    line.sale.sellingPrice = Currency::fromDouble(prices.price);
    line.sale.inPatientPrice = prices.inPrice;
    line.sale.outPatientPrice = prices.outPrice;
    line.stock = invent.StockOnHand;
    line.markupIn = invent.MarkupIn;
    line.markupOut = invent.MarkupOut;
    line.sale.atCost = Currency::fromDouble(invent.AverageCost);
    line.sale.seniorDiscountable = facts.seniorDiscounted;
    if (gMarkUpGroup) line.sale.vat = Round2(GetMarkUp(code.trimmed()).vat, discount().regularVat);
    line.sale.macDiscPercent = invent.MacDiscPercent;
    line.sale.macDiscAmount = invent.MacDiscAmount;
    line.sale.vatExempt = gInvSwitch106 && facts.vatExempt;
    return line;
}

// Gathers what chooseLinePrices decides on. The customer's plan and HMO class are looked up only
// where the matching switch is on, and their special prices only for a customer who qualifies.
LinePrices CashAssessment::linePrices(const QString& code, const EntryLine& line, const ItemFacts& facts,
                                      const DrugService::DrugObject::InventInfo& invent) const {
    const QString& patient = customer.patientId;
    PriceRuleInputs in;
    in.fixedPrice = line.sale.fixedPrice;
    in.mdrp = line.mdrp;
    if (in.mdrp) in.mdrpPrice = facts.mdrpPrice;
    in.sellIn = invent.SellingPriceIn;
    in.sellOut = invent.SellingPriceOut;
    in.averageCost = invent.AverageCost;
    in.socialize = gSocializePricing;
    in.markUp = customer.markUp;
    in.costBased = clientIs("ZOB");
    in.varneloEnabled = gVarneloEnabled;
    if (in.varneloEnabled) {
        in.varneloCustomer = customer.varnelo || GetHospitalPlan(patient) == QLatin1String("VARNELO");
        if (in.varneloCustomer) in.varneloPrice = GetVarneloPrice(code, m_locationId);
    }
    in.hmoEnabled = gHMOMarkup;
    if (in.hmoEnabled) {
        in.hmoCustomer = GetHMOClass(patient) == QLatin1String("HMO");
        if (in.hmoCustomer)
            in.hmoPrice = GetHMOPrice(code, patient, m_locationId, invent.SellingPriceOut, gInvSwitch104);
    }
    in.dialysis = customer.dialysis;
    in.markUpGroup = gMarkUpGroup;
    in.rateA = invent.RateA;
    in.markupIn = invent.MarkupIn;
    in.markupOut = invent.MarkupOut;
    in.inPatient = customer.kind == CashCustomer::Kind::InPatient;
    in.vatExemptAtInPatientPrice = gInvSwitch106 && GetPharmaSwitch(QStringLiteral("25")) && facts.vatExempt;
    return chooseLinePrices(in);
}

// Fills the gross and the two patient-kind amounts but not sale.amount. At 12.50 and a quantity of
// 3 the gross is 37.50; a line without a unit price comes to 0.
void CashAssessment::priceQuantity(EntryLine& line, double quantity) const {
    line.sale.gross = Round2(line.unitPrice.value_or(0) * quantity, discount().regularVat);
    line.sale.inPatientAmount = Currency::fromDouble(line.sale.inPatientPrice) * quantity;
    line.sale.outPatientAmount = Currency::fromDouble(line.sale.outPatientPrice) * quantity;
}

// Puts every sale line back on the item's own in-patient or out-patient price. Amount and gross
// become the full price times quantity, so a discount taken off the amount earlier has to be
// computed again.
void CashAssessment::applyPatientPrices() {
    const bool inPrice = customer.dialysis || (clientIs("GUFA") && customer.kind == CashCustomer::Kind::InPatient);
    const bool regular = discount().regularVat;
    for (int row = 1; row < m_lines.Rows(); ++row) {
        if (!isSaleLine(m_lines.line(row))) continue;
        m_lines.edit(row, [&](EntryLine& line) {
            const double price = inPrice ? line.sale.inPatientPrice : line.sale.outPatientPrice;
            line.unitPrice = price;
            line.sale.sellingPrice = Currency::fromDouble(price);
            line.sale.amount = Round2(price * line.issuedQuantity(), regular);
            line.sale.gross = line.sale.amount;
        });
    }
}

// At ZATER the amount passed in is ignored: a price of 100 for 2 at a VAT rate of 12 charges 224.
// The item's in-patient and out-patient prices are left alone, so a later applyPatientPrices
// replaces the price given here.
void CashAssessment::changePrice(int row, double unitPrice, double amount) {
    const double quantity = m_lines.line(row).issuedQuantity();
    // One site's price is given before VAT.
    const double charged = clientIs("ZATER") ? unitPrice * quantity * (1 + gVATRate / 100) : amount;
    const bool regular = discount().regularVat;
    m_lines.edit(row, [&](EntryLine& l) {
        // The line is priced at what the cashier gave from now on: shown, recomputed and saved.
        l.unitPrice = unitPrice;
        l.sale.sellingPrice = Currency::fromDouble(unitPrice);
        l.sale.amount = Round2(charged, regular);
        l.sale.gross = l.sale.amount;
        l.sale.outPatientAmount = Currency::fromDouble(unitPrice * quantity);
    });
}

// In the option layout this is true even with no option chosen.
bool CashAssessment::discountsInForce() const { return gOptDiscountType || m_controls.typeA; }

void CashAssessment::computeDiscounts() { m_scPwd = ComputeAllAssessmentDiscounts(m_lines, discount()); }

// Without a discount no line is in senior-citizen pricing.
void CashAssessment::removeDiscounts() {
    RemoveAssessmentDiscounts(m_lines, discount().regularVat);
    m_scPwd = false;
}

bool CashAssessment::showsVatSplit() const { return m_scPwd || discount().regularVat; }

Currency CashAssessment::totalCharges() const { return GetTotalCharges(m_lines); }

Currency CashAssessment::totalDiscount() const { return GetTotalDiscount(m_lines, discount()); }

std::optional<QString> CashAssessment::lineWithoutQuantity() const {
    for (int row = 1; row < m_lines.Rows(); ++row) {
        const EntryLine& line = m_lines.line(row);
        if (isSaleLine(line) && line.issuedQuantity() == 0) return line.description;
    }
    return std::nullopt;
}

// Stricter than lineWithoutQuantity: a negative quantity fails here too, as does an item code of
// nothing but blanks.
bool CashAssessment::canSaveRow(int row) const {
    const EntryLine& line = m_lines.line(row);
    return !line.isBlank() && line.issuedQuantity() > 0 && !line.itemCode.trimmed().isEmpty();
}

bool CashAssessment::canSave() const {
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (canSaveRow(row)) return true;
    return false;
}

// Rows 2 and 5 come out as " 2,  5", each number bringing its own leading blank. Wholly blank rows
// do not count as incomplete.
QString CashAssessment::incompleteRows() const {
    QStringList rows;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (!m_lines.line(row).isBlank() && !canSaveRow(row)) rows << u' ' + QString::number(row);
    return rows.join(QStringLiteral(", "));
}

// Read afresh on each call; scPwd is the result of the last computeDiscounts, or false after
// removeDiscounts or newCustomer.
AssessmentRules CashAssessment::rules() const {
    AssessmentRules r;
    r.site = gClientCode;
    r.amountIsGross = AssessmentAmountIsGross();
    r.switch13 = GetPharmaSwitch(QStringLiteral("13"));
    r.seniorRate = gSeniorRate;
    r.scPwd = m_scPwd;
    r.employeeDiscount = gEmployeeDiscountPH;
    r.employeeClass = customer.employeeClass;
    return r;
}

// Takes every sale line, also one with no quantity, which lineWithoutQuantity can find beforehand.
// Discount and rules are read once, so all lines are saved under the same ones.
QVector<AssessmentLine> CashAssessment::savedLines() const {
    const DiscountChoice choice = discount();
    const AssessmentRules r = rules();
    QVector<AssessmentLine> saved;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (isSaleLine(m_lines.line(row))) saved << assessmentLine(m_lines.line(row), choice, r);
    return saved;
}

// The senior rate is passed directly, as this kind of save applies none of the other rules.
QVector<AssessmentLine> CashAssessment::preNumberedLines() const {
    const DiscountChoice choice = discount();
    QVector<AssessmentLine> saved;
    for (int row = 1; row < m_lines.Rows(); ++row)
        if (isSaleLine(m_lines.line(row))) saved << preNumberedLine(m_lines.line(row), choice, gSeniorRate);
    return saved;
}

// The invoice carries a single discount type, taken from the last row.
SalesInvoice CashAssessment::salesInvoice(const QString& number, const QString& payee, double refund) const {
    SalesInvoice invoice;
    invoice.number = number;
    invoice.total = totalCharges().toDouble();
    invoice.discount = totalDiscount().toDouble();
    invoice.payee = payee;
    invoice.discountType = GetRowDiscountInfo(m_lines.line(m_lines.Rows() - 1), discount(), rules()).type;
    invoice.refund = refund;
    invoice.scPwd = m_scPwd;
    return invoice;
}

QString CashAssessment::discountName() const {
    // The class layout names its class: its options stay on None.
    if (!gOptDiscountType) return m_controls.typeA ? m_controls.classText : QStringLiteral("None");
    switch (m_controls.option) {
    case Option::SeniorCitizen: return QStringLiteral("Senior Citizen");
    case Option::Others: return m_controls.othersText;
    case Option::None: break;
    }
    return QStringLiteral("None");
}

// Either a class starting with "CF" while typeA is on or the senior option sets the mark; which
// layout is in use is not asked.
QString CashAssessment::seniorMark() const {
    const bool senior = (m_controls.classText.left(2) == QLatin1String("CF") && m_controls.typeA) ||
                        m_controls.option == Option::SeniorCitizen;
    return senior ? QStringLiteral("CF") : QString();
}

// Empty where gVarneloEnabled is off; a customer marked varnelo gets the name without a plan
// lookup.
QString CashAssessment::slipPlan() const {
    if (!gVarneloEnabled) return {};
    return customer.varnelo ? QStringLiteral("Varnelo") : GetHospitalPlan(customer.patientId);
}

}  // namespace tablora
