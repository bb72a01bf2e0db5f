#pragma once
#include "database/Recordset.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "shared/entry/EntryLine.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntryMarks.h"
#include "shared/entry/WindowPatient.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tablora {

class EntryGrid;
class FlexGrid;
class GridCellEditor;
class UpDownControl;
struct ChargeSlipFields;

// Where the windows that post a patient's pending requests differ inside the
// frame they share.
struct CommEntryShape {
    QString window;  // object name and error locations: "frmCommEntry"
    QString caption;
    QString gridName;  // the line grid's name: "grdItemList"
    const EntryColumns* columns;
    int codeColumn;
    int dosageColumn;
    int issuedColumn;
    int discountColumn;  // the senior-citizen discount switch
    QString printSaveCaption;
    int previousWidth;         // the previous-orders grid, in twips
    bool scanGatesSave;        // the save buttons wait for the current line's scan
    bool tipShowsMark;         // the remarks tip names a withdrawn line's mark instead
    QString postedWhat;        // what a save posts, in the slip-fault message: "request"
    int lastFixedPriceColumn;  // a fixed-price line's text is red from column 1 to this one
    int mdrpColumn;            // the code cell an MDRP line is coloured in; -1 for none
};

// The frame of the request windows: the patient's header with its badges,
// the line grid with its entry box, the previous orders of the current line,
// the command row and the VIP blink. Each window builds its own grid columns,
// rules and posting on it; the frame answers the handlers that are one.
class CommEntryFrame : public QDialog {
    Q_OBJECT
public:
    QString PatientID;
    QString RequestedStationID;
    bool CancelledForm = false;
    // The location this window's lines are stocked and posted from; a
    // look-up may change it for this window only.
    QString LocationID() const { return m_locationID; }

    // Badges: each window places those it shows; the others stay out of sight.
    QLabel* lblExecPackage = nullptr;
    QLabel* lblVIP = nullptr;
    QLabel* lblVarnelo = nullptr;
    QGroupBox* Frame4 = nullptr;
    QVector<QLabel*> lblColorCoding;  // beside "PINK", "BLUE", "GREEN", "ORANGE"
    QPushButton* cmdPosted = nullptr;
    QGroupBox* fraPrevious = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;

    // "Patient Information": lblPatInfo 0 to 10, the requesting doctor, the
    // target location, room class and mark-up, and the hidden senior-citizen block.
    QGroupBox* fraPatInfo = nullptr;
    QVector<QLabel*> lblPatInfo;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLabel* lblTargetLocationCaption = nullptr;
    QLabel* lblTargetLocationID = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLabel* lblMarkUp = nullptr;
    QCheckBox* chkSenior = nullptr;
    QLineEdit* txtDiscount = nullptr;

    // The lines the grid shows; every rule reads and edits them here.
    QGroupBox* Frame1 = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;

    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrintPrescription = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* timerB = nullptr;

    void timerB_Timer();
    void cmdDocCode_Click();
    // The "..." of the current cell: the drug or dosage look-up.
    void cmdEntry_Click();
    void refreshSaveButtons();
    // The disabled save buttons' tool tips name the first line that keeps them so.
    void explainSaveButtons();

    virtual void Form_Activate() = 0;
    virtual void cmdClose_Click() = 0;
    virtual void cmdCancel_Click() = 0;
    virtual void cmdSave_Click() = 0;
    virtual void cmdPrintSave_Click() = 0;
    virtual void cmdPrintPrescription_Click() = 0;
    virtual void cmdPosted_Click() = 0;
    // Enter on the issued column: the typed quantity, checked and priced.
    virtual void commitQuantity(const QString& typed) = 0;
    // Refreshes the previous orders for the line in that row.
    virtual void LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row) = 0;
    // The line's earlier orders, unless they are the ones shown.
    void showProfileOf(int row);

