/*
 * Exercises the save paths of the request window from the loaded lines to the stock card, the
 * stock, the charge slip counter, the request rows, the audit log and the printed slip. The cases
 * hold the save to all or nothing: a refusal or a failure half way must leave these as they were
 * and the window open. Others let a second window or a direct SQL change act between load and
 * save, so that the save works on stale lines. Stock, counter and status are compared with their
 * values before the save, and print output is caught by a sink instead of a printer.
 */
#include "RequestFixture.h"
#include "app/frmDeletePassword.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "main/ProcessingWindows.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "posting/posted/PostedListWindow.h"
#include "posting/posted/frmListPosted.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "support/Approval.h"
#include "support/Guards.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

// Patient and station must be set before Form_Load, which loads by them. The window is then shown
// and its save buttons refreshed, because a simulated click on a disabled button does nothing and
// several cases check isVisible after the save.
void open(frmCommEntry& w) {
    w.PatientID = kPatient;
    w.RequestedStationID = QStringLiteral("NS1");
    w.Form_Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.refreshSaveButtons();
}

QStringList auditLines(test::Fixture& f) {
    QStringList lines;
    Recordset rs = f.db().open("SELECT LogText FROM tbInvUserLog ORDER BY LogID");
    for (; !rs.eof(); rs.MoveNext()) lines << rs.text("LogText");
    return lines;
}

// Stock is kept per location, and location 20 is the one the posted lines carry, so the figure is
// read there.
double onHand(test::Fixture& f, const QString& item) {
    return f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = '20'", {item}).toDouble();
}

// Gives the number the next save would start from, not the last one used: it reads 00000002 once
// slip 00000001 has been posted.
QString counterNow() { return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(); }

// Collects the text of each report sent to print while the object lives. The sink holds a pointer
// to this object, so it must not be copied or moved, and a second instance would take over the
// sink from the first.
struct Printed {
    QStringList texts;
    Printed() {
        setPrintSink([this](Report& r) { texts << r.document().text(); });
    }
    // The sink has to go before texts is destroyed, or a later print would write into a dead
    // object.
    ~Printed() { setPrintSink({}); }
};

// Nothing of a refused or undone save reached the database.
void nothingWritten(test::RequestFixture& f, const QString& counter, double stock) {
    // The counter and stock are the values the caller took before the save. An empty status means
    // the request is still pending. Other audit entries are allowed, but one that begins with
    // Saved would claim a save that did not happen.
    QCOMPARE(f.count("tbInvStockCard"), 0);
    QCOMPARE(f.count("tbPharmaChargePrint"), 0);
    QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
    QCOMPARE(onHand(f, "I01"), stock);
    QCOMPARE(f.status("R1"), QString());
    QCOMPARE(counterNow(), counter);
    for (const QString& line : auditLines(f)) QVERIFY(!line.startsWith("Saved"));
}
}  // namespace

