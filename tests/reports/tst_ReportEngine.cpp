#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"
#include "reports/ReportService.h"
#include "support/TestRegistry.h"
#include "reports/ReportTestSupport.h"

#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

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

}  // namespace

class ReportEngine : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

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
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        writeReportPdf(*slip, pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("GENERAL HOSPITAL"), qPrintable(text));
        QVERIFY(text.contains("O'BRIEN, ANA"));
        QVERIFY(text.contains("C000101"));
        QVERIFY(text.contains(QRegularExpression("PARACETAMOL 500MG TAB\\s+10\\s+2.50\\s+25.00")));
        QVERIFY(text.contains(QRegularExpression("AMOXICILLIN 500MG CAP\\s+3\\s+408.50\\s+1,225.50")));
        QVERIFY(text.contains(QRegularExpression("TOTAL\\s+1,250.50")));
        QVERIFY2(!text.contains("CEFUROXIME"), "a line of another workstation printed");
        QVERIFY2(!text.contains("LOSARTAN"), "a line of another charge slip printed");
    }

    void chargeSlipNamesDispenserAndStationFromItsBuffer_data() {
        QTest::addColumn<QString>("dispenser");
        QTest::addColumn<QString>("issuedByGiven");
        QTest::addColumn<QString>("issuedBy");
        QTest::newRow("dispenser list") << "1002" << "" << "PASCUAL, ANGELICA REYES";
        QTest::newRow("employee master") << "3001" << "" << "GONZALES, TERESA";
        QTest::newRow("given by the caller") << "1002" << "SANTOS, ROSA" << "SANTOS, ROSA";
    }
    void chargeSlipNamesDispenserAndStationFromItsBuffer() {
        QFETCH(QString, dispenser);
        QFETCH(QString, issuedByGiven);
        QFETCH(QString, issuedBy);
        Fixture f;
        f.exec("INSERT INTO tbPharmaDispenser (Code, DispenserName) VALUES ('1002', 'PASCUAL, ANGELICA REYES')");
        f.exec("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('3001', 'GONZALES', 'TERESA')");
        const QString longName = "CO-AMOXICLAV 625MG TABLET (AMOXICILLIN + CLAVULANIC ACID) FILM COATED BOX OF 14";
        addChargeLine(f, "WS-TEST", "12345", "C000101", longName, 2, 60);
        addChargeLine(f, "WS-TEST", "12345", "C000101", "PARACETAMOL 500MG TAB", 10, 2.5);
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
        const ReportDocument& doc = slip->document();
        const QString text = doc.text();
        QVERIFY2(text.contains("Issued by: " + issuedBy), qPrintable(text));
        QVERIFY(text.contains("Station: NS2 - 2ND FLOOR"));
        // The long name is printed whole, on more than one line of its column.
        const PageItem* item = nullptr;
        double plainRow = 0;
        for (const PageItem& i : doc.pages.first().items) {
            if (i.text == longName) item = &i;
            if (i.text == "PARACETAMOL 500MG TAB") plainRow = i.rect.height();
        }
        QVERIFY(item && item->wrap);
        QVERIFY(reportFontMetrics(item->size, false).horizontalAdvance(longName) > item->rect.width());
        QVERIFY2(item->rect.height() > 1.5 * plainRow, qPrintable(QString::number(item->rect.height())));
    }

    void listGroupsTotalsAndPages() {
        Fixture f;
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
        QVERIFY(all.contains(QString("Page 2 of %1").arg(doc.pages.size())));
        // A changed value reads the data again.
        r->setValue(r->parameterIndex("minqty"), 3);
        QVERIFY(r->document().text().contains("Lines 40"));
    }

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
        if (!held.isValid()) {
            QVERIFY_THROWS_EXCEPTION(AppError, r->setValue(i, given));
            return;
        }
        r->setValue(i, given);
        QCOMPARE(r->value(i), held);
    }

    void brokenTemplateNamesFileAndLine() {
        QTemporaryDir dir;
        writeFile(dir.filePath("Bad.rpt"), "[report]\ntitle = x\n[columns]\nDescription | Item\n");
        try {
            Report::open(dir.filePath("Bad.rpt"));
            QFAIL("a broken template opened");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("Bad.rpt, line 4"), qPrintable(e.description()));
        }
    }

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
        QVERIFY(text.contains("TOTAL  2.50"));
    }

    void excelNamesTheSheetAfterTheTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "Stock Card" << "Stock Card";
        QTest::newRow("refused characters") << "A[1]:B*C?D/E\\F" << "A_1__B_C_D_E_F";
        QTest::newRow("longer than 31") << "Daily Income Report By Dispenser And Shift" << "Daily Income Report By Dispense";
        QTest::newRow("apostrophes at the ends") << "'Quoted'" << "Quoted";
        QTest::newRow("no title") << "" << "Sheet1";
    }
    void excelNamesTheSheetAfterTheTitle() {
        QFETCH(QString, title);
        QTemporaryDir dir;
        writeFile(dir.filePath("T.rpt"), "[report]\ntitle = " + title + "\n[reportfooter]\nleft | ROW\n");
        ReportPtr report = Report::open(dir.filePath("T.rpt"));
        const QString file = excelFileName(dir.filePath("t.xls"));
        QCOMPARE(file, dir.filePath("t.xlsx"));
        exportReportExcel(*report, file);
        QProcess unzip;
        unzip.start("unzip", {"-p", file, "xl/workbook.xml"});
        QVERIFY(unzip.waitForFinished(30000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QFETCH(QString, sheet);
        QVERIFY2(xml.contains("<sheet name=\"" + sheet.toHtmlEscaped() + "\""), qPrintable(xml));
    }
};

TABLORA_TEST(ReportEngine)
#include "tst_ReportEngine.moc"
