/*
 * Drives the barcode settings window and the label printer by clicks and typed text, then checks
 * what was stored, what the user was told and what was printed. The window fills its boxes from
 * the stored settings when it is built and writes them back on OK, except the check box, which is
 * stored on its own click; BarcodeLabelSetup::load() reads the same settings as numbers. The
 * window and the tests reach one shared LabelPrinter::current(), so a test can set it up before a
 * click and ask it afterwards. Fixtures, settings and recording printers are set up before the
 * window that depends on them.
 */
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"
#include "reports/dialogs/frmBarcodeSettings.h"
#include "reports/engine/LabelPrinter.h"
#include "shared/ScopedSettings.h"
#include "support/FailingPrintouts.h"
#include "support/Fixture.h"
#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

// The last argument is what comes back when the key was never written, so a test can tell "not
// saved" from "saved as an empty text".
QString stored(const QString& key) { return GetSetting("Tablora", "Printer", key, "<absent>"); }

// The order is barcode font, size, top, left, text font, text size. The expected lists are
// compared by position, so a box added or moved here must be added or moved in them too.
QStringList boxes(const frmBarcodeSettings& w) {
    return {w.txtFont->text(), w.txtSize->text(),  w.txtTop->text(),
            w.txtLeft->text(), w.txtFontR->text(), w.txtSizeR->text()};
}

}  // namespace

