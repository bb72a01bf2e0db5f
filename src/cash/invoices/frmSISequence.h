#pragma once
#include <QDialog>
#include <QMap>
#include <QString>
#include <optional>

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
    // Shows the dialog loaded; the number of the next sale the cashier
    // confirmed, without "SI", or none when cancelled.
    static std::optional<QString> ask(QWidget* parent);
    // The number confirmed at the last OK.
    const QString& number() const { return m_number; }

    QLineEdit* txtCashier = nullptr;
    QLineEdit* txtORNumber = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();

private:
    void txtORNumber_Change();
    QString m_number;
};

}  // namespace tablora
