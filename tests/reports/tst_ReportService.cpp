/*
 * Exercises the way of a report from its template file to paper or screen: finding the file,
 * filling its parameters, formatting values, printing copies and showing pages in the viewers.
 * Many tests write a tiny template into a temporary folder, open it and read the laid-out text
 * back. Windows run modally, so what a test does inside one is queued with Prompt::queueDialog
 * before the call that opens it, and results are carried out in captured locals. The print sink,
 * report folders and client code are global, so a test that installs a sink removes it again.
 */
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/UserFolders.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/engine/PageView.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/engine/frmView.h"
#include "support/PrintServer.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <utility>

using namespace tablora;
using namespace tablora::test;

namespace {

// A name in quotes keeps its blanks; the placeholder names it without them.
QString oneFieldTemplate(const QString& name, const QString& kind = "text", const QString& def = {}) {
    // For the name @AMOUNT and the kind number this declares `@AMOUNT = number` and prints
    // `value=[{@AMOUNT}]`. The square brackets mark where the value begins and ends, so that an
    // empty one can be told from a missing one.
    return QString("[parameters]\n%1 = %2 %3\n[reportfooter]\nleft | value=[{%4}]\n")
        .arg(name, kind, def, QString(name).remove('"'));
}

// Takes what stands between `value=[` (7 characters) and the next `]`. It works only on reports
// made from oneFieldTemplate, and a value containing `]` would be cut there.
QString fieldValue(Report& r) {
    const QString text = r.document().text();
    return text.mid(text.indexOf("value=[") + 7).section(']', 0, 0);
}

// What the view shows where page `index` stands, and that page as the printer paints it at the view's scale.
std::pair<QImage, QImage> shownAndPrinted(PageView* view, int index) {
    const QRect where = view->pageRect(index);
    // Both images are brought to Format_RGB32 so that comparing them compares pixels and not
    // formats. A new QImage has undefined contents, hence the white fill before painting.
    QImage printed(where.size(), QImage::Format_RGB32);
    printed.fill(Qt::white);
    QPainter painter(&printed);
    // Width and height get separate factors because the page's place on screen is rounded to whole
    // pixels, which can make the two differ slightly.
    painter.scale(where.width() / view->document()->pageSize.width(),
                  where.height() / view->document()->pageSize.height());
    paintPage(painter, view->document()->pages.at(index));
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return {view->viewport()->grab(where).toImage().convertToFormat(QImage::Format_RGB32), printed};
}

}  // namespace

