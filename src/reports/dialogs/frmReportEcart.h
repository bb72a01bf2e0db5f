#pragma once
#include <QDialog>
#include <QMap>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

// "E-Cart Income Report": a period and the patient type of report 80.
class frmReportEcart : public QDialog {
    Q_OBJECT
public:
    explicit frmReportEcart(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;  // kept for the opener; the report is always 80
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QRadioButton* optPType[3] = {};
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdGenerate_Click();
};

}  // namespace tablora
