#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tablora {

// "Change Slip Number": the next pre-numbered assessment number, accepted
// only when numeric and not yet used, stored as the series counter.
class frmChangeInvoiceNumber : public QDialog {
    Q_OBJECT
public:
    // current: the number the window opens with.
    explicit frmChangeInvoiceNumber(const QString& current, QWidget* parent = nullptr);
    // The number the cashier confirmed; the current one when the window closed otherwise.
    static QString ask(QWidget* parent, const QString& current);
    const QString& number() const { return m_number; }

    QLineEdit* txtCashNumber = nullptr;
    QPushButton* cmdOK = nullptr;

    static bool CheckSlipExists(const QString& number);
    static void UpdateRefNum(const QString& number);
    // The box's number as "PH" and eight digits; false (after its message) when refused.
    bool txtCashNumber_Validate();
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_number;
};

}  // namespace tablora
