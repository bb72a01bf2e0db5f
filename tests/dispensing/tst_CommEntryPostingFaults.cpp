/*
 * Drives the request window through awkward edits and checks what reaches the database. A typical
 * case seeds a RequestFixture, opens frmCommEntry on request R1, types into a grid cell or box,
 * calls the save handler directly, and reads the stock card, the stock and the choice log back.
 * Dialogs are answered by handlers given to Prompt, which must be queued before the step that
 * opens the dialogs and in the order they will open. Prompt also records what was shown, and
 * several cases use that record to prove that a question was, or was not, asked.
 */
#include "RequestFixture.h"
#include "app/mdlMain.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {
// Matches on the item ID kept in the row's UserRole data, so the visible wording of the list does
// not matter. If no row matches, the row the dialog had selected is accepted as it stands, and a
// wrong ID shows up later as a wrong item on the line.
void pickItem(QDialog* d, const QString& item) {
    auto* list = d->findChild<QListWidget*>("lstItems");
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == item) list->setCurrentRow(i);
    d->accept();
}

// Messages and dialogs share one record, so the kind is tested as well as the name. The count
// covers everything since the last Prompt::reset, so it adds up dialogs raised by a cell edit and
// by the save after it.
int dialogsShown(const QString& name) {
    int shown = 0;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("dialog") && s.text == name) ++shown;
    return shown;
}

bool dialogShown(const QString& name) { return dialogsShown(name) > 0; }
}  // namespace

