#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace tablora {

// The windows the work queue hands a patient to (frmCommEntry, frmCommEntryOP,
// frmCommEntryPres, frmEntryCash, frmUDEntry, frmPostReturn). Each registers an
// opener that sets its properties, shows it modally and answers whether it was
// left without processing (CancelledForm; for frmEntryCash, not EntrySaved).
using ProcessingOpener = std::function<bool(const QMap<QString, QString>& properties)>;

void setProcessingWindow(const QString& window, const ProcessingOpener& opener);
// Empty while the window is not part of the program.
ProcessingOpener processingWindow(const QString& window);
// The names the program's own openers answer to, the report dialogs' among them.
QStringList processingWindowNames();

}  // namespace tablora
