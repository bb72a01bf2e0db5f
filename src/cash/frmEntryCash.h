#pragma once
#include "cash/CashSaleDiscounts.h"
#include "cash/TranscriptionSale.h"

#include <QDialog>
#include <QMap>
#include <QVector>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Pharmacy Cash Sales": one patient's transcription note sold for cash.
// The pharmacist resolves each generic line to a stock item, may discount
// the sale, takes the cash and prints the official receipt.
class frmEntryCash : public QDialog {
    Q_OBJECT
public:
    explicit frmEntryCash(QWidget* parent = nullptr);
    // The main window's opener: answers whether the note was left unsold.
    static bool open(const QMap<QString, QString>& properties);

    QString IDNum;
    QString RoomID;
    bool EntrySaved = false;

    QLabel* lblPatName = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblCSSlip = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QCheckBox* chkTypeA = nullptr;
    QComboBox* cmbA = nullptr;
    QPushButton* cmdApplyA = nullptr;
    QCheckBox* chkTypeB = nullptr;
    QComboBox* cmbB1 = nullptr;
    QComboBox* cmbB2 = nullptr;
    QPushButton* cmdApplyB = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* txtCash = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblChange = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    QVector<CashSaleLine> lines;

private:
    void buildLayout();
    void fillDiscountLists();
    void showCaption();
    void showNumbers();
    void takeCash();
    void showLines();
    void showTotals();
    void confirmEntry();
    void confirmCode(int index);
    void confirmQuantity(int index);
    bool stockAllows(int index, double quantity);
    std::optional<SaleDiscount> appliedDiscount() const;
    SaleDiscount chosenDiscount() const;
    void applyDiscount();
    void chooseType(bool typeA, bool on);
    void cmdPrintSave_Click();
    void closeEvent(QCloseEvent* event) override;

    std::optional<SaleDiscount> m_applied;
};

}  // namespace tablora
