#pragma once
#include "database/Database.h"
#include "platform/Prompt.h"
#include "suite/SuiteComponent.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tablora {

// The suite's component for admitted patients, to pick one.
class InpatientPicker : public SuiteComponent {
public:
    // Lists the admitted patients whose last name or id starts with the text; list option 2 keeps the patients not yet discharged;
    // the chosen id, or "" when the user cancels.
    QString ShowList(const QString& text, qint16 listOption) {
        const QString like = text.trimmed() + QStringLiteral("%");
        Recordset rs = db().open(QStringLiteral("SELECT IDNum, LastName, FirstName FROM PATIENT_DATA..tbPatient "
                                                "WHERE (? <> 2 OR DCRDate IS NULL OR DCRDate < '1901-01-01') AND (LastName LIKE ? OR IDNum LIKE ?) ORDER BY LastName, FirstName"),
                                 {int(listOption), like, like});
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frmInpatientList"));
        dialog.setWindowTitle(QStringLiteral("Admitted Patients"));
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
    QString requiredTable() const override { return QStringLiteral("PATIENT_DATA..tbPatient"); }
};

}  // namespace tablora
