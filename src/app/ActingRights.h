#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace tablora {

// The rights editor's and the audit trail's right: the signed-in user is a supervisor.
inline const QString kSupervisorRight = QStringLiteral("supervisor");

// Whether the signed-in user holds every right now (readSignedInUser): an
// active sign-in row, tbPharmaUserSettings' columns, kSupervisorRight its
// mark. No right asked is held without a read.
bool signedInUserHolds(const QStringList& rights);

// While one lives, a command runs: the windows shown are marked with the
// rights it asked (windowRights), and every save that lands reads the
// signed-in user again as its unit of work commits, refused unless the
// sign-in row is still there and active and every right still held: another
// user may have unlocked the workstation since the window opened, or another
// workstation taken a status, the mark or a right away. Nested scopes add up.
class ActingRights {
public:
    explicit ActingRights(const QStringList& rights);
    ~ActingRights();
    ActingRights(const ActingRights&) = delete;
    ActingRights& operator=(const ActingRights&) = delete;

    // While the lock screen is up no window acts: the sign-in's own audit line asks nothing.
    class Paused {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        QStringList m_held;
        int m_commands = 0;
    };

private:
    qsizetype m_added = 0;
};

// The rights asked by the command that opened the window; none for a window no such command opened.
QStringList windowRights(const QWidget* window);

}  // namespace tablora
