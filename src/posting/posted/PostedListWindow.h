#pragma once
#include "shared/PostedListLogic.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;
class OutpatientService;
class PatientService;
class Recordset;

// What the lists of posted medicines differ in: one row a window.
struct PostedListVariant {
    enum Trait : unsigned {
        // The patient is searched for in the window; else the opener names them.
        Search = 1,
        // An out-patient's list: the encoder's column, the out-patient senior-citizen mark.
        OutPatient = 2,
        // Adjustments are taken off the posted total.
        AdjustedTotal = 4,
        // The senior-citizen box marks the patient and discounts the list.
        SeniorMark = 8,
        // A marked patient's senior-citizen card is shown and can be updated.
        SeniorCard = 16,
        // The drug profile and the senior-citizen list can be printed.
        DrugProfile = 32,
        // The row under the mouse shows its unit price as a tip.
        RowTips = 64,
        // The list is a hospital number's, not an admission's or a visit's.
        ByHospitalNumber = 128,
    };

    const char* objectName;
    const char* caption;
    const char* patientFrame;
    int headerLabels;
    // The header's boxes before a patient is loaded.
    const char* blankHeader;
    unsigned traits;
    // The posted drugs asked for, and the printed list.
    qint16 listType;
    qint16 listReport;
    const char* printListName;
    const char* reprintName;
    const char* reprintTip;
    int width;
    int height;

    bool has(Trait trait) const { return (traits & trait) != 0; }

    static const PostedListVariant& inPatient();
    static const PostedListVariant& outPatientVisit();
    // The employee medicines of one hospital number, named by the opener.
    static const PostedListVariant& employee();
    // What one patient bought for cash and paid at the cashier.
    static const PostedListVariant& cash();
};

// A list of posted medicines: the patient search, the header, the list and
// its totals, the senior-citizen status and the printed lists; each window
// prints its own slips again.
// The controls are built afresh at each opening; everything acts on the
// patient the last search loaded.
class PostedListWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QVector<QLabel*> lblPatInfo;
    FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblAdjusted = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr;
    QCheckBox* chkSenior = nullptr;
    QFrame* fraSC = nullptr;
    QLineEdit* txtSCID = nullptr;
    QLineEdit* txtBookletNumber = nullptr;
    QPushButton* cmdUpdateSC = nullptr;
    QPushButton* cmdPrintSeniorList = nullptr;  // with the drug profile
    QPushButton* cmdDrugProfile = nullptr;
    QPushButton* cdmPrintPosted = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void ClearGridList();
    void ClearAll();
    void ComputeTotals();
    void SCDiscounter(bool apply);

    void cmdFind_Click();
    void cmdPrint_Click();
    void cdmPrintPosted_Click();
    void cmdPrintSeniorList_Click();
    void cmdDrugProfile_Click();
    void cmdUpdateSC_Click();

protected:
    PostedListWindow(const PostedListVariant& variant, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString location(const QString& procedure) const;
    // The opener's id, kept for the run; "" opens the window for a search.
    virtual QString openingId() const = 0;
    // Loads the patient into the header; false (and said) when not found.
    virtual bool loadPatient() = 0;
    // The posted lines of the loaded patient, in the grid's column order.
    virtual Recordset postedList() const;
    virtual void showTotals(const Recordset& list);
    // Prints the slip of the current row again.
    virtual void reprint() = 0;
    virtual void afterPrintList() {}

    // The typed admission (a name goes to the pick-list); null, and said, when not found.
    PatientService* findInPatient(const QString& notFound);
    // The typed visit (a name goes to the pick-list); null, and said, when not found.
    OutpatientService* findOutPatient();
    // Shows a found patient: what the search box and the header boxes say.
    void showPatient(const QString& id, const QString& hospNum, const QString& findText, const QStringList& header);
    QString patientName() const;
    // A header box's text as the found patient gave it, trimmed.
    QString headerText(int box) const { return m_header.value(box).trimmed(); }
    static void fitText(QWidget* box, const QString& sample);

    const PostedListVariant& m_variant;
    // The header boxes' texts of the found patient.
    QStringList m_header;
    bool m_outPatient;
    QString m_patientId;
    QString m_hospNum;
    // The shown rows' values, for the totals and the discount.
    QVector<PostedLine> m_lines;
    // The totals as shown, kept as numbers for the printed list.
    struct ShownTotals {
        double posted = 0, returned = 0, adjusted = 0, discount = 0;
    } m_shown;
    QGroupBox* fraPatInfo = nullptr;
    // The header row: the patient frame, and what a window puts beside it.
    QHBoxLayout* m_top = nullptr;
    // Under the buttons: what a window adds.
    QHBoxLayout* m_extra = nullptr;
    // Shows a stored mark without storing it again.
    static void setQuietly(QCheckBox* box, bool checked);

private:
    void buildTotals();
    void fillList();
    void chkSenior_Click(bool checked);
    void showSenior(bool checked);
    void printList(qint16 report);
    QLabel* amountLabel(bool alignRight);

    bool m_loaded = false;
};

}  // namespace tablora