// Qt Test runs the private slots as tests; one whose name ends in _data only supplies the rows for
// the test of the same name, which then runs once per row.
class BarcodeLabelSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test and every data row, also after a failed one. The PDF
    // path set by aPageThatCannotBeWrittenIsReported lives in the shared printer, and without this
    // reset a later test print would still be sent there.
    void cleanup() { LabelPrinter::current().setPdfFile({}); }

    void withNothingStoredTheDefaultsShow() {
        test::Fixture f;
        // The defaults show only while no setting is stored: a FontSize left by another test would
        // take the place of 25 here.
        test::ScopedSettings settings;
        frmBarcodeSettings w;
        QCOMPARE(w.windowTitle(), QString("Barcode Settings"));
        QCOMPARE(boxes(w), QStringList({"Code 128", "25", "200", "100", "Arial Narrow", "8"}));
        QVERIFY(!w.chkUseHardCode->isChecked());
        // The window and load() are checked separately because both must come to the same
        // defaults: the text "25" in the box, the number 25.0 for the label.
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
            // The inner block destroys this window before the second one is built, so what the
            // second shows can only have come from the stored settings.
            frmBarcodeSettings w;
            QTest::mouseClick(w.cmdIDA, Qt::LeftButton);
            QCOMPARE(w.txtFont->text(), QString("IDAUTOMATIONHC39M"));
            // The second font button must replace what the first one put in the box; the font
            // stored in the end is therefore FREE 3 OF 9.
            QTest::mouseClick(w.cmd39, Qt::LeftButton);
            const QList<QPair<QLineEdit*, QString>> typed{
                {w.txtSize, "18"}, {w.txtTop, "300"}, {w.txtLeft, "50"}, {w.txtFontR, "Tahoma"}, {w.txtSizeR, "7"}};
            for (const auto& [box, text] : typed) {
                // keyClicks types into the text already there, so without clearing, "18" would be
                // joined to the default "25".
                box->clear();
                QTest::keyClicks(box, text);
            }
            // A window that was never shown is not visible either; showing it first makes the
            // check after OK prove that OK closed it.
            w.show();
            QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(stored("Font"), QString("FREE 3 OF 9"));
        QCOMPARE(stored("FontSize"), QString("18"));
        // The text font is stored under its box's name, txtFontR, while the barcode font and size
        // use Font and FontSize. Renaming a key would lose the values users have already saved.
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

    void saveChecksFontAndSize_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        // An empty message marks a row whose save must succeed; the test takes its branch from
        // this column.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fontAfter");
        // A refused empty font does not stay empty: the box goes back to Code 128, while a refused
        // size leaves the font as it was.
        QTest::newRow("empty font") << ""
                                    << "25"
                                    << "Invalid font."
                                    << "Code 128";
        QTest::newRow("empty size") << "Code 128"
                                    << ""
                                    << "Invalid font size."
                                    << "Code 128";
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
        // A size passes when it begins with a usable number, so "12pt" is accepted where "big" is
        // not. It is stored as typed, "12pt" and not "12".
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
        // An empty font is the only font error among the rows, so it decides which box must have
        // the focus for the user to correct.
        QCOMPARE(w.focusWidget(), font.isEmpty() ? w.txtFont : w.txtSize);
        // Font is looked up even when only the size was wrong: the checks must come before the
        // first write, or a refused save would leave half of the settings changed.
        QCOMPARE(stored("Font"), QString("<absent>"));
    }

    void theCheckBoxIsSavedAtOnce() {
        test::Fixture f;
        test::ScopedSettings settings;
        {
            frmBarcodeSettings w;
            // Building the window must write nothing, otherwise the "1" found later would not
            // prove that the click stored it.
            QCOMPARE(stored("Barcode"), QString("<absent>"));
            // The action is queued before exec() because it has to work on the window while exec()
            // has it open. The cast holds since the dialog executed is w itself.
            Prompt::queueDialog([](QDialog* d) {
                QTest::mouseClick(static_cast<frmBarcodeSettings*>(d)->chkUseHardCode, Qt::LeftButton);
                d->close();
            });
            Prompt::exec(&w);
        }
        QCOMPARE(stored("Barcode"), QString("1"));
        // The window was closed without OK, so the check box is stored and the other boxes are
        // not.
        QCOMPARE(stored("Font"), QString("<absent>"));
        frmBarcodeSettings again;
        QVERIFY(again.chkUseHardCode->isChecked());
        QTest::mouseClick(again.chkUseHardCode, Qt::LeftButton);
        // Clearing the box stores "0"; the key is not removed, so from then on it no longer reads
        // as absent.
        QCOMPARE(stored("Barcode"), QString("0"));
    }

    void aStoredSizeThatIsNoNumberShowsItsLeadingNumber() {
        test::Fixture f;
        test::ScopedSettings settings;
        // Written straight to the settings, past the window's own checks, as a value from
        // elsewhere might be. Of "30pt" the box shows "30".
        SaveSetting("Tablora", "Printer", "FontSize", "30pt");
        frmBarcodeSettings w;
        QCOMPARE(w.txtSize->text(), QString("30"));
    }

    void thePrinterIsChosenByItsExactName_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("installed") << QStringList{"Office Laser", "Barcode"} << true;
        // Two near matches are installed, so a comparison that ignored letter case would wrongly
        // choose one of them.
        QTest::newRow("other letter case") << QStringList{"BARCODE", "barcode"} << false;
        QTest::newRow("no printers") << QStringList{} << false;
    }
    void thePrinterIsChosenByItsExactName() {
        QFETCH(QStringList, installed);
        QFETCH(bool, chosen);
        test::Fixture f;
        test::ScopedSettings settings;
        test::RecordingPrinter printer;
        printer.printers = {installed, {}, {}};
        // Taken before the click, because when no name matches the printer in use must stay the
        // same.
        const QString before = LabelPrinter::current().DeviceName();
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdSetPrinter, Qt::LeftButton);
        QCOMPARE(w.windowTitle(), chosen ? QString("Printer selected.") : QString("Barcode Settings"));
        QCOMPARE(LabelPrinter::current().DeviceName(), chosen ? QString("Barcode") : before);
        // A printer that is not found raises no message; the unchanged window title is the only
        // sign of it.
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
        // No substitute is named here. The test asks only that the button shows the font the
        // printer reports after the change, not the name that was typed.
        w.txtFont->setText("No Such Font 123");
        QTest::mouseClick(w.cmdSetFont, Qt::LeftButton);
        QVERIFY(!w.cmdSetFont->text().isEmpty());
        QCOMPARE(w.cmdSetFont->text(), LabelPrinter::current().FontName());
    }

    // The test print in every font the window offers, at every size from 12 points, scans as its code on
    // a label printer of 203 or 300 dots per inch: the page the printer is handed, read by a decoder.
    void theTestPrintScans_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("dots");
        QTest::addColumn<QString>("code");
        // The printed text is *1234567890* in all three fonts. Code 39 uses the asterisks as its
        // start and stop marks, so a decoder leaves them out; to Code 128 they are ordinary
        // characters and come back with the digits. An empty button name means no font button is
        // clicked and the default Code 128 stays.
        const QList<QPair<QString, QString>> fonts{
            {"", "*1234567890*"}, {"cmd39", "1234567890"}, {"cmdIDA", "1234567890"}};
        for (const auto& [button, code] : fonts)
            for (const double size : {12.0, 13.0, 16.5, 18.0, 25.0, 36.0})
                for (const int dots : {203, 300})
                    QTest::addRow("%s %g pt %d dpi", button.isEmpty() ? "Code 128" : qPrintable(button), size, dots)
                        << button << size << dots << code;
    }
    void theTestPrintScans() {
        QFETCH(QString, button);
        QFETCH(double, size);
        QFETCH(int, dots);
        QFETCH(QString, code);
        test::Fixture f;
        test::ScopedSettings settings;
        test::RecordingPrinter printer(dots, test::labelPaper());
        frmBarcodeSettings w;
        if (!button.isEmpty()) QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
        w.txtSize->setText(QString::number(size));
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        // Messages are compared before jobs, so when a print is refused the failure shows the
        // reason and not just a count of 0.
        QCOMPARE(test::shownMessages(), QStringList());
        // QCOMPARE leaves the test on failure, which keeps the first() calls below from reading an
        // empty list.
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs.first().job.pageSize, test::labelPaper());
        QCOMPARE(test::scannedCodes(printer.jobs.first().pdf, dots), QStringList{code});
    }

    // In a font that is no barcode font the test print is its text; a barcode of no size, or too wide for the
    // label, is told and not printed at all.
    void aTestPrintWithoutBarsSaysWhy_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("told");
        QTest::newRow("text font") << "Arial"
                                   << "12"
                                   << "";
        // At 72 points the bars need 6.82 inches and 3.93 are available, so nothing is printed.
        // The message is compared whole, which makes a change of either figure fail the row.
        QTest::newRow("wider than the label")
            << "FREE 3 OF 9"
            << "72"
            << "An error has occured. Please contact IT Personnel for assistance.\r\nThe barcode *1234567890* at "
               "72 points does not fit on the label: it is 6.82 inches wide, and the label has 3.93 inches beside it.";
        // The test print does not refuse "abc" with "Invalid font size." as OK does: the size is
        // read as 0 and the refusal names 0 points.
        QTest::newRow("size no number")
            << "IDAUTOMATIONHC39M"
            << "abc"
            << "An error has occured. Please contact IT Personnel for assistance.\r\nThe barcode *1234567890* "
               "cannot be printed at a size of 0 points.";
    }
    void aTestPrintWithoutBarsSaysWhy() {
        QFETCH(QString, font);
        QFETCH(QString, size);
        QFETCH(QString, told);
        test::Fixture f;
        test::ScopedSettings settings;
        test::RecordingPrinter printer(203, test::labelPaper());
        frmBarcodeSettings w;
        w.txtFont->setText(font);
        w.txtSize->setText(size);
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        QCOMPARE(test::shownMessages(), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(printer.jobs.size(), told.isEmpty() ? 1 : 0);
        // Arial prints the same text as letters, so one page comes out and the decoder must find
        // no code on it.
        if (told.isEmpty()) QCOMPARE(test::scannedCodes(printer.jobs.first().pdf, 203), QStringList());
    }

    // A code the symbology cannot carry as it is prints nothing, neither bars nor plain text, and says why;
    // no letter is changed to make it fit.
    void aCodeTheSymbologyCannotCarryIsRefused_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        // The shared ending of the Code 39 refusals; Code 128 and the empty code have messages
        // without it.
        const QString only = ": it carries capital letters, digits, blanks and - . $ / + % only";
        QTest::newRow("underscore") << "FREE 3 OF 9"
                                    << "*PH_0012*"
                                    << "Code 39 cannot carry \"_\"" + only;
        QTest::newRow("hash") << "IDAUTOMATIONHC39M"
                              << "*PH#12*"
                              << "Code 39 cannot carry \"#\"" + only;
        // The first and last asterisks are accepted as start and stop marks; only the one between
        // 12 and 34 is refused.
        QTest::newRow("asterisk inside") << "FREE 3 OF 9"
                                         << "*12*34*"
                                         << "Code 39 cannot carry \"*\"" + only;
        // The refused letters are named in the order they occur, p, h, b; the hyphen and the
        // digits between them are allowed and not mentioned.
        QTest::newRow("small letters") << "FREE 3 OF 9"
                                       << "*ph-0012b*"
                                       << "Code 39 cannot carry \"p\", \"h\", \"b\"" + only;
        QTest::newRow("beyond Latin-1") << "Code 128"
                                        << "PH\u20AC12"
                                        << "Code 128 cannot carry \"\u20AC\"";
        // Only the start and stop marks are there, so no character is at fault and the message
        // says that nothing lies between them.
        QTest::newRow("no code") << "FREE 3 OF 9"
                                 << "**"
                                 << "there is no code to print";
    }
    void aCodeTheSymbologyCannotCarryIsRefused() {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QString, why);
        test::Fixture f;
        test::RecordingPrinter printer;
        LabelPrinter& label = LabelPrinter::current();
        label.setFontName("Arial");
        label.setFontSize(8);
        // A line of plain text goes onto the label first, so the page already has content when the
        // barcode is refused.
        QVERIFY(label.Print("O'BRIEN, MARK T(46)"));
        label.setFontName(font);
        label.setFontSize(18);
        QVERIFY(!label.Print(text));
        QCOMPARE(label.lastError(), "The barcode " + text + " cannot be printed in " + font + ": " + why + ".");
        QVERIFY(label.EndDoc());
        // One refused barcode holds back the whole label, including the text printed before it,
        // although EndDoc() itself returns true.
        QCOMPARE(printer.jobs.size(), 0);
    }

    void aPageThatCannotBeWrittenIsReported() {
        test::Fixture f;
        test::ScopedSettings settings;
        LabelPrinter::current().setPdfFile("/nonexistent-folder/label.pdf");
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(Prompt::shown().first().text.contains("/nonexistent-folder/label.pdf"));
        // The failed write is told to the user but must not make the program end.
        QVERIFY(!programEndRequested());
    }

    // With no label printer the label goes to the labels folder; where that cannot be made, the user is told where.
    void aLabelThatCannotBeSavedSaysWhere() {
        const test::PrintServer noPrinter;
        test::Fixture f;
        test::ScopedSettings settings;
        // Like noPrinter, this is not used again; it has a name so that what it sets up lasts to
        // the end of the test, where an unnamed object would be gone at once.
        const test::PrintoutsFolder blocked(true);
        frmBarcodeSettings w;
        QTest::mouseClick(w.cmdTestPrint, Qt::LeftButton);
        // The folder is worked out here in the same way as in the message, so the comparison does
        // not depend on the user's folders or the platform's separators.
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"An error has occured. Please contact IT Personnel for assistance.\r\nNo printer is "
                             "installed, and the label could not be saved in " +
                             QDir::toNativeSeparators(labelsFolder()) + "."});
        QVERIFY(!programEndRequested());
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the class's meta-object code would not be compiled in.
TABLORA_TEST(BarcodeLabelSettings)
#include "tst_BarcodeLabelSettings.moc"
