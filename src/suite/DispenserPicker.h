#pragma once
#include "database/Database.h"
#include "platform/Prompt.h"
#include "suite/SuiteComponent.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tablora {

// The suite's component for dispensers, to pick one.
class DispenserPicker : public SuiteComponent {
public:
    // Lists the active dispensers whose code or name starts with the text;
    // the chosen code, or "" when the user cancels.
    QString ShowList(const QString& text) {
        const QString like = text.trimmed() + QStringLiteral("%");
        Recordset rs = db().open(QStringLiteral("SELECT Code, DispenserName FROM tbPharmaDispenser WHERE Status = 'A' "
                                                "AND (Code LIKE ? OR DispenserName LIKE ?) ORDER BY DispenserName"),
                                 {like, like});
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frmDispenserList"));
        dialog.setWindowTitle(QStringLiteral("Dispensers"));
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstDispensers"));
        for (; !rs.eof(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(rs.text(QStringLiteral("Code")) + QStringLiteral("  ") +
                                             rs.text(QStringLiteral("DispenserName")), list);
            item->setData(Qt::UserRole, rs.text(QStringLiteral("Code")));
        }
        if (list->count() > 0) list->setCurrentRow(0);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        layout->addWidget(buttons);
        if (Prompt::exec(&dialog) != QDialog::Accepted || !list->currentItem()) return {};
        return list->currentItem()->data(Qt::UserRole).toString();
    }

protected:
    QString requiredTable() const override { return QStringLiteral("INVENTORY..tbPharmaDispenser"); }
};

}  // namespace tablora
