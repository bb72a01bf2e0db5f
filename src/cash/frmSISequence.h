#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

// "OR Sequence": the cashier confirms or changes the number of the next sales
// invoice before selling in stand-alone cash mode.
class frmSISequence : public QDialog {
    Q_OBJECT
public:
    explicit frmSISequence(QWidget* parent = nullptr);
    // The main window's opener: the dialog, then the assessment window when confirmed.
    static bool open(const QMap<QString, QString>& properties);

    // The number of the next sale, without "SI", as last confirmed or advanced; kept for the run.
    static QString SISequenceNumber;

    QLineEdit* txtCashier = nullptr;
    QLineEdit* txtORNumber = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();

private:
    void txtORNumber_Change();
};

}  // namespace tablora
