/*
 * Drives report templates through opening, parameter setting, layout and output, and checks what
 * ends up on the pages and in the written files. A test whose report runs a query first makes a
 * Fixture and inserts its rows, then opens a template or fills a slip, sets values, and asks for
 * the document or an export. Small templates written into a temporary folder isolate one rule
 * each, while the slip tests use the program's own templates. PDF, workbook and rich text output
 * is read back from disk, partly with the external tools pdftoppm and unzip, which must be
 * installed. The hospital name and the report folders are shared state that outlives a single
 * test.
 */
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "support/TestRegistry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

// The query sorts by Nurse first, so the rows of one group arrive together and each nurse gets one
// header and one subtotal. MINQTY defaults to 0, which lets through all the rows a test inserts
// until it raises the value. The query refers to it as @MINQTY although it is declared without the
// sign.
const char* kListTemplate = R"(
[report]
title = Ward List
page = A4
[parameters]
@STATION = text
MINQTY = number 0
[tables]
tbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint
[query]
SELECT Nurse, Description, Quantity, Amount FROM {tbPharmaChargePrint}
WHERE Quantity >= @MINQTY ORDER BY Nurse, ChargePrintID
[pageheader]
center bold 12 | {HEADER1}
[columns]
Description | Item | 60 | left
Quantity | Qty | 20 | right | 0
Amount | Amount | 20 | right | #,##0.00
[group]
by = Nurse
header = bold left | Nurse {Nurse}
footer = right | Subtotal {sum:Amount}
[reportfooter]
right bold | Grand total {sum:Amount}  Lines {count}
[pagefooter]
right | Page {PAGE} of {PAGES}
)";

