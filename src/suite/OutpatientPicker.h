#pragma once
#include "database/Database.h"
#include "platform/Prompt.h"
#include "suite/SuiteComponent.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tablora {

// The suite's component for out-patient visits, to pick one.
class OutpatientPicker : public SuiteComponent {
public:
    // Lists the out-patient visits whose last name or id starts with the text;
    // the chosen id, or "" when the user cancels.
    QString ShowList(const QString& text) {
        const QString like = text.trimmed() + QStringLiteral("%");
        Recordset rs = db().open(QStringLiteral("SELECT IDNum, LastName, FirstName FROM PATIENT_DATA..tbOutPatient "
                                                "WHERE (LastName LIKE ? OR IDNum LIKE ?) ORDER BY LastName, FirstName"),
                                 {like, like});
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frmOutpatientList"));
        dialog.setWindowTitle(QStringLiteral("Out-Patients"));
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("lstPatients"));
        for (; !rs.eof(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(rs.text(QStringLiteral("IDNum")) + QStringLiteral("  ") +
                                                 rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                                                 rs.text(QStringLiteral("FirstName")),
                                             list);
            item->setData(Qt::UserRole, rs.text(QStringLiteral("IDNum")));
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
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbOutPatient"); }
};

}  // namespace tablora
