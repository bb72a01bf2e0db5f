#pragma once
#include <QDialog>
#include <QString>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

// What the shift window answers as it closes: the working shift (1 to 3),
// whether a later change was confirmed, the checker and the dispensing location.
struct ShiftAnswer {
    qint16 shift = 0;
    bool changed = false;
    QString checkerId;
    QString checkerName;
    QString locationId;
};

// Keeps the answer as the run's shift, checker and dispensing location.
void keepShiftAnswer(const ShiftAnswer& answer);

// "Shift Entry": asks for the working shift, the checker, and saves the
// workstation's location when it closes. It opens on the run's shift (0 before
// the first choice); the opener shows it modally and keeps its answer().
// The run's first choice is taken as chosen; a later change is confirmed.
// Loading errors pass to the opener.
class frmShift : public QDialog {
    Q_OBJECT
public:
    explicit frmShift(QWidget* parent = nullptr, bool firstChoice = false);

    const ShiftAnswer& answer() const { return m_answer; }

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

    ShiftAnswer m_answer;
    bool m_firstChoice;
    bool m_closing = false;
};

}  // namespace tablora
