#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace tablora {

// The rights editor's and the audit trail's right: the signed-in user is a supervisor.
inline const QString kSupervisorRight = QStringLiteral("supervisor");

// Whether the signed-in user holds every right now: tbPharmaUserSettings'
// columns read afresh, kSupervisorRight from the sign-in.
bool signedInUserHolds(const QStringList& rights);

// While one lives, the windows shown are marked with the rights the command
// that opened them asked (windowRights), and every save that lands asks the
// signed-in user for them again as its unit of work commits: another user may
// have unlocked the workstation since the window opened. Nested scopes add up.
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
    };

private:
    qsizetype m_added = 0;
};

// The rights asked by the command that opened the window; none for a window no such command opened.
QStringList windowRights(const QWidget* window);

}  // namespace tablora