class CommEntrySave : public QObject {
    Q_OBJECT
private slots:
    void savePostsTheLinesUnderOneNumber() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        // The choice is put on the line directly. There is no shortage, with 3 wanted and 50 on
        // hand, yet the save still has to log whatever choice the line carries.
        w.lines->edit(1, [&](EntryLine& l) { l.overStockChoice = "Issue what is on hand"; });
        QVERIFY(w.cmdSave->isEnabled());
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);

        const QString text = "Saved Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000001";
        QCOMPARE(Prompt::shownTexts(), QStringList{text});
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Information);
        QVERIFY(auditLines(f).contains(text));
        QVERIFY(!w.isVisible());
        QVERIFY(!w.CancelledForm);

        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 2);
        // The amounts are 3 at 10 = 30 and 1 at 100.50. Both rows carry the same slip number but
        // keep their own request number.
        const QStringList expected[] = {{"00000001", "I01", "3", "30", "R1"},
                                        {"00000001", "00077", "1", "100.5", "R5"}};
        for (const QStringList& e : expected) {
            QCOMPARE(rs.text("RefNum"), e[0]);
            QCOMPARE(rs.text("ItemID"), e[1]);
            QCOMPARE(rs.value("Quantity").toDouble(), e[2].toDouble());
            QCOMPARE(rs.value("Amount").toDouble(), e[3].toDouble());
            QCOMPARE(rs.text("RequestNumber"), e[4]);
            QCOMPARE(rs.text("IdNum"), kPatient);
            QCOMPARE(rs.text("HospNum"), QString("H1"));
            QCOMPARE(rs.text("RoomID"), QString("101"));
            QCOMPARE(rs.text("LocationID"), QString("20"));
            QCOMPARE(rs.text("RequestByID"), QString("D1"));
            QCOMPARE(rs.text("UserID"), QString("1001"));
            QCOMPARE(rs.text("Sequence"), QString("WS-TEST"));
            QCOMPARE(rs.text("SummaryCode"), QString("PH"));
            QCOMPARE(rs.value("Communication").toInt(), 1);
            rs.MoveNext();
        }
        QCOMPARE(onHand(f, "I01"), 47.0);
        QCOMPARE(onHand(f, "00077"), 19.0);
        QCOMPARE(counterNow(), QString("00000002"));
        for (int row : {1, 2}) QCOMPARE(w.grdItemList->TextMatrix(row, col::Posted), QString("P"));
        QCOMPARE(f.status("R1"), QString("P"));
        // The request row also receives the slip number, which ties the ward's request to the
        // charge.
        QCOMPARE(f.scalar("SELECT RefNum FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'R5'").toString(),
                 QString("00000001"));
        QCOMPARE(f.count("tbPharmaChoiceLog", "ItemID = 'I01' AND Choice = 'Issue what is on hand'"), 1);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);  // only Print / Save fills the slip's buffer
    }

    // The setup text selects the branches in the test function, so the two must be spelled alike:
    // a name that matches no branch would leave a valid request and the save would go through. The
    // message must equal the last prompt exactly, line breaks included.
    void refusedChecksWriteNothing_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("incomplete") << "incomplete"
                                    << "Entries has incomplete information.  Please check.";
        QTest::newRow("no doctor") << "no doctor"
                                   << "pls add requesting doctor..";
        QTest::newRow("switch 9") << "switch 9"
                                  << "Item(s) in the list has insufficient stocks. Unable to process request.";
        QTest::newRow("over 30000, No") << "over 30000"
                                        << "Please verify entered Medicines. Some entries exceeded (P)30000.00. "
                                           "Proceed with transaction?";
        QTest::newRow("no stock left") << "no stock"
                                       << "PARACETAMOL 500 MG has no stocks left. The system can't process the "
                                          "specified item. Please Cancel / Delay Item.";
        QTest::newRow("stock below issued") << "stock below"
                                            << "PARACETAMOL 500 MG ==> Stock is not available to fill Prescription. "
                                               "Please enter quantity not greater than the stock onhand.";
        QTest::newRow("duplicates") << "duplicates"
                                    << "There are duplicate items. Please review the list";
        QTest::newRow("access code") << "access code"
                                     << "Invalid Password.";
        QTest::newRow("inactive") << "inactive"
                                  << "Drug in line  1 was set to inactive.\r\nPlease refer to pharmacy warehouse "
                                     "staff or choose another drug.";
        // The doctor's S2 check covers cancelled lines too, while an inactive drug on a cancelled
        // line does not block the save. On a delayed line, as in the next row, an inactive drug
        // does block it.
        QTest::newRow("dangerous drug on a cancelled line")
            << "dangerous"
            << "Please check S2Number and S2 Expiry of doctor:  DR. SANTOS, ANA on build file module. ";
        QTest::newRow("inactive drug on a delayed line") << "delayed inactive"
                                                         << "Drug in line  2 was set to inactive.\r\nPlease refer to "
                                                            "pharmacy warehouse staff or choose another drug.";
        QTest::newRow("QVX user without counter") << "qvx"
                                                  << "No charge slip counter is set up for user 1001. Nothing was "
                                                     "saved; please ask the system administrator to add one.";
    }

    // Setups come in two groups. Those that change the database run before the window loads, so
    // the lines are built from them; those that change a loaded line, a box or a global run
    // afterwards, so that loading cannot overwrite them.
    void refusedChecksWriteNothing() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        if (setup == "duplicates") f.request("R2", "I01", 1);
        if (setup == "switch 9") f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)");
        if (setup == "no stock") f.exec("UPDATE tbInvent SET OnHand = 0 WHERE ItemID = 'I01'");
        if (setup == "stock below") f.exec("UPDATE tbInvent SET OnHand = 2 WHERE ItemID = 'I01'");
        // With this flag true a shortage is refused with a message; with it false the window would
        // ask through the over-stock dialog.
        if (setup == "no stock" || setup == "stock below") gAllowZeroOnHand = true;
        if (setup == "inactive") f.exec("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'I01'");
        if (setup == "dangerous" || setup == "delayed inactive") f.request("R2", "I02", 1);
        if (setup == "dangerous") {
            f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('93', 1)");
            f.exec(
                "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES ('DD', "
                "'Dangerous Drugs')");
            f.exec("UPDATE tbInvMaster SET ItemClassificationID = 'DD' WHERE ItemID = 'I02'");
        }
        if (setup == "delayed inactive") f.exec("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'I02'");
        frmCommEntry w;
        open(w);
        // Both values are read after the setup has changed the stock, so the later comparison
        // expects 0 or 2 where the case asked for it.
        const QString counter = counterNow();
        const double stock = onHand(f, "I01");
        FlexGrid& g = *w.grdItemList;
        if (setup == "incomplete") w.lines->edit(1, [&](EntryLine& l) { l.dosage = ""; });
        if (setup == "no doctor") w.txtDocCode->clear();
        // Only the line's own stock figure is lowered to 2 against 3 issued; the database still
        // holds 50. The check behind switch 9 therefore goes by the line.
        if (setup == "switch 9") w.lines->edit(1, [&](EntryLine& l) { l.stock = 2; });
        if (setup == "over 30000") w.lines->edit(1, [&](EntryLine& l) { l.amount = Currency::fromText("30000.01"); });
        if (setup == "access code") gHasValidation = true;
        if (setup == "qvx") gClientCode = "QVX";
        if (setup == "dangerous") w.lines->edit(2, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        if (setup == "delayed inactive") w.lines->edit(2, [](EntryLine& l) { l.mark = LineMark::Delayed; });
        // Drops whatever opening the window has shown. Answers are queued after this point, so
        // that the first one meets the first question of the save.
        Prompt::reset();
        Prompt::setScripted(true);
        if (setup == "over 30000") Prompt::queueAnswer(Prompt::Answer::No);
        // Closing the password dialog counts as a failed approval, with the same message as a
        // wrong password.
        if (setup == "access code") Prompt::queueDialog([](QDialog* d) { d->reject(); });
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().last(), message);
        QVERIFY(w.isVisible());
        QCOMPARE(g.TextMatrix(1, col::Posted), QString());
        // The setup has no counter for this user, so the counter comparison in nothingWritten does
        // not apply. The missing stock card row and the pending status show that nothing was
        // saved.
        if (setup == "qvx") {
            QCOMPARE(f.count("tbInvStockCard"), 0);
            QCOMPARE(f.status("R1"), QString());
            return;
        }
        nothingWritten(f, counter, stock);
    }

    // A cancelled line's drug may have become inactive: the rest is posted.
    void anInactiveDrugOnACancelledLineDoesNotBlock() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 1);
        f.exec("UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemID = 'I02'");
        frmCommEntry w;
        open(w);
        w.lines->edit(2, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 1);
        // The cancelled line is not posted, but its request is still closed: R marks it as
        // withdrawn, where P marks a posted one.
        QCOMPARE(f.status("R2"), QString("R"));
    }

    // An earlier Exit left the opener's answer true; a save makes it false, so the queue reloads.
    void aSaveAfterAnExitReloadsTheQueue() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        // The same opener is called twice, so an answer kept from the first call would show in the
        // second. It returns true when the window was left by Exit and false after a save. Each
        // queued handler runs while the opener has the window open.
        const ProcessingOpener opener = processingWindow("frmCommEntry");
        const QMap<QString, QString> properties{{"PatientID", kPatient}, {"RequestedStationID", "NS1"}};
        Prompt::queueDialog([](QDialog* d) { static_cast<frmCommEntry*>(d)->cmdClose_Click(); });
        QVERIFY(opener(properties));
        Prompt::queueDialog([](QDialog* d) { static_cast<frmCommEntry*>(d)->cmdSave_Click(); });
        QVERIFY(!opener(properties));
        QCOMPARE(f.status("R1"), QString("P"));
    }

    // Switch 16 brings up the preview and switch 28 prints a copy before it. Without either, the
    // slip prints once. With both and the preview just closed, 2 prints are expected. With 16
    // alone nothing prints until the preview's own button is pressed, which gives 1.
    void previewAndCopies_data() {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("printFirst");
        QTest::addColumn<bool>("printFromPreview");
        QTest::addColumn<int>("prints");
        QTest::newRow("no preview") << false << false << false << 1;
        QTest::newRow("preview closed, 16 and 28") << true << true << false << 2;
        QTest::newRow("printed from the preview") << true << false << true << 1;
    }

    void previewAndCopies() {
        QFETCH(bool, preview);
        QFETCH(bool, printFirst);
        QFETCH(bool, printFromPreview);
        QFETCH(int, prints);
        test::RequestFixture f;
        test::useSourceReports();
        Printed printed;
        if (preview) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('16', 1)");
        if (printFirst) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('28', 1)");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        QString previewed;
        if (preview)
            Prompt::queueDialog([&](QDialog* d) {
                auto* view = static_cast<frmView*>(d);
                previewed = view->report()->document().text();
                if (printFromPreview) QTest::mouseClick(view->cmdPrint, Qt::LeftButton);
            });
        w.cmdPrintSave_Click();
        QCOMPARE(printed.texts.size(), prints);
        if (preview) QVERIFY(previewed.contains("PARACETAMOL 500 MG  3  10.00  30.00"));
    }

    void thirtyThousandExactlyDoesNotAsk() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        // The limit is passed from 30000.01 on, so this amount must not ask. With the second line
        // the request totals 30100.50, which shows that the limit is held against each line and
        // not against the sum.
        w.lines->edit(1, [&](EntryLine& l) { l.amount = Currency::fromText("30000.00"); });
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY(Prompt::shownTexts().first().startsWith("Saved Request Under Patient"));
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard WHERE ItemID = 'I01'").toDouble(), 30000.0);
    }

    // The first line needs no choice log, so the save gets past it and breaks on the second. Its
    // stock card row, stock change and counter step must all be undone, and the grid may not show
    // it as posted.
    void aFailureMidSaveLeavesNothing() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        const QString counter = counterNow();
        // The second line's choice log cannot be written.
        f.exec("DROP TABLE tbPharmaChoiceLog");
        w.lines->edit(2, [&](EntryLine& l) { l.overStockChoice = "Issue what is on hand"; });
        w.cmdSave_Click();
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: no such table: tbPharmaChoiceLog\r\n"));
        QVERIFY(w.isVisible());
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(onHand(f, "I01"), 50.0);
        QCOMPARE(f.status("R1"), QString());
        QCOMPARE(counterNow(), counter);
        QVERIFY(auditLines(f).isEmpty());
        QCOMPARE(w.grdItemList->TextMatrix(1, col::Posted), QString());
    }

    void aSaveThatPostsNothingSaysSo() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        const QString counter = counterNow();
        w.grdItemList->setCurrentCell(0, col::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        w.grdItemList->setCurrentCell(1, col::Description);
        Prompt::queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(w.cmdDelay, Qt::LeftButton);
        Prompt::reset();
        Prompt::setScripted(true);
        w.cmdPrintSave_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"No line of the request was posted: every line is cancelled or "
                                                   "delayed. Nothing was saved and no charge slip was used."});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(counterNow(), counter);
        // Cancelling is kept even though nothing was posted: its request is withdrawn, while the
        // delayed one stays pending for another time.
        QCOMPARE(f.status("R1"), QString("R"));
        QCOMPARE(f.status("R5"), QString());
        QVERIFY(!w.CancelledForm);
        QVERIFY(!w.isVisible());
    }

    void printSavePrintsTheSlipUnderTheNumberUsed() {
        test::RequestFixture f;
        test::useSourceReports();
        Printed printed;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000001"));
        // Another workstation used the forecast number meanwhile.
        f.exec("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum) VALUES ('00000001', 'I02', 'X')");
        // A stale buffer row of this workstation under the forecast number stays out of the slip.
        f.exec(
            "INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, Description, Amount) "
            "VALUES ('WS-TEST', '00000002', ?, 'STALE LINE', 1)",
            {kPatient});
        // The save finds 00000001 taken and moves on to 00000002, so label, message, stock card
        // and slip must all show the second number and the counter ends at 00000003. The stale row
        // shares workstation, patient and number with the new slip, so it has to be cleared or it
        // would be printed too.
        QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);

        const QString text = "Saved and Print Request Under Patient : O'BRIEN, MARK T |  ChargeSlip# : 00000002";
        QCOMPARE(Prompt::shownTexts(), QStringList{text});
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::None);
        QVERIFY(auditLines(f).contains(text));
        QCOMPARE(w.lblPatInfo[5]->text(), QString("00000002"));
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000002'"), 2);
        QCOMPARE(counterNow(), QString("00000003"));
        QCOMPARE(printed.texts.size(), 1);
        const QString slip = printed.texts.first();
        QVERIFY2(slip.contains("00000002"), qPrintable(slip));
        QVERIFY(slip.contains("O'BRIEN, MARK T"));
        QVERIFY(slip.contains("PARACETAMOL 500 MG  3  10.00  30.00"));
        QVERIFY(slip.contains("CEFUROXIME 750 MG  1  100.50  100.50"));
        // 30.00 + 100.50; the stale line would have added 1.
        QVERIFY(slip.contains("TOTAL  130.50"));
        QVERIFY(slip.contains("Issued by: 2001"));
        QVERIFY(!slip.contains("STALE LINE"));
        QVERIFY(!w.CancelledForm);
    }

    void theApproverIsWrittenOnEveryLine() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        gHasValidation = true;
        frmCommEntry w;
        open(w);
        // The supervisor must exist and the approval must be queued before the save, which asks
        // for it once and writes it to both rows.
        test::addSupervisor(f, "S01");
        test::approveNextAs("S01");
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard", "VerifyID = 'S01'"), 2);
    }

    // Both windows showed the same forecast; each save takes its own number.
    void twoWorkstationsSavingGetDifferentNumbers() {
        test::RequestFixture f;
        const QString other = "2026000202";
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) "
            "VALUES (?, 'H1', 'H1', 'D1', '101')",
            {other});
        f.request("R1", "I01", 3);
        f.request("R9", "I02", 2, "D1", 0, other);
        frmCommEntry first;
        open(first);
        frmCommEntry second;
        second.PatientID = other;
        second.RequestedStationID = "NS1";
        second.Form_Load();
        QCOMPARE(first.lblPatInfo[5]->text(), second.lblPatInfo[5]->text());
        // The workstation name is global, so it is switched just before each save. It lands in the
        // Sequence column, which is how the queries below tell the two rows apart.
        gHostID = "WS-ONE";
        first.cmdSave_Click();
        gHostID = "WS-TWO";
        second.cmdSave_Click();
        QCOMPARE(f.scalar("SELECT RefNum FROM tbInvStockCard WHERE Sequence = 'WS-ONE'").toString(),
                 QString("00000001"));
        QCOMPARE(f.scalar("SELECT RefNum FROM tbInvStockCard WHERE Sequence = 'WS-TWO'").toString(),
                 QString("00000002"));
        QCOMPARE(second.lblPatInfo[5]->text(), QString("00000002"));
    }

    // A request that another workstation posted meanwhile is not posted twice.
    void aRequestServedElsewhereIsNotPostedAgain() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry first;
        open(first);
        frmCommEntry second;
        // Both windows load before either saves, so the second holds lines that look pending but
        // are not. Only the save's own look at the request rows can catch this.
        open(second);
        first.cmdSave_Click();
        Prompt::reset();
        Prompt::setScripted(true);
        second.cmdSave_Click();
        QCOMPARE(test::shownTexts(), QStringList{"The request for PARACETAMOL 500 MG was already processed at another "
                                                 "workstation. Nothing was saved; please close the window and open "
                                                 "the request again."});
        QCOMPARE(f.count("tbInvStockCard"), 2);
        QCOMPARE(onHand(f, "I01"), 47.0);
        QCOMPARE(counterNow(), QString("00000002"));
        QVERIFY(second.isVisible());
    }

    // Another workstation took one of the lines since the load: the whole save is refused, naming it.
    void aRequestPartlyServedElsewhereIsRefused_data() {
        // Posted and withdrawn both count as processed elsewhere. The taken request is the second
        // line in one row and the first in the other, so the message must name the right drug
        // wherever it stands.
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("drug");
        QTest::newRow("second line posted") << "R5"
                                            << "P"
                                            << "CEFUROXIME 750 MG";
        QTest::newRow("first line withdrawn") << "R1"
                                              << "R"
                                              << "PARACETAMOL 500 MG";
    }

    void aRequestPartlyServedElsewhereIsRefused() {
        QFETCH(QString, taken);
        QFETCH(QString, status);
        QFETCH(QString, drug);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        f.request("R7", "I02", 2);
        frmCommEntry w;
        open(w);
        const QString counter = counterNow();
        f.exec(
            "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ?, RefNum = '00000009' "
            "WHERE RequestNumber = ?",
            {status, taken});
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts(), QStringList{"The request for " + drug +
                                                   " was already processed at another workstation. Nothing was "
                                                   "saved; please close the window and open the request again."});
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Exclamation);
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(onHand(f, "I01"), 50.0);
        QCOMPARE(onHand(f, "00077"), 20.0);
        QCOMPARE(counterNow(), counter);
        // The taken request keeps the status the other workstation gave it, and the two that were
        // still free stay pending.
        for (const QString& request : QStringList{"R1", "R5", "R7"})
            QCOMPARE(f.status(request), request == taken ? status : QString());
        QCOMPARE(w.grdItemList->TextMatrix(1, col::Posted), QString());
        QVERIFY(w.isVisible());
    }

    // A request number may stand on more than one row: another patient's, or the patient's own second item.
    // The save marks, and the cancel withdraws, each line's own row only.
    void eachLineTakesItsOwnRequestRow_data() {
        // The own column is the status expected on the patient's own I01 row: P after a save, R
        // after a cancel. The other row under R1 must stay untouched in all four cases, whether it
        // differs by patient or by item.
        QTest::addColumn<QString>("otherPatient");
        QTest::addColumn<QString>("otherItem");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("own");
        QTest::newRow("another patient's row, saved") << "2026000999"
                                                      << "I01" << false << "P";
        QTest::newRow("another patient's row, cancelled") << "2026000999"
                                                          << "I01" << true << "R";
        QTest::newRow("the patient's other item, delayed") << kPatient << "I02" << false << "P";
        QTest::newRow("the patient's other item, delayed, first cancelled") << kPatient << "I02" << true << "R";
    }
    void eachLineTakesItsOwnRequestRow() {
        QFETCH(QString, otherPatient);
        QFETCH(QString, otherItem);
        QFETCH(bool, cancel);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R1", otherItem, 2, "D1", 0, otherPatient);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        if (w.lines->line(2).itemCode == otherItem) {
            w.grdItemList->setCurrentCell(1, col::Description);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(w.cmdDelay, Qt::LeftButton);
        }
        if (cancel) {
            w.grdItemList->setCurrentCell(0, col::Description);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        }
        w.cmdSave_Click();
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved Request Under Patient"));
        // A pending row may hold NULL, so ISNULL makes it compare as an empty text.
        const QString status =
            "SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile "
            "WHERE RequestNumber = 'R1' AND IDNum = ? AND ItemID = ?";
        QTEST(f.scalar(status, {kPatient, "I01"}).toString(), "own");
        QCOMPARE(f.scalar(status, {otherPatient, otherItem}).toString(), QString());
        QCOMPARE(f.status("R5"), QString("P"));
        // A cancelled line leaves no stock card row and a delayed one does not either, so at most
        // one row carries R1. R5 is posted in every case, which gives the save something to write.
        QCOMPARE(f.count("tbInvStockCard", "RequestNumber = 'R1'"), cancel ? 0 : 1);
    }

    // A request row deleted since the load was pending nowhere: its line is posted with the others.
    void aRequestWhoseRowIsGoneIsPostedAllTheSame() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R5", "00077", 1);
        frmCommEntry w;
        open(w);
        // Deleting the row after the load leaves no status to check. A missing row is not treated
        // like one marked P or R: the save goes on and takes the stock from 20 to 19.
        f.exec("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNumber = 'R5'");
        w.cmdSave_Click();
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved Request Under Patient"));
        QCOMPARE(f.count("tbInvStockCard"), 2);
        QCOMPARE(f.status("R1"), QString("P"));
        QCOMPARE(onHand(f, "00077"), 19.0);
    }

    void postedMedicinesListOpensForThePatient() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        QString shownFor;
        // The list opens while the click is still being handled, so the search text is copied out
        // here and the dialog rejected to let the click return. Closing the list must not close
        // the request window.
        Prompt::queueDialog([&shownFor](QDialog* d) {
            shownFor = static_cast<PostedListWindow*>(d)->txtFind->text();
            QCOMPARE(d->objectName(), QString("frmListPosted"));
            d->reject();
        });
        QTest::mouseClick(w.cmdPosted, Qt::LeftButton);
        QCOMPARE(shownFor, kPatient);
        QVERIFY(w.isVisible());
    }

    // As a pharmacist would: from the demo database's work queue, Save and Print.
    void workQueueRequestIsPostedAndLeavesTheQueue() {
        // With true the fixture supplies the demo data, so the patient, station and request
        // numbers below come from there and not from request calls.
        test::RequestFixture f(true);
        test::useSourceReports();
        Printed printed;
        const ProcessingOpener opener = processingWindow("frmCommEntry");
        QVERIFY(opener);
        // The opener runs the window as a dialog, so the click has to come from a queued handler.
        // The buttons are refreshed first, as a disabled one would ignore it.
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmCommEntry*>(d);
            w->refreshSaveButtons();
            QVERIFY(w->cmdPrintSave->isEnabled());
            QTest::mouseClick(w->cmdPrintSave, Qt::LeftButton);
        });
        const bool cancelled = opener({{"PatientID", "2026000103"}, {"RequestedStationID", "NS4"}});
        QVERIFY(!cancelled);
        QCOMPARE(f.status("R261212007"), QString("P"));
        QCOMPARE(f.status("R261212008"), QString("P"));
        QCOMPARE(f.count("tbInvStockCard", "RequestNumber IN ('R261212007', 'R261212008')"), 2);
        // Both requests go out on a single slip, while the stock card above holds one row for each
        // of them.
        QCOMPARE(printed.texts.size(), 1);
        QVERIFY(Prompt::shownTexts().last().startsWith("Saved and Print Request Under Patient : SANTOS, ANA REYES"));
    }
};

TABLORA_TEST(CommEntrySave)
#include "tst_CommEntrySave.moc"
