#include "platform/Prompt.h"
#include "platform/AppError.h"
#include "platform/Logging.h"
#include "platform/TaskProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QQueue>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace tablora {
namespace {

struct Script {
    bool scripted = false;
    QQueue<Prompt::Answer> answers;
    QQueue<int> keys;
    QQueue<QString> inputs;
    QQueue<QString> files;
    QQueue<Prompt::DialogHandler> dialogs;
    QQueue<ScriptedProgress> progresses;
    QList<Prompt::Shown> shown;
    quint64 asked = 0;
    quint64 told = 0;
};

Script& script() {
    static Script s;
    return s;
}

Prompt::OpenWorkGuard& openWorkGuard() {
    static Prompt::OpenWorkGuard guard = [](const QString& what) {
        qCWarning(lcErrors).noquote() << "Shown inside a unit of work:" << what;
    };
    return guard;
}

// A unit of work open around what is shown is told to the guard. Only a scripted
// run (a test) keeps what was shown: the program would keep every text all shift.
void show(Prompt::Shown shown) {
    ++script().told;
    shown.insideWork = OpenWork::any();
    if (script().scripted) script().shown.append(shown);
    if (shown.insideWork && openWorkGuard())
        openWorkGuard()(shown.kind + QStringLiteral(" \"") + shown.text + QStringLiteral("\" in ") + openScopes());
}

QMessageBox::Icon toQt(Prompt::Icon icon) {
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Exclamation: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QList<Prompt::Answer> answersOf(Prompt::Buttons buttons) {
    using A = Prompt::Answer;
    switch (buttons) {
    case Prompt::Buttons::Ok: return {A::Ok};
    case Prompt::Buttons::OkCancel: return {A::Ok, A::Cancel};
    case Prompt::Buttons::YesNo: return {A::Yes, A::No};
    case Prompt::Buttons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case Prompt::Buttons::RetryCancel: return {A::Retry, A::Cancel};
    case Prompt::Buttons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    }
    return {A::Ok};
}

QMessageBox::StandardButton toQt(Prompt::Answer a) {
    switch (a) {
    case Prompt::Answer::Ok: return QMessageBox::Ok;
    case Prompt::Answer::Cancel: return QMessageBox::Cancel;
    case Prompt::Answer::Yes: return QMessageBox::Yes;
    case Prompt::Answer::No: return QMessageBox::No;
    case Prompt::Answer::Retry: return QMessageBox::Retry;
    case Prompt::Answer::Abort: return QMessageBox::Abort;
    case Prompt::Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// A scripted run keeps the answer beside what was shown.
Prompt::Answer answered(Prompt::Answer answer) {
    if (script().scripted && !script().shown.isEmpty()) script().shown.last().answer = answer;
    return answer;
}

// The key pressed on the box shown, at its focused button: the standard button it pressed, or none.
std::optional<QMessageBox::StandardButton> pressOn(QMessageBox& box, int key) {
    box.show();
    QCoreApplication::processEvents();
    QWidget* target = box.focusWidget() ? box.focusWidget() : static_cast<QWidget*>(&box);
    const QString text = key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
    QAbstractButton* pressed = box.clickedButton();
    if (box.isVisible()) box.hide();
    if (pressed == nullptr) return std::nullopt;
    return box.standardButton(pressed);
}

Prompt::Answer ask(const QString& text, const QString& title, Prompt::Icon icon, Prompt::Buttons buttons,
                   int defaultButton, bool escapeAnswersDefault) {
    Script& s = script();
    show({QStringLiteral("message"), text, title, icon, buttons});
    const QList<Prompt::Answer> allowed = answersOf(buttons);
    if (allowed.size() > 1) ++s.asked;
    const Prompt::Answer byDefault = allowed.value(qBound(1, defaultButton, int(allowed.size())) - 1);
    if (s.scripted && !s.answers.isEmpty()) return answered(s.answers.dequeue());
    // Unscripted box in a test: the default button, as Enter would choose.
    if (s.scripted && s.keys.isEmpty()) return answered(byDefault);
    QMessageBox box(toQt(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    for (Prompt::Answer a : allowed) box.addButton(toQt(a));
    box.setDefaultButton(toQt(byDefault));
    if (escapeAnswersDefault) box.setEscapeButton(box.button(toQt(byDefault)));
    std::optional<int> result;
    if (s.scripted) {
        if (const auto pressed = pressOn(box, s.keys.dequeue())) result = *pressed;
    } else {
        result = box.exec();
    }
    for (Prompt::Answer a : allowed)
        if (result == toQt(a)) return answered(a);
    // Closed by its title bar: what the box's Cancel, else its last button, answers.
    return allowed.contains(Prompt::Answer::Cancel) ? Prompt::Answer::Cancel : allowed.last();
}

}  // namespace

Prompt::Answer Prompt::message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                               int defaultButton) {
    return ask(text, title, icon, buttons, defaultButton, false);
}

Prompt::Answer Prompt::askBeforeDestroying(const QString& text, const QString& title, Icon icon, Buttons buttons) {
    const QList<Answer> allowed = answersOf(buttons);
    const qsizetype no = allowed.contains(Answer::No) ? allowed.indexOf(Answer::No) : allowed.indexOf(Answer::Cancel);
    return ask(text, title, icon, buttons, int(no < 0 ? allowed.size() : no + 1), true);
}

void Prompt::list(const QString& heading, const QStringList& items, const QString& title, Icon icon) {
    Shown shown{QStringLiteral("list"), heading, title, icon, Buttons::Ok};
    shown.items = items;
    show(shown);
    if (script().scripted) return;
    QDialog window(QApplication::activeWindow());
    window.setObjectName(QStringLiteral("frmToldList"));
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* top = new QHBoxLayout;
    if (icon != Icon::None) {
        auto* picture = new QLabel(&window);
        const int side = window.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &window);
        const QStyle::StandardPixmap standard = icon == Icon::Information ? QStyle::SP_MessageBoxInformation
                                                : icon == Icon::Critical  ? QStyle::SP_MessageBoxCritical
                                                : icon == Icon::Question  ? QStyle::SP_MessageBoxQuestion
                                                                          : QStyle::SP_MessageBoxWarning;
        picture->setPixmap(window.style()->standardIcon(standard, nullptr, &window).pixmap(side, side));
        top->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* words = new QLabel(heading, &window);
    words->setWordWrap(true);
    top->addWidget(words, 1);
    layout->addLayout(top);
    auto* listed = new QPlainTextEdit(items.join(QStringLiteral("\n\n")), &window);
    listed->setReadOnly(true);
    listed->setTabChangesFocus(true);
    layout->addWidget(listed, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &window);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    window.resize(720, 480);
    window.exec();
}

QString Prompt::input(const QString& prompt, const QString& title, const QString& defaultText) {
    Script& s = script();
    show({QStringLiteral("input"), prompt, title, Icon::None, Buttons::OkCancel});
    if (s.scripted) return s.inputs.isEmpty() ? QString() : s.inputs.dequeue();
    bool ok = false;
    QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText,
                                         &ok);
    return ok ? text : QString();
}

QString Prompt::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    Script& s = script();
    show({QStringLiteral("file"), caption, caption, Icon::None, Buttons::OkCancel});
    if (s.scripted) return s.files.isEmpty() ? QString() : s.files.dequeue();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString Prompt::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    Script& s = script();
    show({QStringLiteral("file"), caption, caption, Icon::None, Buttons::OkCancel});
    if (s.scripted) return s.files.isEmpty() ? QString() : s.files.dequeue();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

int Prompt::exec(QDialog* dialog) {
    Script& s = script();
    ++s.asked;
    show({QStringLiteral("dialog"), dialog->objectName(), dialog->windowTitle(), Icon::None, Buttons::Ok});
    if (!s.scripted) return dialog->exec();
    if (s.dialogs.isEmpty()) {
        // Nobody in the test answers this window: it is closed as with Escape.
        dialog->setResult(QDialog::Rejected);
        dialog->done(QDialog::Rejected);
        return QDialog::Rejected;
    }
    DialogHandler handler = s.dialogs.dequeue();
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    handler(dialog);
    if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    return dialog->result();
}

Prompt::OpenWorkGuard Prompt::setOpenWorkGuard(OpenWorkGuard guard) {
    return std::exchange(openWorkGuard(), std::move(guard));
}

quint64 Prompt::asked() { return script().asked; }
quint64 Prompt::told() { return script().told; }

void Prompt::setScripted(bool scripted) { script().scripted = scripted; }
bool Prompt::scripted() { return script().scripted; }
void Prompt::queueAnswer(Answer answer) { script().answers.enqueue(answer); }
void Prompt::queueKey(int key) { script().keys.enqueue(key); }
void Prompt::queueInput(const QString& text) { script().inputs.enqueue(text); }
void Prompt::queueFile(const QString& path) { script().files.enqueue(path); }
void Prompt::queueDialog(const DialogHandler& handler) { script().dialogs.enqueue(handler); }
const QList<Prompt::Shown>& Prompt::shown() { return script().shown; }

QStringList Prompt::shownTexts() {
    QStringList texts;
    for (const Shown& s : script().shown) texts << (s.kind == QLatin1String("list") ? s.items : QStringList{s.text});
    return texts;
}

void Prompt::reset() {
    Script& s = script();
    s.answers.clear();
    s.keys.clear();
    s.inputs.clear();
    s.files.clear();
    s.dialogs.clear();
    s.progresses.clear();
    s.shown.clear();
}

void showProgress(QProgressDialog* window, const Prompt::DialogHandler& scripted) {
    show({QStringLiteral("progress"), window->labelText(), window->windowTitle(), Prompt::Icon::None,
          Prompt::Buttons::Ok});
    window->show();
    if (scripted) scripted(window);
}

void queueProgress(const Prompt::DialogHandler& handler, int atStep) { script().progresses.enqueue({handler, atStep}); }

void leaveScriptedProgress(ScriptedProgress left) {
    Script& s = script();
    if (s.scripted) s.progresses.prepend(std::move(left));
}

std::optional<ScriptedProgress> takeScriptedProgress() {
    Script& s = script();
    if (!s.scripted || s.progresses.isEmpty()) return std::nullopt;
    return s.progresses.dequeue();
}

}  // namespace tablora
