// The barcode labels of a request's lines, and frmCommEntry's command that prints them.
#include "dispensing/request/CommEntryLabels.h"
#include "app/ItemLookups.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/Barcode.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/dialogs/frmBarcodeSettings.h"
#include "reports/engine/LabelPrinter.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/PrintRun.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "suite/DrugService.h"

#include <QLabel>

#include <cmath>

namespace tablora {

namespace {

// Compares the whole name without regard to case; a font under another name gets no start and stop
// characters.
bool isCode39Font(const QString& font) {
    const QString name = font.toUpper();
    return name == QLatin1String("FREE 3 OF 9") || name == QLatin1String("IDAUTOMATIONHC39M");
}

// The barcode line's text: a Code 39 font needs its start and stop characters, by the font the printer reports.
QString barcodeLine(const QString& barcode, const BarcodeLabelSetup& setup) {
    // Sets the font on the shared printer just to read back the name it reports. It stays set
    // afterwards, which does no harm to the labels because printLabel sets the font again for each
    // line. With a Code 39 font, 12345 becomes *12345*.
    LabelPrinter::current().setFontName(setup.font);
    if (!isCode39Font(LabelPrinter::current().FontName())) return barcode;
    return QStringLiteral("*") + barcode + QStringLiteral("*");
}

// Lays out one label without printing it. The barcode arrives as barcodeLine made it, and the
// caller words the quantity line, since that depends on whether the line gets one label or one per
// unit.
Label oneLabel(const EntryLine& l, const QString& barcode, const LabelPatient& patient, const BarcodeLabelSetup& setup,
               const QString& quantityLine) {
    Label label;
    label.top = setup.top;
    label.left = setup.left;
    auto text = [&](const QString& t) { label.lines.append({t, setup.textFont, setup.textSize, /*atLeft*/ true}); };
    text((patient.name + QStringLiteral("(") + patient.age.trimmed() + QStringLiteral(")")).toUpper());
    text(QStringLiteral(" Room: ") + patient.room.trimmed());
    label.lines.append({barcode, setup.font, setup.fontSize, /*atLeft*/ true});
    // The search comes first because the generic name is read from the shared drug object it
    // fills; an item not found gets a label without that line.
    if (gDrug->Drug.SearchDrug(l.text(EntryField::Code))) text(gDrug->Drug.GenericName.toUpper());
    text(l.text(EntryField::Description).toLower());
    text(quantityLine);
    text(l.text(EntryField::RequestDate));
    const QString remarks = l.text(EntryField::Remarks);
    // Remarks of blanks alone add no line. Others start at position 0 instead of the label's left
    // margin.
    if (!remarks.trimmed().isEmpty()) label.lines.append({remarks, setup.textFont, setup.textSize, /*atLeft*/ false});
    return label;
}

// One label as a job of its own: a failure throws the printer's reason.
void printLabel(LabelPrinter& printer, const Label& label) {
    // The height is set once per label, while font, size and horizontal position are set again for
    // each line, because the barcode and the remarks differ from the rest.
    printer.setCurrentY(label.top);
    for (const LabelLine& line : label.lines) {
        printer.setFontName(line.font);
        printer.setFontSize(line.size);
        printer.setCurrentX(line.atLeft ? label.left : 0);
        if (!printer.Print(line.text)) throw AppError(kPrintFault, QStringLiteral("Label"), printer.lastError());
    }
    if (!printer.EndDoc()) throw AppError(kPrintFault, QStringLiteral("Label"), printer.lastError());
}

}  // namespace

// Builds the labels in grid order, starting at row 1, and prints nothing. Items that cannot be
// labelled are told to the user one by one while the list is built, and the remaining lines still
// get theirs.
QList<Label> RequestLabels(const EntryLines& lines, const LabelPatient& patient, const BarcodeLabelSetup& setup) {
    QList<Label> labels;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.isCancelled()) continue;
        const QString code = l.text(EntryField::Code);
        Recordset rs = db().open(
            QStringLiteral("SELECT ISNULL(BarCode, '') AS BarCode, ISNULL(ItemName, '') AS ItemName, "
                           "ISNULL(ItemDesc, '') AS ItemDesc FROM INVENTORY..tbInvMaster WHERE ItemID = %1")
                .arg(textKey()),
            {code});
        // An item missing from the inventory master is passed over without a message, unlike one
        // that has no barcode.
        if (rs.eof()) continue;
        const QString barcode = rs.text(QStringLiteral("BarCode"));
        const QString name = rs.text(QStringLiteral("ItemName"));
        const QString desc = rs.text(QStringLiteral("ItemDesc"));
        if (barcode.isEmpty()) {
            ShowInfo(name + u' ' + desc + QStringLiteral(" barcode doesn't exists."));
            continue;
        }
        // A code the barcode font cannot carry is told here, before any label prints, and gets none.
        const QString printed = barcodeLine(barcode, setup);
        // The text tested is the one that will print, start and stop characters included; an empty
        // answer means the font can carry it. The message shows the barcode as stored.
        if (const QString refused = barcodeRefusal(barcodeKindOf(setup.font), printed); !refused.isEmpty()) {
            ShowInfo(name + u' ' + desc + QStringLiteral(": its barcode ") + barcode +
                     QStringLiteral(" cannot be printed in ") + setup.font + QStringLiteral(": ") + refused + u'.');
            continue;
        }
        const QString issued = l.text(EntryField::Issued);
        const QString dosage = l.text(EntryField::Dosage);
        // Here an item gets a label per unit, so 3 issued gives "Qty.: 1 of 3" to "Qty.: 3 of 3";
        // otherwise the line gets a single label with "Qty.: 3".
        if (IsDuplicateBarcode(code, name + desc)) {
            // A part of a unit is a unit to label: 0.5 gets one label, 2.5 three.
            const int units = int(std::ceil(roundHalfAway(numericValue(issued), 4)));
            // Rounding to 4 places before rounding up keeps 2.00001 at 2 labels instead of 3. A
            // quantity of 0 gives no label here, while the single-label branch below still gives
            // one.
            for (int k = 1; k <= units; ++k)
                labels.append(
                    oneLabel(l, printed, patient, setup,
                             QStringLiteral("Qty.: %1 of ").arg(k) + issued + QStringLiteral(" Dosage ") + dosage));
        } else {
            labels.append(oneLabel(l, printed, patient, setup,
                                   QStringLiteral("Qty.: ") + issued + QStringLiteral(" Dosage ") + dosage));
        }
    }
    return labels;
}

