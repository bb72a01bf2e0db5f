#include "suite/SuitePickList.h"
#include "platform/Prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tablora {

namespace {

// The list is as wide as its longest row, so that codes, names and stock read whole, within the screen.
void fitRowsWhole(QListWidget* list) {
    const int rows = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const QScreen* screen = list->screen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : rows;
    list->setMinimumWidth(std::min(rows, most));
}

}  // namespace

QString pickFromList(const QString& objectName, const QString& title, Recordset rows, const QString& codeField,
                     const QStringList& shownFields, PickStart start) {
    QDialog dialog;
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstItems"));
    for (rows.MoveFirst(); !rows.eof(); rows.MoveNext()) {
        QStringList texts;
        for (const QString& field : shownFields) texts << rows.text(field);
        auto* item = new QListWidgetItem(texts.join(QStringLiteral("  ")), list);
        item->setData(Qt::UserRole, rows.text(codeField));
    }
    // A single row is the only choice there is: the list starts on it.
    if (list->count() == 1 || (start == PickStart::FirstRow && list->count() > 0)) list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto chosen = [list] { return list->selectedItems().value(0); };
    // A row only under the keyboard's focus frame is not chosen.
    ok->setEnabled(chosen() != nullptr);
    QObject::connect(list, &QListWidget::itemSelectionChanged, ok,
                     [ok, chosen] { ok->setEnabled(chosen() != nullptr); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, [&dialog](QListWidgetItem* item) {
        if (item->isSelected()) dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    fitRowsWhole(list);
    layout->addWidget(buttons);
    if (Prompt::exec(&dialog) != QDialog::Accepted || !chosen()) return {};
    return chosen()->data(Qt::UserRole).toString();
}

}  // namespace tablora
