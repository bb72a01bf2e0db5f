#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmStationDate.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/frmView.h"
#include "support/EmptyDates.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tablora;
using namespace tablora::test;

class ReportWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        useSourceReports();
        qunsetenv("USERPROFILE");
    }

    void chargeSlipPreviewShowsTheDocumentAndStartsFreshNextTime() {
        Fixture f;
        addChargeLine(f, "1001", "OP-5", "C9", "IBUPROFEN 400MG TAB", 4, 3.25);
        frmView& view = frmView::instance();
        view.WhatReport = 75;
        view.PatientName = "REYES, ANA";
        view.AdmNum = "OP-5";
        view.vlRefnum = "C9";
        view.Doctor = "DR. LIM";
        QString text, caption;
        Prompt::queueDialog([&](QDialog* d) {
            auto* v = static_cast<frmView*>(d);
            caption = v->windowTitle();
            text = v->report()->document().text();
            QTest::keyClick(v->CRViewer1, Qt::Key_Return);
        });
        Prompt::exec(&view);
        QCOMPARE(caption, QString("Chargeslip Slip"));
        QVERIFY2(text.contains("REYES, ANA") && text.contains("DR. LIM") && text.contains("Original Copy"),
                 qPrintable(text));
        QVERIFY(text.contains(QRegularExpression("IBUPROFEN 400MG TAB\\s+4\\s+3.25\\s+13.00")));
        QVERIFY(!view.clickedPrint());
        QVERIFY(!view.isVisible());
        // The next showing carries nothing of this document.
        QVERIFY(view.AdmNum.isEmpty() && view.PatientName.isEmpty() && view.vlRefnum.isEmpty() &&
                view.Doctor.isEmpty());
        QCOMPARE(view.WhatReport, qint16(0));
    }

    void missingTemplateClosesOnlyThisReport() {
        Fixture f;
        QTemporaryDir dir;
        setReportFolders(dir.path(), dir.path());
        frmView& view = frmView::instance();
        view.WhatReport = 74;
        Prompt::queueDialog([](QDialog*) {});
        Prompt::exec(&view);
        const Prompt::Shown box = Prompt::shown().last();
        QCOMPARE(box.title, QString("Application Error"));
        QCOMPARE(
            box.text,
            "File " + dir.path() +
                "/AssessSlip_Preview.rpt does not exists.\r\nin prjTablora.frmView.OpenAssessSlipPreview at line 100");
        QVERIFY(!programEndRequested());
        QVERIFY(!view.isVisible());
    }

    void codeWithoutReportSaysSo() {
        Fixture f;
        frmView& view = frmView::instance();
        view.WhatReport = 49;
        Prompt::queueDialog([](QDialog*) {});
        Prompt::exec(&view);
        QVERIFY(Prompt::shown().last().text.startsWith("The report of code 49 is not available."));
        QVERIFY(!programEndRequested());
    }

    void printButtonPrintsAndMorePanelExports() {
        Fixture f;
        addChargeLine(f, "WS-TEST", "7", "C2", "CETIRIZINE 10MG TAB", 1, 8);
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.name = "CRUZ, BEN";
        fields.admNum = "7";
        fields.transType = "CF";
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C2";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        PrintCounter counter;
        QTemporaryDir dir;
        frmView& view = frmView::instance();
        view.LoadReport(slip);
        QCOMPARE(view.WhatReport, qint16(999));
        Prompt::queueFile(QString());  // cancelled: nothing written
        Prompt::queueFile(dir.filePath("out.xls"));
        Prompt::queueFile(dir.filePath("out.rtf"));
        Prompt::queueFile(dir.filePath("missing/folder/out.rtf"));
        Prompt::queueDialog([&](QDialog* d) {
            auto* v = static_cast<frmView*>(d);
            QVERIFY(!v->pctMore->isVisible());
            QTest::mouseClick(v->cmdMore, Qt::LeftButton);
            QVERIFY(v->pctMore->isVisible());
            for (QLabel* caption : v->pctMore->findChildren<QLabel*>())
                QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(caption->text()));
            QTest::mouseClick(v->imgExcel, Qt::LeftButton);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
            QTest::mouseClick(v->imgExcel, Qt::LeftButton);
            QTest::mouseClick(v->imgRTF, Qt::LeftButton);
            QTest::mouseClick(v->imgRTF, Qt::LeftButton);
            QTest::mouseClick(v->imgPrint, Qt::LeftButton);
            QVERIFY(v->isVisible());
            QVERIFY(!v->clickedPrint());
            QTest::mouseClick(v->cmdPrint, Qt::LeftButton);
        });
        Prompt::exec(&view);
        QCOMPARE(counter.copies, 2);
        QVERIFY(view.clickedPrint());
        // The workbook is saved under the extension of its content.
        QVERIFY(QFileInfo(dir.filePath("out.xlsx")).size() > 0);
        QVERIFY(!QFileInfo::exists(dir.filePath("out.xls")));
        QFile rtf(dir.filePath("out.rtf"));
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        QVERIFY(rtf.readAll().contains("CETIRIZINE 10MG TAB"));
        QVERIFY(Prompt::shown().last().text.contains("missing/folder/out.rtf"));  // the failed export is shown
        QVERIFY(!programEndRequested());
    }

    // A long export shows its progress as it writes the rows; its Cancel says so and leaves no file.
    void aCancelledExportWritesNoFile_data() {
        QTest::addColumn<bool>("excel");
        QTest::newRow("Excel") << true;
        QTest::newRow("Rich Text") << false;
    }
    void aCancelledExportWritesNoFile() {
        QFETCH(bool, excel);
        Fixture f;
        addChargeLine(f, "WS-TEST", "7", "C2", "CETIRIZINE 10MG TAB", 1, 8);
        ReportPtr slip;
        ChargeSlipFields fields;
        fields.inputUserId = "WS-TEST";
        fields.refNum = "C2";
        SetChargeSlipReport(slip, "ChargeSlip.rpt", fields);
        QTemporaryDir dir;
        frmView& view = frmView::instance();
        view.LoadReport(slip);
        Prompt::queueFile(dir.filePath(excel ? "out.xlsx" : "out.rtf"));
        Prompt::queueDialog([&](QDialog* d) {
            auto* v = static_cast<frmView*>(d);
            queueProgress([](QDialog* p) { static_cast<QProgressDialog*>(p)->cancel(); });
            QTest::mouseClick(v->cmdMore, Qt::LeftButton);
            QTest::mouseClick(excel ? v->imgExcel : v->imgRTF, Qt::LeftButton);
            QVERIFY(v->isVisible());
            v->reject();
        });
        Prompt::exec(&view);
        QStringList progress, messages;
        for (const Prompt::Shown& s : Prompt::shown()) {
            if (s.kind == "progress") progress << s.text;
            if (s.kind == "message") messages << s.text;
        }
        QCOMPARE(progress, QStringList{"Exporting the report..."});
        QCOMPARE(messages, QStringList{"The report was cancelled."});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void automaticExportAsksAndCreatesTheFolder_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void automaticExportAsksAndCreatesTheFolder() {
        QFETCH(bool, yes);
        Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Seafarer) VALUES (1)");
        PharmaSwitches().Load(f.db(), QString());
        f.db().setClock([] { return QDateTime(QDate(2024, 5, 5), QTime(14, 7, 9)); });
        QTemporaryDir profile;
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        Prompt::queueAnswer(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        frmView& view = frmView::instance();
        view.WhatReport = 74;
        Prompt::queueDialog([](QDialog*) {});
        Prompt::exec(&view);
        const QString file = profile.path() + "/My Documents/AssessSlip_Preview.2024.05.05.14.07.09.xlsx";
        QVERIFY(Prompt::shownTexts().contains("Do you want to export the file?"));
        QCOMPARE(QFileInfo::exists(file), yes);
        if (yes) QCOMPARE(Prompt::shown().last().text, "Report was successfully exported to " + file);
        qunsetenv("USERPROFILE");
        PharmaSwitches().Load(f.db(), QString());
    }

    void censusStationsSortWithoutRegardToCase() {
        Fixture f;
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES "
            "('S1', 'Ward B', 'A'), ('S2', 'annex', 'A'), ('S3', 'ICU', 'A'), ('S4', 'burns unit', 'A')");
        frmStationDate prompt;
        QStringList shown;
        for (int i = 0; i < prompt.cboStation->count(); ++i) shown << prompt.cboStation->itemText(i);
        QCOMPARE(shown, QStringList({"annex", "burns unit", "ICU", "Ward B"}));
    }

    void censusPromptKeepsTheStationCode() {
        Fixture f;
        f.exec(
            "INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES "
            "('LONGSTATION01', 'WARD A', 'A'), ('S2', 'WARD A', 'A'), ('S3', 'CLOSED', 'I'), ('S4', 'ICU', 'A')");
        frmStationDate prompt;
        QCOMPARE(prompt.cboStation->count(), 3);
        QCOMPARE(prompt.cboStation->itemText(0), QString("ICU"));
        QCOMPARE(prompt.cboStation->itemText(1), QString("WARD A"));
        QCOMPARE(prompt.cboStation->itemText(2), QString("WARD A"));
        QStringList codes{prompt.cboStation->itemData(1).toString(), prompt.cboStation->itemData(2).toString()};
        codes.sort();
        QCOMPARE(codes, QStringList({"LONGSTATION01", "S2"}));
        prompt.cboStation->setCurrentIndex(prompt.cboStation->findData("LONGSTATION01"));
        QCOMPARE(prompt.StationCode(), QString("LONGSTATION01"));  // whole, however long
        QString caption, station;
        Prompt::queueDialog([&](QDialog* d) {
            auto* v = static_cast<frmView*>(d);
            caption = v->windowTitle();
            station = v->report()->value(v->report()->parameterIndex("@STATIONID")).toString();
        });
        QTest::mouseClick(prompt.cmdGenerate, Qt::LeftButton);
        QCOMPARE(caption, QString("Census By Station"));
        QCOMPARE(station, QString("LONGSTATION01"));
        QVERIFY(!programEndRequested());
    }

    // The census of a day counts a patient still admitted whichever form of none the discharge date holds, and
    // one discharged that day; not one who went home the day before.
    void theCensusCountsEveryFormOfNoDischarge() {
        Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
        f.exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status) VALUES ('NS1', 'WARD A', 'A')");
        f.exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, StationID) VALUES ('R1', 'ROOM 1', 'NS1')");
        const auto admit = [&f](const QVariant& discharged) {
            QString id = QString::number(2026000101 + f.count("PATIENT_DATA..tbPatient"));
            f.exec(
                "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, RoomID, AdmDate, DCRDate) "
                "VALUES (?, ?, 'CRUZ', ?, 'R1', '2026-03-01 08:00:00', ?)",
                {id, id, id, discharged});
            return id;
        };
        QStringList counted;
        for (const QVariant& none : storedEmptyDates()) counted << admit(none);
        counted << admit("2026-03-10 17:00:00");
        const QString wentHome = admit("2026-03-09 17:00:00");
        frmStationDate prompt;
        QString text;
        Prompt::queueDialog([&](QDialog* d) { text = static_cast<frmView*>(d)->report()->document().text(); });
        QTest::mouseClick(prompt.cmdGenerate, Qt::LeftButton);
        for (const QString& id : counted) QVERIFY2(text.contains(id), qPrintable(id + " missing from:\n" + text));
        QVERIFY2(!text.contains(wentHome), qPrintable(text));
        QVERIFY2(text.contains(QString("Patients: %1").arg(counted.size())), qPrintable(text));
    }
};

TABLORA_TEST(ReportWindow)
#include "tst_ReportWindow.moc"
