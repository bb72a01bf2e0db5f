/*
 * Draws a lock window, checks an employee number and password against the database, and makes that
 * employee the current user. Enter in the password box or a click on the OK picture leads through
 * Image1_Click to AllowEntry, which on a match has takeOver fill the user globals and emit
 * userChanged; only then is the window marked unlocked and closed. Escape, the animation and
 * reject() all lead to AskExit, which ends the program after a Yes. The event filter on the two
 * boxes and two pictures steers the keys and clicks.
 */
#include "app/frmLogOff.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/SessionLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tablora {

namespace {
const QString kMessage = QStringLiteral("MESSAGE");

// Our own small animation in place of the program folder's "corvita2.avi":
// a turning arc, shown whether or not that file is there.
class LockAnimation : public QWidget {
public:
    // Each tick adds 12 degrees, so 30 ticks of 80 ms make one full turn in about 2.4 seconds. The
    // remainder keeps the angle between 0 and 348. The timer is a child of the widget and goes
    // with it.
    explicit LockAnimation(QWidget* parent) : QWidget(parent) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
        timer->start(80);
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 6 pixel margin keeps the 4 pixel pen, which is centred on the arc's line, inside the
        // widget.
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        p.setPen(QPen(QColor(255, 220, 0), 4));
        // Qt counts arc angles in sixteenths of a degree, hence the factor 16: a three-quarter
        // circle is 270 * 16.
        p.drawArc(r, m_angle * 16, 270 * 16);
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        // An empty std::function throws when called, so a click before a handler is set does
        // nothing.
        if (clicked) clicked();
    }

private:
    int m_angle = 0;
};

QLabel* okPicture(QWidget* parent, bool highlighted) {
    auto* label = new QLabel(QStringLiteral("OK"), parent);
    label->setObjectName(QStringLiteral("Image1"));
    label->setAlignment(Qt::AlignCenter);
    // Counted from the right and bottom edges of a 400 by 180 pixel window: the picture starts at
    // 318, 125. Both pictures get the same place, so swapping their visibility looks like one
    // picture changing colour.
    label->setGeometry(400 - 70 - 12, 180 - 45 - 10, 70, 45);
    label->setStyleSheet(
        highlighted ? QStringLiteral("background:#ffd800; color:#0a2a8a; font:bold 16pt; border:2px outset #fff2a0;")
                    : QStringLiteral("background:#1b4fc4; color:#ffd800; font:bold 16pt; border:2px outset #5b86e5;"));
    return label;
}
}  // namespace

