#pragma once
#include "cash/assessment/AssessmentSave.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "shared/entry/PostingSequence.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <memory>

class QFocusEvent;
class QMenuBar;

namespace tablora {

// "Assessment Entry": the items a cash customer (walk-in, out-patient or
// in-patient paying cash) takes, priced, discounted and saved as one
// assessment that the cashier collects. One instance for the run.
class frmCashEntry : public QDialog, public CashEntryView {
    Q_OBJECT
public:
    explicit frmCashEntry(QWidget* parent = nullptr);
    static frmCashEntry& instance();
    // The main window's opener: shows the window modally; always "saved"
    // so the assessment lists are reloaded.
    static bool open(const QMap<QString, QString>& properties);

    bool isTransNote = false;

    // Stand-alone cash mode: the number of the next sale, without "SI", shown in the caption.
    void setSISequenceNumber(const QString& number) override;
    const QString& siSequenceNumber() const override { return m_siSequenceNumber; }

    // The customer, the discount, the prices and the totals of the lines.
    std::unique_ptr<CashAssessment> assessment;
    // The decisions on the customer, the discounts and the lines.
    std::unique_ptr<CashEntryPresenter> presenter;

    // State kept between openings.
    QString mRefNum;
    bool mSaveValidated = false;

    // Frame and clearing.
    void Form_Load();
    QWidget* asWidget() override { return this; }
    void setGrid() override;
    void SetGenericNameColWidth();
    void ClearAll(bool clearTotals);
    void ClearInfo() override;
    void cmdClose_Click();
    void cmdClearAll_Click();

    // Save, print, preview.
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();
    bool Validated();
    // The supervisor's approval; the user becomes the approver, else the signed-in user.
    bool approved(const QString& refusalTitle);
    // The audit line (prefix, name and number) is written with the lines.
    bool SaveAssessment(bool print, bool preview, const QString& auditPrefix);
    bool SaveAssessmentPreNum(bool print, const QString& auditPrefix);
    // The audit line of a saved assessment; none without a prefix (a preview, the slip command at TRUV).
    void auditAssessment(const QString& auditPrefix) const;
    // The walk-in and out-patient slip, or the in-patient's; then the window is cleared.
    void PrintAssessSlip(bool inPatient);
    void mnuEditSequenceNumbers_Click();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildCustomer();
    QWidget* buildCard();
    QWidget* buildLines();
    QWidget* buildAmounts();
    QWidget* buildDiscounts();
    void connectHandlers();
    // The customer and discount controls as the cashier sets them: the model follows each change
    // before the control's own handler runs.
    void connectModel();
    AssessmentHeader header(const QString& userId) const;
    // Where the site forbids stock below zero, the lines' stock read again under the save's lock:
    // another workstation may have sold it since the quantities were entered.
    SavedStock savedStock() const;
    bool entryChecks(bool printing);
    bool mayClose();
    // The slip's name: the customer's, with the plan.
    QString slipName(const QString& plan) const;
    QString m_user;  // who the last validation fixed as the saving user
    // The counter sells from the main pharmacy's stock; the program's location stays.
    const QString m_locationID = QStringLiteral("20");
    bool leavesTheBox(const QFocusEvent* event) const;
    bool mLoading = false;
    bool mLookingUp = false;
    QMenuBar* mMenus = nullptr;
    QString m_siSequenceNumber;
};

}  // namespace tablora
