#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace tablora {

// "Census Station": picks a nurse station and a day for the census report.
class frmStationDate : public QDialog {
    Q_OBJECT
public:
    explicit frmStationDate(QWidget* parent = nullptr);
    QComboBox* cboStation = nullptr;  // station names; the code rides as item data
    QDateEdit* dpStartDate = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadStation();
    // The code of the selected station; empty when the list is empty.
    QString StationCode() const;
    void cmdGenerate_Click();
};

}  // namespace tablora
