#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tablora {

// "Reports": the date-range dialog of most income and monthly reports. The
// opener's selector (ReportType) decides the report code; selector 1 first
// rebuilds the income-summary work table for the period.
class frmReportsRange : public QDialog {
    Q_OBJECT
public:
    explicit frmReportsRange(int reportType, QWidget* parent = nullptr);
    // The main window's opener: settings as "ReportType", "<control>.Visible", "Show".
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QCheckBox* chkShift = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cboShift = nullptr;
    QCheckBox* chkSummary = nullptr;
    QCheckBox* chkType = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optIPD = nullptr;
    QRadioButton* optOPD = nullptr;
    QGroupBox* fraDispenser = nullptr;
    QComboBox* cboDispenser = nullptr;  // the chosen EmployeeID rides as item data
    QLabel* lblClassification = nullptr;
    QComboBox* cboClass = nullptr;  // the chosen ItemClassificationID rides as item data
    QCheckBox* chkClass = nullptr;
    QComboBox* cboLocation = nullptr;  // shown for the income reports
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    // The report code of the selector with the boxes as ticked; 0 for none.
    static int reportCode(int reportType, bool summary, bool perShift);
    void LoadClassification();
    void LoadDispensers();
    void ViewReport(int code);
    void ViewReportType1();
    void cmdGenerate_Click();

private:
    void buildLayout();
    void Form_Load();
    // The location box shows for the selectors whose report covers one location or all.
    void showLocationBox();
    QString classificationTag() const;
};

}  // namespace tablora
