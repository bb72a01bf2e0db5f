#include "reports/engine/ReportService.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/engine/frmReportViewervbModal.h"
#include "reports/engine/frmView.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tablora {

namespace {

QString g_reportsFolder;
QString g_programFolder;

}  // namespace

void setReportFolders(const QString& reports, const QString& program) {
    g_reportsFolder = reports;
    g_programFolder = program;
}

QString reportProgramFolder() {
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

QString reportsFolder() {
    return g_reportsFolder.isEmpty() ? reportProgramFolder() + QStringLiteral("/Reports") : g_reportsFolder;
}

QString findReportFile(const QString& fileName) {
    for (const QString& folder : {reportsFolder() + u'/' + gClientCode, reportsFolder(), reportProgramFolder()}) {
        QString path = folder + u'/' + fileName;
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

QString ResolveReportPath(const QString& fileName) {
    QString path = findReportFile(fileName);
    if (!path.isEmpty()) return path;
    throw AppError(
        kFileNotFoundCode, QStringLiteral("prjTablora.mdlMain.ResolveReportPath"),
        QStringLiteral("File ") + reportProgramFolder() + u'/' + fileName + QStringLiteral(" does not exists."));
}

QString logOnDatabase(const QString& location, const QString& defaultDatabase) {
    const QString own = location.section(u'.', 0, 0);
    for (const QString& name : databaseNames())
        if (name.compare(own, Qt::CaseInsensitive) == 0) return name;
    if (location.contains(QLatin1String("tbpatient"), Qt::CaseInsensitive) ||
        location.contains(QLatin1String("tbmaster"), Qt::CaseInsensitive))
        return QStringLiteral("PATIENT_DATA");
    return defaultDatabase;
}

void logOnTables(Report& report, const QString& defaultDatabase) {
    for (int i = 0; i < report.tableCount(); ++i) {
        const QString location = report.tableLocation(i);
        const int dot = location.indexOf(u'.');
        if (dot < 0)
            throw AppError(
                kPassedOnErrorCode, QStringLiteral("Report"),
                QStringLiteral("The location of table %1 names no database: %2.").arg(report.tableName(i), location));
        report.setTableLocation(i, logOnDatabase(location, defaultDatabase) + location.mid(dot));
    }
}

ReportPtr openUnderHospital(const QString& path) {
    ReportPtr report = Report::open(path);
    report->setHeaderText(1, gHospitalName);
    report->setHeaderText(2, gHospitalAddress);
    return report;
}

ReportPtr OpenReportWithParameters(const QString& path, const QVariantList& values) {
    try {
        ReportPtr report = openUnderHospital(path);
        logOnTables(*report, QStringLiteral("INVENTORY"));
        for (int i = 0; i < report->parameterCount() && i < values.size(); ++i) report->setValue(i, values[i]);
        return report;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::None);
        return {};
    }
}

ReportPtr OpenReportWithNamedParameters(const QString& path, const QString& databaseName, const QVariantMap& values) {
    if (!QFileInfo::exists(path))
        throw AppError(kFileNotFoundCode, QStringLiteral("Tablora"),
                       QStringLiteral("File not found: ") + path +
                           QStringLiteral(". Contact EDP/IT/Helpdesk to install this file."));
    ReportPtr report = openUnderHospital(path);
    logOnTables(*report, databaseName);
    for (int i = 0; i < report->parameterCount() && i < values.size(); ++i) {
        const ParamField& field = report->parameter(i);
        const QVariant value = values.value(field.name, QString());
        if (field.kind == ParamKind::Number || field.kind == ParamKind::Integer)
            report->setValue(i, leadingNumber(value.toString()));
        else
            report->setValue(i, value);
    }
    return report;
}

void ShowReport(const ReportPtr& report, bool showGroupTree, const QString& caption, bool directPrint,
                bool viewerChoice) {
    try {
        if (directPrint) {
            if (report) PrintOut(*report);
            return;
        }
        // The report is read before its window opens, so a failing query shows no empty window.
        if (report) report->document();
        if (viewerChoice) {
            frmReportViewervbModal viewer(report);
            viewer.ShowGroupTree = showGroupTree;
            viewer.setWindowTitle(caption);
            Prompt::exec(&viewer);
        } else {
            frmReportViewer viewer(report);
            viewer.ShowGroupTree = showGroupTree;
            viewer.setWindowTitle(caption);
            Prompt::exec(&viewer);
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        // Only this report closes; the program goes on. A save's print tells it in the save's message.
        if (!keepForItsPrint())
            Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
}

void PrintCashCMSlip(const QString& orNumber, const QString& adviseNo, const QString& remarks) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.PrintCashCMSlip"));
    try {
        scope.line(100);
        const QVariantMap values{{QStringLiteral("@ORNumber"), orNumber},
                                 {QStringLiteral("@AdviseNo"), adviseNo},
                                 {QStringLiteral("HOSPNAME"), gHospitalName},
                                 {QStringLiteral("HOSPADDRESS"), gHospitalAddress},
                                 {QStringLiteral("REMARKS"), remarks}};
        scope.line(102);
        const QString path = ResolveReportPath(QStringLiteral("CashCM_Slip.rpt"));
        scope.line(104);
        const ReportPtr slip = OpenReportWithNamedParameters(path, QStringLiteral("INVENTORY"), values);
        // Read here, so a slip that cannot be made fails its caller; the window tells a failed print itself.
        slip->document();
        scope.line(106);
        ShowReport(slip, false, QString(), false, false);
    } catch (...) {
        scope.raise();
    }
}

void SetChargeSlipReport(ReportPtr& report, const QString& fileName, const ChargeSlipFields& f) {
    ErrorScope scope(QStringLiteral("prjTablora.mdlMain.SetChargeSlipReport"));
    try {
        scope.line(100);
        report.reset();
        scope.line(102);
        report = Report::open(ResolveReportPath(fileName));
        scope.line(104);
        report->setHeaderText(1, gHospitalName);
        scope.line(106);
        logOnTables(*report, QStringLiteral("INVENTORY"));
        scope.line(108);
        // Known names in the order they are compared; a pair shares one value.
        const QVector<QPair<QStringList, QString>> known{
            {{QStringLiteral("NAME")}, f.name},
            {{QStringLiteral("ADMNUM"), QStringLiteral("@IDNUM")}, f.admNum},
            {{QStringLiteral("HOSPNUM")}, f.hospNum},
            {{QStringLiteral("ROOM")}, f.room},
            {{QStringLiteral("ENCODER")}, f.encoder},
            {{QStringLiteral("ISSUEDBY")}, f.issuedBy},
            {{QStringLiteral("TRANSTYPE")}, f.transType},
            {{QStringLiteral("INPUTUSERID"), QStringLiteral("@VARUSERID")}, f.inputUserId},
            {{QStringLiteral("REFNUM"), QStringLiteral("@REFNUMBER")}, f.refNum},
            {{QStringLiteral("ACCOUNT")}, f.account},
            {{QStringLiteral("TRANSDATE"), QStringLiteral("PROCESSDATE")}, f.transDate},
            {{QStringLiteral("DOCTOR")}, f.doctor},
            {{QStringLiteral("COMPANY")}, f.company},
            {{QStringLiteral("STATION")}, f.station},
            {{QStringLiteral("AGE")}, f.age},
            {{QStringLiteral("SEX")}, f.sex},
            {{QStringLiteral("HOSPITALNAME")}, gHospitalName},
            {{QStringLiteral("HOSPITALADDRESS")}, gHospitalAddress},
            {{QStringLiteral("DATEREQUEST"), QStringLiteral("REQUESTDATE")}, f.dateRequest},
            {{QStringLiteral("PACKAGE")}, f.package},
            {{QStringLiteral("POSITION")}, f.position},
            {{QStringLiteral("REMARKS")}, f.remarks},
            {{QStringLiteral("POSTEDDATE")}, f.postedDate}};
        for (int i = 0; i < report->parameterCount(); ++i) {
            report->clearValue(i);
            const QString field = report->parameter(i).name.trimmed().toUpper();
            for (const auto& [names, value] : known)
                if (names.contains(field)) {
                    report->setValue(i, value);
                    break;
                }
        }
    } catch (...) {
        scope.raise();
    }
}

void PrintCopies(Report& report, int copies) {
    if (copies > 0) PrintOut(report, copies);
}

void PrintSlipWithPreview(const ReportPtr& report, int copies) {
    bool printedFromPreview = false;
    if (GetPharmaSwitch(QStringLiteral("16"))) {
        if (GetPharmaSwitch(QStringLiteral("28"))) PrintOut(*report);
        printedFromPreview = frmView::previewPrinted(report);
        // A print that failed in the preview is the slip's outcome: no copies follow it.
        throwKeptPrintFailure();
    }
    if (!printedFromPreview) PrintCopies(*report, copies);
}

}  // namespace tablora
