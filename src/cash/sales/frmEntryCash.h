#pragma once
#include "cash/sales/CashSaleDiscounts.h"
#include "shared/entry/LineStep.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;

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
    EntryLines* lines = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QCheckBox* chkTypeA = nullptr;
    QGroupBox* TypeA = nullptr;
    QComboBox* cmbA = nullptr;
    QPushButton* cmdApplyA = nullptr;
    QCheckBox* chkTypeB = nullptr;
    QGroupBox* TypeB = nullptr;
    QComboBox* cmbB1 = nullptr;
    QComboBox* cmbB2 = nullptr;
    QPushButton* cmdApplyB = nullptr;
    QLabel* lblDiscountTitle = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* txtCash = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblChange = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // True once the window is loaded whole: one whose load failed (the server's day could not be read) is not shown.
    bool Form_Load();
    void ClearAll(bool clearTotals);
    void ShowChange();
    bool canSave() const;
    QString NoSaveRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildLayout();
    QWidget* buildDiscounts();
    QWidget* buildCash();
    void showCaption();
    void showNumbers();
    void showTotals();
    void refreshButtons();
    void txtCash_Return();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    LineStep lineStep();
    bool substitute(EntryLine& line);
    SaleDiscount chosenDiscount() const;
    void applyDiscount();
    void chooseType(bool typeA, bool on);
    void cmdPrintSave_Click();
    QString handler(const char* name) const;

    EntryGrid* m_view = nullptr;
    std::optional<SaleDiscount> m_applied;
    QDate m_reportDate;  // read at load
};

}  // namespace tablora