// Prints the labels in list order and turns an AppError into a false return with its text in
// error; on success error is left untouched.
bool PrintLabels(const QList<Label>& labels, QString& error) {
    LabelPrinter& printer = LabelPrinter::current();
    const int count = int(labels.size());
    TaskProgress progress(QStringLiteral("Printing the labels..."), count);
    // Labels sent before a stop stay printed, and a reprint repeats them; the run tells what became of each.
    PrintRun run(QStringLiteral("label"), count);
    try {
        for (int i = 0; i < count; ++i) {
            // Asked before each label, so a cancel takes effect between two labels and not within
            // one.
            if (!progress.advance(i)) run.stop(QStringLiteral("The printing was cancelled"));
            run.print([&] { printLabel(printer, labels[i]); });
        }
        // Stands inside the try, so that an AppError raised while finishing is also returned as a
        // failure.
        run.finish();
        return true;
    } catch (const AppError& stopped) {
        // Only the description is handed on; the caller raises it again under its own location.
        error = stopped.description();
        return false;
    }
}

void frmCommEntry::cmdPrintBarcode_Click() {
    runLineCommand(*editor, where("cmdPrintBarcode_Click"), [this](ErrorScope& s) {
        s.line(100);
        // Labels already sent stay printed; one that cannot be is told, and the window goes on.
        printOrTell(QStringLiteral("labels"), [this] {
            // The whole list is built before the first label prints, so the messages about
            // unusable barcodes come first. The label setup is loaded anew on each click.
            const QList<Label> labels = RequestLabels(*lines, {m_patient.name, m_patient.age, roomText()},
                                                      BarcodeLabelSetup::load());
            QString error;
            // Turns the false return back into an exception, the form in which printOrTell can
            // receive the failure from this function.
            if (!PrintLabels(labels, error)) throw AppError(kPassedOnErrorCode, where("cmdPrintBarcode_Click"), error);
        });
    });
}

}  // namespace tablora
