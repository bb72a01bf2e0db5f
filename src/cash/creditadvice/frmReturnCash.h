#pragma once
#include <QDialog>
#include <QMap>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class EntryGrid;
struct EntryLine;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Credit Advise": items of a paid cash receipt taken back, saved as one
// advice for the cashier to refund.
class frmReturnCash : public QDialog {
    Q_OBJECT
public:
    explicit frmReturnCash(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QLineEdit* txtORNumber = nullptr;
    QPushButton* cmdORNumber = nullptr;
    QLabel* lblPayee = nullptr;
    QLabel* lblTotal = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    QPushButton* cmdReprint = nullptr;
    QPushButton* cmdRemoveLine = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    QString TotalCharges() const;
    void cmdORNumber_Click();
    // The receipt item picker on the Code column.
    void cmdEntry_Click();
    // What Enter does on the Quantity column.
    void commitQuantity(const QString& typed);
    void cmdRemoveLine_Click();
    bool SaveCM();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdReprint_Click();
    void ClearAll();

private:
    void buildLayout();
    void Form_Load();
    // A command's handler; a save command's (save) keeps the lines when the save fails.
    std::function<void()> handled(const char* name, void (frmReturnCash::*slot)(), bool save = false);
    bool GetItemToReplace(const QString& orNumber);
    bool isItemExists(const EntryLine& taken) const;
    void linesChanged();
};

}  // namespace tablora
