#pragma once
#include "platform/Prompt.h"

#include <QString>

namespace tablora {

// Information box under the product's title.
void ShowInfo(const QString& text);
// "An error has occured. ..." followed by the given text, under the product's title.
void ShowError(const QString& text);
// "You have unsaved entry.  Do you wish to exit?" under the product's title;
// true when the user answers Yes.
bool confirmExitUnsaved(Prompt::Icon icon = Prompt::Icon::Information);
// While one lives, the windows closing are those whoever unlocked the workstation may not run: their unsaved
// entry is not theirs to keep, so it is not put to them (confirmExitUnsaved answers Yes unasked).
class ClosingForAnotherUser {
public:
    ClosingForAnotherUser();
    ~ClosingForAnotherUser();
    ClosingForAnotherUser(const ClosingForAnotherUser&) = delete;
    ClosingForAnotherUser& operator=(const ClosingForAnotherUser&) = delete;
    static bool active();
};
// One audit-log line for the signed-in user under the module "Pharmacy",
// written by the save it belongs to.
void SaveUserLog(const QString& text);
// An audit-log line of its own (a print, a cancelled request), the program's
// own write: one unit of work (runProgramWrite) whose failure tells notDone;
// none on a folder that cannot be written. False when it failed (the user was
// told); one whose outcome stays unknown is the program's to settle.
bool SaveUserLogAlone(const QString& text, const QString& notDone);
inline const QString kPrintNotLogged = QStringLiteral("The print was not written to the audit log.");
inline const QString kRequestNotCancelled = QStringLiteral("The request was not cancelled.");
// The audit-log line of a sign-in, at start-up or at the lock screen ("Login
// User : " and the user's name), and of a sign-out ("Logout User : "): written
// on the program's own, so a failure tells that the line was not written.
void SaveLoginLog();
void SaveLogoutLog();

}  // namespace tablora
