#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace tablora {

// "Date Range": a period and a "Summary" box for the income-by-transaction-date,
// senior-citizen logbook, antibiotic and admission-list reports.
class frmReportDateRange : public QDialog {
    Q_OBJECT
public:
    explicit frmReportDateRange(int reportType, QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QCheckBox* chkSummary = nullptr;
    QComboBox* cboLocation = nullptr;  // shown for the income reports
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    static int reportCode(int reportType, bool summary);
    void cmdGenerate_Click();
};

}  // namespace tablora
