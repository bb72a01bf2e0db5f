#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tablora {

// "Reports": the one-day dialog of the daily income and discharge reports.
class frmReports : public QDialog {
    Q_OBJECT
public:
    explicit frmReports(int reportType, QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;
    QDateEdit* dpReportDate = nullptr;
    QCheckBox* chkShift = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboShift = nullptr;
    QComboBox* cboLocation = nullptr;  // shown for the income reports
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    // The report code of the selector without and with "PER SHIFT"; 0 for none.
    static int reportCode(int reportType, bool perShift);
    void cmdGenerate_Click();
};

}  // namespace tablora
