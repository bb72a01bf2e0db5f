#pragma once
#include <QDialog>
#include <QMap>

class QDateEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

// Rebuilds the hospital's cash daily income work table for one day, for all
// encoders or the signed-in one, and opens the day's cash income report.
class frmCashReport : public QDialog {
    Q_OBJECT
public:
    explicit frmCashReport(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    // 1 = daily income report; any other value generates nothing. Kept for the run.
    static qint16 ReportType;

    QRadioButton* optCurrent = nullptr;
    QRadioButton* optAll = nullptr;
    QDateEdit* dpReportDate = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdGenerate_Click();
};

}  // namespace tablora
