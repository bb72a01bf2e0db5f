#pragma once
#include "cash/replacement/ReplacementReceipt.h"
#include "shared/entry/LineStep.h"

#include <QDialog>
#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Replace Medicine": the items of a paid official receipt exchanged for
// others that cost no more, posted under the receipt's number.
class frmCashReplace : public QDialog {
    Q_OBJECT
public:
    explicit frmCashReplace(QWidget* parent = nullptr);
    // The main window's opener: shows the window modally.
    static bool open(const QMap<QString, QString>& properties);

    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtORNumber = nullptr;
    QPushButton* cmdORNumber = nullptr;
    QLineEdit* txtPatName = nullptr;
    FlexGrid* flexGrdReplace = nullptr;
    QLabel* lblTotalReplace = nullptr;
    QGroupBox* Frame1 = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // The receipt listed at the top; its number is the one posted under.
    const ReplacementReceipt& receipt() const { return m_receipt; }

    void Form_Load();
    void ClearAll(bool clearTotal);
    ReceiptLookup GetItemToReplace(const QString& orNumber);
    void TotalToReplace();
    void cmdORNumber_Click();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    void flexMSEntry_DblClick();
    void cmdClearRow_Click();
    void cmdClearAll_Click();
    bool SaveReplacement();
    void cmdSave_Click();
    void cmdPrintSave_Click();

    // Esc, "&Close" and the title bar: asks first while a line could be saved.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    bool refused();
    LineStep lineStep();
    static bool takeSubstitute(EntryLine& line);
    void showReceipt();
    void refreshClearRow();
    ReplacementReceipt m_receipt;
};

}  // namespace tablora
