#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

namespace tablora {

// A period with a location or a classification: the fast- and slow-moving,
// expiring-drug and consumption reports. ReportType is the report code.
class frmLocDateRange : public QDialog {
    Q_OBJECT
public:
    explicit frmLocDateRange(int reportType, QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;
    QFrame* FrameLoc = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbLocation = nullptr;  // the LocationID rides as item data
    QDateEdit* dpStartdate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QCheckBox* chkClassification = nullptr;
    QFrame* frameClassification = nullptr;
    QComboBox* cbClassification = nullptr;  // the ItemClassificationID rides as item data
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void LoadLocationList();
    void LoadClassificationList();
    void cmdOK_Click();

private:
    void buildLayout();
};

}  // namespace tablora
