#pragma once
#include "app/UserRights.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "User Setting": the pharmacy rights of each employee.
class frmUserSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSetting(QWidget* parent = nullptr);

    void LoadEmployee(const QString& search);
    void LoadUserRights(const QString& employeeId);
    // Saves what the boxes changed to the employee whose rights they show;
    // nothing when none. Rights changed elsewhere since they were shown are
    // refused, and shown as they are now.
    void SaveUserRights();

    QLineEdit* txtSearch = nullptr;
    FlexGrid* grdList = nullptr;
    QCheckBox* chkManualPosting = nullptr;
    QCheckBox* chkProcessRequest = nullptr;
    QCheckBox* chkUnitDose = nullptr;
    QCheckBox* chkReturned = nullptr;
    QCheckBox* chkCorrection = nullptr;
    QCheckBox* chkViewPostedMeds = nullptr;
    QCheckBox* chkDrugInquiry = nullptr;
    QCheckBox* chkVerification = nullptr;
    QCheckBox* chkViewReport = nullptr;
    QCheckBox* chkIncomeReport = nullptr;
    QCheckBox* chkCanViewCorrected = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void grdList_Click();
    void chkSelectAll_Click();
    void cmdSave_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The nine boxes of every site, in the order of UserRights::columns().
    std::array<QCheckBox*, 9> rightBoxes() const;
    // What the boxes will save.
    UserRights shownRights() const;
    QString m_shownEmployee;
    UserRights m_loaded;
};

}  // namespace tablora
