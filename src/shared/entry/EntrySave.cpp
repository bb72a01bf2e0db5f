#include "shared/entry/EntrySave.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "platform/Numbers.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/WindowPatient.h"

namespace tablora {

void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep) {
    runSave(
        location,
        [&](ErrorScope& s) {
            if (editor.commitTypedEntry()) body(s);
        },
        keep);
}

SavedDocument enteredDocument(const QString& party, const EntryLines& lines) {
    SavedDocument document;
    document.party = party;
    Currency total;
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (l.isBlank()) continue;
        document.lines << QStringList{l.itemCode.trimmed(), l.description.trimmed(), l.text(EntryField::Issued),
                                      l.text(EntryField::Amount)}
                              .join(u' ')
                              .simplified();
        total += l.amountValue();
    }
    if (!document.lines.isEmpty()) document.amount = formatNumber(total.toDouble(), QStringLiteral("#,##0.00"));
    return document;
}

QString partyOf(const QString& name, const QString& id) {
    if (id.trimmed().isEmpty()) return name.trimmed();
    return name.trimmed().isEmpty() ? id.trimmed() : name.trimmed() + QStringLiteral(" (") + id.trimmed() + u')';
}

QString partyOf(const WindowPatient& patient) { return partyOf(patient.name, patient.patientId); }

}  // namespace tablora
