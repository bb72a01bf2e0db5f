#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tablora {

// "Report Range": the cash sales of a range of sales-invoice numbers, detailed or summed up.
class frmSIRange : public QDialog {
    Q_OBJECT
public:
    explicit frmSIRange(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QCheckBox* chkSummary = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdOK_Click();
};

}  // namespace tablora