class ReportService : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test and data row, also after a failed one. Tests here point
    // the report folders at temporary directories that are gone by then.
    void cleanup() { useSourceReports(); }

    // The search goes from the client's folder under Reports to Reports itself and then to the
    // program folder. Slip.rpt lies in the first two, so the path returned shows which one won;
    // ZOB has no folder of its own and falls through to the common file.
    void siteFolderComesFirst() {
        Fixture f;
        QTemporaryDir dir;
        const QString program = dir.filePath("prog");
        writeFile(program + "/Reports/QVX/Slip.rpt", "");
        writeFile(program + "/Reports/Slip.rpt", "");
        writeFile(program + "/Only.rpt", "");
        setReportFolders(program + "/Reports", program);
        gClientCode = "QVX";
        QCOMPARE(ResolveReportPath("Slip.rpt"), program + "/Reports/QVX/Slip.rpt");
        gClientCode = "ZOB";
        QCOMPARE(ResolveReportPath("Slip.rpt"), program + "/Reports/Slip.rpt");
        gClientCode = "";
        QCOMPARE(ResolveReportPath("Slip.rpt"), program + "/Reports//Slip.rpt");  // the same file as the next place
        QCOMPARE(ResolveReportPath("Only.rpt"), program + "/Only.rpt");
        try {
            ResolveReportPath("Missing.rpt");
            QFAIL("a missing template was found");
        } catch (const AppError& e) {
            QCOMPARE(e.code(), kFileNotFoundCode);
            // The message names the last place searched. It is compared whole, so any change of
            // its wording fails here.
            QCOMPARE(e.description(), "File " + program + "/Missing.rpt does not exists.");
        }
    }

    // A date prints the same whether the server gave a date value or the embedded files their stored text.
    void aValuePrintsAsTheServersWould_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("printed");
        // December 4 tells the order of month and day apart: 12/04 is right, 04/12 would not be.
        const QDateTime nine(QDate(2026, 12, 4), QTime(9, 0));
        QTest::newRow("the server's date and time") << QVariant(nine) << QString() << "12/04/2026 09:00 AM";
        QTest::newRow("its stored text") << QVariant("2026-12-04 09:00:00") << QString() << "12/04/2026 09:00 AM";
        QTest::newRow("with milliseconds") << QVariant("2026-12-04 21:30:00.250") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("the server's day") << QVariant(QDate(2026, 12, 4)) << QString() << "12/04/2026";
        QTest::newRow("a stored day") << QVariant("2026-12-04") << QString() << "12/04/2026";
        QTest::newRow("midnight") << QVariant("2026-12-04 00:05:00") << QString() << "12/04/2026 12:05 AM";
        QTest::newRow("to the minute") << QVariant("2026-12-04 21:30") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("with a T") << QVariant("2026-12-04T21:30:00.250") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("the windows' text") << QVariant("12/04/2026 21:30:00") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("the windows' text to the minute")
            << QVariant("12/04/2026 21:30") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("the windows' text with AM or PM")
            << QVariant("12/04/2026 09:30:00 PM") << QString() << "12/04/2026 09:30 PM";
        QTest::newRow("noon by the windows")
            << QVariant("12/04/2026 12:00:00 PM") << QString() << "12/04/2026 12:00 PM";
        QTest::newRow("the windows' day") << QVariant("12/04/2026") << QString() << "12/04/2026";
        // From here to the reference, the text only resembles a date. The whole text must be a
        // real date or date and time; otherwise it prints untouched, so 24:00 is not turned into
        // midnight of the next day.
        QTest::newRow("no such hour") << QVariant("2026-12-04 24:00") << QString() << "2026-12-04 24:00";
        QTest::newRow("a day and a word") << QVariant("2026-12-04 ward") << QString() << "2026-12-04 ward";
        QTest::newRow("no such day") << QVariant("2026-13-40") << QString() << "2026-13-40";
        QTest::newRow("a reference like a date") << QVariant("2026-12-04-01") << QString() << "2026-12-04-01";
        QTest::newRow("a number through its mask") << QVariant("1234.5") << "#,##0.00"
                                                   << "1,234.50";
    }
    void aValuePrintsAsTheServersWould() {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, printed);
        QCOMPARE(reportValueText(value, mask), printed);
    }

    // Several template names lead to one value: ADMNUM and @IDNUM both print the admission number,
    // @VARUSERID and INPUTUSERID both the user. Names are compared after trimming and without
    // regard to case, which the quoted `" admnum "` and HospitalAddress show.
    void chargeSlipFieldsMatchTrimmedUpperNames_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ADMNUM") << "ADMNUM"
                                << "12345";
        QTest::newRow("@IDNUM") << "@IDNUM"
                                << "12345";
        QTest::newRow("lower, blanks") << "\" admnum \""
                                       << "12345";
        QTest::newRow("@VARUSERID") << "@VARUSERID"
                                    << "WS-9";
        QTest::newRow("INPUTUSERID") << "INPUTUSERID"
                                     << "WS-9";
        QTest::newRow("@REFNUMBER") << "@REFNUMBER"
                                    << "C77";
        QTest::newRow("PROCESSDATE") << "PROCESSDATE"
                                     << "05/01/2024";
        QTest::newRow("REQUESTDATE") << "REQUESTDATE"
                                     << "05/02/2024 09:00 AM";
        QTest::newRow("ACCOUNT") << "ACCOUNT"
                                 << "(A1) ACME";
        QTest::newRow("HOSPITALADDRESS") << "HospitalAddress"
                                         << "1 MAIN ST";
        QTest::newRow("unknown loses its default") << "TOTALDISCOUNT"
                                                   << "";
    }
    void chargeSlipFieldsMatchTrimmedUpperNames() {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        Fixture f;
        gHospitalAddress = "1 MAIN ST";
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        // Each field is declared with the default "kept". A name the slip does not know must come
        // out empty, so TOTALDISCOUNT printing "kept" would mean the default had survived.
        writeFile(dir.filePath("T.rpt"), oneFieldTemplate(field, "text", "kept"));
        ReportPtr report;
        ChargeSlipFields fields;
        fields.name = "NAME";
        fields.admNum = "12345";
        fields.inputUserId = "WS-9";
        fields.refNum = "C77";
        fields.transDate = "05/01/2024";
        fields.dateRequest = "05/02/2024 09:00 AM";
        fields.account = "(A1) ACME";
        // `report` goes in null and is opened by this call, which finds T.rpt through the report
        // folders set above.
        SetChargeSlipReport(report, "T.rpt", fields);
        QCOMPARE(fieldValue(*report), expected);
    }

    // Callers that match names exactly see the blanks a name was written with.
    void parameterNamesKeepTheirBlanks() {
        Fixture f;
        QTemporaryDir dir;
        // The quoted names keep their blanks, while the unquoted Plain loses those around it. The
        // placeholder {ItemName} still finds " ItemName ", and does not take "Item Name" for it.
        writeFile(dir.filePath("B.rpt"),
                  "[parameters]\n\" ItemName \" = text\n\"Item Name\" = text\n Plain  = text\n"
                  "[reportfooter]\nleft | [{ItemName}] [{Plain}]\n");
        ReportPtr r = Report::open(dir.filePath("B.rpt"));
        QCOMPARE(r->parameter(0).name, QString(" ItemName "));
        QCOMPARE(r->parameter(1).name, QString("Item Name"));
        QCOMPARE(r->parameter(2).name, QString("Plain"));
        r->setValue(0, "AMOXICILLIN");
        r->setValue(2, "P");
        QVERIFY2(r->document().text().contains("[AMOXICILLIN] [P]"), qPrintable(r->document().text()));
        // Only the key written with its blanks matches parameter 0; "ItemName" matches none of the
        // three and its value is dropped.
        const ReportPtr named = OpenReportWithNamedParameters(
            dir.filePath("B.rpt"), "INVENTORY", {{"ItemName", "EXACT ONLY"}, {" ItemName ", "AS WRITTEN"}});
        QCOMPARE(named->value(0).toString(), QString("AS WRITTEN"));
    }

    // The folder is empty, so finding the template fails. SetChargeSlipReport passes the error on
    // under kPassedOnErrorCode instead of the file-not-found code, and appends its own name to the
    // original text after a line break.
    void chargeSlipErrorsNameTheProcedure() {
        Fixture f;
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        ReportPtr report;
        try {
            ChargeSlipFields fields;
            SetChargeSlipReport(report, "None.rpt", fields);
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.code(), kPassedOnErrorCode);
            QVERIFY(
                e.description().contains("does not exists.\r\nin prjTablora.mdlMain.SetChargeSlipReport at line 102"));
        }
    }

    void namedValuesAreExactAndTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("printed");
        // A number field takes the digits at the start and ignores the rest; without a mask 12.50
        // prints as 12.5. With no digits at all, as in the next row, it becomes 0.
        QTest::newRow("number reads its leading number") << "@AMOUNT"
                                                         << "number"
                                                         << "12.50 pesos"
                                                         << "12.5";
        QTest::newRow("empty number is 0") << "@AMOUNT"
                                           << "number"
                                           << ""
                                           << "0";
        QTest::newRow("exact name") << "@ORNumber"
                                    << "text"
                                    << "OR-1"
                                    << "OR-1";
        QTest::newRow("other case gets nothing") << "@ornumber"
                                                 << "text"
                                                 << "OR-1"
                                                 << "";
    }
    void namedValuesAreExactAndTyped() {
        QFETCH(QString, field);
        QFETCH(QString, kind);
        QFETCH(QString, given);
        QFETCH(QString, printed);
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("N.rpt"), oneFieldTemplate(field, kind));
        // The last row's field @ornumber is handed the key @ORNumber, which differs in case only
        // and must find nothing. In the other rows the key is the field's own name.
        const QString key = field.compare("@ornumber") == 0 ? "@ORNumber" : field;
        QCOMPARE(fieldValue(*OpenReportWithNamedParameters(dir.filePath("N.rpt"), "INVENTORY", {{key, given}})),
                 printed);
    }

    // Values are given out in the order the parameters are declared. With two values C keeps its
    // default x, and a fourth value is ignored. A missing file gives a null report and a message
    // on screen, where SetChargeSlipReport would throw.
    void positionalValuesFillTheFirstFields() {
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("P.rpt"),
                  "[parameters]\nA = text\nB = text\nC = text x\n[reportfooter]\nleft | {A}-{B}-{C}\n");
        QVERIFY(OpenReportWithParameters(dir.filePath("P.rpt"), {"1", "2"})->document().text().contains("1-2-x"));
        QVERIFY(
            OpenReportWithParameters(dir.filePath("P.rpt"), {"1", "2", "3", "4"})->document().text().contains("1-2-3"));
        QVERIFY(!OpenReportWithParameters(dir.filePath("Missing.rpt"), {}));
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
    }

    void withoutAPrinterTheCopyIsAPdfFile() {
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("S.rpt"), "[report]\ntitle = Slip: 1/2\n[reportfooter]\nleft | PRINTED COPY\n");
        const ReportPtr slip = OpenReportWithParameters(dir.filePath("S.rpt"), {});
        // Without a sink PrintOut takes its real way out, and with no printer that is a PDF file
        // in the documents folder, here a temporary one.
        setPrintSink({});
        const PrintServer noPrinter;
        QTemporaryDir documents;
        const QString before = documentsFolder();
        setDocumentsFolder(documents.path());
        PrintOut(*slip);
        const QDir out(documents.filePath("Tablora printouts"));
        const QStringList files = out.entryList({"*.pdf"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        // The colon and the slash of the title "Slip: 1/2" cannot stand in a file name and become
        // underscores; more text follows after the blank.
        QVERIFY(files.first().startsWith("Slip_ 1_2 "));
        QVERIFY(pdfText(out.filePath(files.first())).contains("PRINTED COPY"));
        // The user learns where it went, once.
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY2(Prompt::shown().last().text.contains(QDir::toNativeSeparators(out.absolutePath())),
                 qPrintable(Prompt::shown().last().text));
        // A second printout must add no message, so the count stays at 1.
        PrintOut(*slip);
        QCOMPARE(Prompt::shown().size(), 1);
        // The documents folder is global and the temporary one is deleted when the test ends.
        setDocumentsFolder(before);
    }

    // In the X rows the database part decides nothing: tbPatient and TBMASTER go to PATIENT_DATA
    // by table name in any case, and a table without a rule goes to the database passed in.
    void tablesRouteToTheirOwnDatabase_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("database");
        QTest::newRow("own database") << "Billing.dbo.tbCashAssessment"
                                      << "BILLING";
        QTest::newRow("patient, any case") << "X.dbo.tbPatient"
                                           << "PATIENT_DATA";
        QTest::newRow("master") << "X.dbo.TBMASTER"
                                << "PATIENT_DATA";
        QTest::newRow("other") << "X.dbo.tbInvMaster2"
                               << "INVENTORY";
    }
    void tablesRouteToTheirOwnDatabase() {
        QFETCH(QString, location);
        QFETCH(QString, database);
        QCOMPARE(logOnDatabase(location, "INVENTORY"), database);
    }

    // The expected totals fit one rule: the copies asked for, or 1 if the user prints from the
    // preview, plus 1 more when both switches are on. So 2 copies with both switches and a closed
    // preview give 3, and 3 copies with a print from the preview give 1 + 1 = 2. Switch 28 without
    // 16 changes nothing.
    void previewProtocolPrintCounts_data() {
        QTest::addColumn<bool>("switch16");
        QTest::addColumn<bool>("switch28");
        QTest::addColumn<bool>("userPrints");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("printed");
        QTest::newRow("no preview") << false << false << false << 2 << 2;
        QTest::newRow("no preview, 28 alone") << false << true << false << 2 << 2;
        QTest::newRow("preview closed") << true << false << false << 2 << 2;
        QTest::newRow("preview printed") << true << false << true << 2 << 1;
        QTest::newRow("28, preview closed") << true << true << false << 2 << 3;
        QTest::newRow("28, preview printed") << true << true << true << 3 << 2;
    }
    void previewProtocolPrintCounts() {
        QFETCH(bool, switch16);
        QFETCH(bool, switch28);
        QFETCH(bool, userPrints);
        QFETCH(int, copies);
        QFETCH(int, printed);
        Fixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('16', ?), ('28', ?)",
               {int(switch16), int(switch28)});
        // User, admission and reference are the same as in the slip's fields below, so the slip
        // has a line to print.
        addChargeLine(f, "WS-TEST", "1", "C1", "ITEM", 1, 1);
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.name = "A";
        fields.admNum = "1";
        fields.transType = "CF";
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C1";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        // A print from an earlier preview must not stop this slip's copies.
        {
            // This counter lives in its own block and is gone before the one that is checked
            // starts, so the earlier print is not in the total.
            PrintCounter earlier;
            Prompt::queueDialog(
                [](QDialog* d) { QTest::mouseClick(static_cast<frmView*>(d)->cmdPrint, Qt::LeftButton); });
            QVERIFY(frmView::previewPrinted(slip));
        }
        PrintCounter counter;
        // Without switch 16 no preview opens, and a queued handler would be left over for some
        // later dialog.
        if (switch16)
            Prompt::queueDialog([userPrints](QDialog* d) {
                auto* view = static_cast<frmView*>(d);
                QVERIFY(view->report());
                if (userPrints) QTest::mouseClick(view->cmdPrint, Qt::LeftButton);
            });
        PrintSlipWithPreview(slip, copies);
        QCOMPARE(counter.copies, printed);
        // The view is a shared instance; its report code must be back at 0 for whoever uses it
        // next.
        QCOMPARE(frmView::instance().WhatReport, qint16(0));
    }

    void viewerShowsAndReleasesItsReport() {
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("V.rpt"), "[report]\ntitle = Stock Card\n[reportfooter]\nleft | shown\n");
        std::weak_ptr<Report> released;
        // Starts at -1 so that a handler that never ran is not mistaken for a viewer with no
        // pages.
        int pages = -1;
        QString caption;
        Prompt::queueDialog([&](QDialog* d) {
            auto* viewer = static_cast<frmReportViewer*>(d);
            pages = viewer->CRViewer1->pageCount();
            caption = viewer->windowTitle();
        });
        {
            const ReportPtr card = OpenReportWithParameters(dir.filePath("V.rpt"), {});
            // The weak pointer does not keep the report alive. Once `card` goes out of scope it
            // expires only if the viewer has let go of the report too.
            released = card;
            ShowReport(card, false, "Stock Card", false, false);
        }
        QCOMPARE(pages, 1);
        QCOMPARE(caption, QString("Stock Card"));
        QVERIFY(released.expired());
        // Shown without a report: an empty viewer.
        Prompt::queueDialog([&](QDialog* d) { pages = static_cast<frmReportViewer*>(d)->CRViewer1->pageCount(); });
        ShowReport(nullptr, false, "Stock Card");
        QCOMPARE(pages, 0);
    }

    void aFailingReportIsShownAsAnErrorAndClosed_data() {
        QTest::addColumn<bool>("directPrint");
        QTest::newRow("viewer") << false;
        QTest::newRow("direct print") << true;
    }
    void aFailingReportIsShownAsAnErrorAndClosed() {
        QFETCH(bool, directPrint);
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("Q.rpt"),
                  "[report]\ntitle = Broken\n[tables]\nt = INVENTORY.dbo.tbNoSuchTable\n"
                  "[query]\nSELECT ItemID FROM {t}\n[columns]\nItemID | Item | 100 | left\n");
        const ReportPtr broken = OpenReportWithParameters(dir.filePath("Q.rpt"), {});
        // Opening does not run the query, so a template naming a table that does not exist still
        // opens. The error comes with the layout, and must come before a viewer appears.
        QVERIFY(broken);
        setPrintSink([](Report& r) { r.document(); });  // a printer lays the report out as the viewer does
        bool viewerShown = false;
        Prompt::queueDialog([&](QDialog*) { viewerShown = true; });
        ShowReport(broken, false, "Broken", directPrint, false);
        setPrintSink({});
        QVERIFY(!viewerShown);
        QVERIFY2(Prompt::shown().last().text.contains("tbNoSuchTable"), qPrintable(Prompt::shown().last().text));
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
        QVERIFY(!programEndRequested());
        // The handler queued above has not run and refers to a local variable of this test, so it
        // must not outlive it.
        Prompt::reset();
    }

    // The stock card, the audit trail, the employee medicines and the credit advice open in the
    // shared viewers: each prints what it shows, and stays open.
    void everyViewerPrintsWhatItShows_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("printed");
        QTest::newRow("audit trail") << "audit trail"
                                     << "AUDIT TRAIL LOGS";
        QTest::newRow("employee medicines") << "employee medicines"
                                            << "EMPLOYEE MEDICINES SUMMARY";
        QTest::newRow("credit advice") << "credit advice"
                                       << "CREDIT ADVICE";
    }
    void everyViewerPrintsWhatItShows() {
        QFETCH(QString, report);
        QFETCH(QString, printed);
        Fixture f;
        gHospitalName = "GENERAL HOSPITAL";
        QStringList copies;
        // Each print adds one text, so the size of the list is the number of copies.
        setPrintSink([&](Report& r) { copies << r.document().text(); });
        bool stayedOpen = false;
        Prompt::queueDialog([&](QDialog* d) {
            // The button is found by its object name, which lets one handler serve all the
            // viewers. stayedOpen is read right after the click, while the dialog is still
            // running, because afterwards every dialog is closed.
            auto* print = d->findChild<QAbstractButton*>("cmdPrintReport");
            QVERIFY2(print && print->isVisibleTo(d), qPrintable(d->objectName()));
            QTest::mouseClick(print, Qt::LeftButton);
            stayedOpen = d->isVisible();
        });
        if (report == "audit trail") {
            // Writes a log entry first, so that the trail asked for below has something to list.
            SaveUserLogAlone(QStringLiteral("Saved Request Under Patient : FIXTURE, PATIENTIN"), kPrintNotLogged);
            // This window is only constructed, not run as a dialog, so the queued handler is left
            // for the viewer that its Print button opens.
            frmAuditTrail window;
            QTest::keyClicks(window.txtUserID, gUserCode);
            QTest::mouseClick(window.cmdShow, Qt::LeftButton);
            QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        } else if (report == "employee medicines") {
            frmEmployeeReport window;
            QTest::mouseClick(window.optOptions[0], Qt::LeftButton);
        } else {
            f.exec(
                "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, AdviseNo, ItemID, UnitPrice, Quantity, Amount) "
                "VALUES ('OR-9', 'CA-1', 'ITM1', 12.5, 2, 25)");
            PrintCashCMSlip("OR-9", "CA-1", "DAMAGED");
        }
        setPrintSink({});
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().contains(printed), qPrintable(copies.first()));
        QVERIFY2(copies.first().contains("GENERAL HOSPITAL"), qPrintable(copies.first()));
        QVERIFY(stayedOpen);
    }

    void aViewerTellsAPrintThatFailedAndStaysOpen() {
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("V.rpt"), "[report]\ntitle = Stock Card\n[reportfooter]\nleft | shown\n");
        const ReportPtr card = OpenReportWithParameters(dir.filePath("V.rpt"), {});
        // The sink throws where a printer would fail, during the click inside the running viewer.
        // The error has to be caught there and shown with its text unchanged, and the dialog must
        // go on.
        setPrintSink([](Report&) { throw AppError(kPassedOnErrorCode, "Printer", "The printer is out of paper."); });
        bool stayedOpen = false;
        Prompt::queueDialog([&](QDialog* d) {
            QTest::mouseClick(d->findChild<QAbstractButton*>("cmdPrintReport"), Qt::LeftButton);
            stayedOpen = d->isVisible();
        });
        ShowReport(card, false, "Stock Card", false, false);
        setPrintSink({});
        QCOMPARE(Prompt::shown().last().text, QString("The printer is out of paper."));
        QVERIFY(stayedOpen);
        QVERIFY(!programEndRequested());
    }

    void cashCreditAdviceSlipListsTheAdvice() {
        Fixture f;
        gHospitalName = "GENERAL HOSPITAL";
        // Both advices belong to receipt OR-9, so the slip must also select by advice number. The
        // total shows it as well: 12.5 x 2 = 25.00, while including CA-2 would give 26.00.
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, AdviseNo, ItemID, UnitPrice, Quantity, Amount) "
            "VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)",
            {"OR-9", "CA-1", "ITM1", 12.5, 2, 25, "OR-9", "CA-2", "ITM2", 1, 1, 1});
        QString text;
        Prompt::queueDialog([&](QDialog* d) { text = viewerReport(d)->document().text(); });
        PrintCashCMSlip("OR-9", "CA-1", "DAMAGED");
        QVERIFY2(text.contains("GENERAL HOSPITAL"), qPrintable(text));
        QVERIFY(text.contains("ITM1"));
        QVERIFY(!text.contains("ITM2"));
        QVERIFY(text.contains("DAMAGED"));
        QVERIFY(text.contains(QRegularExpression("TOTAL\\s+25.00")));
    }

    // The viewer tells the page it shows and shows it as it prints, scrolled to with the keys or gone to with a
    // click in the group tree; a page is painted as it comes into view.
    void theViewerShowsThePageItWasTakenTo() {
        Fixture f;
        // 150 lines for ANNE push BEA's group beyond page 2, so the click in the tree must lead to
        // a page that the keys did not reach.
        addWardLines(f, {{"ANNE", 150}, {"BEA", 50}});
        QTemporaryDir dir;
        writeFile(dir.filePath("List.rpt"), kWardList);
        QStringList told;
        int pages = 0, groupPage = 0;
        bool paintedAsPrinted = false, otherPagesDiffer = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* viewer = static_cast<frmReportViewer*>(d);
            // The viewer gets a fixed size and is really shown, since page positions, clicks and
            // painted pixels depend on it.
            viewer->setWindowState(Qt::WindowNoState);
            viewer->resize(900, 700);
            viewer->show();
            QVERIFY(QTest::qWaitForWindowExposed(viewer));
            PageView* view = viewer->CRViewer1->pages();
            auto* number = viewer->findChild<QLabel*>("lblPage");
            pages = view->pageCount();
            told << number->text();
            // Stops at the first press that reaches page 2. The limit of 50 turns a viewer that
            // does not scroll into a failed test instead of an endless loop.
            for (int i = 0; i < 50 && view->currentPage() < 2; ++i) QTest::keyClick(view, Qt::Key_PageDown);
            told << number->text();
            auto* tree = viewer->findChild<QTreeWidget*>("groupTree");
            const QList<QTreeWidgetItem*> bea = tree->findItems("Nurse BEA", Qt::MatchExactly);
            QCOMPARE(bea.size(), 1);
            // visualItemRect is measured in the tree's viewport, so the click has to go to the
            // viewport and not to the tree.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(bea.first()).center());
            told << number->text();
            groupPage = view->currentPage();
            // currentPage counts from 1, page indexes from 0.
            const auto [shown, printed] = shownAndPrinted(view, groupPage - 1);
            paintedAsPrinted = shown == printed;
            // Only the printed image of page 1 is used, as that page is scrolled out of view. It
            // guards against the comparison above passing because all pages look alike.
            otherPagesDiffer = shown != shownAndPrinted(view, 0).second;
            viewer->hide();
        });
        ShowReport(OpenReportWithParameters(dir.filePath("List.rpt"), {}), true, "Ward List");
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QVERIFY2(groupPage > 2, qPrintable(told.join(" | ")));
        const QString of = QString(" of %1").arg(pages);
        QCOMPARE(told, QStringList({"Page 1" + of, "Page 2" + of, QString("Page %1").arg(groupPage) + of}));
        QVERIFY(paintedAsPrinted);
        QVERIFY(otherPagesDiffer);
    }

    // The viewer opens on the first page's top-left corner, where the slip begins, at any window size.
    void theViewerOpensAtTheTopLeftOfTheFirstPage_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x800") << QSize(1366, 800);
        QTest::newRow("narrow") << QSize(640, 480);
    }

    void theViewerOpensAtTheTopLeftOfTheFirstPage() {
        QFETCH(QSize, size);
        Fixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, AdviseNo, ItemID, UnitPrice, Quantity, Amount) "
            "VALUES ('OR-9', 'CA-1', 'ITM1', 12.5, 2, 25)");
        bool cornerShown = false;
        QString shownArea;
        Prompt::queueDialog([&](QDialog* d) {
            auto* viewer = static_cast<frmReportViewer*>(d);
            viewer->setWindowState(Qt::WindowNoState);
            viewer->resize(size);
            viewer->show();
            QVERIFY(QTest::qWaitForWindowExposed(viewer));
            // Lets the layout and scrolling that follow the resize finish before positions are
            // read.
            QTest::qWait(50);
            PageView* view = viewer->CRViewer1->pages();
            const QRect firstPage = view->pageRect(0);
            const QRect shown = view->viewport()->rect();
            // The page's edge is drawn within a pixel of its corner.
            cornerShown = !firstPage.isEmpty() && shown.adjusted(-2, -2, 0, 0).contains(firstPage.topLeft());
            // Keeps both rectangles as text for the failure message, since the viewer is gone when
            // the check is made.
            QDebug(&shownArea) << shown << firstPage;
            viewer->hide();
        });
        PrintCashCMSlip("OR-9", "CA-1", "DAMAGED");
        QVERIFY2(cornerShown, qPrintable(shownArea));
    }
};

// The include after this line holds moc's output, which a Q_OBJECT class defined in a source file
// needs.
TABLORA_TEST(ReportService)
#include "tst_ReportService.moc"
