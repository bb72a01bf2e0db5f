/*
 * Previews, prints and exports one report per showing. A caller fills the inherited inputs or
 * calls LoadReport(), then shows the window; the show event runs Form_Load(), which opens the
 * report, sets its heading, logs on its tables, offers the automatic export where a flag asks for
 * it and fills the viewer. These steps run through guarded(), which tells a failure or keeps it
 * for the print that opened the window. Closing goes through done(), whose unload() drops the
 * report and resets the inputs, so inputs must be set anew before each showing.
 */
#include "reports/engine/frmView.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/RunState.h"
#include "platform/UserFolders.h"
#include "platform/WindowFont.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportService.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tablora {

namespace {

// Adds one row to the panel: the icon button in column 0, its caption in column 1. The row number
// also picks the icon. The caption is a plain label, so only the icon answers a click.
QToolButton* moreButton(QWidget* panel, QGridLayout* grid, const QString& name, const QString& label, int row) {
    auto* button = new QToolButton(panel);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(panel->style()->standardIcon(row == 0   ? QStyle::SP_FileDialogDetailedView
                                                 : row == 1 ? QStyle::SP_DialogSaveButton
                                                            : QStyle::SP_FileDialogContentsView));
    grid->addWidget(button, row, 0);
    auto* text = new QLabel(label, panel);
    text->setObjectName(name + QStringLiteral("Label"));
    grid->addWidget(text, row, 1);
    return button;
}

}  // namespace

frmView& frmView::instance() {
    // The default instance lives for the whole run.
    static RunInstance<frmView> view;
    return view.get();
}

frmView& frmView::modelessInstance() {
    // A static of its own, so a report left open here keeps its inputs while instance() is filled
    // for another.
    static RunInstance<frmView> view;
    return view.get();
}

frmView::frmView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(windowFont());
    setWindowState(Qt::WindowMaximized);
    CRViewer1 = new ReportPreview(this);
    // Print goes through this window's own button, which tells the slip printers it printed.
    CRViewer1->setPrintButtonVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    // On the viewer's toolbar, where they cover neither its tools nor the group tree.
    for (QPushButton* b : {cmdPrint, cmdMore}) {
        // Push buttons in a dialog are auto-default, so Enter could press one; in this window
        // Enter closes.
        b->setAutoDefault(false);
        CRViewer1->addLeadingTool(b);
    }

    // The panel is put in no layout: it floats over the preview, so its size and place are set by
    // hand.
    pctMore = new QWidget(this);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    pctMore->setAutoFillBackground(true);
    // The #pctMore selector limits the white background to the panel and keeps it off the buttons
    // and labels inside.
    pctMore->setStyleSheet(QStringLiteral("#pctMore { background: white; }"));
    auto* grid = new QGridLayout(pctMore);
    imgPrint = moreButton(pctMore, grid, QStringLiteral("imgPrint"),
                          QStringLiteral("Print report without closing the report window"), 0);
    imgExcel = moreButton(pctMore, grid, QStringLiteral("imgExcel"),
                          QStringLiteral("Export Report to Microsoft Excel Document"), 1);
    imgRTF = moreButton(pctMore, grid, QStringLiteral("imgRTF"), QStringLiteral("Export Report to Rich Text Format"),
                        2);
    // As large as its captions need, whatever the font.
    pctMore->adjustSize();
    pctMore->hide();

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdMore, &QPushButton::clicked, this, [this] {
        // The panel opens under its button.
        pctMore->move(cmdMore->mapTo(this, QPoint(0, cmdMore->height())));
        pctMore->raise();
        pctMore->setVisible(!pctMore->isVisible());
    });
    connect(imgPrint, &QToolButton::clicked, this, [this] { imgPrint_Click(); });
    connect(imgExcel, &QToolButton::clicked, this, [this] { exportWithDialog(true); });
    connect(imgRTF, &QToolButton::clicked, this, [this] { exportWithDialog(false); });
    // The search goes down through all levels but finds only widgets that exist by now, so it
    // stands last. A widget added after it would not close the window on Enter through
    // eventFilter().
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

frmView::~frmView() = default;

// The flag can be read after the window has closed because unload() leaves it alone; the next
// Form_Load() clears it.
bool frmView::previewPrinted(const ReportPtr& slip) {
    frmView& view = instance();
    view.LoadReport(slip);
    Prompt::exec(&view);
    return view.clickedPrint();
}

// Fills the shared window's inputs for one showing. The admission number is the one value passed
// on untrimmed.
void frmView::showDrugProfile(const ProfilePatient& patient) {
    frmView& view = instance();
    view.WhatReport = 16;
    view.PatientName = patient.name.trimmed();
    view.Doctor = patient.doctor.trimmed();
    view.AdmNum = patient.admission;
    view.Room = patient.room.trimmed();
    view.HospNum = patient.hospitalNumber.trimmed();
    view.Station = patient.station.trimmed();
    view.Age = patient.age.trimmed();
    view.Sex = patient.sex.trimmed();
    Prompt::exec(&view);
}

