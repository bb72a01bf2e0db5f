#pragma once
#include "reports/engine/Report.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tablora {

class ErrorScope;
class ReportPreview;

// The inputs a caller sets before it shows the report window; every showing
// starts from these defaults again once the window has closed.
struct frmViewInputs {
    qint16 WhatReport = 0;
    QString vlRefnum;
    QDate ReportDate;
    QString StartDate, EndDate;
    QString DrugCode, AdmNum, DispenserCode, PatientType, DrugName, OnHand;
    double TotalPosted = 0, TotalReturned = 0, TotalDiscount = 0, TotalAdjusted = 0;
    QString HospNum, PatientName, Doctor, Room, Station;
    QString Age, Sex, Company, Package, DiscNameAssess, EmployeeNumber;
    bool Checked = false;
    double SeniorRate = 0;  // the cash senior citizen rate the receipt names
    qint16 ReportType = 0;
    QString ReportTitle;
    QString Shift, CreditMemo, CardTypeID, CardNum;
    qint16 IN_OR_OUT = 0;
    QString Chargeslip;
    QString PrescriptionDoctor, PrescriptionPatientName, PrescriptionDosage, PrescriptionQuantity, PrescriptionItemDesc,
        PrescriptionItemName;
    QString isDoctor, PrescriptionPRC, PrescriptionPTR, PrescriptionTIN, PrescriptionSTwo;
    QString LocationID, ItemName, ItemID, ItemClassificationID, RangeStart, RangeEnd;
};

// Whom a drug profile is for, as the window asking for it shows the patient
// (the profile reads the admission's own age and sex where it has them).
struct ProfilePatient {
    QString name, doctor, admission, room, hospitalNumber, station, age, sex;
};

// The report window: previews a catalogue report chosen by WhatReport, or a
// report a slip printer handed over with LoadReport, with print and export.
class frmView : public QDialog, public frmViewInputs {
    Q_OBJECT
public:
    static frmView& instance();
    // The window a report asked for without a modal loop stays open in, apart
    // from the one every other request shows its own report in.
    static frmView& modelessInstance();
    explicit frmView(QWidget* parent = nullptr);
    ~frmView() override;

    // Keeps a report the caller built; the next showing previews it.
    void LoadReport(ReportPtr report);
    // Previews a slip the caller built in the shared window; whether the user printed it there.
    static bool previewPrinted(const ReportPtr& slip);
    // Previews the patient's drug profile in the shared window.
    static void showDrugProfile(const ProfilePatient& patient);
    // True once the user printed with the Print button; kept after closing.
    bool clickedPrint() const { return m_clickedPrint; }

    ReportPreview* CRViewer1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMore = nullptr;
    QWidget* pctMore = nullptr;
    QToolButton* imgPrint = nullptr;
    QToolButton* imgExcel = nullptr;
    QToolButton* imgRTF = nullptr;

    // The report shown (nothing before a showing or after closing).
    ReportPtr report() const { return m_report; }
    // The file the automatic export writes for a template path.
    static QString automaticExportPath(const QString& templatePath);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_clickedPrint = false;
    bool Form_Load();
    void OpenReport();
    void OpenCatalogueEntry(qint16 code);
    void SetLogOnInfo();
    void ExportReport(const QString& templatePath);
    void cmdPrint_Click();
    void imgPrint_Click();
    // Prints the report shown; false when it did not print (told, or kept for the print that opened this window).
    bool printShown(const QString& procedure);
    void exportWithDialog(bool excel);
    // Runs one procedure; an error shows the "Application Error" box naming it.
    bool guarded(const QString& procedure, const std::function<void(ErrorScope&)>& body);
    // Tells the error being handled; a Cancel on a long report's progress as what it is.
    static void tellFailure(const ErrorScope& scope);
    void unload();

    ReportPtr m_report;
    ReportPtr m_handedOver;
    bool m_exportFlag = false;
    QString m_templatePath;
    bool m_loaded = false;
    bool m_failureKept = false;
};

}  // namespace tablora