// What the request window's lines post, checked where it lands.
class CommEntryPostingFaults : public QObject {
    Q_OBJECT
private slots:
    // The edit passes two decisions before it fails: 150 exceeds the stock of 50, I02 is picked as
    // substitute, and the quantity question is then refused. The window has to put back item,
    // quantity, amount and description together.
    void aRefusedSubstitutionRestoresTheLine() {
        test::RequestFixture f;
        f.exec("UPDATE tbInvent SET OnHand = 1000, SellingPriceIn = 2 WHERE ItemID = 'I02'");
        f.request("R1", "I01", 5);
        frmCommEntry w;
        test::openRequest(w);
        Prompt::queueDialog([](QDialog* d) {  // over the stock: substitute
            QTest::keyClick(d, Qt::Key_Down);
            QTest::keyClick(d, Qt::Key_Return);
        });
        // The handlers are used up in queue order: stock choice, pick list, quantity question.
        // Dropping one would hand the next dialog an answer meant for another.
        Prompt::queueDialog([](QDialog* d) { pickItem(d, "I02"); });
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });  // over-quantity: No
        test::commitCell(w, 1, col::Issued, "150");
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.itemCode, QString("I01"));
        QCOMPARE(line.issued, std::optional<double>(5));
        // 5 at the price of 10 gives 50. A line left with the substitute's price of 2 would show
        // 10, or 300 for the refused 150.
        QCOMPARE(line.amount, std::optional<Currency>(Currency::fromText("50")));
        QCOMPARE(w.grdItemList->TextMatrix(1, col::Description), QString("PARACETAMOL 500 MG"));
        // The refused quantity stays in its box, which a save would take: the pharmacist leaves it.
        w.grdItemList->setCurrentCell(0, col::Code);
        w.cmdSave_Click();
        QCOMPARE(f.scalar("SELECT ItemID FROM tbInvStockCard").toString(), QString("I01"));
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard").toDouble(), 5.0);
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard").toDouble(), 50.0);
    }

    // Proceeding posts all 60 against 50, so the stock ends at 50 - 60 = -10 and the choice is
    // logged once. Escape posts nothing, leaves 50 and logs no choice.
    void aLoadedQuantityOverTheStockIsAskedAtSave_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<int>("choices");
        QTest::newRow("proceed") << int(Qt::Key_Return) << 1 << -10.0 << 1;
        QTest::newRow("cancel") << int(Qt::Key_Escape) << 0 << 50.0 << 0;
    }

    void aLoadedQuantityOverTheStockIsAskedAtSave() {
        QFETCH(int, key);
        test::RequestFixture f;
        // With the flag false a shortage raises the frmOverStock question, and going on can take
        // the stock below zero. The 60 comes from the request and no cell is edited, so the save
        // is the first place that can ask.
        gAllowZeroOnHand = false;
        f.request("R1", "I01", 60);  // 50 on hand
        frmCommEntry w;
        test::openRequest(w);
        Prompt::queueDialog([key](QDialog* d) { QTest::keyClick(d, Qt::Key(key)); });
        w.cmdSave_Click();
        QVERIFY(dialogShown("frmOverStock"));
        QTEST(f.count("tbInvStockCard"), "lines");
        QTEST(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'I01' AND LocationID = '20'").toDouble(), "onHand");
        QTEST(f.count("tbPharmaChoiceLog"), "choices");
    }

    void aRefusedQuantityLeavesTheLinesOwnChoice_data() {
        QTest::addColumn<bool>("substitute");
        QTest::newRow("over-stock cancelled") << false;
        QTest::newRow("substitute, then no to the quantity") << true;
    }
    void aRefusedQuantityLeavesTheLinesOwnChoice() {
        QFETCH(bool, substitute);
        test::RequestFixture f;
        gAllowZeroOnHand = false;
        f.exec("UPDATE tbInvent SET OnHand = 3 WHERE ItemID = 'I01'");
        // The substitute has stock, but 5 of it at 2000 is a quantity to confirm.
        f.exec("UPDATE tbInvent SET OnHand = 1000, SellingPriceIn = 2000 WHERE ItemID = 'I02'");
        f.request("R1", "I01", 5);
        frmCommEntry w;
        test::openRequest(w);
        if (substitute) {
            Prompt::queueDialog([](QDialog* d) {
                QTest::keyClick(d, Qt::Key_Down);
                QTest::keyClick(d, Qt::Key_Return);
            });
            Prompt::queueDialog([](QDialog* d) { pickItem(d, "I02"); });
            Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });  // over-quantity: No
        } else {
            Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        }
        test::commitCell(w, 1, col::Issued, "5");
        QCOMPARE(w.lines->line(1).itemCode, QString("I01"));
        // An empty choice stands for an undecided shortage. If the refused edit left its choice
        // behind, the save could take it as an answer and post 5 from a stock of 3.
        QCOMPARE(w.lines->line(1).overStockChoice, QString());
        // Nobody has decided on 5 over a stock of 3: the save asks, and a cancel posts nothing.
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        w.cmdSave_Click();
        // One from typing the quantity and one from the save. The pick list and the quantity
        // question of the substitute case are recorded under other names and do not add to the
        // count.
        QCOMPARE(dialogsShown("frmOverStock"), 2);
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'I01' AND LocationID = '20'").toDouble(), 3.0);
        QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
    }

    // A drug changed through the look-up starts without the choice made for the last one.
    void anotherDrugStartsWithoutTheLastOnesChoice() {
        // Both drugs are kept short, 3 and 2 against a quantity of 5, so the shortage outlasts the
        // change of drug and a choice carried over from I01 would wrongly cover I02.
        test::RequestFixture f;
        gAllowZeroOnHand = false;
        f.exec("UPDATE tbInvent SET OnHand = 3 WHERE ItemID = 'I01'");
        f.exec("UPDATE tbInvent SET OnHand = 2 WHERE ItemID = 'I02'");
        f.request("R1", "I01", 5);
        frmCommEntry w;
        test::openRequest(w);
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });  // over the stock: proceed
        test::commitCell(w, 1, col::Issued, "5");
        QCOMPARE(w.lines->line(1).overStockChoice, QString("Proceed with Transaction"));
        Prompt::queueDialog([](QDialog* d) { pickItem(d, "I02"); });
        test::commitCell(w, 1, col::Code, "AMOX");
        QCOMPARE(w.lines->line(1).itemCode, QString("I02"));
        QCOMPARE(w.lines->line(1).overStockChoice, QString());
        // Nobody has decided on 5 over a stock of 2: the save asks, and a cancel posts nothing.
        Prompt::queueDialog([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        w.cmdSave_Click();
        QCOMPARE(dialogsShown("frmOverStock"), 2);
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'I02' AND LocationID = '20'").toDouble(), 2.0);
        QCOMPARE(f.count("tbPharmaChoiceLog"), 0);
    }

    void wardLinesAreWrittenAsIssueLines() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        w.cmdSave_Click();
        Recordset rs = f.db().open(
            "SELECT RevenueID, SummaryCode, InOut, ItemType, PostOrReturn, Communication, "
            "DispenserCode, RequestNumber FROM tbInvStockCard");
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text("RevenueID"), QString("PH"));
        QCOMPARE(rs.text("SummaryCode"), QString("PH"));
        QCOMPARE(rs.text("InOut"), QString("I"));
        QCOMPARE(rs.text("ItemType"), QString("D"));
        QCOMPARE(rs.value("PostOrReturn").toInt(), 1);
        QCOMPARE(rs.value("Communication").toInt(), 1);
        QCOMPARE(rs.value("DispenserCode").toString(), gUserCode);
        QCOMPARE(rs.text("RequestNumber"), QString("R1"));
        // The issued-today look-up of a later return finds the line.
        QVERIFY(!f.db().call("Pharma_IssuedDate", {QString::fromLatin1(test::RequestFixture::kPatient), "I01"}).eof());
    }

    // Posting and printing are separate steps: when the slip fails, the stock card row and the P
    // status are already in place and must stay. The failure is reported in a message and must not
    // end the program.
    void aSlipThatFailsToPrintLeavesTheSaveAndTheProgram() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        // No template can be found: the slip cannot be made.
        setReportFolders(QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"));
        w.cmdPrintSave_Click();
        QVERIFY(!programEndRequested());
        QCOMPARE(f.count("tbInvStockCard"), 1);
        QCOMPARE(f.status("R1"), QString("P"));
        const QString said = Prompt::shownTexts().join("|");
        QVERIFY2(said.contains("could not be printed"), qPrintable(said));
        // Nothing says printed: the message and the audit line tell the save alone.
        QVERIFY2(!said.contains("and Print"), qPrintable(said));
        QVERIFY(said.contains("Saved Request Under Patient"));
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Saved Request Under Patient%'"), 1);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE '%and Print%'"), 0);
        QVERIFY(!w.isVisible());
    }

    void theDoctorIsLookedUpBeforeTheSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("label");
        QTest::newRow("unknown") << "zzzz" << 0 << " DR. SANTOS, ANA";
        QTest::newRow("another doctor") << "D2" << 1 << " DR. REYES, JOSE";
    }

    void theDoctorIsLookedUpBeforeTheSave() {
        QFETCH(QString, typed);
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        // Setting the text from code does not send the returnPressed signal, so the look-up has to
        // come from the save.
        w.txtDocCode->setText(typed);  // typed, Enter never pressed
        w.cmdSave_Click();
        QTEST(f.count("tbInvStockCard"), "lines");
        QTEST(w.lblPatInfo[3]->text(), "label");
        if (typed == "zzzz") {
            QCOMPARE(Prompt::shownTexts(), QStringList{"Doctor's code is not found."});
            return;
        }
        QCOMPARE(f.scalar("SELECT RequestByID FROM tbInvStockCard").toString(), typed);
    }

    // In a Qt dialog, Enter in a line edit can also press an auto-default button. The key must
    // serve the look-up for SAN and not open frmListPosted, the list behind cmdPosted, as well.
    void enterInTheDoctorBoxOpensOnlyThePickList() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        w.txtDocCode->setText("SAN");
        QTest::keyClick(w.txtDocCode, Qt::Key_Return);
        QVERIFY(!dialogShown("frmListPosted"));
    }

    // What the editor accepted is what is posted; anything else is refused.
    void aTypedQuantityIsReadOneWay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("posted");
        const QString invalid = "Quantity is invalid.";
        QTest::newRow("grouping") << "1,000" << invalid << 3.0;
        QTest::newRow("decimal comma") << "1,5" << invalid << 3.0;
        // A plain number conversion would read this as 20, and 1e308 still fits a double, so a
        // failed conversion alone would catch neither.
        QTest::newRow("exponent") << "2e1" << invalid << 3.0;
        QTest::newRow("huge") << "1e308" << invalid << 3.0;
        // The stock is raised to 100000000 for these rows, so this refusal is about the number
        // itself and not about a shortage.
        QTest::newRow("beyond the largest") << "10000000" << invalid << 3.0;
        QTest::newRow("negative") << "-1" << invalid << 3.0;
        QTest::newRow("zero") << "0" << invalid << 3.0;
        QTest::newRow("fraction") << "2.5"
                                  << "Invalid quantity because of the decimal." << 3.0;
        QTest::newRow("blanks around") << " 4 "
                                       << "" << 4.0;
        // U+FF13 is the full-width form of 3 and counts as a digit for QChar::isDigit. The request
        // also holds 3, so the posted quantity would be the same either way and the message is
        // what shows the refusal.
        QTest::newRow("full-width digit") << QString(QChar(0xFF13)) << invalid << 3.0;
    }

    void aTypedQuantityIsReadOneWay() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        test::RequestFixture f;
        f.exec("UPDATE tbInvent SET OnHand = 100000000 WHERE ItemID = 'I01'");
        f.request("R1", "I01", 3);
        frmCommEntry w;
        test::openRequest(w);
        test::commitCell(w, 1, col::Issued, typed);
        QCOMPARE(Prompt::shownTexts().join("|"), message);
        Prompt::reset();
        Prompt::setScripted(true);
        if (!message.isEmpty()) {
            // The box still shows what was refused: a save takes it, refuses it again and posts nothing.
            w.cmdSave_Click();
            QCOMPARE(f.count("tbInvStockCard"), 0);
            // Moving off the cell gives up the refused text, so the second save finds the line's
            // own 3 and posts it.
            w.grdItemList->setCurrentCell(0, col::Code);
        }
        w.cmdSave_Click();
        QTEST(f.scalar("SELECT Quantity FROM tbInvStockCard").toDouble(), "posted");
        QFETCH(double, posted);
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard").toDouble(), posted * 10);
    }
};

TABLORA_TEST(CommEntryPostingFaults)
#include "tst_CommEntryPostingFaults.moc"
