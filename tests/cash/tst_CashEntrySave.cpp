/*
 * Drives the cash entry window as a cashier would and checks what a save leaves in the database,
 * on the slip and in the window. A test builds its own CashFixture, sets the global switches it
 * needs, opens frmCashEntry, enters lines and clicks a button, then reads the tables back with
 * SQL. The fixture is declared before the window, so it is destroyed after it. Prompts and dialogs
 * are recorded by Prompt or answered by a handler queued before the click, and printing goes to a
 * sink installed with setPrintSink, which outlives a test and is therefore cleared at its end.
 * Helpers at the top turn window, stored rows and slip text into the same centavo figures so that
 * they can be compared exactly.
 */
#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "cash/assessment/AssessmentReprint.h"
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "cash/invoices/frmSISequence.h"
#include "platform/AppError.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/frmView.h"
#include "support/Guards.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {
// The whole log text must match, not a part of it, so a count of 1 also proves the wording and the
// number. The text is bound, which lets a name with an apostrophe through.
int auditLines(test::Fixture& f, const QString& text) { return f.count("tbInvUserLog", "LogText = ?", {text}); }
// A column name cannot be bound as a parameter, so it is put into the SQL text; callers pass
// literals. The value read is the next number to be given out, not the last one used.
qint64 counter(test::Fixture& f, const char* column) {
    return f.scalar(QStringLiteral("SELECT %1 FROM BILLING..tbAssessmentNum").arg(QLatin1String(column))).toLongLong();
}
// A site that gives seniors 20 % and names the discount's type on each line.
void useSeniorDiscounts() {
    // These are globals shared by all windows, not settings of one window. Callers set them before
    // they build a window, so that it opens in the senior layout.
    gOptDiscountType = true;
    gInvSwitch106 = true;
    gSeniorRate = 20;
}

// The cashier changes the line's price in the price dialog.
void reprice(frmCashEntry& w, int row, const QString& price) {
    // The answer has to be arranged before the double click, because the click opens the dialog
    // that uses it. Window rows count from 1 while grid cells count from 0, hence row - 1.
    double shown = 0;
    test::answerPrice(price, &shown);
    w.grdItemList->setCurrentCell(row - 1, cashcol::SellingPrice);
    w.presenter->grdItemList_DblClick();
}

// A figure as the window and the slip write it, in centavos.
qint64 centavos(QString text) { return qRound64(text.remove(u',').toDouble() * 100); }
// Rounding to whole centavos lets figures be compared as integers, free of floating-point residue:
// 69.66964 becomes 6967, as does "69.67". The text form above first drops thousands commas, so
// "1,234.50" gives 123450; an empty or unreadable text gives 0.
qint64 centavos(double value) { return qRound64(value * 100); }

// One line's figures: quantity, the price the gross is made of, gross, discount, VAT taken off, net.
struct Figures {
    // Quantity stays a double because fractions such as half a unit are sold. The order of the
    // members matters: readSlip and shownLine fill the struct by position, so a member added or
    // moved here must be moved there too.
    double quantity = 0;
    qint64 price = 0, gross = 0, discount = 0, vat = 0, net = 0;
};

// The slip as the customer reads it: its lines' last six figures and its footer's totals.
struct PrintedSlip {
    // Holds the lines in the order they are printed, so index 0 is compared with the window's row
    // 1 and with the first stored row.
    QVector<Figures> lines;
    // Keyed by the printed label, such as "AMOUNT DUE". Asking for a label that was not printed
    // yields 0, not an error.
    QMap<QString, qint64> footer;
};

// Goes through the slip's text line by line: a line that is a footer total goes to the map, a line
// with at least six figures becomes an item line, and the rest is passed over. Nothing tells the
// caller about lines passed over, so the caller has to check the number of lines found.
PrintedSlip readSlip(const QString& text) {
    // Takes a number that stands alone: the look-behind and look-ahead reject digits joined to
    // letters, dots or slashes. "PH000005" and a date written with slashes give no figure, but the
    // 500 of "500 MG" does, which is why only the last six figures of a line are used.
    static const QRegularExpression figure(QStringLiteral(R"((?<![\w./-])-?\d[\d,]*(?:\.\d+)?(?![\w./]))"));
    // The anchors demand a line holding nothing but a label and an amount with two decimals, so a
    // column heading "Gross" or a line such as "Discount: Senior Citizen" is not taken for a
    // total.
    static const QRegularExpression total(
        QStringLiteral(R"(^\s*(Gross|Discount|VAT|AMOUNT DUE)\s+(-?[\d,]+\.\d\d)\s*$)"));
    PrintedSlip slip;
    for (const QString& line : text.split(u'\n')) {
        // Totals are looked for first and skip the item scan. A label printed twice keeps its
        // later amount.
        if (const QRegularExpressionMatch m = total.match(line); m.hasMatch()) {
            slip.footer[m.captured(1)] = centavos(m.captured(2));
            continue;
        }
        QStringList figures;
        for (auto it = figure.globalMatch(line); it.hasNext();) figures << it.next().captured();
        // Fewer than six figures means a heading, a name or some other text, since an item line
        // ends in quantity, price, gross, discount, VAT and net.
        if (figures.size() < 6) continue;
        // Numbers in the description come before the six columns. "PARACETAMOL 500 MG TABLET" adds
        // a seventh figure at the front, and mid(7 - 6) drops it.
        figures = figures.mid(figures.size() - 6);
        // The explicit QString copy is needed because remove() changes the text it is called on.
        // The figures are handed over in the order in which Figures declares its members.
        slip.lines << Figures{QString(figures[0]).remove(u',').toDouble(),
                              centavos(figures[1]),
                              centavos(figures[2]),
                              centavos(figures[3]),
                              centavos(figures[4]),
                              centavos(figures[5])};
    }
    return slip;
}

// What the window shows of a line.
Figures shownLine(frmCashEntry& w, int row) {
    // Reads a cell as text and rounds it to centavos, so a cell showing five decimals can still be
    // compared with a slip that prints two. Rows count from 1 here.
    const auto at = [&](int c) { return centavos(w.lines->text(row, c)); };
    return {w.lines->text(row, cashcol::Quantity).toDouble(),
            at(cashcol::UnitPrice),
            at(cashcol::Gross),
            at(cashcol::Discount),
            at(cashcol::VAT),
            at(cashcol::Amount)};
}

// What the save stored of the assessment's lines, in their order.
QVector<Figures> storedLines(test::Fixture& f, const QString& refNum) {
    QVector<Figures> lines;
    // Ordering by AssessmentID returns the lines as they were inserted. Callers match them by
    // index with the window's rows, so another order would compare different items.
    Recordset rs = f.db().open(
        "SELECT Quantity, UnitPrice, Amount, Discount, VatAmount FROM BILLING..tbCashAssessment WHERE "
        "RefNum = CAST(? AS VARCHAR(255)) ORDER BY AssessmentID",
        {refNum});
    for (; !rs.eof(); rs.MoveNext()) {
        // The row holds no gross, so it is rebuilt from price, quantity and VAT. Two pieces at
        // 5.60 with VAT are stored at 5.00 with a VatAmount of 1.20: 5.00 x 2 + 1.20 gives back
        // 11.20. Without a VAT deduction the gross is simply price times quantity.
        Figures l;
        l.quantity = rs.value("Quantity").toDouble();
        // For a senior this is the price without VAT, so it differs from the price shown and
        // printed; compare it with those only where no VAT was dropped.
        l.price = centavos(rs.value("UnitPrice").toDouble());
        l.discount = centavos(rs.value("Discount").toDouble());
        l.vat = centavos(rs.value("VatAmount").toDouble());
        l.net = centavos(rs.value("Amount").toDouble());
        // The stored price is without the VAT a senior's line drops.
        l.gross = centavos(rs.value("UnitPrice").toDouble() * l.quantity) + l.vat;
        lines << l;
    }
    return lines;
}
}  // namespace

