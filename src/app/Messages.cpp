#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "platform/Prompt.h"

namespace tablora {

void ShowInfo(const QString& text) { Prompt::message(text, QStringLiteral("Tablora"), Prompt::Icon::Information); }

void ShowError(const QString& text) {
    Prompt::message(QStringLiteral("An error has occured. Please contact IT Personnel for assistance.\r\n") + text,
                    QStringLiteral("Tablora"), Prompt::Icon::Critical);
}

namespace {
int g_closingForAnotherUser = 0;
}  // namespace

ClosingForAnotherUser::ClosingForAnotherUser() { ++g_closingForAnotherUser; }
ClosingForAnotherUser::~ClosingForAnotherUser() { --g_closingForAnotherUser; }
bool ClosingForAnotherUser::active() { return g_closingForAnotherUser > 0; }

bool confirmExitUnsaved(Prompt::Icon icon) {
    if (ClosingForAnotherUser::active()) return true;
    return Prompt::askBeforeDestroying(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                                       QStringLiteral("Tablora"), icon, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

namespace {
// An audit line is one line: a pasted line break would read as a line of its own.
AuditLine userLine(const QString& text) { return {gUserCode, typedLine(text), {}}; }
}  // namespace

void SaveUserLog(const QString& text) { writeAuditLine(userLine(text)); }

bool SaveUserLogAlone(const QString& text, const QString& notDone) {
    // A folder that cannot be written is only looked at.
    if (gDataReadOnly) return true;
    // Written again later if its outcome stays unknown: the line and its user as they are now.
    return runAuditLine(notDone, userLine(text));
}

void SaveLoginLog() {
    SaveUserLogAlone(QStringLiteral("Login User : ") + gUserName,
                     QStringLiteral("The sign-in was not written to the audit log."));
}

void SaveLogoutLog() {
    SaveUserLogAlone(QStringLiteral("Logout User : ") + gUserName,
                     QStringLiteral("The sign-out was not written to the audit log."));
}

}  // namespace tablora
