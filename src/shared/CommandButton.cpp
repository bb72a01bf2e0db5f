#include "shared/CommandButton.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace tablora {

namespace {
// Enter presses the button that has the focus, as Space does.
class FocusEnterButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
}  // namespace

QPushButton* commandButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new FocusEnterButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

OkCancelButtons okCancelButtons(QDialog* dialog) {
    OkCancelButtons b;
    b.box = new QDialogButtonBox(dialog);
    b.ok = b.box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    b.ok->setObjectName(QStringLiteral("cmdOK"));
    b.ok->setDefault(true);
    b.cancel = b.box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

void explainButton(QPushButton* button, const QString& tip, const QString& whyDisabled) {
    button->setToolTip(button->isEnabled() || whyDisabled.isEmpty() ? tip : whyDisabled);
}

void tabAfter(QWidget* last, const QList<QWidget*>& destructive) {
    for (QWidget* command : destructive) QWidget::setTabOrder(std::exchange(last, command), command);
}

}  // namespace tablora
