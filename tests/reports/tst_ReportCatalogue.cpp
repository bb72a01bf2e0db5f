/*
 * Opens the report window for the codes of the catalogue and checks what comes out: the template
 * chosen, the values put in its fields, the printed and exported text, the group tree and the form
 * of the dates. A test fills the database, sets the globals a report reads, and calls showCode,
 * which fills the one shared frmView and runs it as a dialog. A callback queued beforehand copies
 * the caption, the report and the state of the tree into a Shown while the window is open, and the
 * checks read that copy. The window, the globals and the pharmacy switches outlive a test, so
 * values are set before the call that uses them.
 */
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "platform/VbDate.h"
#include "reports/ReportFixture.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/IncomeSummary.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/frmView.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace tablora;
using namespace tablora::test;

namespace {

// Holds what is checked after the window has closed. The report stays null when the window made
// none, so tests that may meet a failure check it first and print the prompts' texts.
struct Shown {
    QString caption;
    ReportPtr report;
    // True when the tree was not hidden in the open window; it says nothing about whether the tree
    // had entries.
    bool groupTree = false;
};

// Shows the report window for a code on the fixture's request and keeps what it showed.
Shown showCode(qint16 code, const std::function<void(frmView&)>& adjust = {}) {
    // This is the same window for every call, so fillRequest has to run first to give it a request
    // for this code before the dates and the caller's changes go in.
    frmView& view = frmView::instance();
    fillRequest(view, code);
    view.StartDate = QStringLiteral("03/01/2026");
    view.EndDate = QStringLiteral("03/31/2026");
    // Runs after the defaults, so a caller's value wins: code 32 replaces the start date
    // 03/01/2026 and keeps the end date 03/31/2026.
    if (adjust) adjust(view);
    Shown shown;
    // Queued before exec because the dialog runs inside that call. The callback writes to locals
    // by reference, which is sound as exec returns before they go out of scope.
    Prompt::queueDialog([&](QDialog* d) {
        // The cast is unchecked: the next dialog to open must be the report window itself.
        auto* v = static_cast<frmView*>(d);
        shown.caption = v->windowTitle();
        shown.report = v->report();
        // isHidden tells whether the tree itself was hidden, whatever the state of the windows
        // around it. The lookup needs a tree with the object name "groupTree", as its result is
        // used without a null check.
        shown.groupTree = !v->findChild<QTreeWidget*>("groupTree")->isHidden();
    });
    Prompt::exec(&view);
    return shown;
}

// The code's report on the day of pharmacy work every report finds something in.
Shown showCodeOnTheFixture(Fixture& f, qint16 code) {
    // The fixture's rows must be in place before the income summary further down is rebuilt for
    // March.
    addReportFixture(f);
    // Code 30 lists the signed-in user's lines: the fixture's poster is that user.
    if (code == 30)
        f.exec("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('1001', ?, ?)",
               {"DELA CRUZ", "JUAN"});
    gLocationID = QStringLiteral("20");
    {
        // The rebuild has its own unit of work, committed and ended by the inner braces before the
        // window opens and reads the summary.
        UnitOfWork load(f.db());
        rebuildIncomeSummary(f.db(), QDate(2026, 3, 1), QDate(2026, 3, 31));
        load.commit();
    }
    // The census is of one day.
    return showCode(code, [code](frmView& v) {
        if (code == 32) v.StartDate = kReportDay.toString("MM/dd/yyyy");
    });
}

// The report's rows as the hospital's server gives them: a date column as a date value, where the embedded files
// give their stored text (a CONVERT gives the same text on both).
Recordset asTheServerGivesThem(const Recordset& rows) {
    // A copy is changed, so the caller's recordset keeps its stored texts and can still be laid
    // out for the comparison.
    QVector<QVariantList> values = rows.rows();
    for (QVariantList& row : values)
        for (QVariant& value : row) {
            // Values that are not text become an empty string here, match neither branch and stay
            // as they are.
            const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
            // Exactly ten characters in year-first order make a date: "2026-03-10" becomes a
            // QDate, while "03/10/2026" has ten characters too but does not parse and stays text,
            // as a CONVERT result should. Longer texts, such as "2026-03-10 09:00:00" with 19, are
            // tried as a time, and the dash at index 4 keeps out other forms.
            if (text.size() == 10 && QDate::fromString(text, "yyyy-MM-dd").isValid())
                value = QDate::fromString(text, "yyyy-MM-dd");
            else if (text.size() >= 19 && toDateTime(text).isValid() && text[4] == u'-')
                value = toDateTime(text);
        }
    return Recordset(rows.fieldNames(), values);
}

// The dates of a printed text in any form but the one the reports print ("MM/dd/yyyy", "MM/dd/yyyy hh:mm AP").
QStringList secondDateForms(const QString& printed) {
    // Finds year-first dates and slashed dates, either with an optional time. The digit checks at
    // both ends keep it from matching inside a longer run of digits, such as a reference number.
    static const QRegularExpression date(R"((?<!\d)(\d{4}-\d{1,2}-\d{1,2}([ T]\d{1,2}:\d\d(:\d\d(\.\d+)?)?)?)"
                                         R"(|\d{1,2}/\d{1,2}/\d{2,4}( \d{1,2}:\d\d(:\d\d)?( ?[AaPp][Mm])?)?)(?!\d))");
    // Anchored at both ends, so the whole captured text must fit. "03/10/2026" and "03/10/2026
    // 03:07 PM" pass; "3/10/2026", "03/10/26", "03/10/2026 15:07" and "2026-03-10" are reported.
    static const QRegularExpression oneForm(R"(^\d\d/\d\d/\d{4}( \d\d:\d\d [AP]M)?$)");
    QStringList found;
    // Collects the misfits rather than stopping at the first, so a failing test can list them
    // together.
    for (auto it = date.globalMatch(printed); it.hasNext();)
        if (const QString text = it.next().captured(); !oneForm.match(text).hasMatch()) found << text;
    return found;
}

// What the server's CONVERT(VARCHAR(n), x, style) gives of a time before it keeps its first n characters; empty
// for a style no template should use.
QString serverConvert(const QDateTime& when, int style) {
    // For 10 March 2026, 15:07:09.250, style 101 gives "03/10/2026" and style 120 gives
    // "2026-03-10 15:07:09". The caller does the cutting to n characters.
    switch (style) {
    case 101: return when.toString("MM/dd/yyyy");
    case 23: return when.toString("yyyy-MM-dd");
    case 108: return when.toString("HH:mm:ss");
    case 120: return when.toString("yyyy-MM-dd HH:mm:ss");
    case 121: return when.toString("yyyy-MM-dd HH:mm:ss.zzz");
    case 126: return when.toString("yyyy-MM-ddTHH:mm:ss.zzz");
    // The empty text is what makes everyTemplatesDateTextPrintsInOneForm fail for a template that
    // uses a style not listed above; a new style needs its case here first.
    default: return {};
    }
}

// A row of a table for each code of the catalogue.
void everyCode() {
    // The column is an int, not the catalogue's qint16, because QFETCH must name the column's
    // exact type; the tests cast it back.
    QTest::addColumn<int>("code");
    for (qint16 code : catalogueCodes()) QTest::newRow(qPrintable(QString::number(code))) << int(code);
}

// A missing report gives an empty name, so a comparison with the expected template fails with a
// message instead of reading through a null pointer.
QString fileOf(const Shown& shown) { return shown.report ? QFileInfo(shown.report->path()).fileName() : QString(); }

// Looks a field up by name and returns an invalid QVariant when the report has no such field. The
// report itself must not be null.
QVariant valueOf(const Shown& shown, const QString& field) {
    const int i = shown.report->parameterIndex(field);
    return i < 0 ? QVariant() : shown.report->value(i);
}

}  // namespace

