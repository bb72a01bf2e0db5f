// frmReturn: choosing charge slips and items, the quantity, cancelling a line.
#include "app/AccountChecks.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/ReturnRules.h"
#include "returns/return/frmReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmListDrugs.h"
#include "suite/ChargeSlipPicker.h"
#include "suite/DrugService.h"
#include "suite/IssuedMedsService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

// Does nothing until a patient is found and the cursor stands on an entry line. In the columns
// that have no list, endLookup(false) only refreshes the buttons and gives the focus back to the
// editor.
void frmReturn::cmdEntry_Click() {
    reportAndEnd(handler("cmdEntry_Click"), [this](ErrorScope& s) {
        s.line(100);
        if (m_patient.patientId.isEmpty() || !lines->isLine(flexMSEntry->Row())) return;
        const int column = flexMSEntry->Col();
        if (column == rcol::ChargeSlip)
            lookupChargeSlip();
        else if (column == rcol::Code)
            lookupItem();
        else
            endLookup(false);
    });
}

void frmReturn::lookupChargeSlip() {
    const QString slip = gChargeSlipList->ShowList(m_patient.patientId, m_patient.name).trimmed();
    // A list left unchosen keeps the line the pharmacist entered.
    if (slip.isEmpty()) return endLookup(false);
    // The whole line is replaced, not just its slip: an item, quantity or price taken from the
    // earlier slip must not stay beside the new one.
    EntryLine fresh;
    fresh.chargeSlip = slip;
    lines->setLine(flexMSEntry->Row(), fresh);
    txtEntry->setText(slip);
    endLookup(true);
}

// Settles the code first, typed or picked from a list, then refuses a duplicate, then checks the
// location, and only then fills the line. Each early return leaves the line's stored values as
// they were, except the duplicate's, which clears its item.
void frmReturn::lookupItem() {
    const int row = flexMSEntry->Row();
    const EntryLine line = lines->line(row);
    QString code = txtEntry->text().trimmed();
    QString slip = line.chargeSlip.trimmed();
    // The line's own quantity stands when the typed code was issued to the patient; a pick from
    // the list replaces it below.
    double issued = line.requested.value_or(0);
    if (gDrug->Drug.QuantityIssued(m_patient.patientId, code) == 0) {
        // An empty cell goes straight to the list; only a typed code earns the message.
        if (!code.isEmpty())
            Prompt::message(QStringLiteral("That medicine was not posted to the patient."), QStringLiteral("Tablora"),
                            Prompt::Icon::Information);
        IssuedMedsService& issuedMeds = *gIssuedMeds;
        // Without a slip on the line the list also decides the slip, so Chargeslip is read only
        // after the list has closed. With one, the choice is made for that slip and the slip
        // stays.
        if (slip.isEmpty()) {
            code = issuedMeds.ListIssuedbyDrugs(m_patient.patientId);
            slip = issuedMeds.Chargeslip.trimmed();
        } else {
            code = issuedMeds.ShowList(m_patient.patientId, slip, m_patient.name);
        }
        issued = issuedMeds.IssuedQuantity;
        txtEntry->setText(code);
    }
    // A code confirmed again keeps the line's own slip and issued quantity.
    if (code.isEmpty()) return endLookup(false);
    const int at = returnLinePosition(*lines, code, slip);
    if (at == row) return endLookup(true);
    if (at != 0) {
        Prompt::message(m_twin.inPatient ? QStringLiteral("Item already on the list")
                                         : QStringLiteral("Drug code is already in line  %1.").arg(at),
                        QStringLiteral("Tablora"));
        // The refused code goes with the line's item: the other lines save as they stand.
        EntryLine cleared;
        // The out-patient line keeps its slip, so another item of it can be chosen at once; the
        // in-patient line goes blank altogether.
        if (!m_twin.inPatient) cleared.chargeSlip = line.chargeSlip;
        lines->setLine(row, cleared);
        refreshTotal();
        refreshButtons();
        editor->showCell();
        return;
    }
    // The chooser names this line's pharmacy; the workstation's location stays.
    const QString location = frmListDrugs::ChooseLocation(this);
    // The workstation's location serves only for the check when none was chosen. The line itself
    // stores the choice as it came, even empty, and posting then settles the location with the
    // window's.
    const QString keptAt = location.isEmpty() ? gLocationID : location;
    // This search must come before fillItem, which takes the name, description and stock from
    // gDrug->Drug without searching again.
    if (!isKeptAt(code, keptAt)) return endLookup(false);
    fillItem(row, slip, issued, keptAt);
    lines->edit(row, [&](EntryLine& l) {
        l.itemCode = code;
        l.locationId = location;
    });
    if (m_twin.inPatient) refreshTotal();
    endLookup(true);
}

