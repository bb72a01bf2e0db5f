#include "RequestFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/CommEntryLabels.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/LabelPrinter.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "shared/ScopedSettings.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/frmBarcodeSettings.h"
#include "support/FailingPrintouts.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace tablora;

namespace {
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

void open(frmCommEntry& w) {
    w.PatientID = kPatient;
    w.RequestedStationID = QStringLiteral("NS1");
    w.Form_Load();
}

QList<Label> labelsOf(frmCommEntry& w) {
    return RequestLabels(*w.lines, {w.lblPatInfo[2]->text(), w.lblPatInfo[9]->text(), w.lblPatInfo[4]->text()},
                         BarcodeLabelSetup::load());
}

QStringList texts(const Label& label) {
    QStringList lines;
    for (const LabelLine& l : label.lines) lines << l.text;
    return lines;
}

QString quantityLine(const Label& label) {
    for (const LabelLine& l : label.lines)
        if (l.text.startsWith("Qty.: ")) return l.text;
    return {};
}
}  // namespace

class CommEntryLabels : public QObject {
    Q_OBJECT
private slots:
    void oneLabelWithTheDefaultLayout() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0, GenericID = '7' WHERE ItemID = 'I01'");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const QList<Label> labels = labelsOf(w);
        QCOMPARE(labels.size(), 1);
        const Label& l = labels.first();
        QCOMPARE(l.top, 200.0);
        QCOMPARE(l.left, 100.0);
        QCOMPARE(texts(l),
                 (QStringList{"O'BRIEN, MARK T(46)", " Room: NS1 (101)", "480001", "PARACETAMOL", "paracetamol 500 mg",
                              "Qty.: 3 Dosage TID", "2026-12-12 07:00:00", "AFTER MEALS"}));
        QCOMPARE(l.lines[0].font, QString("Arial Narrow"));
        QCOMPARE(l.lines[0].size, 8.0);
        QCOMPARE(l.lines[2].font, QString("Code 128"));
        QCOMPARE(l.lines[2].size, 25.0);
        QVERIFY(l.lines[6].atLeft);
        QVERIFY(!l.lines.last().atLeft);  // remarks start at the page's edge
    }

    void perUnitLabels_data() {
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QStringList>("quantities");
        QTest::newRow("3") << "3"
                           << QStringList{"Qty.: 1 of 3 Dosage TID", "Qty.: 2 of 3 Dosage TID",
                                          "Qty.: 3 of 3 Dosage TID"};
        // A part of a unit gets a label of its own.
        QTest::newRow("0.5 gives one") << "0.5" << QStringList{"Qty.: 1 of 0.5 Dosage TID"};
        QTest::newRow("2.5 gives three") << "2.5"
                                         << QStringList{"Qty.: 1 of 2.5 Dosage TID", "Qty.: 2 of 2.5 Dosage TID",
                                                        "Qty.: 3 of 2.5 Dosage TID"};
        QTest::newRow("3.5 gives four") << "3.5"
                                        << QStringList{"Qty.: 1 of 3.5 Dosage TID", "Qty.: 2 of 3.5 Dosage TID",
                                                       "Qty.: 3 of 3.5 Dosage TID", "Qty.: 4 of 3.5 Dosage TID"};
    }

    void perUnitLabels() {
        QFETCH(QString, issued);
        QFETCH(QStringList, quantities);
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 1");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        w.lines->edit(1, [&](EntryLine& l) { l.issued = issued.toDouble(); });
        QStringList got;
        for (const Label& l : labelsOf(w)) got << quantityLine(l);
        QCOMPARE(got, quantities);
    }

    void withdrawnAndUnknownLines() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 1 WHERE ItemID = 'I01'");
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0 WHERE ItemID = '00077'");
        f.exec("UPDATE tbInvMaster SET Barcode = NULL WHERE ItemID = 'I02'");
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 1);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        w.lines->edit(1, [](EntryLine& l) { l.mark = LineMark::Delayed; });  // per-unit: no label at all
        w.lines->edit(3, [](EntryLine& l) { l.mark = LineMark::Delayed; });  // single: one label showing the marks
        Prompt::reset();
        Prompt::setScripted(true);
        QList<Label> labels = labelsOf(w);
        QCOMPARE(Prompt::shownTexts(), QStringList{"AMOXICILLIN 500 MG barcode doesn't exists."});
        QCOMPARE(labels.size(), 1);
        QCOMPARE(quantityLine(labels.first()), QString("Qty.: XXX Dosage DELAYED"));
        w.lines->edit(3, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        w.lines->edit(3, [&](EntryLine& l) { l.remarks = "  "; });
        QVERIFY(labelsOf(w).isEmpty());
    }

    void code39FontsFrameTheBarcode_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("free 3 of 9") << "free 3 of 9"
                                     << "*480001*";
        QTest::newRow("IDAutomation") << "IDAutomationHC39M"
                                      << "*480001*";
        QTest::newRow("code 128") << "Code 128"
                                  << "480001";
    }

    void code39FontsFrameTheBarcode() {
        QFETCH(QString, font);
        QFETCH(QString, barcode);
        test::ScopedSettings settings;
        SaveSetting("Tablora", "Printer", "Font", font);
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const QList<Label> labels = labelsOf(w);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().lines[2].text, barcode);
        QCOMPARE(labels.first().lines[2].font, font);
    }

    // With no printer the labels go to a PDF file.
    void theButtonPrintsTheLabels() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0");
        f.request("R1", "I01", 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("labels.pdf");
        LabelPrinter::current().setPdfFile(pdf);
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        LabelPrinter::current().setPdfFile({});
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }

    // Labels whose PDF cannot be written whole (a full disk, a folder that is a file) are told as
    // not printed, leave no file behind, and the request stays open as it was.
    void labelsThatCannotBeWrittenAreTold_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("folder unwritable") << false;
    }
    void labelsThatCannotBeWrittenAreTold() {
        QFETCH(bool, fullDisk);
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0");
        f.request("R1", "I01", 3);
        QTemporaryDir dir;
        if (!fullDisk) {
            QFile blocking(dir.filePath("labels"));
            QVERIFY(blocking.open(QIODevice::WriteOnly));
        }
        const QString pdf = dir.filePath(fullDisk ? "labels.pdf" : "labels/labels.pdf");
        LabelPrinter::current().setPdfFile(pdf);
        frmCommEntry w;
        open(w);
        {
            std::optional<test::FullDisk> disk;
            if (fullDisk) disk.emplace();
            w.cmdPrintBarcode_Click();
        }
        LabelPrinter::current().setPdfFile({});
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY2(Prompt::shownTexts().first().startsWith("The labels could not be printed: The file " + pdf +
                                                         " could not be written: "),
                 qPrintable(Prompt::shownTexts().first()));
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!w.lines->allBlank());
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }
};

TABLORA_TEST(CommEntryLabels)
#include "tst_CommEntryLabels.moc"