// Qt Test calls init before each test function and again before each data row, so a row does not
// inherit the report folders set by the one before it.
class ReportCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Some tests point the report folders at a temporary directory, so they are put back here.
    // USERPROFILE is removed so that the value of the machine running the tests has no influence.
    void init() {
        useSourceReports();
        qunsetenv("USERPROFILE");
    }

    // Makes a row for whatever codes the catalogue holds, so a code added there is tested without
    // a change here. It is then expected to print FIXTUREMOL unless the map names another text.
    void everyCodeRendersItsTitleAndAFixtureRowToPdf_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("heading");  // what the report prints as its title, when not the template's title
        // A text from the fixture's data that the code's report has to print. It proves that the
        // query found rows, which the title alone would not.
        const QMap<int, QString> rows{
            {1, "PATIENTIN"},        {2, "DISCHARGED"},       {14, "FIXTURE NOTICE"}, {17, "FIXTURE NOTICE"},
            {23, "FIXTURE COMPANY"}, {24, "FIXTURE COMPANY"}, {25, "FIXDOC"},         {26, "PATIENTIN"},
            {32, "PATIENTIN"},       {47, "IN-PATIENT"},      {56, "NCM0001"},        {57, "NCM0001"},
            {59, "FIXTURE BUYER"},   {60, "FIXTURE COMPANY"}, {62, "FIXTURE BUYER"},  {67, "Shift 1"},
            {73, "FIXTURE COMPANY"}, {77, "PATIENTIN"},       {95, "AS0001"},         {99, "FIXTURE BUYER"}};
        for (qint16 code : catalogueCodes())
            QTest::newRow(qPrintable(QString::number(code)))
                << int(code) << rows.value(code, QStringLiteral("FIXTUREMOL"))
                << (code == 79 ? QStringLiteral("Rx") : QString());
    }
    // Takes one report through all three outputs. The PDF is read back as text and must hold both
    // the heading and the row; the Rich Text file must hold the row as well.
    void everyCodeRendersItsTitleAndAFixtureRowToPdf() {
        QFETCH(int, code);
        QFETCH(QString, row);
        QFETCH(QString, heading);
        Fixture f;
        const Shown shown = showCodeOnTheFixture(f, qint16(code));
        // When the window made no report, the texts of the prompts shown so far are the failure
        // message, as an error box would be among them.
        QVERIFY2(shown.report, qPrintable(Prompt::shownTexts().join(" | ")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        writeReportPdf(*shown.report, pdf);
        const QString text = pdfText(pdf);
        // An empty heading stands for the template's own title, which is known only once the
        // report is loaded. Code 79 is the exception and must print "Rx".
        if (heading.isEmpty()) heading = shown.report->definition().title;
        // Case is ignored for the heading but not for the row, which has to appear exactly as the
        // fixture stored it.
        QVERIFY2(text.contains(heading, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY2(text.contains(row), qPrintable(text));
        // The same report goes to Excel and Rich Text.
        exportReportExcel(*shown.report, dir.filePath("report.xls"));
        exportReportRichText(*shown.report, dir.filePath("report.rtf"));
        // The Excel file is checked for having content, not for what the content is.
        QVERIFY(QFileInfo(dir.filePath("report.xls")).size() > 0);
        QFile rtf(dir.filePath("report.rtf"));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        // The expected rows are plain ASCII, so they can be looked for in the raw Rich Text
        // without reading its control words.
        QVERIFY(QString::fromUtf8(rtf.readAll()).contains(row));
        QVERIFY(!programEndRequested());
    }

    // Each row sets what the choice may depend on and names the template file expected. Values a
    // code does not use are left empty or 0.
    void siteAndSwitchesChooseTheTemplate_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switchKey");  // a pharmacy switch turned on, or none
        QTest::addColumn<QString>("dispenser");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("file");
        QTest::newRow("6 new format") << 6 << ""
                                      << ""
                                      << ""
                                      << "" << 1 << "IncomeSummaryNew.rpt";
        QTest::newRow("6 old format") << 6 << ""
                                      << ""
                                      << ""
                                      << "" << 2 << "IncomeSummary.rpt";
        // The same report type 1 as in the first row, so the site alone accounts for the other
        // template.
        QTest::newRow("6 at KEJ") << 6 << "KEJ"
                                  << ""
                                  << ""
                                  << "" << 1 << "IncomeStmt.rpt";
        QTest::newRow("7 elsewhere") << 7 << ""
                                     << ""
                                     << ""
                                     << "" << 0 << "DrugConsumptionReportJIV.rpt";
        QTest::newRow("7 at TEZOL") << 7 << "TEZOL"
                                    << ""
                                    << ""
                                    << "" << 0 << "DistributionReport.rpt";
        // Switch 24 is on here and code 29 still takes its plain template; the next two rows show
        // that 202 is the switch it follows.
        QTest::newRow("29 switch off") << 29 << ""
                                       << "24"
                                       << "7"
                                       << "" << 0 << "CashDailySales.rpt";
        QTest::newRow("29 all users") << 29 << ""
                                      << "202"
                                      << ""
                                      << "" << 0 << "CashDailySalesSI.rpt";
        QTest::newRow("29 one dispenser") << 29 << ""
                                          << "202"
                                          << "7"
                                          << "" << 0 << "CashDailySalesDispenserSI.rpt";
        // The reverse of code 29: switch 202 does not change code 38, and switch 24 in the next
        // row does.
        QTest::newRow("38 not stand-alone") << 38 << ""
                                            << "202"
                                            << "7"
                                            << "1" << 0 << "CashDailySalesShift.rpt";
        QTest::newRow("38 stand-alone") << 38 << ""
                                        << "24"
                                        << ""
                                        << "1" << 0 << "CashDailySalesShiftSI.rpt";
        QTest::newRow("38 stand-alone dispenser") << 38 << ""
                                                  << "24"
                                                  << "7"
                                                  << "1" << 0 << "CashDailySalesShiftDispenserSI.rpt";
        QTest::newRow("48 not stand-alone") << 48 << ""
                                            << ""
                                            << "7"
                                            << "1" << 0 << "CashDailySalesSummary.rpt";
        // Both a dispenser and a shift are given, and the dispenser decides the template. The next
        // rows take the dispenser away, then the shift too.
        QTest::newRow("48 dispenser and shift") << 48 << ""
                                                << "24"
                                                << "7"
                                                << "1" << 0 << "CashDailySalesSummaryDispenserSI.rpt";
        QTest::newRow("48 shift") << 48 << ""
                                  << "24"
                                  << ""
                                  << "2" << 0 << "CashDailySalesSummaryShiftSI.rpt";
        QTest::newRow("48 neither") << 48 << ""
                                    << "24"
                                    << ""
                                    << "" << 0 << "CashDailySalesSummarySI.rpt";
    }
    void siteAndSwitchesChooseTheTemplate() {
        QFETCH(int, code);
        QFETCH(QString, site);
        QFETCH(QString, switchKey);
        QFETCH(QString, dispenser);
        QFETCH(QString, shift);
        QFETCH(int, reportType);
        QFETCH(QString, file);
        Fixture f;
        addReportFixture(f);
        // The switch row goes in before the switches are loaded from this database; added later,
        // it would not be seen by that load.
        if (!switchKey.isEmpty()) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)", {switchKey});
        PharmaSwitches().Load(f.db(), site);
        // The site is set in two places, the loaded switches and this global, and both must agree
        // before the window opens.
        gClientCode = site;
        const Shown shown = showCode(qint16(code), [&](frmView& v) {
            v.DispenserCode = dispenser;
            v.Shift = shift;
            v.ReportType = qint16(reportType);
        });
        QCOMPARE(fileOf(shown), file);
        // PharmaSwitches() is shared by the whole program, so it is loaded again without the site
        // before the next test.
        PharmaSwitches().Load(f.db(), QString());
    }

    // The cash list's printout lists the patient's paid cash sales, as the list does, not the ward's charges.
    void cashListPrintsThePaidCashSales() {
        Fixture f;
        addReportFixture(f);
        const QString text = showCode(94).report->document().text();
        QVERIFY2(text.contains("PH000009") && !text.contains("CS0001"), qPrintable(text));
    }

    // Goes through codes that fill their fields by special rules, reusing one fixture. Each
    // showCode call fills the request anew, so the order of the blocks matters only for the
    // globals set at the top.
    void fieldsFollowEachCodesRules() {
        Fixture f;
        addReportFixture(f);
        // With location 186 at this site, code 7 must send 17 as its location when Checked is set,
        // not 186.
        gLocationID = QStringLiteral("186");
        gClientCode = QStringLiteral("TEZOL");
        Shown shown = showCode(7, [](frmView& v) { v.Checked = true; });
        QCOMPARE(valueOf(shown, "@LOCATIONID").toString(), QString("17"));
        QCOMPARE(valueOf(shown, "DRUGNAME").toString(), QString("FIXTUREMOL 500MG TAB"));
        // The income reports cover the location chosen in their dialog, or all, and name it.
        shown = showCode(4, [](frmView& v) { v.LocationID = QStringLiteral("21"); });
        QCOMPARE(valueOf(shown, "@LOCATIONID").toString(), QString("21"));
        QCOMPARE(valueOf(shown, "LOCATIONNAME").toString(), QString("PHARMACY STOCKROOM"));
        // A cleared location means all of them: the field is sent empty and the printed name
        // becomes "ALL LOCATIONS".
        shown = showCode(96, [](frmView& v) { v.LocationID.clear(); });
        QCOMPARE(valueOf(shown, "@LOCATIONID").toString(), QString());
        QCOMPARE(valueOf(shown, "LOCATIONNAME").toString(), QString("ALL LOCATIONS"));
        shown = showCode(57);
        QCOMPARE(valueOf(shown, "@CREDITMEMO").toString(), QString("NCM0001"));
        shown = showCode(88);
        // Codes 88 and 89 are told apart by this flag, true for the first and false for the
        // second.
        QCOMPARE(valueOf(shown, "@ISFAST"), QVariant(true));
        QCOMPARE(shown.caption, QString("Form1"));
        shown = showCode(89);
        QCOMPARE(valueOf(shown, "@ISFAST"), QVariant(false));
        shown = showCode(68, [](frmView& v) { v.IN_OR_OUT = 0; });
        // Zero has to arrive as a value. A field that was never found gives an invalid QVariant,
        // which does not equal 0.
        QCOMPARE(valueOf(shown, "@INOROUT"), QVariant(0));
        shown = showCode(15, [](frmView& v) {
            v.Checked = true;
            v.SeniorRate = 20;
        });
        QCOMPARE(valueOf(shown, "REMARKS").toString(), QString("Senior Citizen Discount (20%)"));
        QCOMPARE(shown.caption, QString("Form1"));
        shown = showCode(18);
        // The field HOSPADD receives the hospital's name, not its address.
        QCOMPARE(valueOf(shown, "HOSPADD").toString(), gHospitalName);
        QCOMPARE(shown.caption, QString("Verification Reference Number"));
    }

    // Some codes compare field names as the template stores them.
    void fieldNamesMatchByEachCodesRule() {
        // Writes two small templates with names that differ in case, then checks by position which
        // parameters got a value. The positions are 0 @StartDate, 1 @STARTDATE, 2 hospitalname, 3
        // @reportdate and 4 @STATIONID.
        Fixture f;
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        const QString params =
            "[parameters]\n@StartDate = text\n@STARTDATE = text\nhospitalname = text\n"
            "@reportdate = date\n@STATIONID = text\n[columns]\nX | X | 100 | left\n";
        for (const char* file : {"MonthlyCashReport.rpt", "CensusByStationWithAge.rpt"})
            writeFile(dir.filePath(file), "[report]\ntitle = T\n" + params);
        // Given a value so that the check on "hospitalname" below means something: the name
        // exists, and code 31 still leaves that field unset.
        gHospitalName = QStringLiteral("FIXTURE HOSPITAL");
        Shown shown = showCode(31, [](frmView& v) { v.StartDate = QStringLiteral("03/01/2026"); });
        QCOMPARE(valueOf(shown, "@StartDate").toString(), QString("03/01/2026"));
        QVERIFY(!shown.report->hasValue(1));  // "@STARTDATE" is another name to code 31
        QVERIFY(!shown.report->hasValue(2));  // so is "hospitalname"
        shown = showCode(32, [](frmView& v) { v.StartDate = QStringLiteral("03/10/2026"); });
        QCOMPARE(shown.report->value(3), QVariant(QDate(2026, 3, 10)));  // case aside, the name is the same
    }

    // A name stored with blanks is another name to the codes that keep blanks: its field keeps its default.
    void fieldNamesWithBlanksKeepTheirDefaults() {
        // The parameters are 0 " @StartDate" with the default "before", 1 "@REPORTDATE " with the
        // default 2 January 2026, and 2 "@StartDate" with none. Only the last is a name the codes
        // fill.
        Fixture f;
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        // The page and the query read a field by the name they write: the one stored so comes first.
        const QString params =
            "[parameters]\n\" @StartDate\" = text before\n\"@REPORTDATE \" = date 01/02/2026\n"
            "@StartDate = text\n[query]\nSELECT @StartDate AS Bound, @REPORTDATE AS Day\n"
            "[pageheader]\nleft | From {@StartDate} as of {@REPORTDATE}\n"
            "[columns]\nBound | Bound | 50 | left\nDay | Day | 50 | left\n";
        for (const char* file : {"MonthlyCashReport.rpt", "CensusByStationWithAge.rpt"})
            writeFile(dir.filePath(file), "[report]\ntitle = T\n" + params);
        Shown shown = showCode(31, [](frmView& v) { v.StartDate = QStringLiteral("03/01/2026"); });
        QCOMPARE(shown.report->parameter(0).name, QString(" @StartDate"));
        QCOMPARE(shown.report->value(0), QVariant("before"));
        QCOMPARE(shown.report->value(2), QVariant("03/01/2026"));
        QString page = shown.report->document().pageText(0);
        // {@StartDate} reads parameter 2 although the padded name comes first, while {@REPORTDATE}
        // has no exact match and reads the padded one with its default.
        QVERIFY2(page.contains("From 03/01/2026 as of 01/02/2026"), qPrintable(page));
        // The same two values again, this time as the row the query returned, so query and page
        // header resolve names alike.
        QVERIFY2(page.contains("\n03/01/2026  01/02/2026"), qPrintable(page));
        shown = showCode(32, [](frmView& v) { v.StartDate = QStringLiteral("03/10/2026"); });
        QCOMPARE(shown.report->parameter(1).name, QString("@REPORTDATE "));
        // Code 32 was asked for 10 March, but the padded name is not the one it fills, so 2
        // January stays.
        QCOMPARE(shown.report->value(1), QVariant(QDate(2026, 1, 2)));
        page = shown.report->document().pageText(0);
        QVERIFY2(page.contains("as of 01/02/2026"), qPrintable(page));
    }

    // The drug profile asked from a request or unit-dose window carries the admission's own age and sex.
    void drugProfileLooksUpTheAdmissionsAgeAndSex() {
        Fixture f;
        addReportFixture(f);
        f.exec("UPDATE PATIENT_DATA..tbMaster SET Sex = 'F', BirthDate = '1950-01-01' WHERE HospNum = 'H1'");
        const Shown shown = showCode(16, [](frmView& v) {
            v.Age = QStringLiteral("9");  // left over from another patient
            v.Sex = QStringLiteral("M");
        });
        QCOMPARE(valueOf(shown, "SEX").toString(), QString("F"));
        // The birthday is 1 January, so it has passed on whatever day the test runs and the
        // difference of the years is the age in full years.
        QCOMPARE(valueOf(shown, "AGE").toString(), QString::number(QDate::currentDate().year() - 1950));
    }

    void aFailingQueryShowsItsErrorAndClosesOnlyThatReport() {
        Fixture f;
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        // Replaces the template that code 81 opens with one whose query must fail, as its table
        // does not exist.
        writeFile(dir.filePath("PharmaCriticalStocks.rpt"),
                  "[report]\ntitle = Broken\n[query]\nSELECT * FROM tbNoSuchTable\n[columns]\nX | X | 100 | left\n");
        showCode(81);
        // The error box has to be the last prompt shown. It names the missing table, the program
        // is not asked to end, and the report window is closed.
        const Prompt::Shown box = Prompt::shown().last();
        QCOMPARE(box.title, QString("Application Error"));
        QVERIFY2(box.text.contains("tbNoSuchTable"), qPrintable(box.text));
        QVERIFY(!programEndRequested());
        QVERIFY(!frmView::instance().isVisible());
        // The next request opens normally.
        useSourceReports();
        addReportFixture(f);
        QVERIFY(showCode(81).report);
    }

    // A report with groups shows its tree to go to them, but for the receipt, the discharge notices and the
    // verification.
    void theGroupTreeShowsWhereTheReportHasGroups_data() { everyCode(); }
    // Compares the tree's state with the template's own grouping, so a template that gains or
    // loses its groups needs no change here. Codes 15, 17 and 18 must hide the tree even when
    // grouped.
    void theGroupTreeShowsWhereTheReportHasGroups() {
        QFETCH(int, code);
        Fixture f;
        const Shown shown = showCodeOnTheFixture(f, qint16(code));
        QVERIFY2(shown.report, qPrintable(Prompt::shownTexts().join(" | ")));
        const bool grouped = !shown.report->definition().groupBy.isEmpty();
        QCOMPARE(shown.groupTree, grouped && code != 15 && code != 17 && code != 18);
    }

    // Every date a report prints is in one form, whether the server gives its dates as values or the embedded files
    // their stored texts.
    void noCodePrintsASecondDateForm_data() { everyCode(); }
    // Fetches the rows once and lays them out twice, first with the stored texts and then with the
    // same values turned into dates, and looks for misfits in both.
    void noCodePrintsASecondDateForm() {
        QFETCH(int, code);
        Fixture f;
        const Shown shown = showCodeOnTheFixture(f, qint16(code));
        QVERIFY2(shown.report, qPrintable(Prompt::shownTexts().join(" | ")));
        const Recordset rows = shown.report->fetch();
        TaskProgress progress("Preparing the report...", rows.RecordCount());
        const QString embedded = layOutReport(*shown.report, rows, progress).text();
        const QString server = layOutReport(*shown.report, asTheServerGivesThem(rows), progress).text();
        QVERIFY2(secondDateForms(embedded).isEmpty(), qPrintable(secondDateForms(embedded).join(" | ")));
        QVERIFY2(secondDateForms(server).isEmpty(), qPrintable(secondDateForms(server).join(" | ")));
    }

    // A template turns a date into text by CONVERT; each it writes prints in the one form, as the server gives the
    // text and as the embedded files do.
    void everyTemplatesDateTextPrintsInOneForm() {
        Fixture f;
        // Captures the length and the style number. The expression between them is matched as
        // short as possible, so the match ends at the first style that is followed by a closing
        // bracket.
        static const QRegularExpression convert(R"(CONVERT\s*\(\s*VARCHAR\s*\((\d+)\)\s*,.+?,\s*(\d+)\s*\))",
                                                QRegularExpression::CaseInsensitiveOption);
        // An afternoon time with seconds and milliseconds, so that 12-hour and 24-hour forms
        // differ and no part is hidden by a zero.
        const QDateTime when(QDate(2026, 3, 10), QTime(15, 7, 9, 250));
        QStringList found;
        int converts = 0;
        for (QDirIterator it(test::sourceFolder() + "/reports", {"*.rpt"}, QDir::Files); it.hasNext();) {
            const ReportTemplate t = loadReportTemplate(it.next());
            // The count goes up per CONVERT found, not per template, and is checked at the end.
            for (auto m = convert.globalMatch(t.query); m.hasNext(); ++converts) {
                const QRegularExpressionMatch match = m.next();
                const int length = match.captured(1).toInt(), style = match.captured(2).toInt();
                // Cuts as VARCHAR(n) does: style 120 with length 10 leaves "2026-03-10", with
                // length 16 "2026-03-10 15:07".
                const QString server = serverConvert(when, style).left(length);
                // The same conversion run by the embedded database on the time's stored text, so
                // the two results can be put through the same check.
                const QString embedded =
                    f.db()
                        .open(QString("SELECT CONVERT(VARCHAR(%1), ?, %2) AS Shown").arg(length).arg(style),
                              {dbDateText(when)})
                        .text("Shown");
                for (const QString& text : {server, embedded}) {
                    const QString printed = reportValueText(text);
                    // An empty text counts as a failure too, since it would otherwise pass for
                    // having no wrong date in it.
                    if (text.isEmpty() || !secondDateForms(printed).isEmpty())
                        found << QString("%1: %2 prints \"%3\"").arg(t.fileName, match.captured(), printed);
                }
            }
        }
        // Keeps the test from passing on nothing, for instance when the folder holds no templates
        // or the pattern matches none.
        QVERIFY(converts > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("\n")));
    }
};

TABLORA_TEST(ReportCatalogue)
#include "tst_ReportCatalogue.moc"
