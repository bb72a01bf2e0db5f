/*
 * Drives the barcode settings window through its boxes and buttons, and compares what it shows
 * with what reaches the settings store and the label printer. Each test builds a Fixture and then
 * a ScopedSettings before opening the window, so the window starts from an empty store or from
 * values the test put there. Saving is checked by reading the raw keys and by opening a second
 * window. Printing is checked by sending the page to a PDF and counting the filled rectangles in
 * it. The label printer is shared by the whole process, so cleanup() undoes what a test set on it.
 */
#include "platform/AppError.h"
#include "platform/LabelPrinter.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"
#include "shared/ScopedSettings.h"
#include "shared/frmBarcodeSettings.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {

// The default "<absent>" tells a key that was never written from one stored as an empty string.
QString stored(const QString& key) { return GetSetting("Tablora", "Printer", key, "<absent>"); }

// The order is fixed and the expected lists rely on it: barcode font, size, top, left, then the
// text font and its size.
QStringList boxes(const frmBarcodeSettings& w) {
    return {w.txtFont->text(), w.txtSize->text(),  w.txtTop->text(),
            w.txtLeft->text(), w.txtFontR->text(), w.txtSizeR->text()};
}

// Dark runs along the middle row of an image: the bars of a barcode.
int darkRuns(const QImage& image) {
    // Counts the changes from light to dark, so a bar counts once however wide it is: dark, dark,
    // light, dark gives 2. A bar touching the left edge counts too, because inBar starts false. A
    // null image has no width and gives 0.
    int runs = 0;
    bool inBar = false;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        // Grey runs from 0 (black) to 255 (white), so blurred edge pixels fall to one side or the
        // other at the midpoint.
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inBar) ++runs;
        inBar = dark;
    }
    return runs;
}

// Filled rectangles drawn by the content streams of a PDF.
int filledRectangles(const QByteArray& pdf) {
    // Finds each stream in the raw bytes, unpacks it and counts the fill commands in it. No PDF
    // objects are parsed, so this relies on "stream" being followed by a bare line feed.
    int count = 0;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // "endstream" followed by a line feed contains the searched text as well; the three
        // letters before it show that this is the end of a stream and not a start.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
        // Skips the seven bytes of "stream" and its line feed, to the first byte of data.
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        // A stream without an end means a cut-off file; what was counted so far is returned.
        if (end < 0) break;
        // qUncompress expects four bytes with the unpacked length, highest byte first, ahead of
        // the zlib data, and a PDF stream has none. The bytes 01 00 00 00 announce 16,777,216.
        QByteArray packed(4, '\0');
        packed[0] = 0x01;  // a size hint for qUncompress; it grows as needed
        packed += pdf.mid(start, end - start);
        // In PDF, "re" adds a rectangle to the path and "f" fills it, so the pair marks one filled
        // bar. A stream that is not zlib data unpacks to nothing and adds 0.
        count += int(qUncompress(packed).count(" re\nf"));
    }
    return count;
}

}  // namespace

class BarcodeLabelSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and data row, also when a check failed, so a printer list or PDF path
    // set by one test cannot reach the next.
    void cleanup() {
        LabelPrinter::setInstalledPrintersSource({});
        LabelPrinter::current().setPdfFile({});
    }

    // The window and BarcodeLabelSetup::load() are checked separately: both must arrive at the
    // same defaults from an empty store, the window as text ("25") and the setup as numbers
    // (25.0).
    void withNothingStoredTheDefaultsShow() {
        test::Fixture f;
        test::ScopedSettings settings;
        frmBarcodeSettings w;
        QCOMPARE(w.windowTitle(), QString("Barcode Settings"));
        QCOMPARE(boxes(w), QStringList({"Code 128", "25", "200", "100", "Arial Narrow", "8"}));
        QVERIFY(!w.chkUseHardCode->isChecked());
        const BarcodeLabelSetup label = BarcodeLabelSetup::load();
        QCOMPARE(label.font, QString("Code 128"));
        QCOMPARE(label.fontSize, 25.0);
        QCOMPARE(label.top, 200.0);
        QCOMPARE(label.left, 100.0);
        QCOMPARE(label.textFont, QString("Arial Narrow"));
        QCOMPARE(label.textSize, 8.0);
        QCOMPARE(w.cmdSetPrinter->text(), QString("set printer to \"Barcode\""));
    }

    void savedSettingsShowAgain() {
        test::Fixture f;
        test::ScopedSettings settings;
        {
            // This window lives in its own block and is gone before the second one opens, so the
            // values seen later can come only from the store.
            frmBarcodeSettings w;
            // Each font button replaces the text of the font box. The second click overwrites the
            // first, and only FREE 3 OF 9 is saved.
            QTest::mouseClick(w.cmdIDA, Qt::LeftButton);
            QCOMPARE(w.txtFont->text(), QString("IDAUTOMATIONHC39M"));
            QTest::mouseClick(w.cmd39, Qt::LeftButton);
            const QList<QPair<QLineEdit*, QString>> typed{
                {w.txtSize, "18"}, {w.txtTop, "300"}, {w.txtLeft, "50"}, {w.txtFontR, "Tahoma"}, {w.txtSizeR, "7"}};
            for (const auto& [box, text] : typed) {
                // Without clearing, typing 18 after the default 25 would give 2518.
                box->clear();
                QTest::keyClicks(box, text);
            }
            w.show();
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(stored("Font"), QString("FREE 3 OF 9"));
        QCOMPARE(stored("FontSize"), QString("18"));
        QCOMPARE(stored("txtFontR"), QString("Tahoma"));
        frmBarcodeSettings again;
        QCOMPARE(boxes(again), QStringList({"FREE 3 OF 9", "18", "300", "50", "Tahoma", "7"}));
        const BarcodeLabelSetup label = BarcodeLabelSetup::load();
        QCOMPARE(label.font, QString("FREE 3 OF 9"));
        QCOMPARE(label.fontSize, 18.0);
        QCOMPARE(label.top, 300.0);
        QCOMPARE(label.left, 50.0);
        QCOMPARE(label.textFont, QString("Tahoma"));
        QCOMPARE(label.textSize, 7.0);
    }

    // An empty message means the save is accepted. fontAfter is what the font box holds once the
    // button has been handled, whether or not it was saved.
    void saveChecksFontAndSize_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fontAfter");
        // The refusal also puts the default font back into the box, though nothing is stored.
        QTest::newRow("empty font") << ""
                                    << "25"
                                    << "Invalid font."
                                    << "Code 128";
        QTest::newRow("empty size") << "Code 128"
                                    << ""
                                    << "Invalid font size."
                                    << "Code 128";
        // The next three rows are refused alike: a size needs a leading number, and it must be
        // above zero.
        QTest::newRow("letters") << "Code 128"
                                 << "big"
                                 << "Invalid font size."
                                 << "Code 128";
        QTest::newRow("zero") << "Code 128"
                              << "0"
                              << "Invalid font size."
                              << "Code 128";
        QTest::newRow("negative") << "Code 128"
                                  << "-5"
                                  << "Invalid font size."
                                  << "Code 128";
        // The leading 12 is enough to pass, and the text is stored as typed, "12pt", not cut down
        // to the number.
        QTest::newRow("number then letters") << "Code 128"
                                             << "12pt"
                                             << ""
                                             << "Code 128";
    }
    void saveChecksFontAndSize() {
        QFETCH(QString, font);
        QFETCH(QString, size);
        QFETCH(QString, message);
        QFETCH(QString, fontAfter);
        test::Fixture f;
        test::ScopedSettings settings;
        frmBarcodeSettings w;
        w.show();
        w.txtFont->setText(font);
        w.txtSize->setText(size);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCOMPARE(w.txtFont->text(), fontAfter);
        // Accepted rows end here; the checks below are for refusals only.
        if (message.isEmpty()) {
            QVERIFY(Prompt::shown().isEmpty());
            QVERIFY(!w.isVisible());
            QCOMPARE(stored("FontSize"), size);
            return;
        }
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().text, message);
        QCOMPARE(Prompt::shown().first().title, QString("0"));
        QCOMPARE(int(Prompt::shown().first().icon), int(Prompt::Icon::Information));
        QVERIFY(w.isVisible());
        // The cursor is put in the box at fault. The font box is expected only in the row that
        // leaves the font empty.
        QCOMPARE(w.focusWidget(), font.isEmpty() ? w.txtFont : w.txtSize);
        // A refusal must come before the first write: even the font, which is valid in the size
        // rows, is not stored.
        QCOMPARE(stored("Font"), QString("<absent>"));
    }

    void theCheckBoxIsSavedAtOnce() {
        test::Fixture f;
        test::ScopedSettings settings;
        {
            frmBarcodeSettings w;
            QCOMPARE(stored("Barcode"), QString("<absent>"));
            // Queued before Prompt::exec() because that call runs the dialog to its end. The cast
            // holds since the only dialog run here is the window w. It is closed without pressing
            // cmdOK, so whatever is stored comes from the click on the check box.
            Prompt::queueDialog([](QDialog* d) {
                QTest::mouseClick(static_cast<frmBarcodeSettings*>(d)->chkUseHardCode, Qt::LeftButton);
                d->close();
            });
            Prompt::exec(&w);
        }
        QCOMPARE(stored("Barcode"), QString("1"));
        // Shows that the save button played no part: the other settings are still unwritten.
        QCOMPARE(stored("Font"), QString("<absent>"));
        frmBarcodeSettings again;
        QVERIFY(again.chkUseHardCode->isChecked());
        QTest::mouseClick(again.chkUseHardCode, Qt::LeftButton);
        QCOMPARE(stored("Barcode"), QString("0"));
    }

    void aStoredSizeThatIsNoNumberShowsItsLeadingNumber() {
        test::Fixture f;
        test::ScopedSettings settings;
        // Written straight to the store, past the window's own check. The box shows 30, the
        // leading number of "30pt".
        SaveSetting("Tablora", "Printer", "FontSize", "30pt");
        frmBarcodeSettings w;
        QCOMPARE(w.txtSize->text(), QString("30"));
    }

    void thePrinterIsChosenByItsExactName_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("installed") << QStringList{"Office Laser", "Barcode"} << true;
        // Both spellings differ from "Barcode" only in letter case, and neither may be chosen.
        QTest::newRow("other letter case") << QStringList{"BARCODE", "barcode"} << false;
        QTest::newRow("no printers") << QStringList{} << false;
    }
    void thePrinterIsChosenByItsExactName() {
        QFETCH(QStringList, installed);
        QFETCH(bool, chosen);
        test::Fixture f;
        test::ScopedSettings settings;
        // The list is captured by value because the source stays set until cleanup(), which runs
        // after this function's locals are gone.
        LabelPrinter::setInstalledPrintersSource([installed] { return installed; });
        // Read from the printer and not assumed, since a workstation may have a label printer of
        // its own; a failed choice must leave this name as it was.
        const QString before = LabelPrinter::current().DeviceName();
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdSetPrinter, Qt::LeftButton);
        // The window title is how the user learns of success. No prompt appears in either case.
        QCOMPARE(w.windowTitle(), chosen ? QString("Printer selected.") : QString("Barcode Settings"));
        QCOMPARE(LabelPrinter::current().DeviceName(), chosen ? QString("Barcode") : before);
        QVERIFY(Prompt::shown().isEmpty());
    }

    void setFontShowsTheFontThePrinterUses() {
        test::Fixture f;
        test::ScopedSettings settings;
        frmBarcodeSettings w;
        w.txtFont->setText("FREE 3 OF 9");
        QTest::mouseClick(w.cmdSetFont, Qt::LeftButton);
        QCOMPARE(w.cmdSetFont->text(), QString("FREE 3 OF 9"));
        QCOMPARE(LabelPrinter::current().FontName(), QString("FREE 3 OF 9"));
        // For a font that does not exist no fixed name is expected. The button must show whatever
        // name the printer then reports, and that must not be empty.
        w.txtFont->setText("No Such Font 123");
        QTest::mouseClick(w.cmdSetFont, Qt::LeftButton);
        QVERIFY(!w.cmdSetFont->text().isEmpty());
        QCOMPARE(w.cmdSetFont->text(), LabelPrinter::current().FontName());
    }

    // "barcode" says whether bars are expected. A page is printed in each row, also where the size
    // is no number or the font is an ordinary text font.
    void testPrintPutsTheBarcodeOnAPage_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("barcode");
        QTest::newRow("3 of 9") << "FREE 3 OF 9"
                                << "25" << true;
        QTest::newRow("code 128") << "Code 128"
                                  << "25" << true;
        QTest::newRow("size no number") << "IDAUTOMATIONHC39M"
                                        << "abc" << false;
        QTest::newRow("text font") << "Arial"
                                   << "12" << false;
    }
    void testPrintPutsTheBarcodeOnAPage() {
        QFETCH(QString, font);
        QFETCH(QString, size);
        QFETCH(bool, barcode);
        test::Fixture f;
        test::ScopedSettings settings;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("label.pdf");
        // Set before the click, so the test print goes to this file; cleanup() clears the path
        // again.
        LabelPrinter::current().setPdfFile(pdf);
        frmBarcodeSettings w;
        w.txtFont->setText(font);
        w.txtSize->setText(size);
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        // The size "abc", which a save would refuse, raises no message when printing.
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The page draws the bars as filled rectangles; a text font draws none.
        QCOMPARE(filledRectangles(bytes) > 20, barcode);
        // Builds the barcode directly as well, so a failure shows whether the image or its drawing
        // on the page is wrong. For "abc" and for Arial the image must be null. The asterisks are
        // the start and stop characters of Code 39.
        const QImage bars = barcodeImage(barcodeKindOf(font), "*1234567890*", leadingNumber(size));
        QCOMPARE(!bars.isNull(), barcode);
        if (barcode) QVERIFY(darkRuns(bars) > 20);
    }

    void aPageThatCannotBeWrittenIsReported() {
        test::Fixture f;
        test::ScopedSettings settings;
        // The folder does not exist, so the file cannot be created. The message must name the full
        // path, and the program must carry on.
        LabelPrinter::current().setPdfFile("/nonexistent-folder/label.pdf");
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.contains("/nonexistent-folder/label.pdf"));
        QVERIFY(!programEndRequested());
    }

    // With no label printer the label goes to the labels folder; where that cannot be made, the user is told where.
    void aLabelThatCannotBeSavedSaysWhere() {
        // With a label printer present the label would not go to the labels folder, so there would
        // be nothing to check here.
        if (!LabelPrinter::current().DeviceName().isEmpty()) QSKIP("this workstation has a label printer");
        test::Fixture f;
        test::ScopedSettings settings;
        QTemporaryDir dir;
        const QString documents = dir.filePath("Documents");
        QFile file(documents);  // a file where the documents folder should be: no folder can be made in it
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString before = documentsFolder();
        setDocumentsFolder(documents);
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        // Put back right after the click and before the checks: a failing QCOMPARE returns from
        // the function at once and would leave later tests with the unusable folder.
        setDocumentsFolder(before);
        // The path is built the way the user sees it, with the platform's own separators, so the
        // comparison holds on Windows and elsewhere.
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"An error has occured. Please contact IT Personnel for assistance.\r\nNo printer is "
                             "installed, and the label could not be saved in " +
                             QDir::toNativeSeparators(QDir(documents).filePath("Tablora labels")) + "."});
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(BarcodeLabelSettings)
#include "tst_BarcodeLabelSettings.moc"
