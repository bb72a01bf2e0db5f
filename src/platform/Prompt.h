#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace tablora {

// The one seam through which every message box, input box, file dialog and
// modal window is shown. Tests script it: they queue answers, read back what
// was shown, and fill and press a modal window before it returns.
// The title of the program's own messages.
inline const QString kProgramTitle = QStringLiteral("Tablora");

class Prompt {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    struct Shown {
        QString kind;  // "message", "input", "file", "dialog"
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // Shown while a unit of work held its locks (the guard was told).
        bool insideWork = false;
        // A message box's answer as the program read it; none when a key pressed on it answered nothing.
        std::optional<Answer> answer = std::nullopt;
        // What a list window listed under its heading (text).
        QStringList items = {};
    };

    static Answer message(const QString& text, const QString& title, Icon icon = Icon::None,
                          Buttons buttons = Buttons::Ok, int defaultButton = 1);
    // A question whose Yes (or OK) deletes, cancels, revokes or removes (a request, a line, a document): No (or
    // Cancel) is its default button, so Enter alone destroys nothing, and Esc answers it too.
    static Answer askBeforeDestroying(const QString& text, const QString& title, Icon icon = Icon::Question,
                                      Buttons buttons = Buttons::YesNo);
    // Many things told at once: one window listing them under a heading, which
    // scrolls however many there are, closed by OK.
    static void list(const QString& heading, const QStringList& items, const QString& title, Icon icon = Icon::None);
    // The text typed, or an empty text when the user cancels (as an input box does).
    static QString input(const QString& prompt, const QString& title, const QString& defaultText = {});
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // Shows a window modally and returns its QDialog result.
    static int exec(QDialog* dialog);

    // Something shown while a unit of work is open keeps the save's locks while
    // a person reads it. The guard hears of it (what and where): the program
    // logs it, the tests fail the test that did it. Returns the guard it replaces.
    using OpenWorkGuard = std::function<void(const QString& what)>;
    static OpenWorkGuard setOpenWorkGuard(OpenWorkGuard guard);

    // --- scripting, for tests ---
    using DialogHandler = std::function<void(QDialog*)>;
    static void setScripted(bool scripted);
    static bool scripted();
    // How many questions (a message with a choice of buttons) and modal windows were put to the user so far: a
    // step that put one can tell.
    static quint64 asked();
    // How many messages, questions, inputs and windows were shown so far, whatever their buttons: a step that
    // showed none has told the user nothing.
    static quint64 told();

    static void queueAnswer(Answer answer);
    // The next message box no answer is queued for is shown and answered by this key (Qt::Key_Return,
    // Qt::Key_Escape), pressed at once on the button that has the focus, as a person would.
    static void queueKey(int key);
    static void queueInput(const QString& text);
    static void queueFile(const QString& path);
    // The next modal window is shown, handed to the handler (which fills it
    // and presses a button), and closed with Rejected if still open.
    static void queueDialog(const DialogHandler& handler);
    // What was shown while scripted, oldest first; an unscripted run keeps nothing.
    static const QList<Shown>& shown();
    // Their texts, a list window's items each as a text of its own.
    static QStringList shownTexts();
    static void reset();
};

}  // namespace tablora