// OpenReport() looks in the catalogue first, so the report kept here is reached only while no
// catalogue entry has the code 999.
void frmView::LoadReport(ReportPtr report) {
    m_handedOver = std::move(report);
    WhatReport = 999;
}

// Returns true only when the body ran to its end. A failure gives false whether it was told here
// or kept; m_failureKept is what sets the two apart.
bool frmView::guarded(const QString& procedure, const std::function<void(ErrorScope&)>& body) {
    ErrorScope scope(QStringLiteral("prjTablora.frmView.") + procedure);
    try {
        body(scope);
        return true;
    } catch (...) {
        // A save's print (or a reprint's) tells it in its own message; this window closes.
        if (keepForItsPrint()) {
            // printShown() closes the window on this flag. Form_Load() needs no such check, as its
            // false result already makes showEvent() close.
            m_failureKept = true;
            return false;
        }
        tellFailure(scope);
        return false;
    }
}

// Sorts the current exception by throwing it again, so it may be called only while a catch block
// is handling one; a bare throw with nothing in flight ends the program.
void frmView::tellFailure(const ErrorScope& scope) {
    try {
        throw;
    } catch (const Refusal& stop) {
        // The user's Cancel on a long report's progress is no fault.
        stop.tell();
    } catch (...) {
        Prompt::message(scope.reportText(describeCurrentException()), QStringLiteral("Application Error"),
                        Prompt::Icon::Exclamation);
    }
}

// The close after a failed load is queued, so done() runs once the show event is over and not in
// the middle of it.
void frmView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from minimised gets a show event too; without this check the report would
    // be opened again. The flag is set before loading, and unload() clears it for the next
    // showing.
    if (m_loaded) return;
    m_loaded = true;
    // A report that cannot be shown closes this window only; the program goes on.
    if (!Form_Load())
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
}

// The steps are chained through ok, so the first failure skips the rest and the later ones can
// count on m_report. The export is the exception: its result is not kept, so a report whose export
// failed is still previewed.
bool frmView::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // unload() does not touch these three, so each load resets them. Otherwise a handed-over
    // report could inherit the export flag of a catalogue report shown earlier.
    m_clickedPrint = false;
    m_exportFlag = false;
    m_templatePath.clear();
    const CatalogueEntry* entry = findCatalogueEntry(WhatReport);
    // A report names its own opener when it fails.
    bool ok = guarded(entry ? entry->opener : QStringLiteral("OpenReport"), [this](ErrorScope& s) {
        s.line(100);
        OpenReport();
    });
    ok = ok && guarded(QStringLiteral("Form_Load"), [this](ErrorScope& s) {
             s.line(108);
             m_report->setHeaderText(1, gHospitalName);
             m_report->setHeaderText(2, gHospitalAddress);
         });
    ok = ok && guarded(QStringLiteral("SetLogOnInfo"), [this](ErrorScope& s) {
             s.line(100);
             SetLogOnInfo();
         });
    if (ok && m_exportFlag)
        guarded(QStringLiteral("ExportReport"), [this](ErrorScope& s) {
            s.line(100);
            ExportReport(m_templatePath);
        });
    ok = ok && guarded(QStringLiteral("Form_Load"), [this](ErrorScope& s) {
             s.line(114);
             m_report->document();
             // A cancelled layout is fetched with takeStop() and thrown on, so guarded() handles
             // it like any other failure and the window closes.
             CRViewer1->setReport(m_report);
             if (const Refusal stop = CRViewer1->takeStop()) throw stop;
         });
    QApplication::restoreOverrideCursor();
    return ok;
}

// The catalogue comes first, then the handed-over report. With neither for code 7, the error reads
// "The report of code 7 is not available."
void frmView::OpenReport() {
    if (findCatalogueEntry(WhatReport)) {
        OpenCatalogueEntry(WhatReport);
        return;
    }
    if (!m_handedOver)
        throw AppError(kPassedOnErrorCode, QStringLiteral("prjTablora.frmView.OpenReport"),
                       QStringLiteral("The report of code %1 is not available.").arg(WhatReport));
    m_report = m_handedOver;
}

// The code must be in the catalogue, since the entry is used without a null check; OpenReport()
// looks it up before calling.
void frmView::OpenCatalogueEntry(qint16 code) {
    const CatalogueEntry& entry = *findCatalogueEntry(code);
    // Under KeelmarOrKej the client code KEJ sets the flag even when the hospital switch is off.
    // Under any other rule the flag stays false, as Form_Load() left it.
    if (entry.exportRule == ExportRule::Keelmar) m_exportFlag = PharmaSwitches().IsKeelmarHospital();
    if (entry.exportRule == ExportRule::KeelmarOrKej)
        m_exportFlag = PharmaSwitches().IsKeelmarHospital() || gClientCode == QLatin1String("KEJ");
    if (!entry.caption.isEmpty()) setWindowTitle(entry.caption);
    const QString path = ResolveReportPath(entry.templateFile(*this));
    if (entry.receivesExportFlag()) m_templatePath = path;
    m_report = Report::open(path);
    const CatalogueFields fields = entry.fields(*this);
    // Each parameter takes the first field that matches its name, so the order of the fields
    // decides when two match. A parameter without a match is not set here, and a field without a
    // parameter is ignored.
    for (int i = 0; i < m_report->parameterCount(); ++i) {
        const QString name = m_report->parameter(i).name;
        for (const auto& [known, value] : fields)
            if (entry.matches(name, known)) {
                m_report->setValue(i, value);
                break;
            }
    }
    CRViewer1->setGroupTreeVisible(!entry.hidesGroupTree);
}