// One field is printed in three columns of different widths, so each row yields three cells with
// the same text. A text can then wrap in the narrow column and still fit the wide one within the
// same run.
const char* kNarrowColumnsTemplate = R"(
[report]
title = Narrow Columns
page = A4
[tables]
tbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint
[query]
SELECT Description FROM {tbPharmaChargePrint} ORDER BY ChargePrintID
[columns]
Description | Narrow | 9 | left
Description | Less narrow | 11 | left
Description | Wider | 14 | right
)";

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, which runs once per row and reads its values with QFETCH.
class ReportEngine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so a test that
    // changes the report folders is followed by a fresh call here before the next one starts.
    void init() { useSourceReports(); }

    // Two of the four lines match both the user id WS-TEST and the number C000101. The other two
    // each differ in just one of these, so a slip that filtered on a single key would print a
    // foreign line and miss the total. The expected total is 10 x 2.50 + 3 x 408.50 = 25.00 +
    // 1,225.50 = 1,250.50.
    void chargeSlipPrintsItsBufferRowsToPdf() {
        Fixture f;
        gHospitalName = "GENERAL HOSPITAL";
        gHospitalAddress = "1 MAIN ST";
        addChargeLine(f, "WS-TEST", "12345", "C000101", "PARACETAMOL 500MG TAB", 10, 2.5);
        addChargeLine(f, "WS-TEST", "12345", "C000101", "AMOXICILLIN 500MG CAP", 3, 408.50);
        addChargeLine(f, "WS-OTHER", "12345", "C000101", "CEFUROXIME 750MG VIAL", 1, 999);
        addChargeLine(f, "WS-TEST", "12345", "C000102", "LOSARTAN 50MG TAB", 1, 15);
        ReportPtr slip;
        ChargeSlipFields fields;
        // The apostrophe has to come through unchanged from the field to the printed text, which
        // the check on the PDF text below confirms.
        fields.name = "O'BRIEN, ANA";
        fields.admNum = "12345";
        fields.hospNum = "H-77";
        fields.room = "301";
        fields.encoder = "DELA CRUZ, JUAN";
        fields.transType = "CF";
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C000101";
        fields.doctor = "DR. REYES";
        fields.station = "3RD FLOOR";
        fields.age = "45";
        fields.sex = "F";
        fields.dateRequest = "05/05/2024 02:07 PM";
        fields.position = "PHARMACIST";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        // The folder and the PDF in it are deleted when the test returns. The checks read the text
        // back out of the written file, so they cover the painting as well as the layout.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        writeReportPdf(*slip, pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("GENERAL HOSPITAL"), qPrintable(text));
        QVERIFY(text.contains("O'BRIEN, ANA"));
        QVERIFY(text.contains("C000101"));
        // The pattern ties description, quantity, price and amount together in one row. The gaps
        // are matched as any run of white space, because text taken from a PDF does not keep a
        // fixed spacing between columns.
        QVERIFY(text.contains(QRegularExpression("PARACETAMOL 500MG TAB\\s+10\\s+2.50\\s+25.00")));
        QVERIFY(text.contains(QRegularExpression("AMOXICILLIN 500MG CAP\\s+3\\s+408.50\\s+1,225.50")));
        QVERIFY(text.contains(QRegularExpression("TOTAL\\s+1,250.50")));
        QVERIFY2(!text.contains("CEFUROXIME"), "a line of another workstation printed");
        QVERIFY2(!text.contains("LOSARTAN"), "a line of another charge slip printed");
    }

    // Covers the three sources of the issuer's name. Code 1002 is found in the dispenser list,
    // 3001 in the employee master, and a name given by the caller wins even though 1002 would also
    // give one.
    void chargeSlipNamesDispenserAndStationFromItsBuffer_data() {
        QTest::addColumn<QString>("dispenser");
        QTest::addColumn<QString>("issuedByGiven");
        QTest::addColumn<QString>("issuedBy");
        QTest::newRow("dispenser list") << "1002"
                                        << ""
                                        << "PASCUAL, ANGELICA REYES";
        QTest::newRow("employee master") << "3001"
                                         << ""
                                         << "GONZALES, TERESA";
        QTest::newRow("given by the caller") << "1002"
                                             << "SANTOS, ROSA"
                                             << "SANTOS, ROSA";
    }
    // Leaves the station out of the fields and passes the issuer only in the row that tests it.
    // What the slip prints otherwise has to come from the buffer rows and the two name tables.
    void chargeSlipNamesDispenserAndStationFromItsBuffer() {
        QFETCH(QString, dispenser);
        QFETCH(QString, issuedByGiven);
        QFETCH(QString, issuedBy);
        Fixture f;
        // Each code is put in one table only, so a row of the test can pass only through the
        // source it is named after. The employee's name is stored in two parts and expected as
        // last name, comma, first name.
        f.exec("INSERT INTO tbPharmaDispenser (Code, DispenserName) VALUES ('1002', 'PASCUAL, ANGELICA REYES')");
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('3001', 'GONZALES', "
            "'TERESA')");
        const QString longName = "CO-AMOXICLAV 625MG TABLET (AMOXICILLIN + CLAVULANIC ACID) FILM COATED BOX OF 14";
        addChargeLine(f, "WS-TEST", "12345", "C000101", longName, 2, 60);
        addChargeLine(f, "WS-TEST", "12345", "C000101", "PARACETAMOL 500MG TAB", 10, 2.5);
        // There is no WHERE clause, so both lines of the slip get the same dispenser and station.
        f.exec("UPDATE tbPharmaChargePrint SET DispenserID = ?, Station = 'NS2 - 2ND FLOOR'", {dispenser});
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.name = "O'BRIEN, ANA";
        fields.admNum = "12345";
        fields.hospNum = "H-77";
        fields.room = "301";
        fields.encoder = "DELA CRUZ, JUAN";
        fields.issuedBy = issuedByGiven;
        fields.transType = "CF";
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C000101";
        fields.doctor = "DR. REYES";
        fields.age = "45";
        fields.sex = "F";
        fields.dateRequest = "05/05/2024 02:07 PM";
        fields.position = "PHARMACIST";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        // The document is held by reference and the item pointer taken later points into its
        // pages, so the slip must stay alive and unchanged until the last check.
        const ReportDocument& doc = slip->document();
        const QString text = doc.text();
        QVERIFY2(text.contains("Issued by: " + issuedBy), qPrintable(text));
        QVERIFY(text.contains("Station: NS2 - 2ND FLOOR"));
        // The long name is printed whole, on more than one line of its column.
        const PageItem* item = nullptr;
        // The height of the short item's row serves as the measure of a single line, so the check
        // needs no fixed font size or padding.
        double plainRow = 0;
        for (const PageItem& i : doc.pages.first().items) {
            // A wrapped item still carries its whole text in one PageItem, which is why it can be
            // found by comparing with the full name.
            if (i.text == longName) item = &i;
            if (i.text == "PARACETAMOL 500MG TAB") plainRow = i.rect().height();
        }
        QVERIFY(item && item->wrap);
        // Confirms the premise first: the name really is wider than its column, so wrapping was
        // needed and the height check means something.
        QVERIFY(reportFontMetrics(item->size, false).horizontalAdvance(longName) > item->rect().width());
        // Two lines of text exceed one and a half plain rows even when the padding of a row is not
        // doubled with them.
        QVERIFY2(item->rect().height() > 1.5 * plainRow, qPrintable(QString::number(item->rect().height())));
    }

    // A cell is laid out on one line exactly when its text measures no wider than its column, whatever it is made
    // of: kerned pairs, wide letters, figures, accents, a character beyond the first 256.
    void aCellWrapsExactlyWhenItsTextIsWiderThanItsColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("kerned capitals") << "AVATAR WAVY TOYOTA LTD. VAT AWAY";
        QTest::newRow("a patient's name") << "SALAZAR, ROSA DELA CRUZ";
        QTest::newRow("wide letters") << "WWMM@@%%WWMMQQOO";
        QTest::newRow("narrow letters") << "ilil.,:;|!ilil.,:;|!ilil.,:;|!ilil.,:;|!";
        QTest::newRow("figures") << "13,859.10 2,047,315.25 0.75";
        QTest::newRow("accents") << "PEÑA, NIÑO ÉLODIE ÇÃO ÄÖÜ";
        QTest::newRow("beyond Latin-1") << "ΩMEGA 3 ΣYRUP 250ML €";
    }
    // Inserts the first character of the text, then the first two, and so on up to the whole, and
    // compares the layout's decision for each printed cell with a fresh measurement. Growing the
    // text by one character at a time walks it across each column's edge. The 16 wide letters, for
    // example, make 16 rows and 48 cells.
    void aCellWrapsExactlyWhenItsTextIsWiderThanItsColumn() {
        QFETCH(QString, text);
        Fixture f;
        QStringList texts;
        for (qsizetype n = 1; n <= text.size(); ++n) texts << text.left(n);
        for (const QString& t : texts) f.exec("INSERT INTO tbPharmaChargePrint (Description) VALUES (?)", {t});
        QTemporaryDir dir;
        writeFile(dir.filePath("Narrow.rpt"), kNarrowColumnsTemplate);
        const ReportPtr report = Report::open(dir.filePath("Narrow.rpt"));
        const ReportDocument& doc = report->document();
        int cells = 0, wrapped = 0;
        for (const ReportPage& page : doc.pages)
            for (const PageItem& item : page.items) {
                // Column headings and other page items are passed over, since they are not among
                // the inserted texts.
                if (!texts.contains(item.text)) continue;
                ++cells;
                wrapped += item.wrap;
                // Measured with the item's own size and weight, because the width of the same text
                // changes with both.
                const double measured = reportFontMetrics(item.size, item.bold).horizontalAdvance(item.text);
                // A text exactly as wide as its column counts as fitting. The second half requires
                // the two flags to be opposites, so no cell may be marked as both or neither.
                QVERIFY2(item.oneLine == (measured <= item.rect().width()) && item.wrap == !item.oneLine,
                         qPrintable(QString("%1: %2 in %3").arg(item.text).arg(measured).arg(item.rect().width())));
            }
        // Without this count the loop would also pass if no cell had been recognised at all.
        QCOMPARE(cells, 3 * texts.size());
        // The longest texts wrap in the narrow column, the shortest fit the wide one.
        QVERIFY(wrapped > 0 && wrapped < cells);
    }

    // Uses amounts whose sums are easy to foresee: 70 rows for ANNE at 0.10 give 7.00, 50 for BEA
    // give 5.00, together 12.00. With 120 rows the list runs past one page, which is needed to see
    // the page header repeated and the page count filled in.
    void listGroupsTotalsAndPages() {
        Fixture f;
        // The quantity cycles through 1, 2 and 3, so exactly 40 of the 120 rows have a quantity of
        // 3. The last check relies on that.
        for (int i = 0; i < 120; ++i)
            f.exec("INSERT INTO tbPharmaChargePrint (Nurse, Description, Quantity, Amount) VALUES (?, ?, ?, ?)",
                   {i < 70 ? "ANNE" : "BEA", QString("ITEM %1").arg(i, 3, 10, QChar('0')), 1 + i % 3, 0.10});
        QTemporaryDir dir;
        writeFile(dir.filePath("List.rpt"), kListTemplate);
        ReportPtr r = Report::open(dir.filePath("List.rpt"));
        r->setHeaderText(1, "WARD LIST");
        const ReportDocument& doc = r->document();
        QVERIFY(doc.pages.size() >= 2);
        QVERIFY(doc.pageText(0).startsWith("WARD LIST"));
        QVERIFY(doc.pageText(1).startsWith("WARD LIST"));
        const QString all = doc.text();
        QVERIFY(all.contains("Nurse ANNE"));
        QVERIFY(all.contains("Subtotal 7.00"));
        QVERIFY(all.contains("Subtotal 5.00"));
        QVERIFY(all.contains("Grand total 12.00  Lines 120"));
        // The total number of pages is known only once all rows are placed, so the number printed
        // on page 2 is compared with the finished document.
        QVERIFY(all.contains(QString("Page 2 of %1").arg(doc.pages.size())));
        // A changed value reads the data again.
        r->setValue(r->parameterIndex("minqty"), 3);
        // With the minimum raised to 3, the rows i = 2, 5, ... 119 remain, which makes 40. The
        // document is asked for again instead of using the earlier reference. The parameter was
        // looked up in lower case, so the lookup must ignore case for this to pass.
        QVERIFY(r->document().text().contains("Lines 40"));
    }

    // An invalid QVariant in the last column means that the value must be refused. The other rows
    // give the value as the parameter should hold it after conversion, such as "1,250.50" becoming
    // the number 1250.5 without its thousands separator.
    void valuesTakeTheirFieldsKind_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("held");
        QTest::newRow("number from text") << "MINQTY" << QVariant("1,250.50") << QVariant(1250.5);
        QTest::newRow("text from double") << "@STATION" << QVariant(12.5) << QVariant("12.5");
        QTest::newRow("number refuses letters") << "MINQTY" << QVariant("12abc") << QVariant();
    }
    void valuesTakeTheirFieldsKind() {
        QFETCH(QString, field);
        QFETCH(QVariant, given);
        QFETCH(QVariant, held);
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("List.rpt"), kListTemplate);
        ReportPtr r = Report::open(dir.filePath("List.rpt"));
        const int i = r->parameterIndex(field);
        // The refusal is a thrown AppError, not a silently ignored value, and there is nothing
        // left to compare afterwards.
        if (!held.isValid()) {
            QVERIFY_THROWS_EXCEPTION(AppError, r->setValue(i, given));
            return;
        }
        r->setValue(i, given);
        QCOMPARE(r->value(i), held);
    }

    // The fourth line names a field and a heading but gives no width or alignment. No Fixture is
    // made, because the template has to be refused by Report::open itself, before any query could
    // run.
    void brokenTemplateNamesFileAndLine() {
        QTemporaryDir dir;
        writeFile(dir.filePath("Bad.rpt"), "[report]\ntitle = x\n[columns]\nDescription | Item\n");
        try {
            Report::open(dir.filePath("Bad.rpt"));
            // Reached only when open did not throw. QFAIL records the failure and leaves the test.
            QFAIL("a broken template opened");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("Bad.rpt, line 4"), qPrintable(e.description()));
        }
    }

    // Each slip prints the day it was issued: the day its lines were posted (the
    // stock card, or the assessment), also when the caller gives no date.
    void everySlipSaysWhenItWasIssued_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<bool>("assessed");
        QTest::addColumn<QString>("date");
        // Must stay the same day as the 2026-03-10 rows inserted by the test, written the way the
        // slips print it.
        const QString posted = "03/10/2026";
        for (const char* slip :
             {"ChargeSlip", "OPDChargeSlip", "OPDChargeSlip_Emp", "CMSlip", "CMSlip_2", "AdjustSlip", "AdjustSlip_2",
              "OPDCMSlip", "OPDCMSlip_2", "OPDAdjustSlip", "OPDAdjustSlip_2", "ReplacementOR", "AssessSlip",
              "AssessSlipInPatient", "AssessSlip_Reprint", "surchargeSlip", "CreditMemo"})
            QTest::newRow(slip) << slip << true << posted;
        // These two reports have no assessment row to take a date from. The stock card rows of
        // 2026-03-10 are still inserted for them, so printing today shows that they do not use
        // those either.
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        QTest::newRow("assessment not saved yet") << "AssessSlip_Preview" << false << today;
        QTest::newRow("prescription") << "DocPrescription" << false << today;
    }
    // Fills the tables with one set of keys, user WS-TEST, patient P1 and number S1, so that the
    // same code can open any of the listed slips. Only the seeded date or today may then appear
    // after "Date:".
    void everySlipSaysWhenItWasIssued() {
        QFETCH(QString, slip);
        QFETCH(bool, assessed);
        QFETCH(QString, date);
        Fixture f;
        addChargeLine(f, "WS-TEST", "P1", "S1", "PARACETAMOL 500MG TAB", 2, 1.5);
        f.exec(
            "INSERT INTO tbPharmaCMPrint (UserID, Idnum, RefNum, Description, Quantity, Amount) "
            "VALUES ('WS-TEST', 'P1', 'S1', 'PARACETAMOL 500MG TAB', 1, 1.5)");
        // The second row shares the number S1 but belongs to patient P2 and is dated later. A slip
        // that looked up its date by number alone and took the latest would print 04/01/2026.
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, TransDate, RefNum, CreditMemoNum, RoomID, "
            "Quantity, "
            "Amount) VALUES ('PH', 'P1', 'PARACE', '2026-03-10 09:30:00', 'S1', 'S1', 'OPD', 2, 3), "
            "('PH', 'P2', 'PARACE', '2026-04-01 09:30:00', 'S1', 'S1', 'ER', 2, 3)");  // another patient's, later
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, IDNum, ItemID, qtyr, Amount, isPosted, ProcessDate) "
            "VALUES ('S1', 'P1', 'PARACE', 1, 1.5, 1, '2026-03-10 10:00:00')");
        // A replacement under the number: the receipt is dated by what it took back.
        if (slip == "ReplacementOR")
            f.exec(
                "INSERT INTO tbInvStockCard (SummaryCode, RevenueID, HospNum, IdNum, ItemID, TransDate, RefNum, "
                "RoomID, "
                "Quantity, Amount) VALUES ('PC', 'PH', 'CASH', 'CASH', 'PARACE', '2026-03-10 09:30:00', 'S1', 'OPD', "
                "2, "
                "3)");
        // Left out for the preview and the prescription, so that their date cannot come from a
        // saved assessment.
        if (assessed)
            f.exec(
                "INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, Description, Quantity, UnitPrice, Amount, "
                "TransDate) "
                "VALUES ('S1', 'PARACE', 'PARACETAMOL 500MG TAB', 2, 1.5, 3, '2026-03-10 09:30:00')");
        ReportPtr r = Report::open(ResolveReportPath(slip + ".rpt"));
        logOnTables(*r, "INVENTORY");
        // The slips name the same key in different ways, so the known spellings are mapped to the
        // seeded values. The keys are in upper case because the names are trimmed and upper-cased
        // before the lookup.
        const QHash<QString, QString> keys{{"INPUTUSERID", "WS-TEST"}, {"@VARUSERID", "WS-TEST"}, {"ADMNUM", "P1"},
                                           {"@IDNUM", "P1"},           {"REFNUM", "S1"},          {"@REFNUMBER", "S1"},
                                           {"@REFNUM", "S1"},          {"@CREDITMEMO", "S1"}};
        // A parameter whose name is not in the map keeps whatever value it has after opening,
        // which covers slips whose caller gives no date.
        for (int i = 0; i < r->parameterCount(); ++i)
            if (keys.contains(r->parameter(i).name.trimmed().toUpper()))
                r->setValue(i, keys.value(r->parameter(i).name.trimmed().toUpper()));
        const QString text = r->document().text();
        // The date has to be followed by white space or the end of the text, so a longer run of
        // characters that merely begins with it does not match.
        QVERIFY2(text.contains(QRegularExpression("Date: " + QRegularExpression::escape(date) + "(\\s|$)")),
                 qPrintable(text));
    }

    void pictureCellsNeedTheirSize_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("picture without a size") << "right picture | sign.png";
        QTest::newRow("size without picture") << "right 40x10 | sign.png";
        QTest::newRow("condition on a text") << "left if SHOW | text";
    }
    void pictureCellsNeedTheirSize() {
        QFETCH(QString, line);
        QTemporaryDir dir;
        writeFile(dir.filePath("Pic.rpt"), "[parameters]\nSHOW = text\n[reportfooter]\nleft | text\n" + line + "\n");
        try {
            Report::open(dir.filePath("Pic.rpt"));
            QFAIL("a broken picture cell was read");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("Pic.rpt, line 5"), qPrintable(e.description()));
        }
    }

    // The picture is drawn within its size, on the page and in the PDF, only when its field holds.
    void pictureCellDrawsItsFileWhenItsFieldHolds_data() {
        // The word "absolute" is a marker, not a path. The temporary folder does not exist yet
        // when the rows are built, so the test replaces it with the full path of the image. A
        // missing file is expected to leave the place blank without an error.
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("holds 1") << "1"
                                 << "absolute" << true;
        QTest::newRow("holds True") << "True"
                                    << "absolute" << true;
        QTest::newRow("a name beside the templates") << "1"
                                                     << "sign.png" << true;
        QTest::newRow("holds 0") << "0"
                                 << "absolute" << false;
        QTest::newRow("holds nothing") << ""
                                       << "absolute" << false;
        QTest::newRow("missing file") << "1"
                                      << "missing.png" << false;
    }
    // Checks the picture twice: as an entry in the laid-out page with its position, and as
    // coloured pixels in the PDF rendered back to an image.
    void pictureCellDrawsItsFileWhenItsFieldHolds() {
        QFETCH(QString, show);
        QFETCH(QString, file);
        QFETCH(bool, drawn);
        QTemporaryDir dir;
        // Makes the temporary folder the place of the templates, so that the bare name sign.png
        // can be found there.
        setReportFolders(dir.path(), dir.path());
        // The image is 80 by 20, the same 4 to 1 shape as the 40x10 cell, so it can fill the cell
        // whether or not its proportions are kept. The width check and the sampled centre depend
        // on this.
        QImage sign(80, 20, QImage::Format_RGB32);
        sign.fill(Qt::red);
        QVERIFY(sign.save(dir.filePath("sign.png")));
        writeFile(dir.filePath("Pic.rpt"),
                  "[report]\ntitle = Picture\npage = A5\nmargins = 10\n"
                  "[parameters]\nSHOW = text\nFILE = text\n"
                  "[reportfooter]\nleft | ABOVE\nright picture 40x10 if SHOW | {FILE}\n"
                  "left | BELOW\n");
        ReportPtr r = Report::open(dir.filePath("Pic.rpt"));
        r->setValue(r->parameterIndex("SHOW"), show);
        r->setValue(r->parameterIndex("FILE"), file == "absolute" ? dir.filePath("sign.png") : file);
        const ReportDocument& doc = r->document();
        const QVector<PagePicture> pictures = picturesOn(doc.pages.first());
        QCOMPARE(pictures.size(), drawn ? 1 : 0);
        // The two texts mark the lines before and after the picture, so its expected place is
        // derived from the layout and not from fixed coordinates.
        QRectF above, below;
        for (const PageItem& item : doc.pages.first().items) {
            if (item.text == "ABOVE") above = item.rect();
            if (item.text == "BELOW") below = item.rect();
        }
        // At the right margin under ABOVE; the line keeps its 10 mm whether the picture is drawn or not.
        const double mm = 72 / 25.4;
        // Page coordinates are in points, 72 to the inch, so 10 mm is about 28.3 points. The left
        // edge lies 50 mm from the right side of the page: the 10 mm margin plus the 40 mm width
        // of the picture.
        const QRectF where(doc.pageSize.width() - 50 * mm, above.bottom(), 40 * mm, 10 * mm);
        QCOMPARE(qRound(below.top()), qRound(where.bottom()));
        if (drawn)
            QVERIFY2((pictures.first().rect.topLeft() - where.topLeft()).manhattanLength() < 1 &&
                         qAbs(pictures.first().rect.width() - where.width()) < 1,
                     qPrintable(QString("%1,%2").arg(pictures.first().rect.left()).arg(pictures.first().rect.top())));
        // The PDF as a user reads it: red where the picture stands, only when it is drawn.
        writeReportPdf(*r, dir.filePath("pic.pdf"));
        QProcess render;
        // At 72 dots per inch one pixel equals one point, so the rectangle worked out above can be
        // used directly on the image. The singlefile option writes pic.png without a page number
        // in its name.
        render.start("pdftoppm", {"-r", "72", "-png", "-singlefile", dir.filePath("pic.pdf"), dir.filePath("pic")});
        QVERIFY(render.waitForFinished(30000));
        const QImage page(dir.filePath("pic.png"));
        QVERIFY(!page.isNull());
        const QColor centre = page.pixelColor(where.center().toPoint());
        // Compares the finding with the expectation in both directions, so red where nothing
        // should be drawn fails as well.
        QCOMPARE(centre.red() > 200 && centre.green() < 60, drawn);
        // The picture reaches about 14 pixels below its centre, so 40 pixels down is well clear of
        // it. The paper there has to be white in either case, which catches a picture drawn too
        // large.
        QCOMPARE(page.pixelColor(where.center().toPoint() + QPoint(0, 40)), QColor(Qt::white));
    }

    // One picture shares its footer line with a text and the other stands alone on a line, since
    // leaving them out has a different effect on the exported rows.
    void exportsLeaveThePicturesOut() {
        Fixture f;
        QTemporaryDir dir;
        QImage sign(10, 10, QImage::Format_RGB32);
        sign.fill(Qt::black);
        QVERIFY(sign.save(dir.filePath("sign.png")));
        writeFile(dir.filePath("Pic.rpt"),
                  "[query]\nSELECT 'ROW' AS A\n[columns]\nA | A | 100 | left\n"
                  "[reportfooter]\nleft | FIRST || right picture 10x10 | " +
                      dir.filePath("sign.png") + "\ncenter picture 20x10 | " + dir.filePath("sign.png") +
                      "\nleft | LAST\n");
        ReportPtr r = Report::open(dir.filePath("Pic.rpt"));
        // Both pictures are present in the laid-out page, so their absence below is due to the
        // export and not to a file that was not found.
        QCOMPARE(picturesOn(r->document().pages.first()).size(), 2);
        QStringList rows;
        for (const ExportRow& row : r->exportRows()) {
            QStringList cells;
            for (const QVariant& cell : row.cells) cells << cell.toString();
            rows << cells.join('|');
        }
        // FIRST without a trailing bar means the picture leaves no empty cell beside it, and the
        // line holding only a picture leaves no row. The leading A is the column heading.
        QCOMPARE(rows, QStringList({"A", "ROW", "FIRST", "LAST"}));
    }

    // The item name contains braces, which delimit groups in rich text and would damage the file
    // if written as they are. In the workbook the same name must appear unchanged.
    void exportsWriteExcelAndRichText() {
        Fixture f;
        addChargeLine(f, "WS-TEST", "12345", "C1", "ASPIRIN {80MG}", 2, 1.25);
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.name = "SANTOS, LIA";
        fields.admNum = "12345";
        fields.transType = "CF";
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C1";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        QTemporaryDir dir;
        exportReportExcel(*slip, dir.filePath("slip.xls"));
        QProcess unzip;
        // A workbook is a zip archive, whatever its file name says. Texts are looked for in the
        // shared strings and numbers in the sheet, so both parts are written to standard output
        // and searched together.
        unzip.start("unzip", {"-p", dir.filePath("slip.xls"), "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
        QVERIFY(unzip.waitForFinished(30000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY2(xml.contains("ASPIRIN {80MG}"), qPrintable(xml));
        QVERIFY(xml.contains("SANTOS, LIA"));
        QVERIFY(xml.contains("<v>2.5</v>"));  // the amount as a number

        exportReportRichText(*slip, dir.filePath("slip.rtf"));
        QFile rtf(dir.filePath("slip.rtf"));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(rtf.readAll());
        QVERIFY(text.startsWith("{\\rtf1"));
        QVERIFY(text.contains("ASPIRIN \\{80MG\\}"));
        // The total a cell of its own under its column, its label in the cell beside it.
        QVERIFY2(text.contains("\\b TOTAL\\b0\\cell\n\\pard\\intbl\\qr\\b 2.50\\b0\\cell"), qPrintable(text));
    }

    // An export or a kept PDF holds patients and charges: a symbolic link
    // standing where it is to be written is refused and told, naming it; the
    // file it names is left as it was, a missing one is not made.
    void aLinkInTheWrittenFilesPlaceIsRefused_data() {
        // Each format is tried with a link whose target exists and with one whose target does not,
        // because opening a dangling link for writing would create the file it names.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("targetExists");
        for (const char* kind : {"xlsx", "rtf", "pdf"}) {
            QTest::addRow("%s, to a file of the user's", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, to a missing file", kind) << QString::fromLatin1(kind) << false;
        }
    }
    // Tries to write through the link, then checks the message, the link, its target and both
    // folders. The target lives in a folder of its own, so a file made through the link shows up
    // there apart from the report's own files.
    void aLinkInTheWrittenFilesPlaceIsRefused() {
        QFETCH(QString, kind);
        QFETCH(bool, targetExists);
        Fixture f;
        QTemporaryDir dir;
        writeFile(dir.filePath("T.rpt"), "[report]\ntitle = Stock\n[reportfooter]\nleft | ROW\n");
        ReportPtr report = Report::open(dir.filePath("T.rpt"));
        QTemporaryDir outside;
        const QString target = outside.filePath("notes.txt");
        if (targetExists) {
            writeFile(target, "the user's own notes\n");
            // Others may read but the group may not, a combination that a newly created file is
            // unlikely to have. Replacing the target or resetting its permissions would therefore
            // show in the check at the end.
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        const QString link = dir.filePath("report." + kind);
        QVERIFY(QFile::link(target, link));
        // Stays empty if nothing is thrown, and the check on the message then fails.
        QString refused;
        try {
            if (kind == "xlsx") exportReportExcel(*report, link);
            if (kind == "rtf") exportReportRichText(*report, link);
            if (kind == "pdf") writeReportPdf(*report, link);
        } catch (const AppError& e) {
            refused = e.description();
        }
        QVERIFY2(refused.contains(QDir::toNativeSeparators(link)) && refused.contains("symbolic link"),
                 qPrintable(refused));
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        // For a missing target the folder has to be empty still, which proves that nothing was
        // created through the link.
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
                 targetExists ? QStringList{"notes.txt"} : QStringList{});
        if (targetExists) {
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("the user's own notes\n"));
            QCOMPARE(kept.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::ReadOther);
        }
        // Nothing of the refused file stays beside the link.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 QStringList({"T.rpt", "report." + kind}));
    }

    void excelNamesTheSheetAfterTheTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "Stock Card"
                               << "Stock Card";
        // Each refused character becomes one underscore, without merging neighbours: the "]:"
        // after the 1 turns into two.
        QTest::newRow("refused characters") << "A[1]:B*C?D/E\\F"
                                            << "A_1__B_C_D_E_F";
        QTest::newRow("longer than 31") << "Daily Income Report By Dispenser And Shift"
                                        << "Daily Income Report By Dispense";
        QTest::newRow("apostrophes at the ends") << "'Quoted'"
                                                 << "Quoted";
        QTest::newRow("no title") << ""
                                  << "Sheet1";
    }
    void excelNamesTheSheetAfterTheTitle() {
        QFETCH(QString, title);
        QTemporaryDir dir;
        writeFile(dir.filePath("T.rpt"), "[report]\ntitle = " + title + "\n[reportfooter]\nleft | ROW\n");
        ReportPtr report = Report::open(dir.filePath("T.rpt"));
        // The export writes the xlsx format, so the old ending is changed before the file is
        // written.
        const QString file = excelFileName(dir.filePath("t.xls"));
        QCOMPARE(file, dir.filePath("t.xlsx"));
        exportReportExcel(*report, file);
        QProcess unzip;
        unzip.start("unzip", {"-p", file, "xl/workbook.xml"});
        QVERIFY(unzip.waitForFinished(30000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QFETCH(QString, sheet);
        // The closing quote is part of the search, so a name that was not cut at 31 characters
        // does not match. The expected name is escaped because it is compared with raw XML.
        QVERIFY2(xml.contains("<sheet name=\"" + sheet.toHtmlEscaped() + "\""), qPrintable(xml));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc file has to be
// included after it for the program to link.
TABLORA_TEST(ReportEngine)
#include "tst_ReportEngine.moc"
