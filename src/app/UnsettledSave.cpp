#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

namespace tablora {

namespace {

// The save left unsettled: the window it was pressed on, and how that window offers its Save again
// (run only while that window is open: it may act on it).
struct UnsettledSave {
    QPointer<QWidget> window;
    std::function<void()> keep;
};
std::optional<UnsettledSave> g_unsettled;

// Lives on a window whose save a lost COMMIT stored after all, until the
// window hides: meanwhile its entries are not saved again. The main window
// holds no entries: what it acts on is listed afresh.
class StoredEntries : public QObject {
public:
    explicit StoredEntries(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Hide) deleteLater();
        return false;
    }
};
QPointer<StoredEntries> g_stored;

const ClearedWithRun g_cleared([] {
    g_unsettled.reset();
    delete g_stored.data();
});

const QString kTitle = QStringLiteral("Tablora");

void tellSettled(LostCommit outcome) {
    const std::optional<UnsettledSave> unsettled = std::exchange(g_unsettled, std::nullopt);
    if (outcome == LostCommit::Stored) {
        if (unsettled && unsettled->window && !unsettled->window->inherits("QMainWindow"))
            g_stored = new StoredEntries(unsettled->window);
        Prompt::message(QStringLiteral("The save whose answer the connection lost was stored on the server; its "
                                       "entries are not saved again. Nothing of it was printed: reprint its slip "
                                       "from its list if it needs one."),
                        kTitle, Prompt::Icon::Information);
        return;
    }
    if (!unsettled || !unsettled->window) {
        Prompt::message(QStringLiteral("The save whose answer the connection lost was not stored, and its window "
                                       "has been closed: enter it again."),
                        kTitle, Prompt::Icon::Exclamation);
        return;
    }
    Prompt::message(QStringLiteral("The save whose answer the connection lost was not stored. Its entries are kept "
                                   "on its window; press Save there again."),
                    kTitle, Prompt::Icon::Exclamation);
    if (unsettled->keep) unsettled->keep();
}

bool onStoredWindow() {
    if (!g_stored || g_stored->parent() != QApplication::activeWindow()) return false;
    Prompt::message(QStringLiteral("This window's save was stored when the connection was lost; it is not saved "
                                   "again. Close the window to go on."),
                    kTitle, Prompt::Icon::Exclamation);
    return true;
}

// The connection opened again: a save it left unsettled is looked for once
// the statement that opened it has run.
void settleWhenReached() {
    if (!g_unsettled || !db().hasLostCommit()) return;
    if (const LostCommit outcome = db().settleLostCommit(); outcome != LostCommit::Unknown) tellSettled(outcome);
}

// Told once the action that opened it again has run: nobody reads a box in the middle of a statement.
void tellReopened() {
    QTimer::singleShot(0, qApp, [] {
        Prompt::message(QStringLiteral("The connection to the database server was lost; Tablora opened it again."),
                        kTitle, Prompt::Icon::Information);
        ignoreErrors(settleWhenReached);
    });
}

// As the COMMIT fails: the pharmacist may look again as often as wanted. Enter leaves it to the
// program, which looks again as soon as the server answers.
LostCommit settleAsking(Database& connection) {
    for (;;) {
        const LostCommit outcome = connection.settleLostCommit();
        if (outcome != LostCommit::Unknown) return outcome;
        if (Prompt::message(QStringLiteral("The connection to the database server was lost as the save was being "
                                           "stored, and the server cannot be reached now: it may have kept the save. "
                                           "Retry looks again; Cancel leaves it to be looked at later."),
                            kTitle, Prompt::Icon::Exclamation, Prompt::Buttons::RetryCancel,
                            2) != Prompt::Answer::Retry)
            return outcome;
    }
}

}  // namespace

void watchLostConnections() {
    static bool watching = false;
    if (std::exchange(watching, true)) return;
    UnitOfWork::setLostCommitResolver(settleAsking);
    Database::setReopenNotice(tellReopened);
    // The server out of reach ends no action's handler, nor the program: the next action tries again.
    setStayingFailure([]() -> std::optional<QString> {
        const Database* connection = SessionLogin::activeDatabase();
        if (!connection || !connection->linkLost()) return std::nullopt;
        return QStringLiteral(
            "The connection to the database server was lost, and it cannot be opened again now: "
            "this was not done. Try again once the server can be reached.");
    });
}

bool settledBeforeSave() {
    if (g_unsettled && db().hasLostCommit()) {
        const LostCommit outcome = db().settleLostCommit();
        if (outcome == LostCommit::Unknown) {
            Prompt::message(QStringLiteral("The server still cannot be reached, so it is not known whether the "
                                           "earlier save was stored. Nothing was sent; try again once the server "
                                           "can be reached."),
                            kTitle, Prompt::Icon::Exclamation);
            return false;
        }
        tellSettled(outcome);
    }
    return !onStoredWindow();
}

void keepUnsettled(QWidget* window, const std::function<void()>& keep) {
    Prompt::message(QStringLiteral("The connection to the database server was lost as the save was being stored: the "
                                   "server may have kept it. Its entries stay on this window and are not saved again "
                                   "until Tablora has found out what became of it; it tells you as soon as the "
                                   "server can be reached."),
                    kTitle, Prompt::Icon::Exclamation);
    g_unsettled = UnsettledSave{window, keep};
}

}  // namespace tablora
