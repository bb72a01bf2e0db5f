// frmCommEntryPres: the "..." look-ups, the barcode check and the cancel of a line.
#include "app/ItemLookups.h"
#include "app/PatientChecks.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/TakeHomePosting.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryLookup.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/ScanCheck.h"
#include "shared/frmListDrugs.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/SessionLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
DrugPickList& takeHomeDrugs() { return drugPickList(QStringLiteral("frmCommEntryPres")); }
}  // namespace

void frmCommEntryPres::lookupDrug(bool& accepted) {
    // The pharmacy chosen is this line's: the window's other lines stay where they were checked.
    const QString chosen = frmListDrugs::ChooseLocation(this);
    const QString location = chosen.isEmpty() ? m_locationID : chosen;
    const QString text = txtEntry->text();
    if (!isNumericText(text))
        txtEntry->setText(gByGeneric ? takeHomeDrugs().ShowList() : takeHomeDrugs().ShowList(text, location));
    if (gCheckBarcode) {
        ScanCheckActions actions;
        actions.cancelLine = [this](int) { return cancelCurrentLine(); };
        actions.changeLine = [this, location](int r, const QString&) { return substituteFromEditor(r, location); };
        accepted = ScanCheck(this, *lines, *flexMSEntry, *editor, thcol::Code).run(actions);
        return;
    }
    const int row = flexMSEntry->Row();
    if (gByGeneric) txtEntry->setText(GetItemByGeneric(txtEntry->text().trimmed()));
    // Compared after the generic name became its item: two lines never post one item.
    accepted = substituteFromEditor(row, location);
}

bool frmCommEntryPres::substituteFromEditor(int row, const QString& locationId) {
    const QString code = txtEntry->text().trimmed();
    if (lines->findItem(code, row) ||
        (gCheckBarcode && !code.isEmpty() && lines->findItem(GetItemByBarcode(code), row))) {
        Prompt::message(QStringLiteral("The same medicine was already requested"), QStringLiteral("Tablora"),
                        Prompt::Icon::Exclamation);
        return false;
    }
    if (!gDrug->Drug.SearchDrug(code, locationId)) {
        txtEntry->setFocus();
        return false;
    }
    if (gDrug->Drug.Status) {
        Prompt::message(QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff."),
                        QStringLiteral("Tablora"));
        return false;
    }
    EntryLine line = lines->line(row);
    line.locationId = locationId;
    takeDrug(line);
    // A quantity already committed is checked again against the new item's stock.
    if (!quantityStands(lineStep().itemChanged(line))) return false;
    lines->setLine(row, line);
    lblPatInfo[6]->setText(TotalCharges());
    // The box takes the found item's own code, also when a barcode was scanned.
    txtEntry->setText(gDrug->Drug.DrugCode);
    return true;
}

void frmCommEntryPres::lookupDosage(bool& accepted) {
    accepted = lookUpDosage(*txtEntry);
    if (!accepted) return;
    // The requested quantity stays: it is what is left of the prescription.
    lines->edit(flexMSEntry->Row(), [](EntryLine& line) { line.dosage = gDosage->DosageID; });
}

bool frmCommEntryPres::cancelCurrentLine() {
    const bool cancelled = withdrawCurrentLine(
        QStringLiteral("Are you sure to cancel the request?"), LineMark::Cancelled, [this](const EntryLine& line) {
            // A line this window cancelled has its row withdrawn already. Only the line's own row is
            // withdrawn, by its key: another row of the item is another line.
            if (line.isCancelled()) return Refusal();
            if (Refusal taken = cancelHomeMed(line)) return taken;
            // Elsewhere the site's cancel withdraws the ward's open line of the item the ward asked for.
            if (PharmaSwitches().IsKeelmarHospital()) return Refusal();
            const QString requested = line.requestedCode.trimmed().isEmpty() ? line.itemCode : line.requestedCode;
            CancelNursingRequest(admission(), QStringLiteral("PH"), requested.trimmed(), gCurrentUser->EmployeeCode, 1);
            return Refusal();
        });
    if (cancelled) lblPatInfo[6]->setText(plainNumber(lines->total().toDouble()));
    return cancelled;
}

void frmCommEntryPres::cmdCancel_Click() {
    reportAndEnd(where("cmdCancel_Click"), [this](ErrorScope& s) {
        s.line(100);
        cancelCurrentLine();
    });
}

}  // namespace tablora
