#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
constexpr int kDesignWidth = 3690;
}

frmDeletePassword::frmDeletePassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(windowFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* band = new QLabel(QStringLiteral("Access Code Entry"), this);
    band->setStyleSheet(QStringLiteral("background:#1f4e9c; color:white; font:bold 11pt; padding:6px;"));
    auto* panel = new QFrame(this);
    panel->setStyleSheet(QStringLiteral("QFrame { background:#e6e6e6; } QLabel { color:#1f4e9c; }"));
    auto* fields = new QVBoxLayout(panel);
    auto* hint = new QLabel(QStringLiteral("Please sign in to validate user..."), panel);
    hint->setStyleSheet(QStringLiteral("color:black;"));
    txtUserID = new QLineEdit(panel);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtPassword = new QLineEdit(panel);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdEnter = new QPushButton(QStringLiteral("&OK"), panel);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setAutoDefault(false);
    fields->addWidget(hint);
    fields->addWidget(new QLabel(QStringLiteral("User Code / ID"), panel));
    fields->addWidget(txtUserID);
    fields->addWidget(new QLabel(QStringLiteral("User Password"), panel));
    fields->addWidget(txtPassword);
    fields->addWidget(cmdEnter, 0, Qt::AlignRight);

    shpNote = new QFrame(this);
    shpNote->setObjectName(QStringLiteral("shpNote"));
    shpNote->setStyleSheet(QStringLiteral("QFrame#shpNote { background:%1; border:1px solid gray; border-radius:8px; }")
                               .arg(systemColor(SystemColor::InfoBackground).name()));
    auto* noteLayout = new QVBoxLayout(shpNote);
    auto* note = new QLabel(
        QStringLiteral("* Patients account was already discharged and billed. Please contact your EDP "
                       "or Supervisor for password verification."),
        shpNote);
    note->setWordWrap(true);
    noteLayout->addWidget(note);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(panel);
    layout->addWidget(shpNote);
    layout->addStretch();
    fitRows();

    connect(cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    txtUserID->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

void frmDeletePassword::setHeightTwips(int heightTwips) {
    m_heightTwips = heightTwips;
    shpNote->setVisible(heightTwips >= kDesignHeight);
    fitRows();
}

void frmDeletePassword::fitRows() {
    // The rows' heights are known once their fonts and style are applied.
    ensurePolished();
    layout()->invalidate();
    const int width = qMax(twips(kDesignWidth), layout()->totalMinimumSize().width());
    // The note's words wrap: its height depends on the width.
    const int height = qMax(layout()->totalMinimumSize().height(), layout()->totalHeightForWidth(width));
    setFixedSize(width, qMax(twips(m_heightTwips), height));
}

bool frmDeletePassword::GetPassword(const QString& employeeId, const QString& password) {
    const QString enciphered = PasswordCipher(QStringLiteral("E"), kPasswordKey, password);
    Recordset rs = db().open(QStringLiteral("Select EmployeeId, Password from password..tbpasswordmain "
                                            "where departmentid in ('15','00') "
                                            "and Right_Code1 = 'A' and Right_Code2 = 'S' and ISNULL(Status, 'A') = 'A' "
                                            "and Employeeid = %1 and Password = %1")
                                 .arg(textKey()),
                             {employeeId, enciphered});
    return !rs.eof();
}

void frmDeletePassword::cmdEnter_Click() {
    runUnhandled([this] {
        const QString id = txtUserID->text().trimmed();
        if (GetPassword(id, txtPassword->text().trimmed())) {
            m_approver = id;
            done(QDialog::Accepted);
            return;
        }
        Prompt::message(QStringLiteral("Password not valid!"), QStringLiteral("Tablora"), Prompt::Icon::Information);
        txtPassword->setFocus();
    });
}

void frmDeletePassword::showEvent(QShowEvent* event) {
    m_approver.reset();
    fitRows();
    QDialog::showEvent(event);
    txtUserID->setFocus();
}

bool frmDeletePassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            done(QDialog::Rejected);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtUserID)
                txtPassword->setFocus();
            else
                cmdEnter_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> frmDeletePassword::ask(QWidget* parent, int heightTwips) {
    frmDeletePassword dialog(parent);
    if (heightTwips > 0) dialog.setHeightTwips(heightTwips);
    Prompt::exec(&dialog);
    return dialog.approver();
}

bool approveSave(QWidget* parent, const QString& refusalTitle, QString& approver) {
    approver.clear();
    if (!gHasValidation) return true;
    const std::optional<QString> supervisor = frmDeletePassword::ask(parent, 2400);
    if (!supervisor) {
        Prompt::message(QStringLiteral("Invalid Password."), refusalTitle, Prompt::Icon::Information);
        return false;
    }
    approver = *supervisor;
    return true;
}

}  // namespace tablora
