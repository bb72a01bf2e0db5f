#pragma once
#include "cash/assessment/CashDiscounts.h"

#include <QString>

class QWidget;

namespace tablora {

struct DiscountLists;

// The customer boxes as the cashier set them.
struct CustomerBoxes {
    bool inPatient = false, outPatient = false, dialysis = false, varnelo = false;
    QString idNumber;       // the admission number as typed
    QString employeeClass;  // the employee discount type
};

// The patient the admission number found, as the customer boxes show it.
struct ShownPatient {
    QString idNumber, name, hospNumber, room, age;
};

// The assessment window as its presenter sees it: what the cashier set in
// it, and what it shows, asks and moves, in the assessment's words. The
// window does it to its controls; a test's view records it.
class CashEntryView {
public:
    CashEntryView() = default;
    CashEntryView(const CashEntryView&) = delete;
    CashEntryView& operator=(const CashEntryView&) = delete;
    virtual ~CashEntryView() = default;

    // The window, as the parent of the pick-lists and questions the presenter opens.
    virtual QWidget* asWidget() = 0;

    // 1. Transaction information: the customer types, the patient, the checker and the doctor.
    enum class Box { InPatient, OutPatient, Dialysis, Varnelo };
    virtual CustomerBoxes customerBoxes() const = 0;
    virtual void tick(Box box, bool ticked) = 0;
    virtual void showVarneloBox(bool shown) = 0;
    virtual void showCaption(const QString& caption) = 0;
    // Clears the customer's boxes for the customer type now ticked.
    virtual void ClearInfo() = 0;
    virtual void showIdNumber(const QString& idNumber) = 0;
    virtual void showPatient(const ShownPatient& patient) = 0;
    // No patient: the admission number, hospital number and name emptied.
    virtual void clearPatient() = 0;
    virtual void focusIdNumber() = 0;
    virtual void showMarkUp(const QString& markUp) = 0;
    // No customer's mark-up shown.
    virtual void clearMarkUp() = 0;
    virtual void showHospitalPlan(const QString& plan, bool shown) = 0;
    virtual QString checkerCode() const = 0;
    virtual void showCheckerCode(const QString& code) = 0;
    virtual void showCheckerName(const QString& name) = 0;
    virtual QString doctorCode() const = 0;
    virtual void showDoctor(const QString& code, const QString& name) = 0;
    // Back to the doctor's code, while it can be typed in.
    virtual void focusDoctorCode() = 0;

    // 2. The lines: the grid, its current cell and the entry box over it.
    // An empty grid of lines.
    virtual void setGrid() = 0;
    virtual int currentRow() const = 0;
    virtual int currentColumn() const = 0;
    virtual void focusLines() = 0;
    // The line's code cell becomes current and the grid takes the focus.
    virtual void goToCode(int row) = 0;
    virtual void allowClearRow(bool allowed) = 0;
    virtual QString typedEntry() const = 0;
    virtual void showTyped(const QString& text) = 0;
    // The entry box, while shown, keeps the focus for another try.
    virtual void keepTyping() = 0;
    // The entry is taken: the box moves on to the next cell.
    virtual void acceptTyped() = 0;
    virtual void closeTyping() = 0;

    // 3. Amount and 4. Discounts.
    // The discount controls as the cashier set them.
    virtual DiscountChoice discountControls() const = 0;
    // Fills the discount lists without their handlers.
    virtual void showDiscountLists(const DiscountLists& lists) = 0;
    virtual void showTotals(const QString& total, const QString& discount) = 0;
    virtual void clearTotal() = 0;
    virtual QString totalText() const = 0;
    virtual void showVatColumns(bool shown) = 0;
    virtual void chooseNoDiscount() = 0;
    // The class layout: its box ticked or not, may be ticked, its controls usable.
    virtual void tickClassDiscount(bool ticked) = 0;
    virtual void allowClassDiscount(bool allowed) = 0;
    virtual void enableClassDiscount(bool enabled) = 0;
    // The class list on its blank entry and no percent.
    virtual void clearClassDiscount() = 0;
    virtual void chooseClass(const QString& entry) = 0;
    virtual void showClassPercent(const QString& percent) = 0;
    virtual void focusPercent() = 0;
    // The option layout: the other discount types offered or not, the senior-citizen number, ID and rate.
    virtual void showOthers(bool shown) = 0;
    virtual void allowSeniorNumber(bool allowed) = 0;
    virtual void showSeniorId(bool shown) = 0;
    virtual void showDiscountRate(const QString& rate) = 0;
    virtual void focusDiscountType() = 0;
    virtual QString refundText() const = 0;
    virtual void showRefund(const QString& refund) = 0;
    virtual void focusRefund() = 0;
    virtual void showNetOfRefund(const QString& net) = 0;

    // Stand-alone cash mode: the number of the next sale, without "SI", shown in the caption.
    virtual void setSISequenceNumber(const QString& number) = 0;
    virtual const QString& siSequenceNumber() const = 0;
    // The payee of a sale: the customer's name.
    virtual QString payee() const = 0;
};

}  // namespace tablora
