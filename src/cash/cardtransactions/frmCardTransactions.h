#pragma once
#include <QDialog>
#include <QMap>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tablora {

// "Card Transactions": the card transactions report for a period, a card type and a card.
class frmCardTransactions : public QDialog {
    Q_OBJECT
public:
    explicit frmCardTransactions(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QLineEdit* txtCardTypeID = nullptr;
    QPushButton* cmdSearchCardType = nullptr;
    QLineEdit* txtCardType = nullptr;
    QLineEdit* txtTovanCard = nullptr;
    QPushButton* cmdSearchCard = nullptr;
    QLineEdit* txtCardHolder = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void cmdSearchCardType_Click();
    void cmdSearchCard_Click();
    void cmdGenerate_Click();
};

}  // namespace tablora
