#pragma once
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

// "Shift Entry": asks for the working shift, the checker, and sets the
// workstation's dispensing location when it closes. The opener sets Shift
// (0 before the first showing), shows it modally and reads Shift afterwards.
// The run's first choice is taken as chosen; a later change is confirmed.
// Loading errors pass to the opener.
class frmShift : public QDialog {
    Q_OBJECT
public:
    explicit frmShift(QWidget* parent = nullptr, bool firstChoice = false);

    // The run's current shift: 0 until the first choice, then 1 to 3.
    static qint16 Shift;

    QGroupBox* fraShift = nullptr;
    QRadioButton* optFirst = nullptr;
    QRadioButton* optSecond = nullptr;
    QRadioButton* optThird = nullptr;
    QLabel* lblFirst = nullptr;
    QLabel* lblSecond = nullptr;
    QLabel* lblThird = nullptr;
    QGroupBox* fraMain = nullptr;
    std::array<QRadioButton*, 2> optMain{};  // 0 "Main", 1 "Satelite"; never shown
    QPushButton* cmdOk = nullptr;
    QGroupBox* fraChargeslip = nullptr;
    QLineEdit* txtChargeslip = nullptr;
    QGroupBox* fraChecker = nullptr;
    QLineEdit* txtCheckerID = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtCheckerName = nullptr;

    void cmdSearch_Click();
    void cmdOk_Click();

    void done(int result) override;
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void chooseShift(int shift);
    void markShift(int shift);
    void loadShiftNames();

    qint16 m_shiftAtOpening = 0;
    bool m_firstChoice;
    bool m_closing = false;
};

}  // namespace tablora
