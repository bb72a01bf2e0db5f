/*
 * Keeps one process-wide list of the rights asked by the commands now running. An event filter on
 * the application stamps that list on windows as they are shown, and the commit check holds the
 * signed-in user against it before a save lands. ActingRights scopes add to the end of the list
 * and cut their own additions off again, so they must end in the reverse order of their start.
 */
#include "app/ActingRights.h"
#include "app/UserRights.h"
#include "database/Database.h"
#include "platform/Refusal.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tablora {

namespace {
const char* const kRightsProperty = "actingRights";

// The rights the commands running now asked, and how many run.
struct Acting {
    QStringList rights;
    int commands = 0;
};

Acting& current() {
    static Acting acting;
    return acting;
}

QStringList& acting() { return current().rights; }

// A right that is neither the supervisor mark nor a known column counts as not held, so an unknown
// name refuses. An empty list still asks for an active user.
bool holds(const SignedInUser& user, const QStringList& rights) {
    return user.active && std::all_of(rights.begin(), rights.end(), [&](const QString& right) {
               if (right == kSupervisorRight) return user.supervisor;
               return UserRights::columns().contains(right) && user.rights.right(right);
           });
}

// Marks each window a command shows with the rights acting then.
class WindowMarker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !acting().isEmpty()) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) widget->setProperty(kRightsProperty, acting());
        }
        return false;
    }
};

// A command's save lands only while its user may still sign in and holds its rights.
void checkAsSaveLands() {
    // The count decides, not the list: a command that asked no right still needs an active user,
    // while a save outside any command passes.
    if (current().commands == 0 || holds(readSignedInUser(), acting())) return;
    throw Refusal(QStringLiteral("The signed-in user has no right to this save. Nothing was saved."),
                  QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

void watchOnce() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    UnitOfWork::setCommitCheck(checkAsSaveLands);
    if (qApp) qApp->installEventFilter(new WindowMarker(qApp));
}
}  // namespace

bool signedInUserHolds(const QStringList& rights) { return rights.isEmpty() || holds(readSignedInUser(), rights); }

ActingRights::ActingRights(const QStringList& rights) {
    watchOnce();
    ++current().commands;
    for (const QString& right : rights)
        if (!acting().contains(right)) {
            // If an outer scope asked A and this one asks A and B, only B is added, so the
            // destructor leaves A to the outer scope.
            acting() << right;
            ++m_added;
        }
}

ActingRights::~ActingRights() {
    acting().resize(acting().size() - m_added);
    --current().commands;
}

ActingRights::Paused::Paused()
    : m_held(std::exchange(acting(), {})), m_commands(std::exchange(current().commands, 0)) {}

ActingRights::Paused::~Paused() {
    acting() = m_held;
    current().commands = m_commands;
}

QStringList windowRights(const QWidget* window) { return window->property(kRightsProperty).toStringList(); }

}  // namespace tablora
