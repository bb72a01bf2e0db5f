#pragma once
#include "database/Recordset.h"
#include "dispensing/unitdose/UnitDosePosting.h"
#include "shared/entry/WindowPatient.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>

#include "shared/entry/EntryLine.h"
#include "shared/entry/LineStep.h"
#include "shared/entry/PostingSequence.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;
class GridCellEditor;
class UpDownControl;

// "Automatic Dispensing ( Unit Dose )": the standing unit-dose orders of one
// admitted patient, edited, by-passed or discontinued, then posted under one
// charge slip and printed.
class frmUDEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmUDEntry(QWidget* parent = nullptr);
    static frmUDEntry& instance();
    // The opener of "&Automatic Dispensing": loads the window for the admission and shows it modally.
    static bool open(const QMap<QString, QString>& properties);

    QString PatientID;
    bool isSaved = false, isPrintRequested = false, isSaveDone = false, isPrinted = false;

    QGroupBox* fraPatInfo = nullptr;
    QVector<QLabel*> lblPatInfo;  // 0 to 9
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* lblVarnelo = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    EntryLines* lines = nullptr;
    EntryGrid* linesView = nullptr;
    GridCellEditor* editor = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;
    FlexGrid* flexMSHPrevious = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDiscontinue = nullptr;
    QPushButton* cmdPrintBarcode = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPosted = nullptr;

    void Form_Load();
    void LoadUnitDoseList(const QString& filter);
    void LoadListProfile(const QString& admissionNumber, const QString& itemCode, int row);
    bool AllByPassed() const;
    int EntryCheck() const;
    bool CanSaveRow(int row) const;
    bool canSave() const;
    QString TotalCharges() const;

    void cmdClose_Click();
    void cmdEntry_Click();
    void commitQuantity(const QString& typed);
    LineStep lineStep();
    void commitRemark(const QString& typed);
    void cmdCancel_Click();
    void cmdDiscontinue_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintBarcode_Click();
    void cmdDrugProfile_Click();
    void cmdPosted_Click();
    void refreshButtons();
    // What the list stands on, declared once: the patient may still be given unit doses
    // (not on cash basis, no discharge notice, not cleared), and each order a line issues
    // stands as loaded. The load runs it, and the save again under its lock.
    DocumentChecks loadChecks() const;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildHeader();
    void connectSignals();
    QString admission() const;
    void lookupDrug(bool& accepted);
    void lookupDosage(bool& accepted);
    void markLine(const QString& question, LineMark mark, QPushButton* button);
    enum class SaveOutcome { Refused, Done };
    SaveOutcome Save(bool print, QString& number, bool& posted);
    void PrintChargeSlip();
    bool closeGuard();

    Recordset m_previous;
    // The ward's order of each line, by row, as loaded.
    UnitDoseOrders m_orders;
    // The orders discontinued in this opening, by key: ended at the save, whichever list shows them.
    QMap<qint64, UnitDoseOrder> m_discontinued;
    // The patient loaded; the save and the slip read it.
    WindowPatient m_patient;
    // The charge slip the header shows: the forecast, then the number the save took.
    QString m_slipShown;
};

// Where the window's errors are logged from.
inline QString udEntryHandler(const char* name) {
    return QStringLiteral("prjTablora.frmUDEntry.") + QLatin1String(name);
}

}  // namespace tablora
