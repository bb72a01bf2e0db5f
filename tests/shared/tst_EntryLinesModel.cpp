/*
 * Builds entry lines in memory and checks what one line may do alone (blank, complete, savable)
 * and what a list of them reports together: cell texts, totals, duplicates, lookups and change
 * signals. Cases usually start from complete() and then spoil one field or set a mark, so a
 * failure points at one rule. List tests load an EntryLines with setLines(), change it through
 * edit() or setPosted() and read it back. Rows in these calls count from 1; columns and the model
 * indexes in dataChanged count from 0.
 */
#include "platform/AppError.h"
#include "shared/entry/EntryLines.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace tablora;

namespace {
// The order matters: tests address cells by position, from 0 for Code to 5 for Remarks. Posted is
// left out on purpose of the test that inserts it.
const EntryColumns kColumns{{"Code", 900, EntryField::Code},     {"Dosage", 900, EntryField::Dosage},
                            {"Issued", 900, EntryField::Issued}, {"Amount", 900, EntryField::Amount},
                            {"Stock", 900, EntryField::Stock},   {"Remarks", 900, EntryField::Remarks}};

// The amount comes as text, so "30.10" becomes a Currency without passing through a double. It
// need not equal quantity times the fixed price of 10.
EntryLine complete(const QString& code, double issued, const char* amount) {
    EntryLine l;
    l.itemCode = code;
    l.dosage = QStringLiteral("TID");
    l.issued = issued;
    l.stock = 50;
    l.unitPrice = 10;
    l.amount = Currency::fromText(QLatin1String(amount));
    return l;
}
}  // namespace

// Needed for an EntryLine to be a test column; the macro must stand outside any namespace.
Q_DECLARE_METATYPE(tablora::EntryLine)

// The rules on lines, with no widget.
class EntryLinesModel : public QObject {
    Q_OBJECT
private slots:
    void lineStates_data() {
        QTest::addColumn<EntryLine>("line");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("savable");
        EntryLine numbered;
        // A line number alone does not make a line count as filled.
        numbered.number = "3";
        QTest::newRow("blank, even numbered") << numbered << true << false << false;
        QTest::newRow("complete") << complete("I01", 3, "30") << false << true << true;
        EntryLine noDosage = complete("I01", 3, "30");
        noDosage.dosage = " ";
        QTest::newRow("no dosage") << noDosage << false << false << false;
        QTest::newRow("no quantity") << complete("I01", 0, "30") << false << false << false;
        QTest::newRow("no amount") << complete("I01", 3, "0") << false << false << false;
        EntryLine generic = complete("7", 3, "30");
        generic.generic = true;
        QTest::newRow("generic, no drug yet") << generic << false << false << false;
        // Quantity and amount are both zero, so the line is incomplete; the mark alone makes it
        // savable.
        EntryLine cancelled = complete("I01", 0, "0");
        cancelled.mark = LineMark::Cancelled;
        QTest::newRow("cancelled") << cancelled << false << false << true;
        // Copied from the generic line, which cannot be saved, so only the mark accounts for the
        // change.
        EntryLine delayed = generic;
        delayed.mark = LineMark::Delayed;
        QTest::newRow("delayed generic") << delayed << false << false << true;
    }

    void lineStates() {
        QFETCH(EntryLine, line);
        QTEST(line.isBlank(), "blank");
        QTEST(line.isComplete(false), "complete");
        QTEST(line.canSave(false), "savable");
    }

    void aBarcodeCheckHoldsTheLineBack() {
        EntryLine l = complete("I01", 3, "30");
        // An open check blocks saving only when the caller passes true to canSave().
        l.barcodeCheck = BarcodeCheck::Open;
        QVERIFY(l.canSave(false));
        QVERIFY(!l.canSave(true));
        l.barcodeCheck = BarcodeCheck::Verified;
        QVERIFY(l.canSave(true));
    }