// Fills what the drug and the slip supply; the caller sets the item code and location afterwards.
// The drug must already be the current one in gDrug->Drug.
void frmReturn::fillItem(int row, const QString& slip, double issued, const QString& keptAt) {
    const DrugService::DrugObject& drug = gDrug->Drug;
    const QString code = drug.DrugCode.trimmed();
    // The slip's own rows price the line: the unit price shown is the one its amount is taken back at.
    const SlipLine issuedLine = SlipLine::read(m_patient.patientId, slip, code);
    // The price is the item's whole charge on the slip over its issued quantity, to four places:
    // 100.00 for 30 units gives 3.3333. With no issued quantity the line keeps the price it had.
    const double unitPrice = issued > 0 ? issuedLine.chargedUnitPrice() : lines->line(row).unitPrice.value_or(0);
    // The brand was read with the drug's search.
    const QString brand = m_twin.inPatient ? ReadItemFacts(code, keptAt).brandName : QString();
    lines->edit(row, [&](EntryLine& l) {
        l.chargeSlip = slip;
        l.description = drug.DrugName + u' ' + drug.Description;
        l.stock = drug.Invent.StockOnHand;
        l.requested = issued;
        l.unitPrice = unitPrice;
        if (m_twin.presetsQuantity) {
            // What is left to take back, never more than the slip issued.
            l.brandName = brand;
            l.issued = issuedLine.left();
            l.amount = issuedLine.takeBack(issuedLine.left());
        } else {
            // No amount is shown until commitQuantity has accepted a quantity and valued it.
            l.amount.reset();
        }
    });
}

// Moves to the next cell only when the look-up was accepted and the editor holds text; otherwise
// the user stays in the cell to try again.
void frmReturn::endLookup(bool accepted) {
    refreshButtons();
    if (txtEntry->text().trimmed().isEmpty() || !accepted) {
        if (txtEntry->isVisible()) txtEntry->setFocus();
        return;
    }
    editor->acceptAndMoveRight();
}

void frmReturn::commitQuantity(const QString& typed) {
    reportAndEnd(handler("txtEntry_DblClick"), [&](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (m_patient.patientId.isEmpty() || !lines->isLine(row)) return;
        const EntryLine& line = lines->line(row);
        // The slip is read again for each quantity typed, so the limit follows what has been taken
        // back by now, not what was left when the item was chosen.
        const SlipLine issuedLine = SlipLine::read(m_patient.patientId, line.chargeSlip, line.itemCode);
        double quantity = 0;
        // With 10 issued and 4 taken back, 6 passes and 7 is above the limit. A fraction is
        // refused unless the slip's issued total is itself fractional. The quantity stays 0 unless
        // the check accepts it.
        const ReturnQuantity check = checkReturnQuantity(typed, issuedLine, &quantity);
        s.line(102);
        if (check != ReturnQuantity::Accepted) {
            ShowInfo(returnQuantityMessage(check));
            txtEntry->setFocus();
            return;
        }
        // The last units get the rest of the charge rather than a unit price. For 3 units charged
        // 10.00 and returned singly, the amounts are 3.33, 3.33 and 3.34.
        const Currency amount = issuedLine.takeBack(quantity);
        lines->edit(row, [quantity, amount](EntryLine& l) {
            l.issued = quantity;
            l.amount = amount;
        });
        refreshTotal();
        refreshButtons();
        editor->acceptAndMoveRight();
    });
}

void frmReturn::cmdClearRow_Click() {
    reportAndEnd(handler("cmdClearRow_Click"), [this](ErrorScope& s) {
        s.line(100);
        const int row = flexMSEntry->Row();
        if (!lines->isLine(row) || lines->line(row).isBlank()) return;
        // Any answer but Yes leaves the line untouched.
        if (Prompt::askBeforeDestroying(QStringLiteral("Are you sure to delete the request?"),
                                        QStringLiteral("Tablora"), Prompt::Icon::Question,
                                        Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        s.line(102);
        // The row becomes a blank line, which the save passes over; the total is worked out after
        // it, so that the deleted amount drops out.
        lines->setLine(row, EntryLine());
        refreshTotal();
        cmdClearRow->setEnabled(false);
        editor->hideEditors();
        txtEntry->clear();
        if (flexMSEntry->isEnabled()) flexMSEntry->setFocus();
        refreshButtons();
    });
}

}  // namespace tablora
