#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

// "Dispenser Report": one dispenser (or all), a day or a range and a shift:
// report 11 for a day, 20 for a range.
class frmDispReport : public QDialog {
    Q_OBJECT
public:
    explicit frmDispReport(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    QLineEdit* txtIssued = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* lblIssued = nullptr;
    QDateEdit* dpReportDate = nullptr;
    QLabel* lblTo = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QCheckBox* chkShift = nullptr;
    QGroupBox* fraShift = nullptr;
    QRadioButton* optFirst = nullptr;
    QRadioButton* optSecond = nullptr;
    QRadioButton* optThird = nullptr;
    QRadioButton* optDaily[2] = {};
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadShift();
    void ClearShift();
    void cmdSearch_Click();
    void cmdGenerate_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    // The code box holds the dispenser last found, or nothing (all dispensers).
    bool dispenserResolved() const;
    QString m_resolvedCode;
};

}  // namespace tablora
