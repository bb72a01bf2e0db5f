#pragma once
#include "cash/assessment/AssessmentSave.h"
#include "cash/assessment/CashDiscounts.h"
#include "cash/assessment/CashPricing.h"
#include "cash/invoices/SalesInvoices.h"
#include "platform/Currency.h"
#include "suite/DrugService.h"

#include <QString>
#include <QVector>
#include <optional>

namespace tablora {

class EntryLines;
struct EntryLine;

// Who an assessment is for, as far as its prices and discounts go.
struct CashCustomer {
    // Both patient boxes may be ticked at a site: the in-patient's wins.
    enum class Kind { WalkIn, InPatient, OutPatient };
    Kind kind = Kind::WalkIn;
    bool dialysis = false;  // "Dialysis Patient / Senior Citizen" ("In-Patient Price" at SOVI)
    bool varnelo = false;   // the Varnelo box ticked
    QString patientId;      // the admission number as typed, trimmed
    double markUp = 0;      // socialized pricing: the patient's mark-up in percent
    QString roomId;
    QString employeeClass;  // the employee discount type

    bool isPatient() const { return kind != Kind::WalkIn; }
};

// The assessment in hand beside its lines: the customer, the discount the
// cashier chose, the lines' prices and discounts, and the totals. The window
// shows what it holds and hands it the cashier's choices.
class CashAssessment {
public:
    CashAssessment(EntryLines& lines, const QString& locationId);

    CashCustomer customer;
    // Another customer type: nothing the last patient brought (mark-up, room) prices the next lines.
    void customerChanged();
    // A new customer: no mark-up, no discount type at cost, no senior-citizen pricing.
    void newCustomer();

    // The discount controls as the cashier set them: option, class, percent, discount type and rate.
    void chooseDiscount(const DiscountChoice& controls);
    // The chosen discount with the site's layout and VAT settings.
    DiscountChoice discount() const;
    // The percent of a discount class's entry ("CF-SENIOR CITIZENS DISCOUNT"); none without a rate.
    static std::optional<double> classRate(const QString& classEntry);
    // Chooses the discount type of the entry and gives the rate to show: "At Cost",
    // the rate, or " " for a type without a rate.
    QString chooseDiscountType(const QString& typeEntry);
    // "Others" is chosen without a discount type.
    bool discountTypeMissing() const;

    // The line of the found item, priced for the customer.
    EntryLine itemLine(const QString& code, const DrugService::DrugObject& drug) const;
    // The prices of the item for the customer: the first rule that applies decides.
    LinePrices linePrices(const QString& code, const EntryLine& line,
                          const DrugService::DrugObject::InventInfo& invent) const;
    // The gross of the line at the quantity, and its in- and out-patient amounts.
    void priceQuantity(EntryLine& line, double quantity) const;
    // Every line at the in-patient price (dialysis, or an in-patient at GUFA), else at the out-patient price.
    void applyPatientPrices();
    // The price the cashier gave a line, and the amount it makes.
    void changePrice(int row, double unitPrice, double amount);

    // The discounts are recomputed as the lines change and again at the save: the option layout, or the
    // class ticked.
    bool discountsInForce() const;
    // Recomputes every line's VAT split, discount and amount from its gross.
    void computeDiscounts();
    // Every line back to its gross.
    void removeDiscounts();
    // Senior-citizen pricing is in force.
    bool scPwd() const { return m_scPwd; }
    // The lines show their VAT and taxable amount.
    bool showsVatSplit() const;
    Currency totalCharges() const;
    Currency totalDiscount() const;

    // The description of the first item without a quantity.
    std::optional<QString> lineWithoutQuantity() const;
    bool canSaveRow(int row) const;
    bool canSave() const;
    // The rows entered that cannot be saved (" 2,  3").
    QString incompleteRows() const;

    AssessmentRules rules() const;
    QVector<AssessmentLine> savedLines() const;
    QVector<AssessmentLine> preNumberedLines() const;
    // The sale's header under the number; its discount type is the one the last grid row gives.
    SalesInvoice salesInvoice(const QString& number, const QString& payee, double refund) const;
    // The discount the slip names.
    QString discountName() const;
    // "CF" for a senior citizen's slip.
    QString seniorMark() const;
    // "Varnelo" for a customer of that plan.
    QString slipPlan() const;

private:
    EntryLines& m_lines;
    const QString m_locationId;
    DiscountChoice m_controls;
    bool m_chargeAtCost = false;
    bool m_scPwd = false;
};

}  // namespace tablora
