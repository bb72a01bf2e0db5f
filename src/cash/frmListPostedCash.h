#pragma once
#include <QDialog>
#include <QMap>
#include <QVector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class FlexGrid;

// The pharmacy lines one patient bought for cash and paid at the cashier,
// with totals, the senior-citizen card, the printed lists and the slip reprint.
class frmListPostedCash : public QDialog {
    Q_OBJECT
public:
    explicit frmListPostedCash(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    // The patient category the last drug profile looked up, kept for the run.
    static QString Age, Sex, SR, PM, CASH;

    QRadioButton* optInPatient = nullptr;
    QRadioButton* optOutPatient = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QVector<QLabel*> lblPatInfo;  // hospital no., name, doctor, station, room, age, sex
    FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblAdjusted = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr;
    QCheckBox* chkSenior = nullptr;
    QFrame* fraSC = nullptr;
    QLineEdit* txtSCID = nullptr;
    QLineEdit* txtBookletNumber = nullptr;
    QPushButton* cmdUpdateSC = nullptr;
    QPushButton* cmdPrintSeniorList = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    QPushButton* cdmPrintPosted = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdFind_Click();
    void ClearGridList();
    void ClearAll();
    void GetParameters(const QString& patientId);
    void cdmPrintPosted_Click();
    void cmdPrintSeniorList_Click();
    void cmdDrugProfile_Click();
    void cmdUpdateSC_Click();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildFooter();
    bool loadInPatient();
    bool loadOutPatient();
    void fillList();
    void ComputeTotals();
    void showSenior(bool on);
    void printList(qint16 code);
    void GetChargeRecords1();
    QLabel* amountLabel(bool alignRight);

    QString m_patientId;
    QString m_hospNum;
    bool m_outPatient = false;
};

}  // namespace tablora
