#pragma once
#include <QString>
#include <functional>

namespace tablora {

// What a save prints once it committed: its slip printed, saved whole as a
// PDF, or the failure told after the save with where to reprint it. The save
// stands whatever the printer does, and no print ends the program.
struct SavedPrintout {
    QString saved;        // "The request was saved under charge slip CS0001"
    QString reprintFrom;  // "the list of posted medicines"; empty where none reprints it
    QString printout = QStringLiteral("slip");
    QString title = QStringLiteral("Tablora");
};
// True when it printed; false after telling "<saved>, but its slip could not
// be printed: <reason>. Reprint it from <list>." (a slip the print server
// was handed but never confirmed: "may not have been printed", and to look
// at the printer before reprinting, whatever else failed after).
bool printAfterSave(const SavedPrintout& printout, const std::function<void()>& print);

// A print that is no save's (a reprint, a prescription, a label): a failure
// is told as "The <printout> could not be printed: <reason>." and every
// window stays as it was. True when it printed.
bool printOrTell(const QString& printout, const std::function<void()>& print,
                 const QString& title = QStringLiteral("Tablora"));

// A window's own Print: inside a print being told (a save's, a reprint's) it
// is part of that print, its failure thrown to it; outside, as printOrTell,
// but for the user's Cancel, thrown on as a Refusal.
bool printOrTellOnItsOwn(const QString& printout, const std::function<void()>& print);

// The words of the error being handled, without the trail of procedures it
// passed through, and without a closing full stop.
QString printFailureReason();

// While printAfterSave or printOrTell runs its print, a window that print
// opened (the preview) tells no failure of its own: it hands the error being
// handled to the print's one message (true: the window closes). False
// outside such a print: the window tells it.
bool keepForItsPrint();
// Throws the failure a window kept for the print being told, if one did:
// nothing more of that print is tried.
void throwKeptPrintFailure();
// The print being told was handed to the print server, which never confirmed it: it may still print, and is
// told so whatever fails after.
void noteUnconfirmedPrint();

}  // namespace tablora
