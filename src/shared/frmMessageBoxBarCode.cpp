#include "shared/frmMessageBoxBarCode.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tablora {
namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twips(left), twips(480), twips(width), twips(375));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmMessageBoxBarCode::frmMessageBoxBarCode(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMessageBoxBarCode"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(5610), twips(915));

    Label1 = new QLabel(QStringLiteral("CODE NOT ACCEPTED"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(1770), twips(90), twips(2115), twips(315));
    Label1->setStyleSheet(QStringLiteral("color: red;"));

    cmdChange = button(this, QStringLiteral("cmdChange"), QStringLiteral("Ch&ange Request"), 240, 1635);
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Request"), 1890, 1725);
    cmdRetry = button(this, QStringLiteral("cmdRetry"), QStringLiteral("&Retry Scan"), 3630, 1725);
    connect(cmdChange, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdChange_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdCancel_Click);
    connect(cmdRetry, &QPushButton::clicked, this, &frmMessageBoxBarCode::cmdRetry_Click);
}

frmMessageBoxBarCode::Answer frmMessageBoxBarCode::ask(QWidget* parent) {
    frmMessageBoxBarCode question(parent);
    Prompt::exec(&question);
    return question.answer();
}

void frmMessageBoxBarCode::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    m_answer = Answer::ChangeRequest;
}

void frmMessageBoxBarCode::cmdChange_Click() { accept(); }

void frmMessageBoxBarCode::cmdCancel_Click() {
    m_answer = Answer::CancelRequest;
    accept();
}

void frmMessageBoxBarCode::cmdRetry_Click() {
    m_answer = Answer::RetryScan;
    accept();
}

void frmMessageBoxBarCode::done(int result) {
    // Closed without a choice: scan again, so the scanned item never silently
    // takes the requested one's place.
    if (result == QDialog::Rejected) m_answer = Answer::RetryScan;
    QDialog::done(result);
}

}  // namespace tablora