// Saving an assessment: its number, its lines for the cashier, the print buffer and the slip.
class CashEntrySave : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so the report
    // setting holds for every case without the tests repeating it.
    void init() { test::useSourceReports(); }

    // Follows one plain save through to the cashier's list and a revocation. The lines come to 10
    // x 5.00 = 50.00 and 2 x 10.00 = 20.00, which the list must show as one assessment of 70.00.
    void saveStoresTheAssessmentForTheCashier() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // The apostrophe is deliberate: it would end the string in any SQL or log text built by
        // pasting the name in.
        w.txtPatName->setText("O'BRIEN, MARK");
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, "100002", "2");
        w.cmdSave->click();
        QVERIFY(test::dialogShown("frmChargeslip"));
        QCOMPARE(w.mRefNum, QString("PH000005"));
        // The counter stood at 5, which the save used for PH000005, and now holds the next number.
        QCOMPARE(counter(f, "assessmentnum"), 6);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH000005' AND RevenueID = 'PH' AND Name = ?",
                         {"O'BRIEN, MARK"}),
                 2);
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toDouble(), 50.0);
        QCOMPARE(f.scalar("SELECT CheckerID FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toString(),
                 QString("C1"));
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : O'BRIEN, MARK | Assessment# : PH000005"), 1);
        // The window is ready for the next customer.
        QVERIFY(w.lines->allBlank());
        // "CASH" is the name the window falls back to once it has been cleared, not a leftover of
        // the saved customer.
        QCOMPARE(w.txtPatName->text(), QString("CASH"));
        // The main window's unpaid list shows it, and it can be revoked there.
        Recordset open = f.db().call("Pharma_AssessmentList", {"1"});
        QCOMPARE(open.text("Assessment #"), QString("PH000005"));
        QCOMPARE(open.value("Amount").toDouble(), 70.0);
        // The revocation runs inside a unit of work that is committed explicitly. It reports 2, as
        // many as the lines saved under the number.
        UnitOfWork revoke(f.db());
        QCOMPARE(f.db().call("Pharma_CashRevokeAssessment", {"PH000005"}).value("Revoked").toInt(), 2);
        revoke.commit();
    }

    // The item master takes codes of 30 characters, the stock card of 15: an assessment of a longer one could
    // be paid for and never posted, or be stored cut as another item's. It is refused before anything is
    // written, with the limit, and the window keeps its line.
    void anItemCodeTheStockCardCannotTakeIsRefused_data() {
        // The rows sit on both sides of the limit: 15 is the longest code accepted, 16 the
        // shortest refused, and 30 the longest the item master takes.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saved");
        QTest::newRow("15 characters") << "123456789012345" << true;
        QTest::newRow("16 characters") << "1234567890123456" << false;
        QTest::newRow("20 characters") << "12345678901234567890" << false;
        QTest::newRow("30 characters") << "123456789012345678901234567890" << false;
    }
    void anItemCodeTheStockCardCannotTakeIsRefused() {
        QFETCH(QString, code);
        QFETCH(bool, saved);
        test::CashFixture f;
        f.item(code, "PARACETAMOL", "500 MG TABLET", 6, 5, 100);
        frmCashEntry w;
        test::openWindow(w);
        w.txtPatName->setText("O'BRIEN, MARK");
        // A valid line comes before the one under test, so the refusal can be seen to hold for the
        // whole assessment and not just for the bad line.
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, code, "2");
        // Proves that the grid took the code uncut; otherwise the save could pass by judging a
        // shortened code.
        QCOMPARE(w.lines->text(2, cashcol::Code), code);
        // Clears the prompts gathered while the window was filled, because the messages are later
        // compared as a complete list.
        Prompt::reset();
        // Declared right before the click, so it covers what the save sends and not the setup
        // above.
        test::SentToServer sent;
        w.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "ItemID = ?", {code}), saved ? 1 : 0);
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
        // The accepted code is done here; the checks below describe a refusal.
        if (saved) return;
        QCOMPARE(test::shownMessages(),
                 QStringList{QStringLiteral("The item code %1 has %2 characters; the stock card takes at most 15. "
                                            "Nothing was saved: give the item a code of at most 15 characters in "
                                            "the item master.")
                                 .arg(code)
                                 .arg(code.size())});
        // No row of either line, no print row and no number spent: the check comes before the
        // first write, so there is no gap in the numbering.
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(counter(f, "assessmentnum"), 5);
        QCOMPARE(w.lines->text(2, cashcol::Code), code);
        QCOMPARE(w.lines->text(1, cashcol::Code), QString("100001"));
    }

    // A name pasted with a spreadsheet cell's line break or tab, a control character or a mark that turns the
    // text's direction.
    void aPastedNameIsStoredAndLoggedWithoutHiddenMarks_data() {
        // The cases differ only in the hidden character; all must end as the same visible name.
        QTest::addColumn<QString>("pasted");
        QTest::newRow("line break after") << QString("O'BRIEN, MARK\r\n");
        QTest::newRow("tab before") << QString("\tO'BRIEN, MARK");
        QTest::newRow("bell") << QString("O'BRIEN, \aMARK");
        QTest::newRow("right-to-left override") << QString("O'BRIEN, \u202EMARK");
        QTest::newRow("isolate") << QString("O'BRIEN, \u2067MARK\u2069");
    }
    void aPastedNameIsStoredAndLoggedWithoutHiddenMarks() {
        QFETCH(QString, pasted);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // The name goes in through the clipboard because paste is the path under test; setText
        // would skip the handling of pasted text. Selecting everything first makes the paste
        // replace the default name instead of adding to it.
        QApplication::clipboard()->setText(pasted);
        w.txtPatName->selectAll();
        w.txtPatName->paste();
        test::enterLine(w, 1, "100001", "10");
        w.cmdSave->click();
        QVERIFY(test::dialogShown("frmChargeslip"));
        // The table and the audit line are both checked, since they are written separately and
        // either could keep the hidden mark.
        QCOMPARE(f.scalar("SELECT Name FROM BILLING..tbCashAssessment WHERE RefNum = 'PH000005'").toString(),
                 QString("O'BRIEN, MARK"));
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : O'BRIEN, MARK | Assessment# : PH000005"), 1);
    }

    // Each box the save writes holds what its column or its procedure's parameter takes: a longer text is refused
    // as it is typed (tst_HeldBoxes), so the server never refuses the save (a text beyond its column) nor cuts it
    // without a word (beyond a parameter).
    void eachBoxHoldsWhatTheServerTakes_data() {
        // The columns are the box's object name, the switch to turn on (empty if none is needed),
        // the number of characters it may hold and the query that reads the saved value back.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("switchKey");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored");
        QTest::newRow("SC/PWD ID") << "txtSCPWDID"
                                   << "200" << 30 << "SELECT SCPWDID FROM tbPharmaChargePrint";
        QTest::newRow("S2 number") << "txtS2Number"
                                   << "201" << 30 << "SELECT S2ID FROM tbPharmaChargePrint";
        QTest::newRow("SC number") << "txtSCNumber"
                                   << "" << 50 << "SELECT SCNumber FROM BILLING..tbCashAssessment";
        QTest::newRow("doctor's code") << "txtDoctorID"
                                       << "" << 20 << "SELECT DoctorID FROM BILLING..tbCashAssessment";
    }
    // Types one character more than the box may hold, expects the surplus to be dropped, and then
    // saves to see that the full width arrives. A width of 30 means 31 sevens typed and 30 stored.
    void eachBoxHoldsWhatTheServerTakes() {
        QFETCH(QString, box);
        QFETCH(QString, switchKey);
        QFETCH(int, width);
        QFETCH(QString, stored);
        test::CashFixture f;
        useSeniorDiscounts();
        // The switch row goes in before the window is built, so that the window finds it when it
        // opens.
        if (!switchKey.isEmpty()) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)", {switchKey});
        // Save and Print needs somewhere to send the slip. This sink discards it, as the test is
        // about the stored text only.
        setPrintSink([](Report&) {});
        frmCashEntry w;
        test::openWindow(w);
        w.txtPatName->setText("SANTOS, ANA");
        test::enterLine(w, 1, "100001", "28");
        w.optSeniorCitizen->setChecked(true);
        // Looks the box up by object name; the names in the data rows must match those of the
        // window, as an unknown name gives a null pointer.
        auto* typed = w.findChild<QLineEdit*>(box);
        QVERIFY(!typed->isReadOnly());
        // Sends key by key, so the limit is met the way a typing cashier meets it.
        QTest::keyClicks(typed, QString(width + 1, u'7'));
        // Lets events posted by the typing run before the text is read, so a correction that
        // follows the keystroke is seen.
        QCoreApplication::processEvents();
        QCOMPARE(typed->text(), QString(width, u'7'));
        test::SentToServer sent;
        w.cmdPrintSave->click();
        QCOMPARE(f.scalar(stored).toString(), QString(width, u'7'));
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
        setPrintSink({});
    }

    // The server keeps only code page 1252: a name it would store as "??" is refused before the save.
    void aNameTheServerCannotKeepIsRefused() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        // The bytes are the UTF-8 form of U+1F600. Such a character takes two units in a QString,
        // which explains why it would be stored as two question marks and why the message has to
        // name the pair as one character.
        QApplication::clipboard()->setText(QString::fromUtf8("CRUZ, JUAN \xF0\x9F\x98\x80"));
        w.txtPatName->selectAll();
        w.txtPatName->paste();
        test::enterLine(w, 1, "100001", "10");
        w.cmdSave->click();
        QCOMPARE(Prompt::shownTexts().last(),
                 QString::fromUtf8("The patient or business name holds a character that cannot be stored: "
                                   "\xF0\x9F\x98\x80 (U+1F600). Please remove it."));
        QVERIFY(!test::dialogShown("frmChargeslip"));
        // The refusal comes before any write: no rows, and the counter still at 5. The entered
        // line stays, so the cashier only has to mend the name.
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(counter(f, "assessmentnum"), 5);
        QCOMPARE(w.lines->line(1).itemCode, QString("100001"));
    }

    // A registered name is the patient record's, filled in, not typed: one the server cannot keep whole never
    // keeps the patient from being served. The save writes it as the server keeps it and names the record to
    // correct.
    void aRegisteredNameIsSavedAsTheServerKeepsIt_data() {
        // Shows the two ways a registered name is altered. A character outside the code page
        // becomes a single question mark, the emoji included. A long name is cut at 80 characters:
        // "SANTOS, " takes 8, which leaves 72 of the 75 letters.
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a letter beyond the code page") << QString::fromUtf8("\xC4\x9Dis") << "SANTOS, ?is";
        QTest::newRow("an emoji") << QString::fromUtf8("ANA \xF0\x9F\x98\x80") << "SANTOS, ANA ?";
        QTest::newRow("longer than the server keeps") << QString(75, u'A') << "SANTOS, " + QString(72, u'A');
    }
    void aRegisteredNameIsSavedAsTheServerKeepsIt() {
        QFETCH(QString, firstName);
        QFETCH(QString, stored);
        test::CashFixture f;
        // The patient is written straight into the patient tables, because the name must reach the
        // window from the record and not through the box, where it would be refused.
        f.exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate) "
            "VALUES ('H7', 'SANTOS', ?, '', '1950-05-05')",
            {firstName});
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000102', 'H7', '')");
        frmCashEntry w;
        test::openWindow(w);
        test::selectInPatient(w, "2026000102");
        // The window still shows the name whole; it is altered only when the save writes it. Only
        // the start is compared, so text after the first name does not matter.
        QVERIFY(w.txtPatName->text().startsWith("SANTOS, " + firstName));
        test::enterLine(w, 1, "100001", "10");
        test::SentToServer sent;
        w.cmdSave->click();
        QVERIFY(test::dialogShown("frmChargeslip"));
        // This is a notice, not a refusal: the charge slip dialog has already been shown, and the
        // message, the stored name and the audit line all carry the same altered name.
        QCOMPARE(test::messages(),
                 QStringList{"The name in the patient record of hospital no. H7 holds what the server cannot keep; the "
                             "assessment takes it as \"" +
                             stored + "\". Please have the record corrected."});
        QCOMPARE(f.scalar("SELECT Name FROM BILLING..tbCashAssessment WHERE RefNum = 'PH000005'").toString(), stored);
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : " + stored + " | Assessment# : PH000005"), 1);
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
    }

    // The number is PH and at least six digits: 5 gives PH000005, while 1234567 keeps all seven.
    // With the counter at 0 the series goes on from the highest stored PH number: 41 gives 42, and
    // the counter becomes 43. SU12 has another prefix and PHABC no number, so neither counts. With
    // nothing stored the series starts at 1.
    void numbering_data() {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("next");
        QTest::newRow("counter") << qint64(5) << QStringList() << "PH000005" << qint64(6);
        QTest::newRow("seven digits") << qint64(1234567) << QStringList() << "PH1234567" << qint64(1234568);
        QTest::newRow("unset counter from the stored numbers")
            << qint64(0) << QStringList{"PH000041", "PH000007", "SU12", "PHABC"} << "PH000042" << qint64(43);
        QTest::newRow("unset counter, nothing stored") << qint64(0) << QStringList() << "PH000001" << qint64(2);
    }

    void numbering() {
        QFETCH(qint64, counter);
        QFETCH(QStringList, stored);
        test::CashFixture f;
        f.exec("UPDATE BILLING..tbAssessmentNum SET assessmentnum = ?", {counter});
        // Every row is given the revenue PH, even the one numbered SU12, so it can only be passed
        // over because of the number's own prefix.
        for (const QString& refNum : stored)
            f.exec("INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, RevenueID) VALUES (?, 'X', 'PH')", {refNum});
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "1");
        w.cmdSave->click();
        // QTEST compares with the data column of the given name, so the expected value needs no
        // QFETCH.
        QTEST(w.mRefNum, "number");
        // The fetched variable counter hides the helper of the same name; the leading :: reaches
        // the function.
        QTEST(::counter(f, "assessmentnum"), "next");
    }

    void seniorCitizenSaveAndPrint() {
        test::CashFixture f;
        useSeniorDiscounts();
        gUserPosition = "PHARMACIST";
        QStringList printed;
        QString slip;
        // Catches the report in place of a printer. The file names are collected in a list, so a
        // second or a wrong report shows up in the comparison below.
        setPrintSink([&](Report& r) {
            printed << QFileInfo(r.path()).fileName();
            slip = r.document().text();
        });
        frmCashEntry w;
        test::openWindow(w);
        QVERIFY(w.TypeB->isVisibleTo(&w));
        w.txtPatName->setText("SANTOS, ANA");
        test::enterLine(w, 1, "100001", "28");  // 140.00 gross
        test::enterLine(w, 2, "100007", "1");   // 560.00, VAT exempt
        w.optSeniorCitizen->setChecked(true);
        QCOMPARE(w.lines->text(1, cashcol::Taxable), QString("125.00"));
        QCOMPARE(w.lines->text(1, cashcol::Discount), QString("25.00"));
        QCOMPARE(w.lines->text(1, cashcol::Amount), QString("100.00"));
        QCOMPARE(w.lines->text(2, cashcol::Discount), QString("112.00"));
        QCOMPARE(w.lines->text(2, cashcol::Amount), QString("448.00"));
        // The total boxes drop trailing zeros whereas the grid writes two decimals, so the
        // expected texts differ in form.
        QCOMPARE(w.txtTotal->text(), QString("548"));
        QCOMPARE(w.txtDiscount->text(), QString("137"));
        w.cmdPrintSave->click();
        QCOMPARE(printed, QStringList{"AssessSlip.rpt"});
        QVERIFY2(slip.contains("SANTOS, ANA") && slip.contains("PH000005") && slip.contains("Senior Citizen"),
                 qPrintable(slip));
        QVERIFY2(slip.contains("AMOUNT DUE  548.00"), qPrintable(slip));
        // The print buffer's rows stay after the slip is printed, one for each line, marked with
        // the user and the assessment number.
        QCOMPARE(f.count("tbPharmaChargePrint", "UserID = ? AND Idnum = 'CASH' AND RefNum = 'PH000005'", {gUserCode}),
                 2);
        QCOMPARE(f.scalar("SELECT DiscountType FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toString(),
                 QString("CF"));
        QCOMPARE(f.scalar("SELECT DiscountRate FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toDouble(),
                 20.0);
        QCOMPARE(f.scalar("SELECT VATExempt FROM BILLING..tbCashAssessment WHERE ItemID = '100007'").toInt(), 1);
        QCOMPARE(auditLines(f, "Saved and Print Assessment under Patient : SANTOS, ANA | Assessment# : PH000005"), 1);
        // After a printed save the window also goes back to no discount, so the next customer does
        // not inherit the senior's.
        QVERIFY(w.lines->allBlank());
        QVERIFY(w.optNone->isChecked());
        // The sink's lambda refers to local variables of this function, so it must not stay
        // installed after the function ends.
        setPrintSink({});
    }

    // A reprint reads as the slip printed at the save: gross, discount, amount due and the discount's name.
    void aReprintReadsAsTheOriginal() {
        // The second line is where rounding shows: 20.00 / 1.12 = 17.857, less 20 % leaves 14.29.
        // With 100.00 from the first line the amount due is 114.29 out of a gross of 160.00.
        test::CashFixture f;
        useSeniorDiscounts();
        QString slip;
        setPrintSink([&](Report& r) { slip = r.document().text(); });
        frmCashEntry w;
        test::openWindow(w);
        w.txtPatName->setText("SANTOS, ANA");
        test::enterLine(w, 1, "100001", "28");  // 140.00 gross, 25.00 off the VAT-less 125.00
        test::enterLine(w, 2, "100002", "2");   // 20.00 gross, 3.57 off 17.86
        w.optSeniorCitizen->setChecked(true);
        w.cmdPrintSave->click();
        // The sink overwrites slip at each print, so the first text has to be copied before the
        // reprint.
        const QString original = slip;
        // Keeps only the lines about money, trimmed, so other text on the slip may differ.
        // "Discount" also catches the line naming the discount, which is therefore compared as
        // well.
        const auto amountLines = [](const QString& text) {
            QStringList kept;
            for (const QString& line : text.split(u'\n'))
                if (line.contains("Gross") || line.contains("Discount") || line.contains("AMOUNT DUE"))
                    kept << line.trimmed();
            return kept;
        };
        QVERIFY2(original.contains("Gross  160.00") && original.contains("AMOUNT DUE  114.29"), qPrintable(original));
        // Fills the print buffer again from the stored assessment. It must run before
        // openAssessSlip, which is also given the user and the doctor it returns.
        const assessment::ReprintLines stored = assessment::fillReprintBuffer("PH000005");
        QCOMPARE(stored.count, 2);
        // The refilled rows carry a NetAmount of 0, yet the reprint must show the same amount due
        // as the original, so its figures cannot come from that column.
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = 'PH000005' AND NetAmount = 0"), 2);
        assessment::printAssessSlip(assessment::openAssessSlip(
            {"SANTOS, ANA", stored.userId, "PH000005", stored.doctor, QString(), assessment::SlipKind::WalkIn}));
        QCOMPARE(amountLines(slip), amountLines(original));
        QVERIFY2(slip.contains("Discount: Senior Citizen"), qPrintable(slip));
        setPrintSink({});
    }

    // Half a unit at 8.95 is due 4.48 (rounded): the reprint prints the price the slip printed,
    // not 4.48 per half.
    void aReprintPrintsThePriceThatMadeTheGross() {
        // 0.5 x 8.95 is 4.475, stored as 4.48. Working the price back from that amount would give
        // 4.48 / 0.5 = 8.96, a centavo off. The row is inserted directly to fix exactly these
        // values.
        test::CashFixture f;
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, Description, Quantity, UnitPrice, Amount, "
            "userid, TaxableAmount, VatAmount) VALUES ('PH000108', 'SANTOS, ANA', '100002', 'HALF', 0.5, 8.95, "
            "4.48, 'E1', 4.48, 0)");
        QCOMPARE(assessment::fillReprintBuffer("PH000108").count, 1);
        // Joins the prices of all the buffer's rows into one text, so a second row would show as
        // "8.95 8.95" and fail. The inner query settles the order before the rows are joined.
        QCOMPARE(f.scalar("SELECT group_concat(printf('%.2f', OrigUnitPrice), ' ') FROM (SELECT OrigUnitPrice FROM "
                          "tbPharmaChargePrint WHERE RefNum = 'PH000108' ORDER BY ChargePrintID)")
                     .toString(),
                 QString("8.95"));
    }

    // The class layout's slip names the class chosen, not the hidden option None.
    void classLayoutSlipNamesTheClass() {
        // The senior switches are left alone here, so the discount is chosen by class. The sale is
        // 10 x 5.00 = 50.00, and the class takes 10.00 off.
        test::CashFixture f;
        QString slip;
        setPrintSink([&](Report& r) { slip = r.document().text(); });
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::applyClassDiscount(w, "CF-SENIOR CITIZENS DISCOUNT");
        w.cmdPrintSave->click();
        QVERIFY2(slip.contains("Discount: CF-SENIOR CITIZENS DISCOUNT"), qPrintable(slip));
        QVERIFY2(slip.contains("Gross  50.00") && slip.contains("AMOUNT DUE  40.00"), qPrintable(slip));
        setPrintSink({});
    }

    // With the regular VAT deduction every line's VAT split and discount keep five decimals, as saved.
    void regularVatDeductionKeepsFiveDecimals() {
        // The VAT is split off but stays in the net: 76.50 / 1.12 = 68.30357 taxable and 8.19643
        // VAT. Ten percent of the taxable part is 6.83036, and 76.50 - 6.83036 = 69.66964. Only
        // the total box rounds, to 69.67.
        test::CashFixture f;
        gClientCode = "UJB";
        gInvSwitch106 = true;
        f.item("100008", "MEFENAMIC ACID", "500 MG CAPSULE", 8.5, 8.5, 100);
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100008", "9");  // 76.50 with VAT
        w.chkTypeA->setChecked(true);
        // findText gives -1 for a text that is not in the list, which would leave no class
        // selected, so the text must match the entry exactly.
        w.cboClass->setCurrentIndex(w.cboClass->findText("OD-OTHER DISCOUNT"));
        w.cmbA->setEditText("10");
        w.cmdApplyA->click();
        QCOMPARE(w.lines->text(1, cashcol::Taxable), QString("68.30357"));
        QCOMPARE(w.lines->text(1, cashcol::VAT), QString("8.19643"));
        QCOMPARE(w.lines->text(1, cashcol::Discount), QString("6.83036"));
        QCOMPARE(w.lines->text(1, cashcol::Amount), QString("69.66964"));
        QCOMPARE(w.txtTotal->text(), QString("69.67"));
        w.cmdSave->click();
        // Reads the values back with all five decimals; rounding to 6.83 anywhere on the way to
        // the table would fail here.
        QCOMPARE(f.scalar("SELECT Discount FROM BILLING..tbCashAssessment WHERE ItemID = '100008'").toDouble(),
                 6.83036);
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbCashAssessment WHERE ItemID = '100008'").toDouble(), 69.66964);
        QCOMPARE(f.scalar("SELECT TaxableAmount FROM BILLING..tbCashAssessment WHERE ItemID = '100008'").toDouble(),
                 68.30357);
    }

    // With the hospital's employee discount each line is saved with its employee discount.
    void employeeDiscountIsSavedWithEachLine() {
        // The discount comes from MarkupOut, which is set for the first item only. It is recorded
        // beside the line and not deducted: Discount is 4.5 while Amount stays 10 x 5.00 = 50.00.
        test::CashFixture f;
        gEmployeeDiscountPH = true;
        f.exec("UPDATE tbInvent SET MarkupOut = 4.5 WHERE ItemID = '100001'");
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, "100002", "2");
        w.cmdSave->click();
        QCOMPARE(f.scalar("SELECT Discount FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toDouble(), 4.5);
        QCOMPARE(f.scalar("SELECT Discount FROM BILLING..tbCashAssessment WHERE ItemID = '100002'").toDouble(), 0.0);
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbCashAssessment WHERE ItemID = '100001'").toDouble(), 50.0);
    }

    // The item's manufacturer's discount rides with its line as the card discount.
    void manufacturersDiscountIsSavedAsTheCardDiscount() {
        // The first item has both a percentage and an amount, and the percentage wins: 5, not 10.
        // The second has only an amount, which is stored as it is, not multiplied by the quantity
        // of 2. An item with neither gets 0.
        test::CashFixture f;
        f.exec("UPDATE tbInvent SET MacDiscPercent = 5, MacDiscAmount = 10 WHERE ItemID = '100001'");
        f.exec("UPDATE tbInvent SET MacDiscAmount = 7.5 WHERE ItemID = '100002'");
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        test::enterLine(w, 2, "100002", "2");
        test::enterLine(w, 3, "100003", "1");
        QCOMPARE(w.lines->line(1).sale.macDiscPercent, 5.0);
        QCOMPARE(w.lines->line(2).sale.macDiscAmount, 7.5);
        w.cmdSave->click();
        const auto cardDiscount = [&f](const char* item) {
            return f.scalar("SELECT CardDiscount FROM BILLING..tbCashAssessment WHERE ItemID = ?", {item}).toDouble();
        };
        QCOMPARE(cardDiscount("100001"), 5.0);
        QCOMPARE(cardDiscount("100002"), 7.5);
        QCOMPARE(cardDiscount("100003"), 0.0);
    }

    // A slip that cannot be printed leaves the saved assessment and the program running.
    void aFailedSlipKeepsTheSave() {
        test::CashFixture f;
        // The sink throws where the printer would fail. By then the assessment has to be
        // committed, or the error would take it along.
        setPrintSink([](Report&) { throw AppError(482, "Printer", "Printer error"); });
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "1");
        w.cmdPrintSave->click();
        // An error that got past the window's own handling would ask the program to end; a failed
        // print must stay a message.
        QVERIFY(!programEndRequested());
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH000005'"), 1);
        // The message has to give the number, because the cashier needs it to find the assessment
        // for a reprint.
        QCOMPARE(Prompt::shownTexts().last(), QString("The assessment was saved under PH000005, but its slip could not "
                                                      "be printed: Printer error. Reprint it from the list of "
                                                      "assessments."));
        // The audit line tells the save, not a print.
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Saved Assessment under Patient : %PH000005'"), 1);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE '%and Print%'"), 0);
        setPrintSink({});
    }

    // Lets the first line be stored and makes the second fail, so the test shows that a line
    // already inserted is taken back along with the number, the print rows and the audit entry.
    void aFailureMidSaveLeavesNothing() {
        test::CashFixture f;
        // The trigger aborts the insert of item 100002 only, with a text that can be recognised in
        // the message shown to the cashier.
        f.exec(
            "CREATE TRIGGER BILLING.failSecondLine BEFORE INSERT ON tbCashAssessment WHEN NEW.ItemID = '100002' "
            "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "1");
        test::enterLine(w, 2, "100002", "1");
        w.cmdSave->click();
        QVERIFY(!programEndRequested());
        // Only the start of the message is compared; the text after "Nothing was saved." is left
        // open.
        QVERIFY(Prompt::shown().last().text.startsWith("The save failed: disk full\r\nNothing was saved."));
        QVERIFY(w.isVisible());
        // The lines are still in the window, so the cashier can save again without entering them
        // anew.
        QCOMPARE(w.lines->line(2).itemCode, QString("100002"));
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(counter(f, "assessmentnum"), 5);
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE 'Saved%'"), 0);
    }

    // A line is written as "code:quantity", and nothing after the colon means that no quantity is
    // entered. Item 100009 is created with a price of zero, so it has a quantity but no amount.
    void validationRefusals_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accessCode");
        QTest::newRow("no lines") << QStringList() << "Item list empty." << false;
        QTest::newRow("line without quantity")
            << QStringList{"100001:1", "100004:"} << "Enter quantity for LOSARTAN 50 MG TABLET." << false;
        QTest::newRow("access code refused") << QStringList{"100001:1"} << "Invalid Password." << true;
        QTest::newRow("line without an amount")
            << QStringList{"100001:1", "100009:2"}
            << "Please check the quantity or amount of the assessed items. Some entries have zero value!" << false;
    }

    void validationRefusals() {
        QFETCH(QStringList, lines);
        QFETCH(bool, accessCode);
        test::CashFixture f;
        f.item("100009", "SAMPLE", "FREE SAMPLE", 0, 0, 100);
        // Turns on the question for the access code. No answer is queued for it, so the save gets
        // no valid code and refuses.
        gHasValidation = accessCode;
        frmCashEntry w;
        test::openWindow(w);
        int row = 1;
        for (const QString& l : lines) {
            // Code and quantity are typed into their cells separately, since one case needs a line
            // that stops after the code. section(':', 0, 0) is the part before the colon and
            // section(':', 1) the rest.
            test::typeInCell(w, row, cashcol::Code, l.section(u':', 0, 0));
            if (!l.section(u':', 1).isEmpty()) test::typeInCell(w, row, cashcol::Quantity, l.section(u':', 1));
            ++row;
        }
        w.cmdSave->click();
        QTEST(Prompt::shownTexts().last(), "message");
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(counter(f, "assessmentnum"), 5);
    }

    void previewStoresNothing() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "3");
        QString previewed;
        // The handler runs while the preview is open and has to be queued before the click. The
        // cast assumes that the next dialog is the preview, which the dialogShown check below
        // confirms.
        Prompt::queueDialog([&](QDialog* d) {
            if (auto report = static_cast<frmView*>(d)->report()) previewed = report->document().text();
        });
        w.cmdPrintPreview->click();
        QVERIFY(test::dialogShown("frmView"));
        QVERIFY2(previewed.contains("PARACETAMOL 500 MG TABLET") && previewed.contains("AMOUNT DUE  15.00"),
                 qPrintable(previewed));
        // A preview uses the word PREVIEW as its number, so it takes none from the counter, but it
        // does write print rows under that word.
        QCOMPARE(w.mRefNum, QString("PREVIEW"));
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(counter(f, "assessmentnum"), 5);
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = 'PREVIEW'"), 1);
        // A second preview replaces the rows of the first: the count stays at 1, where adding to
        // them would give 2 and print the item twice.
        w.cmdPrintPreview->click();
        QCOMPARE(f.count("tbPharmaChargePrint", "RefNum = 'PREVIEW'"), 1);
        QCOMPARE(w.lines->text(1, cashcol::Code), QString("100001"));
    }

    // Pre-numbered slips use a counter of their own, shown in the box as PH and eight digits. Two
    // saves move it from 123 to 125, while assessmentnum stays at 5 throughout.
    void preNumberedSaves() {
        test::CashFixture f;
        gPreNumberAssessment = true;
        setPrintSink([](Report&) {});
        frmCashEntry w;
        test::openWindow(w);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000123"));
        test::enterLine(w, 1, "100001", "2");
        w.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000123'"), 1);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000124"));
        QCOMPARE(counter(f, "PreNumberAssessment"), 124);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);  // a plain pre-numbered save prints nothing
        // Save and Print takes the counter's number, and the box follows the counter.
        test::enterLine(w, 1, "100002", "1");
        w.cmdPrintSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000124'"), 1);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000125"));
        QCOMPARE(counter(f, "assessmentnum"), 5);
        // A number already used is refused.
        f.exec("UPDATE BILLING..tbAssessmentNum SET PreNumberAssessment = 124");
        // Puts the window back on a number that has been stored, in the box as well as in the
        // counter, as if the series had been set back by mistake.
        w.txtRefNum->setText("PH00000124");
        test::enterLine(w, 1, "100001", "1");
        w.cmdSave->click();
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Cash slip number already exists! Please check your series number."));
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000124'"), 1);
        // Save and Print refuses it too, and the counter stays for the cashier to mend.
        Prompt::reset();
        // The second button goes by its own path to the same check. Prompts were cleared first, so
        // the list compared must hold this one refusal and nothing else.
        w.cmdPrintSave->click();
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"Cash slip number already exists! Please check your series number."});
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000124'"), 1);
        QCOMPARE(counter(f, "PreNumberAssessment"), 124);
        QCOMPARE(w.lines->text(1, cashcol::Code), QString("100001"));
        setPrintSink({});
    }

    // Two cashiers save at once: each assessment is stored once, under a number of its own.
    void twoCashiersEachSaveTheirAssessmentOnce() {
        // Both windows are opened and filled before either saves. A number taken at opening would
        // be the same in both, so the test passes only if it is taken at the save: 5, then 6,
        // leaving the counter at 7.
        test::CashFixture f;
        frmCashEntry first;
        test::openWindow(first);
        test::enterLine(first, 1, "100001", "2");
        frmCashEntry second;
        test::openWindow(second);
        test::enterLine(second, 1, "100002", "1");
        first.cmdSave->click();
        // The second window is made active first, as it would be when its cashier works in it.
        QApplication::setActiveWindow(&second);
        second.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 2);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH000005' AND ItemID = '100001' AND Quantity = 2"), 1);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH000006' AND ItemID = '100002' AND Quantity = 1"), 1);
        QCOMPARE(counter(f, "assessmentnum"), 7);
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : CASH | Assessment# : PH000005"), 1);
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : CASH | Assessment# : PH000006"), 1);
    }

    // Each counter keeps its own customer and discount: a senior's window saved after a plain
    // walk-in's stores the senior's name and discount on its lines only.
    void twoCountersSaveEachTheirOwnCustomer() {
        // The senior's window is filled first but saved last, with another window opened and saved
        // in between. Name or discount kept in shared state would be overwritten by the walk-in,
        // whose assessment takes PH000005.
        test::CashFixture f;
        useSeniorDiscounts();
        frmCashEntry senior;
        test::openWindow(senior);
        senior.txtPatName->setText("SANTOS, ANA");
        test::enterLine(senior, 1, "100001", "28");
        senior.optSeniorCitizen->setChecked(true);
        frmCashEntry walkIn;
        test::openWindow(walkIn);
        walkIn.txtPatName->setText("REYES, PEDRO");
        test::enterLine(walkIn, 1, "100002", "2");
        walkIn.cmdSave->click();
        QApplication::setActiveWindow(&senior);
        senior.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        // The column name is put into the text because it cannot be bound, while the number is.
        // Each assessment has a single line, so one value is the whole answer.
        const auto row = [&](const char* column, const char* refNum) {
            return f.scalar(
                QStringLiteral("SELECT %1 FROM BILLING..tbCashAssessment WHERE RefNum = ?").arg(QLatin1String(column)),
                {QString::fromLatin1(refNum)});
        };
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 2);
        QCOMPARE(row("Name", "PH000005").toString(), QString("REYES, PEDRO"));
        QCOMPARE(row("ItemID", "PH000005").toString(), QString("100002"));
        // The walk-in's window had no discount chosen; 20 here would mean that the senior's choice
        // had leaked into it.
        QCOMPARE(row("DiscountRate", "PH000005").toDouble(), 0.0);
        QCOMPARE(row("Name", "PH000006").toString(), QString("SANTOS, ANA"));
        QCOMPARE(row("ItemID", "PH000006").toString(), QString("100001"));
        QCOMPARE(row("DiscountType", "PH000006").toString(), QString("CF"));
        QCOMPARE(row("DiscountRate", "PH000006").toDouble(), 20.0);
    }

    // Both windows open showing 123, and the other one saves first. This window's box is then out
    // of date, and saving must refuse the number instead of quietly taking the next one, which
    // would not match the printed form.
    void preNumberedSavesUnderTheBoxNumberOnce() {
        test::CashFixture f;
        gPreNumberAssessment = true;
        frmCashEntry here;
        test::openWindow(here);
        QCOMPARE(here.txtRefNum->text(), QString("PH00000123"));
        test::enterLine(here, 1, "100001", "2");
        {
            // The inner scope ends the other window before this one goes on; what it did remains
            // only in the database.
            frmCashEntry there;
            test::openWindow(there);
            test::enterLine(there, 1, "100002", "1");
            there.cmdSave->click();
            QCOMPARE(there.txtRefNum->text(), QString("PH00000124"));
        }
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000123' AND ItemID = '100002'"), 1);

        // The box still shows the number the other workstation used: refused, the window keeps its lines.
        Prompt::reset();
        here.cmdSave->click();
        QCOMPARE(test::shownTexts(), QStringList{"Cash slip number already exists! Please check your series number."});
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 1);
        // The refusal leaves the counter at 124, where the other window's save put it.
        QCOMPARE(counter(f, "PreNumberAssessment"), 124);
        QCOMPARE(here.txtRefNum->text(), QString("PH00000123"));
        QCOMPARE(here.lines->text(1, cashcol::Code), QString("100001"));
        QCOMPARE(auditLines(f, "Saved Assessment under Patient : CASH | Assessment# : PH00000123"), 1);

        // The counter moved on elsewhere: the lines go under the box's number all the same.
        here.txtRefNum->setText("PH00000150");
        // The box says 150 and the counter 200. The lines are stored under 150, the counter goes
        // on from its own value to 201, and the box then shows that, so a number typed by hand
        // does not pull the series back.
        f.exec("UPDATE BILLING..tbAssessmentNum SET PreNumberAssessment = 200");
        here.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000150' AND ItemID = '100001'"), 1);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000200'"), 0);
        QCOMPARE(counter(f, "PreNumberAssessment"), 201);
        QCOMPARE(here.txtRefNum->text(), QString("PH00000201"));
    }

    // Stock another workstation took since the quantity was entered: where the site forbids stock
    // below zero the assessment stores nothing, keeps its number and lines, and says why after the
    // rollback; elsewhere it is stored as entered.
    void stockTakenSinceEntry_data() {
        // The refusal is tried under both ways of numbering because they use separate counters and
        // both must stay put. The last row is the counter-case, where the same shortage is stored
        // as entered.
        QTest::addColumn<bool>("preNumbered");
        QTest::addColumn<bool>("forbidsBelowZero");
        QTest::newRow("numbered") << false << true;
        QTest::newRow("pre-numbered") << true << true;
        QTest::newRow("below zero allowed") << false << false;
    }
    void stockTakenSinceEntry() {
        QFETCH(bool, preNumbered);
        QFETCH(bool, forbidsBelowZero);
        test::CashFixture f;
        gPreNumberAssessment = preNumbered;
        // Go by the effect and not by the name: true is the setting under which the save refuses
        // stock below zero.
        gAllowZeroOnHand = forbidsBelowZero;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100002", "2");
        // Lowers the stock behind the window's back after 2 were accepted. With 1 left, only a
        // fresh look at the database during the save can notice it.
        f.exec("UPDATE tbInvent SET OnHand = 1 WHERE ItemID = '100002' AND LocationID = '20'");
        w.cmdSave->click();
        if (!forbidsBelowZero) {
            QCOMPARE(f.count("BILLING..tbCashAssessment", "ItemID = '100002' AND Quantity = 2"), 1);
            return;
        }
        QCOMPARE(test::shownTexts(),
                 QStringList{"AMOXICILLIN 500 MG CAPSULE ==> Stock is not available to fill Prescription. Please "
                             "enter quantity not greater than the stock onhand."});
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        // Both counters are checked whichever way of numbering is in use, so neither may move on a
        // refusal.
        QCOMPARE(counter(f, "assessmentnum"), 5);
        QCOMPARE(counter(f, "PreNumberAssessment"), 123);
        QVERIFY(!test::dialogShown("frmChargeslip"));
        // Without pre-numbering the box has nothing to show, hence the empty text.
        QCOMPARE(w.txtRefNum->text(), preNumbered ? QString("PH00000123") : QString());
        QCOMPARE(w.lines->text(1, cashcol::Code), QString("100002"));
        QCOMPARE(w.lines->line(1).issuedQuantity(), 2.0);
    }

    // What is typed is reduced to its digits and padded to eight: 12 and ph12 both give
    // PH00000012. Nine digits keep the last eight, so 123456789 becomes 23456789. Letters and a
    // number already stored are refused, and then box and counter stay at 123.
    void f1EditsTheNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("message");
        QTest::newRow("digits") << "12"
                                << "PH00000012" << qint64(12) << "";
        QTest::newRow("with the prefix") << "ph12"
                                         << "PH00000012" << qint64(12) << "";
        QTest::newRow("the last eight digits") << "PH123456789"
                                               << "PH23456789" << qint64(23456789) << "";
        QTest::newRow("letters") << "ABC"
                                 << "PH00000123" << qint64(123) << "Cash slip number is not valid. Pls Check!";
        QTest::newRow("used") << "77"
                              << "PH00000123" << qint64(123)
                              << "Cash slip number already exists! Please check your series number.";
    }

    void f1EditsTheNumber() {
        QFETCH(QString, typed);
        test::CashFixture f;
        gPreNumberAssessment = true;
        // Stores number 77 so that the last data row has a number already in use to run into.
        f.exec("INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, RevenueID) VALUES ('PH00000077', 'X', 'PH')");
        frmCashEntry w;
        test::openWindow(w);
        // The handler works the dialog while it is open, so it must be queued before F1 is
        // pressed. It fills the box, and the click on OK starts the check of the number.
        Prompt::queueDialog([typed](QDialog* d) {
            auto* dialog = static_cast<frmChangeInvoiceNumber*>(d);
            dialog->txtCashNumber->clear();
            QTest::keyClicks(dialog->txtCashNumber, typed);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        // The window has to be active before the key is sent, so that F1 arrives as it would from
        // a cashier's keyboard.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QTEST(w.txtRefNum->text(), "box");
        QTEST(counter(f, "PreNumberAssessment"), "counter");
        QFETCH(QString, message);
        if (!message.isEmpty()) QCOMPARE(Prompt::shownTexts().last(), message);
    }

    // By keyboard: the number typed over the one shown, Enter takes it and moves to OK, Enter again stores it.
    void f1TakesTheNumberByKeyboard() {
        test::CashFixture f;
        gPreNumberAssessment = true;
        frmCashEntry w;
        test::openWindow(w);
        Prompt::queueDialog([](QDialog* d) {
            auto* dialog = static_cast<frmChangeInvoiceNumber*>(d);
            // A failed check inside the handler leaves only the handler, not the test function;
            // the failure is still recorded.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // The box is not cleared first. Getting PH00000045 therefore proves that its old text
            // is selected when the dialog opens; otherwise the digits would be added to the old
            // number.
            QTest::keyClicks(dialog->txtCashNumber, "45");
            QTest::keyClick(dialog->txtCashNumber, Qt::Key_Return);
            QCOMPARE(dialog->txtCashNumber->text(), QString("PH00000045"));
            // The first Enter only completes the number and moves the focus, which gives the
            // cashier a chance to read it before the second Enter stores it.
            QVERIFY(dialog->cmdOK->hasFocus());
            QTest::keyClick(dialog->cmdOK, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000045"));
        QCOMPARE(counter(f, "PreNumberAssessment"), 45);
    }

    // With no counter row yet, the number set makes the row: the next save takes it, and the series goes on
    // after it on every workstation, in step with the pre-printed forms.
    void f1SetsTheSeriesWithoutACounterRow() {
        test::CashFixture f;
        gPreNumberAssessment = true;
        // Removes the row altogether, which is different from a counter at 0: an UPDATE would find
        // nothing to change, so setting the number has to insert the row.
        f.exec("DELETE FROM BILLING..tbAssessmentNum");
        frmCashEntry w;
        test::openWindow(w);
        Prompt::queueDialog([](QDialog* d) {
            auto* dialog = static_cast<frmChangeInvoiceNumber*>(d);
            dialog->txtCashNumber->clear();
            QTest::keyClicks(dialog->txtCashNumber, "500");
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000500"));
        QCOMPARE(f.count("BILLING..tbAssessmentNum"), 1);
        QCOMPARE(counter(f, "PreNumberAssessment"), 500);
        test::enterLine(w, 1, "100001", "2");
        w.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000500' AND ItemID = '100001'"), 1);
        QCOMPARE(w.txtRefNum->text(), QString("PH00000501"));

        // A second window knows nothing of what the first one holds, so its 501 can only come from
        // the database.
        frmCashEntry there;
        test::openWindow(there);
        QCOMPARE(there.txtRefNum->text(), QString("PH00000501"));
        test::enterLine(there, 1, "100002", "1");
        there.cmdSave->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'PH00000501' AND ItemID = '100002'"), 1);
        QCOMPARE(counter(f, "PreNumberAssessment"), 502);
        // Still one row after two saves: the later writes changed the row and did not add another.
        QCOMPARE(f.count("BILLING..tbAssessmentNum"), 1);
    }

    // The net is 10 x 5.00 = 50.00. 50 is still allowed and 50.01 is the first amount refused.
    // Anything with a comma is refused outright, so "1,5" or "1,000" cannot be read as some other
    // amount.
    void refundIsCheckedAtSave_data() {
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("saved");
        QTest::newRow("letters") << "abc"
                                 << "<abc> is not a valid number." << 0;
        QTest::newRow("above the total") << "50.01"
                                         << "Refund must be less than or equal to the current net amount (50)." << 0;
        QTest::newRow("negative") << "-1"
                                  << "<-1> is not a valid number." << 0;
        QTest::newRow("a decimal comma") << "1,5"
                                         << "<1,5> is not a valid number." << 0;
        QTest::newRow("thousands") << "1,000"
                                   << "<1,000> is not a valid number." << 0;
        QTest::newRow("the whole total") << "50"
                                         << "" << 1;
    }

    void refundIsCheckedAtSave() {
        QFETCH(QString, refund);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        // Puts the text in without typing or leaving the box, so the check made by the save itself
        // is what is tested.
        w.txtRefund->setText(refund);
        w.cmdSave->click();
        QFETCH(QString, message);
        if (!message.isEmpty()) QCOMPARE(Prompt::shownTexts().last(), message);
        QTEST(f.count("BILLING..tbCashAssessment"), "saved");
        // Cleared with the window.
        if (f.count("BILLING..tbCashAssessment")) QCOMPARE(w.txtRefund->text(), QString());
    }

    // A refund above the net is told once whichever way the cashier leaves the box.
    void refundAboveTheNetIsToldOnce_data() {
        QTest::addColumn<bool>("bySave");
        QTest::newRow("a click on Save") << true;
        QTest::newRow("Tab to the next box") << false;
    }

    // Leaving the box checks the refund, and so does the save. A click on Save does both at once,
    // which is how the message could appear twice.
    void refundAboveTheNetIsToldOnce() {
        QFETCH(bool, bySave);
        test::CashFixture f;
        // The refund box shows in stand-alone cash mode.
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
        // The switch was added after the fixture was set up, so the switches have to be read again
        // for it to take effect.
        LoadSwitches();
        f.exec("INSERT INTO tbInvSISequence (UserID, SequenceNumber) VALUES (?, 40)", {gUserCode});
        frmCashEntry w;
        // The last sequence number of this user is 40, so the window is given 41 before it opens.
        w.setSISequenceNumber(QStringLiteral("41"));
        test::openWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        test::enterLine(w, 1, "100001", "10");
        // The focus has to be in the box to begin with, or neither the click nor Tab would count
        // as leaving it.
        w.txtRefund->setFocus();
        QVERIFY(w.txtRefund->hasFocus());
        QTest::keyClicks(w.txtRefund, "60");
        if (bySave)
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        else
            QTest::keyClick(w.txtRefund, Qt::Key_Tab);
        const QString told = QStringLiteral("Refund must be less than or equal to the current net amount (50).");
        QCOMPARE(test::messages().count(told), 1);
        // In this mode a save writes a sales invoice and stock card entries, so these tables and
        // not the assessments show whether anything was stored.
        QCOMPARE(f.count("tbInvSalesInvoice") + f.count("tbInvStockCard"), 0);
        // Another Save is another attempt: it is refused and told once more.
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::messages().count(told), 2);
        QCOMPARE(f.count("tbInvSalesInvoice") + f.count("tbInvStockCard"), 0);
        // A refund within the net is taken.
        w.txtRefund->setFocus();
        // Without the selection the new digits would join the old ones and make a larger refund,
        // which would be refused again.
        w.txtRefund->selectAll();
        QTest::keyClicks(w.txtRefund, "20");
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::messages().count(told), 2);
        QCOMPARE(f.count("tbInvSalesInvoice"), 1);
    }

    // A price given in the price dialog is the line's price: shown, recomputed with the discounts and stored.
    void aGivenPriceIsWhatIsSaved_data() {
        // The plain case is 2 x 4.50 = 9.00 with no VAT taken off. In the senior's case the VAT
        // dropped is 11.20 - 10.00 = 1.20, and the stored price is 10.00 / 2 = 5.00.
        QTest::addColumn<bool>("senior");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("storedPrice");
        QTest::addColumn<double>("vat");
        QTest::newRow("without the VAT split") << false << "4.50"
                                               << "4.5"
                                               << "9.00" << 4.5 << 0.0;
        // 11.20 with its VAT: 10.00 taxable, 2.00 off for the senior; the price is stored without the VAT.
        QTest::newRow("with the VAT split") << true << "5.60"
                                            << "5.6"
                                            << "8.00" << 5.0 << 1.2;
    }

    void aGivenPriceIsWhatIsSaved() {
        QFETCH(bool, senior);
        QFETCH(QString, given);
        QFETCH(QString, amount);
        test::CashFixture f;
        useSeniorDiscounts();
        // The price dialog is open to the cashier only with this setting on.
        gAllowPriceChange = true;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "2");  // 10.00 at the list price
        // The discount is chosen before the price changes, so the new price has to go through the
        // senior computation again, not just into the price cell.
        if (senior) w.optSeniorCitizen->setChecked(true);
        reprice(w, 1, given);
        QTEST(w.lines->text(1, cashcol::UnitPrice), "shownPrice");
        QCOMPARE(w.lines->text(1, cashcol::Amount), amount);
        // The total box may write "9" where the line writes "9.00", so the two are compared as
        // centavos.
        QCOMPARE(centavos(w.txtTotal->text()), centavos(amount));
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        const auto stored = [&f](const char* column) {
            return f
                .scalar(QStringLiteral("SELECT %1 FROM BILLING..tbCashAssessment WHERE ItemID = '100001'")
                            .arg(QLatin1String(column)))
                .toDouble();
        };
        QCOMPARE(stored("Quantity"), 2.0);
        QTEST(stored("UnitPrice"), "storedPrice");
        QCOMPARE(centavos(stored("Amount")), centavos(amount));
        QTEST(stored("VatAmount"), "vat");
    }

    // Two lines of one item each keep their own values: the save's follow-up reaches the row it stored.
    void eachStoredLineKeepsItsOwnValues() {
        // Calls StoreAssessment directly, without a window. Both lines have the same item and
        // number, so an update that finds its row by those two would write the second line's
        // values over the first.
        test::CashFixture f;
        AssessmentLine first;
        first.item = "100001";
        first.quantityText = "2";
        first.amount = 89.6;
        first.taxable = 100;
        first.vat = 12;
        first.discountType = "CF";
        first.discountRate = 20;
        // Copies the first line, so item, discount type and rate are the same; only quantity and
        // amounts differ, plus the exemption that tells the rows apart. 112.00 less 20 % is 89.60,
        // and 56.00 gives 44.80.
        AssessmentLine second = first;
        second.quantityText = "1";
        second.amount = 44.8;
        second.taxable = 50;
        second.vat = 6;
        second.vatExempt = true;
        {
            // StoreAssessment is run inside a unit of work opened by the caller, who also has to
            // commit it.
            UnitOfWork work(f.db());
            StoreAssessment("PH000009", AssessmentHeader(), {first, second}, true, true, false);
            work.commit();
        }
        QCOMPARE(f.scalar("SELECT group_concat(printf('%.2f/%.2f/%d', TaxableAmount, VatAmount, VATExempt), ' ') "
                          "FROM (SELECT * FROM BILLING..tbCashAssessment WHERE RefNum = 'PH000009' "
                          "ORDER BY AssessmentID)")
                     .toString(),
                 QString("100.00/12.00/0 50.00/6.00/1"));
    }

    void oneFigureFromScreenToBilling_data() {
        // The text is more than a label: the test looks for "senior" at the start and "repriced"
        // anywhere in it to choose the setup, so a new row must keep to these words.
        QTest::addColumn<QString>("sale");
        QTest::newRow("ordinary") << "ordinary";
        QTest::newRow("senior with a VAT-exempt line") << "senior";
        QTest::newRow("a repriced line") << "repriced";
        QTest::newRow("a senior's repriced line") << "senior repriced";
        QTest::newRow("a generic look-up") << "generic";
    }

    // Each line and each total is one figure: the window's, the stored rows', the printed slip's (read
    // from its PDF) and what the billing cashier collects agree to the centavo, and each adds up.
    void oneFigureFromScreenToBilling() {
        QFETCH(QString, sale);
        test::CashFixture f;
        if (sale.startsWith("senior")) useSeniorDiscounts();
        gAllowPriceChange = sale.contains("repriced");
        if (gAllowPriceChange) gOptDiscountType = true;
        if (sale == "generic") test::lookUpByGeneric(f, "100001");
        // A price of 16.80 makes the plain figures come out even: 3 x 16.80 = 50.40, which is
        // 45.00 without VAT.
        f.exec("UPDATE tbInvent SET SellingPriceOut = 16.8 WHERE ItemID = '100002'");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        // Writes each print to the same path, so the reprint at the end replaces the first slip.
        // The first one has to be read before that.
        setPrintSink([&](Report& r) { writeReportPdf(r, pdf); });
        frmCashEntry w;
        test::openWindow(w);
        w.txtPatName->setText("SANTOS, ANA");
        if (sale == "generic")
            test::enterByGeneric(w, 1, "G01", "28");
        else
            test::enterLine(w, 1, "100001", "28");
        test::enterLine(w, 2, "100002", "3");
        if (sale == "senior") test::enterLine(w, 3, "100007", "1");
        if (sale.startsWith("senior")) w.optSeniorCitizen->setChecked(true);
        // Gives awkward figures on purpose. For a senior 3 x 15.75 = 47.25 is 42.1875 without VAT,
        // with a VAT of 5.0625 and a discount of 8.4375. Rounded to 5.06 and 8.44 they must still
        // leave 33.75.
        if (gAllowPriceChange) reprice(w, 2, "15.75");
        const int count = sale == "senior" ? 3 : 2;
        // The window is read before the click, because a successful save empties it.
        QVector<Figures> shown;
        for (int row = 1; row <= count; ++row) shown << shownLine(w, row);
        const qint64 shownTotal = centavos(w.txtTotal->text());
        const qint64 shownDiscount = centavos(w.txtDiscount->text());
        w.cmdPrintSave->click();
        QCOMPARE(test::messages(), QStringList());
        const QString text = test::pdfText(pdf);
        const PrintedSlip slip = readSlip(text);
        const QVector<Figures> stored = storedLines(f, "PH000005");
        // The sizes are checked before the loop, which indexes all three lists with the same i.
        QCOMPARE(slip.lines.size(), count);
        QCOMPARE(stored.size(), count);
        Figures sum;
        for (int i = 0; i < count; ++i) {
            const Figures& p = slip.lines[i];
            // A failure then shows the line's number and the whole slip text, without which a
            // mismatch in a PDF would be hard to follow.
            const QByteArray where = QByteArray("line ") + QByteArray::number(i + 1) + "\n" + text.toUtf8();
            // The printed line adds up: quantity times price is the gross, less discount and VAT the net.
            QVERIFY2(centavos(p.quantity * p.price / 100.0) == p.gross, where.constData());
            QVERIFY2(p.gross - p.discount - p.vat == p.net, where.constData());
            // The window showed the same figures, and the save stored them.
            for (const Figures* other : {&shown.at(i), &stored.at(i)}) {
                QCOMPARE(other->quantity, p.quantity);
                QCOMPARE(other->gross, p.gross);
                QCOMPARE(other->discount, p.discount);
                QCOMPARE(other->vat, p.vat);
                QCOMPARE(other->net, p.net);
            }
            // The price is compared with the window only. The stored one leaves out the VAT that a
            // senior's line drops, so it is checked through the rebuilt gross instead.
            QCOMPARE(shown[i].price, p.price);
            // Adds up the rounded figures as printed, not the exact ones, since that is what a
            // customer checking the slip would do.
            sum.gross += p.gross, sum.discount += p.discount, sum.vat += p.vat, sum.net += p.net;
        }
        // The footer is the sum of its lines, and what the window totalled.
        QCOMPARE(slip.footer.value("Gross"), sum.gross);
        QCOMPARE(slip.footer.value("Discount"), sum.discount);
        QCOMPARE(slip.footer.value("VAT"), sum.vat);
        QCOMPARE(slip.footer.value("AMOUNT DUE"), sum.net);
        QCOMPARE(sum.gross - sum.discount - sum.vat, sum.net);
        // The totals were read from the window before the save and must match sums taken from the
        // paper, not from the window's own lines.
        QCOMPARE(shownTotal, sum.net);
        QCOMPARE(shownDiscount, sum.discount);
        // The billing cashier collects the amount due.
        Recordset open = f.db().call("Pharma_AssessmentList", {"1"});
        QCOMPARE(open.text("Assessment #"), QString("PH000005"));
        QCOMPARE(centavos(open.value("Amount").toDouble()), sum.net);
        // A reprint, made from the stored rows, prints what the slip printed.
        const assessment::ReprintLines reprint = assessment::fillReprintBuffer("PH000005");
        // The slip is built from the refilled buffer and goes through the same sink, replacing the
        // PDF.
        assessment::printAssessSlip(assessment::openAssessSlip(
            {"SANTOS, ANA", reprint.userId, "PH000005", reprint.doctor, QString(), assessment::SlipKind::WalkIn}));
        const PrintedSlip again = readSlip(test::pdfText(pdf));
        // Compares the whole maps, so a total that is missing or added on the reprint fails as
        // well as a changed amount.
        QCOMPARE(again.footer, slip.footer);
        QCOMPARE(again.lines.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(again.lines[i].quantity, slip.lines[i].quantity);
            QCOMPARE(again.lines[i].price, slip.lines[i].price);
            QCOMPARE(again.lines[i].gross, slip.lines[i].gross);
            QCOMPARE(again.lines[i].discount, slip.lines[i].discount);
            QCOMPARE(again.lines[i].vat, slip.lines[i].vat);
            QCOMPARE(again.lines[i].net, slip.lines[i].net);
        }
        // Clears the sink while the path its lambda refers to still exists.
        setPrintSink({});
    }
};

// Registers the class with the test runner. The include after it brings in what moc generates for
// Q_OBJECT; for a class defined in a .cpp file it has to follow the class definition.
TABLORA_TEST(CashEntrySave)
#include "tst_CashEntrySave.moc"
