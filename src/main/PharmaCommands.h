#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;

namespace tablora {

class frmPharma;

// The main window's menu and toolbar commands: which entries work and for whom, the
// drop-down buttons' remembered choices and the handlers of the window's own commands.
class PharmaCommands : public QObject {
public:
    explicit PharmaCommands(frmPharma& window);

    // The drop-down buttons' remembered choices (1 in-patient, 2 out-patient).
    void tbrPharma_ButtonClick(int index);
    void tbrPharma_ButtonMenuClick(int button, int item);
    void mnuChangeShift_Click();
    void mnuLogOff_Click();
    void mnuUserSetting_Click();
    void mnuChargeSlip_Click();
    // The drug pick-list of the location, to look drugs up (also F5).
    void mnuDrugsInquiry_Click();
    void mnuBarcodeSettings_Click();
    void mnuOptions_Click();
    void mnuPrinterSetup_Click();
    void mnuReprintAssess_Click();
    void mnuRevokeAssess_Click();
    void RevokeAssessment(const QString& strRefNum);
    void mnuRxOn_Click();
    void mnuRxOff_Click();
    // The Delete key of the list: switches the Rx mark of a unit-dose row.
    void flexMSHList_KeyDelete();
    // Button 18 only while an unpaid-assessment list shows rows.
    void updateRevokeButton();
    void LoadUserSettings(const QString& userCode);
    // Enables a command only when its window is part of the program.
    void setCommandEnabled(QAction* action, bool enabled);
    quint8 ManualPostingChoice = 1, PostReturnsChoice = 1, CorrectionChoice = 1, PostedListChoice = 1;

private:
    QStringList commandRights(const QString& entry) const;
    void wireCommands();
    void wireMenuCommands();
    void mirrorToolbarEntries();
    bool unitDoseListShown() const;
    void setRxMark(bool on);
    void ReprintPrintAssessSlip(const QString& name, const QString& userId, const QString& refNum, int slipKind,
                                const QString& doctor);

    frmPharma& m_window;
};

}  // namespace tablora
