#pragma once
#include "cash/CreditAdviceLines.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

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
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdReprint = nullptr;
    QPushButton* cmdRemoveLine = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // The advice number of the last completed save of this run.
    static QString strAdviseNo;

    const QVector<ReturnLine>& lines() const { return m_lines; }
    void cmdORNumber_Click();
    void cmdEntry_Click();
    // Takes the quantity typed in the editor for the current line.
    void txtEntry_Return();
    void cmdRemoveLine_Click();
    bool SaveCM();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdReprint_Click();
    void ClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool GetItemToReplace(const QString& orNumber);
    bool isItemExists(const QString& orNumber, const QString& itemId) const;
    void showLine(int row);
    void editQuantity(const QString& typed);
    void refreshButtons();
    void guard(QPushButton* button, const char* name, void (frmReturnCash::*slot)());
    QVector<ReturnLine> m_lines;
};

}  // namespace tablora
