#include "app/ActingRights.h"
#include "app/UserRights.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Refusal.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace tablora {

namespace {
const char* const kRightsProperty = "actingRights";

QStringList& acting() {
    static QStringList rights;
    return rights;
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

void checkAsSaveLands() {
    if (acting().isEmpty() || signedInUserHolds(acting())) return;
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

bool signedInUserHolds(const QStringList& rights) {
    if (rights.isEmpty()) return true;
    const UserRights held = ReadUserRights(gUserCode);
    return std::all_of(rights.begin(), rights.end(), [&](const QString& right) {
        if (right == kSupervisorRight) return signedInSupervisor();
        return UserRights::columns().contains(right) && held.right(right);
    });
}

ActingRights::ActingRights(const QStringList& rights) {
    watchOnce();
    for (const QString& right : rights)
        if (!acting().contains(right)) {
            acting() << right;
            ++m_added;
        }
}

ActingRights::~ActingRights() { acting().resize(acting().size() - m_added); }

ActingRights::Paused::Paused() : m_held(std::exchange(acting(), {})) {}

ActingRights::Paused::~Paused() { acting() = m_held; }

QStringList windowRights(const QWidget* window) { return window->property(kRightsProperty).toStringList(); }

}  // namespace tablora