protected:
    CommEntryFrame(const CommEntryShape& shape, QWidget* parent);

    FlexGrid* lineGrid() const { return m_grid; }
    QVBoxLayout* frameLayout() const { return m_layout; }
    QVBoxLayout* lineBox() const { return m_lineBox; }
    QString where(const QString& procedure) const;
    QString admission() const;
    // The requesting doctor's name in the header and in the patient the window keeps.
    void showDoctor(const QString& doctor);
    // The room as the header and the slip show it: "station (room)".
    QString roomText() const;
    // The command row: the left group, a gap, the right group.
    void addCommandRow(const QList<QPushButton*>& left, const QList<QPushButton*>& right);
    // Tab walks the buttons in this order.
    static void chainTab(const QList<QPushButton*>& buttons);

    // After the pharmacist confirms the question, marks the current line withdrawn;
    // takeBack first takes the line's request back, in one unit of work, and refuses when
    // another workstation processed the request since the load. False when nothing was
    // withdrawn: the unit of work is rolled back, and only then is told why (a failure:
    // that the request was not cancelled or delayed).
    bool withdrawCurrentLine(const QString& question, LineMark mark,
                             const std::function<Refusal(const EntryLine&)>& takeBack);
    // Empties the header and hides the badges for the next patient.
    void clearFrame();
    void showTargetLocation(bool shown);
    // The patient's header from the admission loaded in the patient component.
    void fillPatientHeader(const QString& id, const QString& doctorPrefix);
    // The VIP badge of the patient the header was filled with.
    void showVipBadge();
    // After a load: the senior block decides what may be edited; the save
    // buttons follow the lines loaded, or name the line that keeps them back.
    void settleCommands();
    // The charge slip's fields of this patient under the number, its rows standing under owner.
    ChargeSlipFields slipFields(const QString& number, const QString& owner) const;
    // The checks before a save that the windows share; counts says which lines a check reads.
    using LineFilter = std::function<bool(const EntryLine&)>;
    // A requesting doctor was given and its code, typed with Enter or not, is
    // found; without one the doctor's box takes the focus.
    bool doctorGiven();
    // With pharmacy switch 9, no line counted issues more than its stock.
    bool stocksCover(const LineFilter& counts) const;
    // Lines counted above the limit are posted only when the pharmacist confirms them.
    bool largeAmountsConfirmed(double limit, const QString& title, const LineFilter& counts) const;
    // Tells why a save may not go on; always false.
    static bool refuse(const QString& text, const QString& title = QStringLiteral("Tablora"),
                       Prompt::Icon icon = Prompt::Icon::Information);
    // Prints a posted number's slip; a printer fault is told after the save,
    // never ends the window. True when it printed.
    bool printPostedSlip(const QString& number, const std::function<void()>& print);

    virtual void lookupDrug(bool& accepted) = 0;
    virtual void lookupDosage(bool& accepted) = 0;

    void reject() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_locationID;
    // The patient loaded; the save, slip and audit line read it.
    WindowPatient m_patient;
    // The supervisor who gave the access code at the last check.
    QString m_approverId;
    // The previous orders shown, kept until the next refresh.
    Recordset m_previous;
    // The line they were read for (previousKey), so that entering another
    // cell of that line reads them no more; empty when none was read.
    QString m_previousOf;
    QString previousKey(const QString& admissionNumber, const QString& itemCode, qint16 row) const;
    // A patient was loaded whose lines may be posted.
    bool m_patientLoaded = false;
    bool m_senior = false;
    bool m_vip = false;  // as the header's patient tags read
    // The grid column under the mouse pointer.
    int m_mouseCol = -1;
    // The items' Medicare answers of this opening, coloured on every activation.
    MedicareItems m_medicare;

private:
    void buildBadges();
    QWidget* buildHeader();
    QWidget* doctorRow();
    void buildLineBox();
    void buildCommands();
    void connectFrame();
    void cellEntered();

    CommEntryShape m_shape;
    QVBoxLayout* m_layout = nullptr;
    QVBoxLayout* m_lineBox = nullptr;
    FlexGrid* m_grid = nullptr;
};

}  // namespace tablora
