#pragma once
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class FlexGrid;
class PagedList;

// Picks a registered in-patient (list option 3) or out-patient, or a cash
// transaction (5), that matches a typed text.
class frmPatientList : public QDialog {
    Q_OBJECT
public:
    // The row taken: a patient's number, or a cash transaction's receipt, day and name.
    struct Picked {
        QString hospNumber;
        QString orNumber;
        QDateTime transDate;
        QString patientsName;
    };

    explicit frmPatientList(QWidget* parent = nullptr);
    // Shows the list for the option and text; the row taken, none when cancelled.
    static std::optional<Picked> ask(QWidget* parent, qint16 listOption, const QString& search);

    QString SearchString;
    qint16 ListOption = 0;
    // The row taken at the last showing; none when it was cancelled.
    const std::optional<Picked>& picked() const { return m_picked; }

    QGroupBox* fraSearch0 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QGroupBox* fraSearch1 = nullptr;
    FlexGrid* flexMSHList = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optPrevious = nullptr;
    QCheckBox* chkAuto = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void PatientList(const QString& search, qint16 listOption);
    void PatientListCashReturn(const QString& search);
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void gridKey(int key);

    std::optional<Picked> m_picked;
    PagedList* m_list = nullptr;
    qint16 m_upCount = 0;
    bool m_loaded = false;
};

}  // namespace tablora