void frmView::SetLogOnInfo() {
    // A handed-over report has no entry, so its tables log on to INVENTORY.
    const CatalogueEntry* entry = findCatalogueEntry(WhatReport);
    logOnTables(*m_report, entry ? entry->database : QStringLiteral("INVENTORY"));
}

// Joins the template's name without its last suffix and the server's time to the second:
// Stock.Daily.rpt gives Stock.Daily, a dot and the time. Exports made in different seconds thus
// get different names. Without USERPROFILE the documents folder is used.
QString frmView::automaticExportPath(const QString& templatePath) {
    const QString profile = qEnvironmentVariable("USERPROFILE");
    const QString folder = profile.isEmpty() ? documentsFolder()
                                             : QDir(profile).filePath(QStringLiteral("My Documents"));
    return excelFileName(QDir(folder).filePath(QFileInfo(templatePath).completeBaseName() + u'.' +
                                               GetServerDate().toString(QStringLiteral("yyyy.MM.dd.HH.mm.ss"))));
}

void frmView::ExportReport(const QString& templatePath) {
    // The name is fixed before the question, so it carries the time of asking, not of the answer.
    const QString file = automaticExportPath(templatePath);
    if (Prompt::message(QStringLiteral("Do you want to export the file?"), QStringLiteral("Tablora"),
                        Prompt::Icon::Information, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return;
    // mkpath() also succeeds when the folder already exists, so only a folder that cannot be made
    // raises the error.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw AppError(kPassedOnErrorCode, QStringLiteral("Report"),
                       QStringLiteral("The folder %1 could not be created.").arg(QFileInfo(file).absolutePath()));
    exportReportExcel(*m_report, file);
    Prompt::message(QStringLiteral("Report was successfully exported to ") + file, QStringLiteral("Information"),
                    Prompt::Icon::Information);
}

// The window closes only after a print that went through; after a failure already told it stays
// open for another try.
void frmView::cmdPrint_Click() {
    if (!m_report || !printShown(QStringLiteral("cmdPrint_Click"))) return;
    m_clickedPrint = true;
    accept();
}

// Leaves m_clickedPrint as it is, so previewPrinted() does not count a print made from the panel.
void frmView::imgPrint_Click() {
    if (m_report) printShown(QStringLiteral("imgPrint_Click"));
}

// The result stays false both when the print throws and when printOrTellOnItsOwn() reports no
// print. The kept-failure flag is cleared first, so that only this attempt can close the window.
bool frmView::printShown(const QString& procedure) {
    m_failureKept = false;
    bool printed = false;
    // A print no printer took is told as a slip's is: not printed, why, and the PDF kept.
    guarded(procedure, [&](ErrorScope& s) {
        s.line(100);
        printed = printOrTellOnItsOwn(QStringLiteral("report"), [this] { CRViewer1->PrintReport(); });
    });
    if (m_failureKept) reject();
    return printed;
}

// Catches errors itself and not through guarded(), so a failed export is told at once, is not kept
// for the opening print, and leaves the window open.
void frmView::exportWithDialog(bool excel) {
    if (!m_report) return;
    const QString chosen = Prompt::saveFileName(
        this, QString(), QString(),
        excel ? QStringLiteral("Microsof Excel (*.xlsx)") : QStringLiteral("Rich Text Format (*.rtf)"));
    if (chosen.isEmpty()) return;
    const QString file = excel ? excelFileName(chosen) : chosen;
    try {
        if (excel)
            exportReportExcel(*m_report, file);
        else
            exportReportRichText(*m_report, file);
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
}

void frmView::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the keypad's. Other keys go on to QDialog, where
    // Escape also rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A focused child gets the key before the dialog does, so keyPressEvent() alone could miss Enter.
// Returning true keeps the key from the child.
bool frmView::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the page box goes to the page typed there.
    if (event->type() == QEvent::KeyPress && watched != CRViewer1->pageBox()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here. The base call hides the window first, so the user does not
// see the preview being emptied.
void frmView::done(int result) {
    QDialog::done(result);
    unload();
}

// Empties the viewer before the two pointers, which can hold the same handed-over report and so
// are both reset.
void frmView::unload() {
    CRViewer1->setReport(nullptr);
    CRViewer1->setGroupTreeVisible(true);
    m_report.reset();
    m_handedOver.reset();
    pctMore->hide();
    m_loaded = false;
    // Replaces the whole base part at once, so an input added to frmViewInputs later is reset
    // without a change here.
    static_cast<frmViewInputs&>(*this) = frmViewInputs();
    setWindowTitle(QStringLiteral("Form1"));
}

}  // namespace tablora