frmLogOff::frmLogOff(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogOff"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // At 15 twips to the pixel this is 400 by 180, the size that the fixed pixel positions of the
    // animation and the OK pictures count on.
    setFixedSize(twips(6000), twips(2700));
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QDialog#frmLogOff { background:#1540a8; border:3px outset #5b86e5; }"));

    auto caption = [this](const QString& text, int y) {
        auto* label = new QLabel(text, this);
        label->setStyleSheet(QStringLiteral("color:#ffd800; font:bold 10pt;"));
        label->move(24, y);
    };
    caption(QStringLiteral("Employee No."), 22);
    caption(QStringLiteral("Password"), 82);

    txtEmplNo = new QLineEdit(this);
    txtEmplNo->setObjectName(QStringLiteral("txtEmplNo"));
    txtEmplNo->setMaxLength(15);
    txtEmplNo->setGeometry(24, 42, 200, 24);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(15);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(24, 102, 200, 24);
    setTabOrder(txtEmplNo, txtPassword);

    auto* animation = new LockAnimation(this);
    animation->setObjectName(QStringLiteral("Animation1"));
    animation->setGeometry(400 - 110, 10, 100, 100);
    animation->clicked = [this] { AskExit(); };
    Animation1 = animation;

    // Load: the highlighted picture lies on the plain one, hidden.
    Image1[0] = okPicture(this, false);
    Image1[1] = okPicture(this, true);
    Image1[1]->hide();
    for (QLabel* image : Image1) {
        // Without tracking, Qt reports mouse moves only while a button is held down, and the
        // highlight must follow a plain hover.
        image->setMouseTracking(true);
        image->installEventFilter(this);
    }
    txtEmplNo->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

// Answers true only after takeOver has replaced the current user. Each refusal shows its own
// message and leaves the user globals as they were. The number is checked before the password, so
// two empty boxes give one message.
bool frmLogOff::AllowEntry() {
    const QString employeeNo = txtEmplNo->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    if (employeeNo.isEmpty()) {
        Prompt::message(QStringLiteral("You have not entered your Employee # yet."), kMessage,
                        Prompt::Icon::Information);
        return false;
    }
    if (password.isEmpty()) {
        Prompt::message(QStringLiteral("You have not entered your password."), kMessage, Prompt::Icon::Information);
        return false;
    }
    try {
        // Only the first row is looked at. No row and a wrong password end in the same message,
        // and eof() is tested first so that the password of a missing row is not read. Both sides
        // are put in upper case, so "ab12" matches "AB12".
        Recordset rs = db().call(QStringLiteral("Pharma_GetPassword"), {employeeNo, QStringLiteral("15")});
        if (rs.eof() ||
            PasswordCipher(QStringLiteral("D"), kPasswordKey, rs.text(QStringLiteral("Password"))).toUpper() !=
                password.toUpper()) {
            Prompt::message(QStringLiteral("Invalid identification entry!"), kMessage, Prompt::Icon::Exclamation);
            // The refused password is typed again, not left in the box.
            txtPassword->clear();
            txtPassword->setFocus();
            return false;
        }
        takeOver(employeeNo, rs);
        return true;
    } catch (const AppError& e) {
        // Code and description are kept and only the source is renamed, so the handler in
        // Image1_Click can tell where the error arose.
        throw AppError(e.code(), QStringLiteral("frmLogOff.AllowEntry"), e.description());
    }
}

// The employee who unlocks works under their own name, position and rights.
void frmLogOff::takeOver(const QString& employeeNo, const Recordset& row) {
    // Everything is read before the first global is set: if the position lookup throws, the former
    // user stays in place whole.
    const QString name = row.value(QStringLiteral("Name")).toString();
    const QString rights = row.value(QStringLiteral("Rights")).toString();
    QString position;
    if (row.hasField(QStringLiteral("Position"))) {
        position = row.text(QStringLiteral("Position"));
    } else {
        // Not every row carries the position. It is then looked up by employee number, and an
        // employee without a master row gets an empty position.
        Recordset master = db().open(
            QStringLiteral("SELECT Position FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = %1").arg(textKey()),
            {employeeNo});
        position = master.eof() ? QString() : master.text(QStringLiteral("Position"));
    }
    gUserCode = employeeNo;
    gUserName = name;
    gUserPosition = position;
    if (gCurrentUser) gCurrentUser->takeOver(employeeNo, name, position);
    m_rights = rights;
    SaveLoginLog();
    // Comes last, so that receivers already find the new user in the globals and in rights().
    // During a sign-in through Image1_Click, isUnlocked() still gives its old answer here.
    emit userChanged();
}

void frmLogOff::Image1_Click() {
    runUnhandled([this] {
        highlightOk(false);
        if (AllowEntry()) {
            // Set before done(), because done() emits the dialog's signals at once and their
            // receivers may ask isUnlocked(). After a refusal neither line runs and the window
            // stays.
            m_entered = true;
            done(QDialog::Accepted);
        }
    });
}

void frmLogOff::AskExit() {
    runUnhandled([this] {
        // The windows the lock hides close with the program, their unsaved lines unasked.
        if (Prompt::askBeforeDestroying(QStringLiteral("Are you sure to exit this program?"), kMessage,
                                        Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        // The flag must stand before the main window is told to close. done() is called directly
        // because reject() is overridden to come back here and would ask again.
        gExitRequested = true;
        m_entered = false;
        done(QDialog::Rejected);
        // The main window closes without asking and ends the run.
        if (gMainForm)
            gMainForm->close();
        else
            endProgram();
    });
}

void frmLogOff::highlightOk(bool on) {
    // Exactly one of the two pictures is visible after each call.
    Image1[1]->setVisible(on);
    Image1[0]->setVisible(!on);
}

bool frmLogOff::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            // The key is consumed. Passed on, Escape would reach QDialog, which calls reject(),
            // and the question would come a second time.
            AskExit();
            return true;
        }
        if (enter && watched == txtPassword) {
            Image1_Click();
            return true;
        }
        if (enter && watched == txtEmplNo) {
            SendKeysShell(QStringLiteral("{Tab}"), true);
            return true;
        }
        const QString typed = key->text();
        const bool box = watched == txtEmplNo || watched == txtPassword;
        // The lock screen has no access keys, and Alt with a letter types none.
        if (box && (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !typed.isEmpty() &&
            typed.at(0).isLetterOrNumber())
            return true;
        // A typed lower-case letter is swallowed and its capital inserted instead. insert()
        // replaces a selection and respects the 15 character limit, as ordinary typing does.
        if (box && typed.size() == 1 && typed.at(0).isLower()) {
            static_cast<QLineEdit*>(watched)->insert(typed.toUpper());
            return true;
        }
    } else if (watched == Image1[0] && event->type() == QEvent::MouseMove) {
        highlightOk(true);
    } else if ((watched == Image1[0] || watched == Image1[1]) && event->type() == QEvent::MouseButtonRelease) {
        Image1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogOff::mouseMoveEvent(QMouseEvent* event) {
    highlightOk(false);
    QDialog::mouseMoveEvent(event);
}

// The window is kept between locks: each lock starts afresh, in the middle of the screen.
void frmLogOff::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; what was typed so far is then kept.
    if (event->spontaneous()) return;
    txtEmplNo->clear();
    txtPassword->clear();
    highlightOk(false);
    // The parent's screen is preferred, so on several monitors the lock appears where the program
    // is.
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        QRect centred = frameGeometry();
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
    txtEmplNo->setFocus();
}

// No way out but a sign-in or the exit question.
void frmLogOff::reject() { AskExit(); }

}  // namespace tablora
