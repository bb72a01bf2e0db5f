#pragma once
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include "returns/return/ReturnRules.h"
#include "shared/entry/PostingSequence.h"
#include "shared/entry/WindowPatient.h"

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
class StationReturnPosting;

// "Post Return": one return request that a nursing station filed, its lines
// checked and edited by the pharmacist and posted to the stock card under a
// credit memo.
class frmPostReturn : public QDialog {
    Q_OBJECT
public:
    explicit frmPostReturn(QWidget* parent = nullptr);
    // The work queue's opener: the request of the row, shown modally.
    static bool open(const QMap<QString, QString>& properties);

    QString IDNum, HospNum, CMSlip, PatientName;

    QLabel* lblPatientType = nullptr;
    QGroupBox* fraPatInfo = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QLineEdit* txtHospnum = nullptr;
    QLineEdit* txtCMSlip = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtPatientName = nullptr;
    QVector<QLabel*> lblPatInfo;  // 0 nurse, 1 station, 3 doctor, 4 room, 7 age, 8 sex
    QGroupBox* Frame1 = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdRemoveItem = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void loadDetails();
    void getOtherDetails();
    void computeTotal();
    bool CanSaveRow(int row) const;
    void commitQuantity(const QString& typed);
    void cmdRemoveItem_Click();
    void cmdClearRow_Click();
    void cmdClose_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    // The checks and the posting; true when the request was saved.
    bool SaveSuccessfull(bool print);
    // Reads the admission's (or visit's) billing row, held inside a save.
    bool checkLateCharge() const;
    static Refusal lateChargeRefusal(bool open);
    // What the save checks under its lock: the account still open for late
    // charges (as the lock step read it), no request row closed since the
    // load, no line asking back more than is left of its slip's line.
    DocumentChecks heldChecks(const bool& lateChargesOpen) const;

private:
    void buildLayout();
    QWidget* buildHeader();
    void loadPatient();
    bool isInPatient() const;
    // The first line whose request row another workstation posted or cancelled since the load.
    Refusal closedLine() const;
    // What each line asks back of its slip's line.
    QList<AskedBack> askedBack() const;
    bool checkLines();
    // Tells why the posting refused the request; false.
    bool refuse(const StationReturnPosting& posting);
    void openEditorOn(int row);
    void printSlip(const QString& number);

    QString m_doctorCode;
    // The patient the opener named, with the room its header shows.
    WindowPatient m_patient;
    // Request rows of lines the pharmacist removed.
    QList<qint64> m_removed;
};

}  // namespace tablora
