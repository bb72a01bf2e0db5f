/*
 * Follows the request window's barcode labels from pending requests to what comes out of a
 * printer. The first tests build the labels from the window's lines and compare their texts, fonts
 * and number. The later ones press the print button and look at the jobs a recording printer or a
 * test print server received, at the PDF files written, and at the messages shown. Printer
 * settings and the current label printer are shared by the whole program, so a test stores its
 * font before the labels are built and clears a PDF file it has set.
 */
#include "RequestFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/CommEntryLabels.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/TaskProgress.h"
#include "reports/dialogs/frmBarcodeSettings.h"
#include "reports/engine/LabelPrinter.h"
#include "shared/ScopedSettings.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <cups/cups.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace tablora;

namespace {
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

// Loads the lines without showing the window; the labels are made from the lines and the patient's
// texts, which loading fills in.
void open(frmCommEntry& w) {
    w.PatientID = kPatient;
    w.RequestedStationID = QStringLiteral("NS1");
    w.Form_Load();
}

QList<Label> labelsOf(frmCommEntry& w) {
    // Builds the labels from the window's lines, three of the patient texts it shows, and the
    // stored label setup. The setup is loaded anew at each call, so a font saved beforehand
    // counts.
    return RequestLabels(*w.lines, {w.lblPatInfo[2]->text(), w.lblPatInfo[9]->text(), w.lblPatInfo[4]->text()},
                         BarcodeLabelSetup::load());
}

QStringList texts(const Label& label) {
    QStringList lines;
    for (const LabelLine& l : label.lines) lines << l.text;
    return lines;
}

// Gives an empty text for a label without a quantity line, so a comparison fails there instead of
// the test reading past the end.
QString quantityLine(const Label& label) {
    for (const LabelLine& l : label.lines)
        if (l.text.startsWith("Qty.: ")) return l.text;
    return {};
}

// Four lines of one label each, their items carrying the codes given, in the barcode font and size stored.
void fourLines(test::RequestFixture& f, const QStringList& codes, const QString& font, double size) {
    SaveSetting("Tablora", "Printer", "Font", font);
    SaveSetting("Tablora", "Printer", "FontSize", QString::number(size));
    // The fixture brings three items; this one makes the fourth.
    f.item("I04", "LOSARTAN", "50 MG", 15, 30, "480004");
    const QStringList items{"I01", "I02", "00077", "I04"};
    for (int i = 0; i < items.size(); ++i) {
        // With DuplicateBarcode 0 a line gets one label and not one for each unit. A list shorter
        // than the items gives the rest an empty code, since value() does not fail past the end.
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0, Barcode = ? WHERE ItemID = ?", {codes.value(i), items[i]});
        f.request(QString("R%1").arg(i + 1), items[i], 1);
    }
}

// The codes a decoder reads on each label the printer was handed, one list a label.
QList<QStringList> scannedLabels(const test::RecordingPrinter& printer, int dots) {
    // Keeps one inner list for each job, so a label sharing a job with another, or carrying no
    // readable code, does not go unnoticed.
    QList<QStringList> labels;
    for (const test::RecordingPrinter::Job& job : printer.jobs) labels << test::scannedCodes(job.pdf, dots);
    return labels;
}

// Between them these use the hyphen, blank, point, slash, plus, percent and dollar signs, which
// with capitals and digits are all that Code 39 carries.
const QStringList kCode39{"480001", "PH-0012", "A1B2C3D4", "X 1.5/2+3%$"};
// Small letters, the underscore, the asterisk and the hash sign are outside Code 39 and can be
// printed only in the Code 128 font.
const QStringList kCode128{"ph-0012b", "PH_0012", "12*34", "PH#12"};
}  // namespace

class CommEntryLabels : public QObject {
    Q_OBJECT
private slots:
    void oneLabelWithTheDefaultLayout() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        // Three units are requested, but with DuplicateBarcode 0 they share one label reading
        // "Qty.: 3". GenericID 7 is the generic name the fixture stores.
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0, GenericID = '7' WHERE ItemID = 'I01'");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const QList<Label> labels = labelsOf(w);
        QCOMPARE(labels.size(), 1);
        const Label& l = labels.first();
        QCOMPARE(l.top, 200.0);
        QCOMPARE(l.left, 100.0);
        // The texts are compared in printing order. The patient is born on 1980-05-05, which makes
        // 46 years on the request's date in December 2026.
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