    void withdrawnLinesShowTheirMarkAndCountNothing() {
        EntryLines lines(kColumns);
        // 30.10 + 100.50 + 0.40 = 131.00. Cancelling row 2 takes out 100.50 and leaves 30.50.
        lines.setLines({complete("I01", 3, "30.10"), complete("I02", 1, "100.50"), complete("I03", 2, "0.40")});
        QCOMPARE(lines.total(), Currency::fromText("131"));
        lines.edit(2, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        QCOMPARE(lines.text(2, 1), QString("CANCELLED"));
        QCOMPARE(lines.text(2, 2), QString("XXX"));
        QCOMPARE(lines.text(2, 3), QString("XXX"));
        QCOMPARE(lines.text(2, 4), QString("XXX"));
        QCOMPARE(lines.text(2, 5), QString("CANCELLED"));
        // Row 0 is the header, so it answers with the column title.
        QCOMPARE(lines.text(0, 3), QString("Amount"));
        QCOMPARE(lines.total(), Currency::fromText("30.5"));
        QCOMPARE(lines.totalText(), QString("30.50"));
        QCOMPARE(lines.headerTotalText(), QString(" 30.5"));
        QCOMPARE(picture(lines.line(2)), CellPicture::Greyed);
    }

    void savableWhenEveryLineIsOrNoneIsThere() {
        EntryLines lines(kColumns);
        // Before any line is set the model already has its 2 rows, and an entry with nothing on it
        // may be saved.
        QCOMPARE(lines.Rows(), 2);
        QVERIFY(lines.allBlank());
        QVERIFY(lines.canSave(false));
        // The second line has a zero amount, and one such line holds back the whole entry.
        lines.setLines({complete("I01", 3, "30"), complete("7", 1, "0")});
        QVERIFY(!lines.canSave(false));
        lines.edit(2, [](EntryLine& l) { l.mark = LineMark::Delayed; });
        QVERIFY(lines.canSave(false));
    }

    // Views rewrite only the cells that show the mark: a posting marks many lines.
    void aPostedMarkTellsTheCellsShowingIt_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("a column shows it") << true << 2 << 2;
        // Without a Posted column the signal spans the whole row, columns 0 to 5.
        QTest::newRow("no column shows it") << false << 0 << int(kColumns.size()) - 1;
    }

    void aPostedMarkTellsTheCellsShowingIt() {
        QFETCH(bool, shown);
        QFETCH(int, first);
        QFETCH(int, last);
        EntryColumns columns = kColumns;
        // Inserted at position 2, the new column pushes Issued and those after it one place right.
        if (shown) columns.insert(2, {"Posted", 300, EntryField::Posted});
        EntryLines lines(columns);
        lines.setLines({complete("I01", 3, "30"), complete("I02", 1, "4")});
        QSignalSpy changed(&lines, &EntryLines::dataChanged);
        lines.setPosted(2, true);
        QVERIFY(lines.line(2).posted);
        QVERIFY(!lines.line(1).posted);
        QCOMPARE(lines.line(2).text(EntryField::Posted), QString("P"));
        QCOMPARE(changed.size(), 1);
        // Row 2 of setPosted() is index row 1. The two arguments are the top left and bottom right
        // cells of the change.
        const auto from = changed[0][0].value<QModelIndex>(), to = changed[0][1].value<QModelIndex>();
        QCOMPARE(from.row(), 1);
        QCOMPARE(to.row(), 1);
        QCOMPARE(from.column(), first);
        QCOMPARE(to.column(), last);
        lines.setPosted(2, false);
        QVERIFY(!lines.line(2).posted);
        QVERIFY_THROWS_EXCEPTION(AppError, lines.setPosted(3, true));
    }

    void duplicatesAndLookups() {
        EntryLines lines(kColumns);
        lines.setLines({complete("I01", 3, "30"), complete("I02", 1, "4"), complete("I01", 1, "10")});
        QVERIFY(lines.hasDuplicateItems());
        QCOMPARE(lines.findItem(" I01 "), 1);
        // The second argument is the row to search after, so the match in row 1 is passed over. A
        // result of 0 means not found, which no real row can be.
        QCOMPARE(lines.findItem("I01", 1), 3);
        QCOMPARE(lines.findItem("I09"), 0);
        // A withdrawn line no longer counts as a duplicate, leaving row 1 as the only I01.
        lines.edit(3, [](EntryLine& l) { l.mark = LineMark::Cancelled; });
        QVERIFY(!lines.hasDuplicateItems());
        QVERIFY_THROWS_EXCEPTION(AppError, lines.line(4));
    }

    void theSeniorDiscountRoundsToTheCentavo_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("discounted");
        QTest::newRow("twenty percent") << "100" << 20.0 << "80";
        // 10.25 less 10 percent is 9.225, which becomes 9.23. Rounding the discount of 1.025 up to
        // 1.03 first would give 9.22.
        QTest::newRow("half a centavo rounds away") << "10.25" << 10.0 << "9.23";
        QTest::newRow("odd") << "33.33" << 20.0 << "26.66";
        QTest::newRow("none") << "12.34" << 0.0 << "12.34";
    }

    void theSeniorDiscountRoundsToTheCentavo() {
        QFETCH(QString, base);
        QFETCH(double, percent);
        QTEST(discountedAmount(Currency::fromText(base), percent).toString(), "discounted");
    }

private:
    static CellPicture picture(const EntryLine& l) { return l.picture(EntryField::SCDiscount); }
};

TABLORA_TEST(EntryLinesModel)
#include "tst_EntryLinesModel.moc"