    // Each row gives a quantity issued and the label texts it leads to. The count is rounded up,
    // while the "of" part keeps the quantity as it is.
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
        // Together with 2.5 this pins the rounding: cutting off would give 2 and 3 labels,
        // rounding halves to even 2 and 4, and only rounding up gives 3 and 4. The row for 3 shows
        // that a whole number gets no extra label.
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
        // The request stays at 3 and only the issued quantity changes, so the labels must follow
        // what is issued.
        w.lines->edit(1, [&](EntryLine& l) { l.issued = issued.toDouble(); });
        QStringList got;
        for (const Label& l : labelsOf(w)) got << quantityLine(l);
        QCOMPARE(got, quantities);
    }

    void withdrawnAndUnknownLines() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        // Sets up three kinds of line: I01 with a label for each unit, I02 with no barcode, and
        // 00077 with a single label.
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
        // Clears the prompts once the window is loaded, so the texts compared below come from
        // building the labels alone.
        Prompt::reset();
        Prompt::setScripted(true);
        QList<Label> labels = labelsOf(w);
        QCOMPARE(Prompt::shownTexts(), QStringList{"AMOXICILLIN 500 MG barcode doesn't exists."});
        // Of three lines one label is left: the delayed per-unit line gives none, the line without
        // a barcode gives a message instead, and the delayed single line gives the one that shows
        // the marks.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(quantityLine(labels.first()), QString("Qty.: XXX Dosage DELAYED"));
        w.lines->edit(3, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        // The line came with the remarks AFTER MEALS. Once it is cancelled and its remarks are
        // only blanks, it gives no label either, and the other two lines still give none.
        w.lines->edit(3, [&](EntryLine& l) { l.remarks = "  "; });
        QVERIFY(labelsOf(w).isEmpty());
    }

    // Code 39 marks the start and end of a code with an asterisk, so those fonts need the code
    // framed to be scannable. Code 128 has no such sign, and its text stays bare.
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
        // Stored before the labels are built, as the setup is read at that moment.
        SaveSetting("Tablora", "Printer", "Font", font);
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const QList<Label> labels = labelsOf(w);
        QCOMPARE(labels.size(), 1);
        // The frame belongs to the printed text only; the item's stored barcode is 480001 in each
        // row.
        QCOMPARE(labels.first().lines[2].text, barcode);
        QCOMPARE(labels.first().lines[2].font, font);
    }

    // Every label the settings allow, in each barcode font from 12 points up, scans as its item's code on the
    // label printer's page, each label a job of its own.
    void everyLabelScansAsItsItemsCode_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("dots");
        QTest::addColumn<QStringList>("codes");
        // Three fonts in five sizes give fifteen rows at 203 dots per inch. Each font gets the
        // codes it can carry, so a failure here is about drawing and not about a refused code.
        for (const QString& font : QStringList{"Code 128", "FREE 3 OF 9", "IDAUTOMATIONHC39M"})
            for (const double size : {12.0, 14.0, 18.0, 25.0, 36.0})
                QTest::addRow("%s %g pt", qPrintable(font), size)
                    << font << size << 203 << (font == "Code 128" ? kCode128 : kCode39);
        // The finer printer is tried at 12 points, the smallest size used here, where the bars are
        // narrowest.
        QTest::newRow("free 3 of 9 at 300 dpi") << "free 3 of 9" << 12.0 << 300 << kCode39;
        QTest::newRow("Code 128 at 300 dpi") << "Code 128" << 12.0 << 300 << kCode128;
    }
    void everyLabelScansAsItsItemsCode() {
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(int, dots);
        QFETCH(QStringList, codes);
        test::ScopedSettings settings;
        test::RequestFixture f;
        fourLines(f, codes, font, size);
        // Made before the button is pressed, with the label paper, so that the jobs reach it. The
        // same dots value is used later to scan the pages.
        test::RecordingPrinter printer(dots, test::labelPaper());
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        // No message may appear, since one would mean that a code was refused or a label was not
        // printed.
        QCOMPARE(test::shownMessages(), QStringList());
        QList<QStringList> expected;
        // One code for each label in the order of the lines, so a missing, doubled or misplaced
        // label fails the comparison.
        for (const QString& code : codes) expected << QStringList{code};
        QCOMPARE(scannedLabels(printer, dots), expected);
    }

    // A code the chosen barcode font cannot carry is told before any label prints, and its line gets no
    // label; the other lines' labels print and scan.
    void aCodeTheFontCannotCarryIsToldBeforePrinting_data() {
        // Each code goes to the second item, I02, and each row names the characters the message
        // must complain of.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("why");
        const QString only = ": it carries capital letters, digits, blanks and - . $ / + % only";
        QTest::newRow("underscore") << "PH_0012"
                                    << "Code 39 cannot carry \"_\"" + only;
        QTest::newRow("hash") << "PH#12"
                              << "Code 39 cannot carry \"#\"" + only;
        QTest::newRow("asterisk") << "12*34"
                                  << "Code 39 cannot carry \"*\"" + only;
        QTest::newRow("leading asterisk") << "*480002"
                                          << "Code 39 cannot carry \"*\"" + only;
        // Only the letters p, h and b are named, each once and in the order they occur; the hyphen
        // and the digits of the same code can be carried.
        QTest::newRow("small letters") << "ph-0012b"
                                       << "Code 39 cannot carry \"p\", \"h\", \"b\"" + only;
    }
    void aCodeTheFontCannotCarryIsToldBeforePrinting() {
        QFETCH(QString, code);
        QFETCH(QString, why);
        test::ScopedSettings settings;
        test::RequestFixture f;
        fourLines(f, {"480001", code, "480077", "480004"}, "FREE 3 OF 9", 18);
        test::RecordingPrinter printer(203, test::labelPaper());
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        QCOMPARE(test::shownMessages(), QStringList{"AMOXICILLIN 500 MG: its barcode " + code +
                                                    " cannot be printed in FREE 3 OF 9: " + why + "."});
        // Four lines less the refused one leave three labels, and none of them carries the refused
        // code.
        QCOMPARE(scannedLabels(printer, 203), (QList<QStringList>{{"480001"}, {"480077"}, {"480004"}}));
        // One message had been shown when the first job came in, which proves the order: told
        // first, then printed.
        QCOMPARE(printer.jobs.first().shownBefore, 1);
    }

    // Each label is a job of its own: a run stopped midway (a Cancel, a printer that refuses a label) tells
    // how many labels reached the printer, that printing them again repeats them, and how many were not
    // printed.
    void aStoppedRunTellsWhatReachedThePrinter_data() {
        // The two columns count differently: cancelAt starts at 0, with -1 for no cancel, and
        // refused starts at 1, with 0 for no refusal. A cancel at 1 therefore leaves one label
        // sent.
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("told");
        // The middle part is shared, and each row ends it with "it" or "them" to agree with the
        // number sent.
        const QString again = " of the 4 labels had reached the printer; printing the labels again repeats ";
        QTest::newRow("cancel at the first") << 0 << 0 << 0 << "The printing was cancelled. Nothing was printed.";
        QTest::newRow("cancel at the second")
            << 1 << 0 << 1
            << "The printing was cancelled once the first" + again + "it. The other 3 labels were not printed.";
        // Three of the four were sent, so one remains and the sentence turns to the singular "The
        // other label was".
        QTest::newRow("cancel at the last")
            << 3 << 0 << 3
            << "The printing was cancelled once the first 3" + again + "them. The other label was not printed.";
        QTest::newRow("first refused") << -1 << 1 << 0 << "Printer not connected. None of the 4 labels was printed.";
        // The refused third label counts as not printed: 2 sent, and the third and fourth make the
        // other 2.
        QTest::newRow("third refused") << -1 << 3 << 2
                                       << "Printer not connected, after the first 2" + again +
                                              "them. The other 2 labels were not printed.";
    }
    void aStoppedRunTellsWhatReachedThePrinter() {
        QFETCH(int, cancelAt);
        QFETCH(int, refused);
        QFETCH(int, sent);
        QFETCH(QString, told);
        test::ScopedSettings settings;
        test::RequestFixture f;
        fourLines(f, {"480001", "480002", "480077", "480004"}, "Code 128", 18);
        test::RecordingPrinter printer;
        if (refused > 0) printer.refuseJob(refused, "Printer not connected");
        // Queued before the button is pressed, because the run goes on inside that call and the
        // test gets no turn until it is over. The handler is given a plain dialog, so it is cast
        // to reach cancel().
        if (cancelAt >= 0) queueProgress([](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); }, cancelAt);
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        // A refused label is not among the recorded jobs, and nothing is sent after the stop.
        QCOMPARE(printer.jobs.size(), sent);
        QCOMPARE(test::shownMessages(), QStringList{"The labels could not be printed: " + told});
        QVERIFY(!programEndRequested());
    }

    // With the print server out of reach or silent, the run is told whole as not printed and why: every
    // label is kept as a PDF of its own that the message names, the server is waited for once, and
    // nothing is said to have no printer; nothing prints once the server is back.
    void labelsWithThePrintServerAwayAreEachKept_data() {
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<QString>("why");
        QTest::newRow("out of reach") << false << "The print server cannot be reached";
        QTest::newRow("silent") << true << "The print server does not answer";
    }
    void labelsWithThePrintServerAwayAreEachKept() {
        QFETCH(bool, frozen);
        QFETCH(QString, why);
        test::ScopedSettings settings;
        test::RequestFixture f;
        fourLines(f, {"480001", "480002", "480077", "480004"}, "Code 128", 18);
        // The flag asks for a folder that cannot be used; false leaves it usable, so the labels
        // can be kept in it.
        test::PrintoutsFolder folder(false);
        const test::ShortPrintServerWaits waits;
        test::PrintServer server({{"Label_Printer", true}});
        // A stopped server cannot be reached at all, while a frozen one is there and gives no
        // answer. The two lead to different reasons in the message.
        if (frozen)
            server.freeze();
        else
            server.stop();
        frmCommEntry w;
        open(w);
        const test::WindowTimer timer;
        w.cmdPrintBarcode_Click();
        // Only the silent server makes the run wait, so only then must the timer have fired while
        // the labels were being printed.
        if (frozen) QVERIFY(timer.fired);
        const QStringList kept = folder.pdfFiles();
        QCOMPARE(kept.size(), 4);
        const QStringList told = test::shownMessages();
        // Four labels fail for one reason, and it is told in one message and not four.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("The labels could not be printed: " + why +
                                         "; the 4 labels were kept as the PDF files "),
                 qPrintable(told.first()));
        QStringList codes;
        for (const QString& file : kept) {
            // The message shows paths with the platform's own separators, so the file name is
            // turned into that form before it is looked for.
            QVERIFY2(told.first().contains(QDir::toNativeSeparators(file)), qPrintable(file));
            QFile pdf(file);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            codes << test::scannedCodes(pdf.readAll(), 203);
        }
        // The order of the files in the folder need not be that of the labels, so the codes are
        // sorted and compared with a sorted list.
        codes.sort();
        QCOMPARE(codes, QStringList({"480001", "480002", "480004", "480077"}));
        // With a silent server the wait is shown once for four labels; the later labels are kept
        // without asking again. A server out of reach is not waited for.
        QCOMPARE(Prompt::shownTexts().count("Waiting for the print server..."), frozen ? 1 : 0);
        QVERIFY(!programEndRequested());
        if (frozen)
            server.thaw();
        else
            server.start();
        // Asked only after the server is back, since a job held back somewhere would turn up now
        // and print labels already told as not printed.
        QCOMPARE(server.jobs().size(), 0);
    }

    // A label the print server took without confirming it may have printed: the run says so whatever became
    // of its PDF. Kept, the others are kept beside it without waiting on the server; the labels folder
    // unusable, that is told beside it, and the others were not printed.
    void aLabelThatMayHavePrintedIsToldSo_data() {
        // The server takes the first label in both rows; what differs is whether its PDF and those
        // of the other labels can be kept.
        QTest::addColumn<bool>("folderUsable");
        QTest::newRow("the labels kept") << true;
        QTest::newRow("the labels folder unusable") << false;
    }
    void aLabelThatMayHavePrintedIsToldSo() {
        QFETCH(bool, folderUsable);
        test::ScopedSettings settings;
        test::RequestFixture f;
        fourLines(f, {"480001", "480002", "480077", "480004"}, "Code 128", 18);
        const test::PrintoutsFolder folder(!folderUsable);
        const test::ShortPrintServerWaits waits;
        test::PrintServer server({{"Label_Printer", true}});
        // Declared before the proxy, whose handler keeps a reference to it and sets it while the
        // labels are printed.
        bool dropped = false;
        const test::AnswerProxy proxy(server, [&](int asked, int) {
            test::AnswerProxy::Fate fate;
            // Loses the answer to the first release only, so the server holds the whole label but
            // the program is not told. The flag keeps later releases from being dropped too.
            if (asked == IPP_OP_RELEASE_JOB && !dropped) fate.drop = dropped = true;
            // Asking after the job brings no quick certainty either: the answer is held back for
            // four seconds, while the waits were shortened above.
            if (asked == IPP_OP_GET_JOB_ATTRIBUTES) fate.delayMs = 4000;
            return fate;
        });
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        // Makes sure the lost answer really happened; otherwise the checks below would not be
        // about this case.
        QVERIFY(dropped);
        const QString why =
            "The labels may not have been printed: The print server was lost once it held the whole "
            "printout, and may still print it when it answers again";
        if (folderUsable) {
            const QStringList kept = folder.pdfFiles();
            // The first label is kept too, although it may have printed, so all four files are
            // there to choose from.
            QCOMPARE(kept.size(), 4);
            const QStringList told = test::shownMessages();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(why + "; the 4 labels were kept as the PDF files ") &&
                         told.first().endsWith(". Label 1 of the 4 may have printed. Look at the printer before "
                                               "printing again."),
                     qPrintable(told.first()));
            for (const QString& file : kept) QVERIFY(told.first().contains(QDir::toNativeSeparators(file)));
            // Only label 1 became a job. The other three were kept without being sent, so they
            // cannot print later.
            QCOMPARE(server.jobs().size(), 1);
            return;
        }
        // With no usable folder the message also names the folder, and it keeps the label that may
        // have printed apart from the three that did not.
        QCOMPARE(test::shownMessages(),
                 QStringList{why + ", and the label could not be saved in " + QDir::toNativeSeparators(labelsFolder()) +
                             ". Label 1 of the 4 may have printed. The other 3 labels were not printed. Look at the "
                             "printer before printing again."});
        QCOMPARE(folder.pdfFiles(), QStringList());
        const QList<test::PrintServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        // The label did print, which is why the message may not simply say that it was not
        // printed.
        QCOMPARE(jobs.first().state, QString("completed"));
        QVERIFY(!programEndRequested());
    }

    // With no printer the labels go to a PDF file.
    void theButtonPrintsTheLabels() {
        test::ScopedSettings settings;
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET DuplicateBarcode = 0");
        f.request("R1", "I01", 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("labels.pdf");
        // The label printer is shared by the whole program, so the path is set on it before
        // printing and cleared right after; left in place, it would send a later test's labels to
        // this file.
        LabelPrinter::current().setPdfFile(pdf);
        frmCommEntry w;
        open(w);
        w.cmdPrintBarcode_Click();
        LabelPrinter::current().setPdfFile({});
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Printing labels issues nothing: no stock card row may appear until the request is saved.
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
            // A file takes the name that the path needs for a folder, so labels/labels.pdf cannot
            // be created. It is enough that the file exists, even empty.
            QFile blocking(dir.filePath("labels"));
            QVERIFY(blocking.open(QIODevice::WriteOnly));
        }
        const QString pdf = dir.filePath(fullDisk ? "labels.pdf" : "labels/labels.pdf");
        LabelPrinter::current().setPdfFile(pdf);
        frmCommEntry w;
        open(w);
        {
            // The optional lets the full disk be set up in one row only, and the block ends it as
            // soon as the button's work is done, before anything is checked.
            std::optional<test::FullDisk> disk;
            if (fullDisk) disk.emplace();
            w.cmdPrintBarcode_Click();
        }
        LabelPrinter::current().setPdfFile({});
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts().size(), 1);
        // Only the start is compared, because the reason after the colon comes from the system and
        // differs between the two rows.
        QVERIFY2(Prompt::shownTexts().first().startsWith("The labels could not be printed: The file " + pdf +
                                                         " could not be written: "),
                 qPrintable(Prompt::shownTexts().first()));
        // With the disk full, writing may have begun, so this also checks that no partly written
        // file is left.
        QVERIFY(!QFileInfo::exists(pdf));
        // The lines are still in the window and no stock was moved, so the user can print again or
        // save as before.
        QVERIFY(!w.lines->allBlank());
        QCOMPARE(f.count("tbInvStockCard"), 0);
    }
};

TABLORA_TEST(CommEntryLabels)
#include "tst_CommEntryLabels.moc"
