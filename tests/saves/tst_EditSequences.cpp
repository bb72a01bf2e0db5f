#include "saves/EntryWindows.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include "support/TestRegistry.h"
#include "support/TypedKeys.h"

using namespace tablora;
using namespace tablora::test::entry;
using tablora::test::click;

namespace {

enum class Sequence {
    QuantityThenDosage,
    DosageThenQuantity,
    ItemAfterQuantity,
    ItemAfterQuantityBelowZeroForbidden,
    OverStockThenAnotherItem,
    PriceOnDiscountedLine,
    DoctorWithoutEnter,
    DosageOnAnEmptyLine,
    EscapeInTheBox,
    QuantityInTheBoxAtSave,
    RefusedQuantityInTheBoxAtSave,
    QuantityInTheBoxAtSaveKey,
    RefusedQuantityInTheBoxAtSaveKey,
    FirstQuantityInTheBoxAtSaveKey,
    ItemInTheBoxAtSaveKey,
    AmountBeyondAPosting,
};

struct Row {
    const char* name;
    Opener open;
    QList<Sequence> sequences;
};

const QList<Sequence> kDosed{Sequence::QuantityThenDosage,       Sequence::DosageThenQuantity,
                             Sequence::ItemAfterQuantity,        Sequence::ItemAfterQuantityBelowZeroForbidden,
                             Sequence::OverStockThenAnotherItem, Sequence::EscapeInTheBox,
                             Sequence::AmountBeyondAPosting};

const QList<Sequence> kRequested{Sequence::ItemAfterQuantity,        Sequence::ItemAfterQuantityBelowZeroForbidden,
                                 Sequence::OverStockThenAnotherItem, Sequence::PriceOnDiscountedLine,
                                 Sequence::DoctorWithoutEnter,       Sequence::EscapeInTheBox,
                                 Sequence::AmountBeyondAPosting};

const QList<Sequence> kUndosed{Sequence::ItemAfterQuantity, Sequence::ItemAfterQuantityBelowZeroForbidden,
                               Sequence::OverStockThenAnotherItem, Sequence::EscapeInTheBox,
                               Sequence::AmountBeyondAPosting};

// A window of free lines: the pharmacist may start on any of them.
const QList<Sequence> kFreeLines{Sequence::DoctorWithoutEnter, Sequence::DosageOnAnEmptyLine,
                                 Sequence::ItemInTheBoxAtSaveKey};

// Save clicked while the entry box still holds a typed quantity: every entry window.
const QList<Sequence> kBoxAtSave{Sequence::QuantityInTheBoxAtSave, Sequence::RefusedQuantityInTheBoxAtSave};
// The same with the save's access key: every window whose save has one.
const QList<Sequence> kBoxAtSaveKey{Sequence::QuantityInTheBoxAtSaveKey, Sequence::RefusedQuantityInTheBoxAtSaveKey,
                                    Sequence::FirstQuantityInTheBoxAtSaveKey};

QList<Row> windows() {
    return {
        {"manual in-patient", manualInpatient, kDosed + kFreeLines + kBoxAtSave + kBoxAtSaveKey},
        {"manual out-patient", manualOutpatient, kDosed + kFreeLines + kBoxAtSave + kBoxAtSaveKey},
        {"company in-patient", companyInpatient, kDosed + kFreeLines + kBoxAtSave + kBoxAtSaveKey},
        {"company out-patient", companyOutpatient, kDosed + kFreeLines + kBoxAtSave + kBoxAtSaveKey},
        {"employee", employee, kDosed + QList{Sequence::DosageOnAnEmptyLine} + kBoxAtSave + kBoxAtSaveKey},
        {"ward request in-patient", wardRequest, kRequested + kBoxAtSave + kBoxAtSaveKey},
        {"ward request out-patient (E.R.)", visitRequest, kRequested + kBoxAtSave + kBoxAtSaveKey},
        {"take-home", takeHome, kRequested + kBoxAtSave + kBoxAtSaveKey},
        // The unit dose takes a dose of 0 as typed: no typed quantity of it is refused.
        {"unit dose", unitDose,
         kDosed + QList{Sequence::QuantityInTheBoxAtSave, Sequence::QuantityInTheBoxAtSaveKey,
                        Sequence::FirstQuantityInTheBoxAtSaveKey}},
        {"cash assessment", cashAssessment, kUndosed + kBoxAtSave + kBoxAtSaveKey},
        {"stand-alone sale", standAloneSale, kUndosed + kBoxAtSave + kBoxAtSaveKey},
        {"note sale", noteSale, kUndosed + kBoxAtSave + kBoxAtSaveKey},
        {"replacement", cashReplacement, kUndosed + kBoxAtSave + kBoxAtSaveKey},
        {"return in-patient", returnInpatient, kBoxAtSave + kBoxAtSaveKey},
        {"return out-patient", returnOutpatient, kBoxAtSave + kBoxAtSaveKey},
        {"station return", stationReturn, kBoxAtSave + kBoxAtSaveKey},
        // The credit advice's save has no access key.
        {"credit advice", creditAdvice, kBoxAtSave},
    };
}

// The windows whose look-up asks the drug searcher for a pharmacy (the site's switch on).
QList<Row> pharmacyWindows() {
    return {
        {"manual in-patient", manualInpatient, {}},
        {"manual out-patient", manualOutpatient, {}},
        {"employee", employee, {}},
        {"ward request in-patient", wardRequest, {}},
        {"ward request out-patient (E.R.)", visitRequest, {}},
        {"take-home", takeHome, {}},
    };
}

// The windows that mark a fixed-price line: its code cell's colour, or the request windows' red text.
QList<Row> fixedPriceWindows() {
    return pharmacyWindows() +
           QList<Row>{{"cash assessment", cashAssessment, {}}, {"stand-alone sale", standAloneSale, {}}};
}

// The first line's colours as painted, cell by cell: background and text.
QStringList lineColours(const EntryWindow& w) {
    QStringList colours;
    for (int c = 0; c < w.grid->columnCount(); ++c) {
        const QTableWidgetItem* it = w.grid->item(0, c);
        const QColor text = it && it->foreground().style() != Qt::NoBrush ? it->foreground().color()
                                                                          : systemColor(SystemColor::WindowText);
        colours << w.grid->cellBackColor(1, c).name() + u'/' + text.name();
    }
    return colours;
}

const char* sequenceName(Sequence s) {
    switch (s) {
    case Sequence::QuantityThenDosage: return "quantity then dosage";
    case Sequence::DosageThenQuantity: return "dosage then quantity";
    case Sequence::ItemAfterQuantity: return "item changed after quantity";
    case Sequence::ItemAfterQuantityBelowZeroForbidden: return "item changed after quantity, no stock below zero";
    case Sequence::OverStockThenAnotherItem: return "over-stock choice then another item";
    case Sequence::PriceOnDiscountedLine: return "price change on a discounted line";
    case Sequence::DoctorWithoutEnter: return "doctor typed without Enter";
    case Sequence::DosageOnAnEmptyLine: return "dosage on an empty line, then its item and quantity";
    case Sequence::EscapeInTheBox: return "Esc in the entry box";
    case Sequence::QuantityInTheBoxAtSave: return "a quantity typed over and Save clicked without Enter";
    case Sequence::RefusedQuantityInTheBoxAtSave: return "a refused quantity typed over and Save clicked";
    case Sequence::QuantityInTheBoxAtSaveKey: return "a quantity typed over and the save key pressed in the box";
    case Sequence::RefusedQuantityInTheBoxAtSaveKey: return "a refused quantity typed over and the save key pressed";
    case Sequence::FirstQuantityInTheBoxAtSaveKey: return "a line's first quantity typed and the save key pressed";
    case Sequence::ItemInTheBoxAtSaveKey: return "an item typed on an empty line and the save key pressed";
    case Sequence::AmountBeyondAPosting: return "a quantity whose amount no posting holds";
    }
    return "";
}

int questionsAsked() { return int(Prompt::shownTexts().count(QStringLiteral("frmOverStock"))); }

// Whether "allow zero on hand" refuses a quantity over the stock as it is typed.
bool refusedAtEntry(StockWindow window) {
    if (!gAllowZeroOnHand) return false;
    const OverStockRule::ZeroOnHand z = overStockRule(window).zeroOnHand;
    return z == OverStockRule::ZeroOnHand::Refuses ||
           (z == OverStockRule::ZeroOnHand::RefusesAtQvx && gClientCode == QLatin1String("QVX"));
}

// The amount the line shows.
double shownAmount(const EntryWindow& w) { return w.line().text(w.amountField).remove(u',').toDouble(); }

// The line shows an amount of its quantity at its unit price.
void checkLineAgrees(const EntryWindow& w) {
    const EntryLine& l = w.line();
    QVERIFY(l.issuedQuantity() > 0);
    QCOMPARE(shownAmount(w), roundProductHalfAway(l.issuedQuantity(), l.unitPrice.value_or(0), 2));
}

// Saves, then checks that what the line showed is what posted, unless the
// window's rule refused a quantity over the stock at Save.
void checkSavedAsShown(const EntryWindow& w) {
    const double shown = shownAmount(w);
    const double issued = w.line().issuedQuantity();
    const QString item = w.line().itemCode.trimmed();
    const bool refused = forbidsBelowZero(w.rule) && w.onHand(item) < issued;
    w.save();
    gAllowZeroOnHand = false;
    const auto [quantity, amount] = w.postedOf(item);
    QCOMPARE(quantity, refused ? 0 : issued);
    QCOMPARE(amount, refused ? 0 : shown);
    QVERIFY(!refused || w.onHand(item) >= 0);
}

// A window that drops the quantity when its item changes takes it again:
// over the stock where allowed, else what the stock holds.
void takeAQuantity(const EntryWindow& w) {
    if (w.line().issuedQuantity() > 0) return;
    w.quantity("5");
    if (w.line().issuedQuantity() <= 0) w.quantity("2");
}

// A dosage chosen on the line after a complete one, before its item: the line
// takes no quantity; its item and a typed quantity make it a line like any other.
void dosageOnAnEmptyLine(const EntryWindow& w) {
    w.item(w.first);
    w.quantity("2");
    const QString firstAmount = w.line().text(w.amountField);
    w.type(2, w.dosageColumn, "TID");
    const EntryLine& empty = w.lines->line(2);
    QCOMPARE(empty.dosage, QString("TID"));
    QVERIFY(!empty.issued);
    QCOMPARE(empty.text(w.amountField), QString());
    QCOMPARE(w.line().text(w.amountField), firstAmount);
    w.type(2, w.codeColumn, w.second);
    QCOMPARE(w.lines->line(2).itemCode.trimmed(), w.second);
    QVERIFY(!w.lines->line(2).issued);
    w.type(2, w.quantityColumn, "4");
    const EntryLine& second = w.lines->line(2);
    QCOMPARE(second.issuedQuantity(), 4.0);
    QCOMPARE(second.text(w.amountField).remove(u',').toDouble(),
             roundProductHalfAway(4, second.unitPrice.value_or(0), 2));
    const double secondAmount = second.text(w.amountField).remove(u',').toDouble();
    w.save();
    QCOMPARE(w.postedOf(w.first), qMakePair(2.0, QString(firstAmount).remove(u',').toDouble()));
    QCOMPARE(w.postedOf(w.second), qMakePair(4.0, secondAmount));
}

// Esc in the entry box with a line entered asks before the window closes;
// No keeps the window, its line and the text being typed.
void escapeAsksFirst(const EntryWindow& w) {
    w.item(w.first);
    w.quantity("2");
    const QString amount = w.line().text(w.amountField);
    auto* box = w.widget->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    QVERIFY(box->isVisible());
    QApplication::setActiveWindow(w.widget.get());
    box->setFocus();
    QTest::keyClicks(box, "7");
    const QString typed = box->text();
    Prompt::queueAnswer(Prompt::Answer::No);
    const int shown = Prompt::shown().size();
    QTest::keyClick(box, Qt::Key_Escape);
    // The window's own question ("You have unsaved entry.  Do you wish to exit?" or the unit dose's).
    QCOMPARE(Prompt::shown().size(), shown + 1);
    QVERIFY2(Prompt::shownTexts().last().endsWith("do you wish to exit?", Qt::CaseInsensitive),
             qPrintable(Prompt::shownTexts().last()));
    QVERIFY(w.widget->isVisible());
    QCOMPARE(w.line().issuedQuantity(), 2.0);
    QCOMPARE(w.line().text(w.amountField), amount);
    QCOMPARE(box->text(), typed);
    QCOMPARE(w.fixture->count(w.posted), 0);
}

// What stands typed in the open box when Save is clicked posts as Enter would have posted it.
// Save clicked, or its access key pressed in the box.
void saveFromTheBox(const EntryWindow& w, bool byKey) {
    if (byKey)
        w.saveByKey();
    else
        w.save();
}

// What a line of 4 entered with Enter posts (quantity, amount).
QPair<double, double> postedForFour(const Opener& open) {
    const EntryWindow w = open({});
    w.item(w.first);
    w.quantity("4");
    w.save();
    return w.postedOf(w.first);
}

void quantityInTheBoxAtSave(const Opener& open, bool byKey) {
    const QPair<double, double> entered = postedForFour(open);
    QCOMPARE(entered.first, 4.0);
    resetAnswers();
    const EntryWindow w = open({});
    w.item(w.first);
    w.quantity("3");
    w.typeWithoutEnter(1, w.quantityColumn, "4");
    saveFromTheBox(w, byKey);
    QVERIFY2(w.postedOf(w.first) == entered, qPrintable(Prompt::shownTexts().join(u'\n')));
}

// A line's quantity typed into the box and never entered: the save key posts it, as Enter then Save would.
void firstQuantityInTheBoxAtSaveKey(const Opener& open) {
    const QPair<double, double> entered = postedForFour(open);
    resetAnswers();
    const EntryWindow w = open({});
    w.item(w.first);
    w.typeWithoutEnter(1, w.quantityColumn, "4");
    w.saveByKey();
    QVERIFY2(w.postedOf(w.first) == entered, qPrintable(Prompt::shownTexts().join(u'\n')));
}

// The first line entered, with a quantity of 3, and made the current line.
void enterFirstLine(const EntryWindow& w) {
    w.item(w.first);
    w.quantity("3");
    w.grid->setCurrentCell(0, w.quantityColumn);
}

// The line grid with the focus and no box open, as after a click on a cell the box never opens on.
void gridAlone(const EntryWindow& w) {
    w.widget->findChild<GridCellEditor*>()->hideEditors();
    w.grid->setFocus();
    QVERIFY(w.grid->hasFocus());
}

// An item typed on an empty line: the save key takes it, and with no line complete it saves nothing and says
// so, in the box as on the grid.
void itemInTheBoxAtSaveKey(const EntryWindow& w) {
    w.typeWithoutEnter(1, w.codeColumn, w.first);
    w.saveByKey();
    QCOMPARE(w.line().itemCode.trimmed(), w.first);
    const QString told = QStringLiteral("Nothing was saved. No line is complete yet.");
    QCOMPARE(Prompt::shownTexts(), QStringList{told});
    gridAlone(w);
    w.saveByKey();
    QCOMPARE(Prompt::shownTexts(), QStringList(2, told));
    QCOMPARE(w.fixture->count(w.posted), 0);
}

// A quantity the window refuses is told, the box keeps it, and the save posts nothing.
void refusedQuantityInTheBoxAtSave(const EntryWindow& w, bool byKey) {
    w.item(w.first);
    w.quantity("3");
    w.typeWithoutEnter(1, w.quantityColumn, "0");
    const qsizetype told = Prompt::shown().size();
    saveFromTheBox(w, byKey);
    QVERIFY(Prompt::shown().size() > told);
    QCOMPARE(w.openBox(), QString("0"));
    QCOMPARE(w.line().issuedQuantity(), 3.0);
    QCOMPARE(w.postedOf(w.first).first, 0.0);
}

// The pharmacist answers YES to "Are the enries correct?" at the next large quantity.
void confirmLargeQuantity() {
    Prompt::queueDialog([](QDialog* d) {
        auto* overQty = qobject_cast<frmOverQty*>(d);
        QVERIFY(overQty);
        const ChoicePicture& yes = overQty->pictures[0];
        QTest::mouseClick(yes.isLit() ? yes.lit : yes.plain, Qt::LeftButton);
    });
}

// 99,999 (the most a short quantity box takes) of an item at 20,000,000.00 comes
// to more than a posting holds: the quantity is refused as it is typed, so Save
// never fails on it.
void amountBeyondAPosting(const EntryWindow& w) {
    w.item(w.first);
    confirmLargeQuantity();
    w.quantity("9999999");
    QCOMPARE(Prompt::shownTexts().filter("posting can hold"),
             QStringList{"The amount of this line is more than a posting can hold (999,999,999,999.99). Please "
                         "enter a smaller quantity."});
    QVERIFY(w.line().issuedQuantity() < 9999999);
}

// A row's stock-card locations and the item's on-hand at the two pharmacies.
struct PostedAt {
    QStringList locations;
    double regular = 0, special = 0;
    bool operator==(const PostedAt& o) const {
        return locations == o.locations && regular == o.regular && special == o.special;
    }
};

PostedAt postedAt(test::Fixture& f, const QString& item) {
    PostedAt at;
    Recordset rs = f.db().open(
        "SELECT LocationID FROM tbInvStockCard WHERE ItemID = CAST(? AS VARCHAR(255)) ORDER BY StockCardID", {item});
    for (; !rs.eof(); rs.MoveNext()) at.locations << rs.text("LocationID");
    const auto onHand = [&](const char* location) {
        return f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = ?", {item, location}).toDouble();
    };
    at.regular = onHand("20");
    at.special = onHand("109");
    return at;
}

char* toString(const PostedAt& at) {
    return qstrdup(qPrintable(
        QStringLiteral("[%1] regular %2, special %3").arg(at.locations.join(u' ')).arg(at.regular).arg(at.special)));
}

// Two lines of the window's two items, the first loaded or entered before the second; a line
// a request loaded keeps its item.
void enterTwoLines(const EntryWindow& w) {
    const auto enter = [&w](int row, const QString& item, const QString& quantity) {
        if (w.choosesProduct || w.lines->line(row).itemCode.trimmed().isEmpty()) w.type(row, w.codeColumn, item);
        if (w.dosageColumn >= 0 && w.lines->line(row).dosage.isEmpty()) w.type(row, w.dosageColumn, "TID");
        w.type(row, w.quantityColumn, quantity);
    };
    enter(1, w.first, "2");
    enter(2, w.second, "3");
}

void swapTwoLines(const EntryWindow& w) {
    const EntryLine first = w.lines->line(1), second = w.lines->line(2);
    w.lines->setLine(1, second);
    w.lines->setLine(2, first);
}

const QString kHeld = QStringLiteral(" WITH (UPDLOCK, HOLDLOCK, ROWLOCK)");

// A read of the table, held or not.
bool readsTable(const QString& sql, const QString& table) {
    const QRegularExpression from(QStringLiteral("\\b(FROM|JOIN)\\s+") + QRegularExpression::escape(table) + "\\b",
                                  QRegularExpression::CaseInsensitiveOption);
    return sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && sql.contains(from);
}

// The save held the table's rows inside its unit of work before anything of it read them.
void heldBeforeRead(const QStringList& sent, const QString& table) {
    qsizetype held = -1;
    for (qsizetype i = 0; i < sent.size() && held < 0; ++i)
        if (sent[i].contains(kHeld) && readsTable(sent[i], table)) held = i;
    QVERIFY2(held >= 0, qPrintable(table + " is not held:\n" + sent.join(u'\n')));
    qsizetype begin = held;
    while (begin >= 0 && !sent[begin].startsWith(QLatin1String("BEGIN"))) --begin;
    QVERIFY2(begin >= 0, qPrintable(sent.join(u'\n')));
    for (qsizetype i = begin + 1; i < held; ++i)
        QVERIFY2(!readsTable(sent[i], table), qPrintable(table + " read before it is held: " + sent[i]));
}

// Each statement the save sent, with its values.
QStringList sentBy(const EntryWindow& w, const std::function<void()>& save) {
    QStringList sent;
    w.fixture->db().setStatementObserver([&sent](const QString& sql, const QVariantList& values) {
        QStringList texts;
        for (const QVariant& v : values) texts << v.toString();
        sent << sql + " | " + texts.join(u',');
    });
    save();
    w.fixture->db().setStatementObserver({});
    return sent;
}

// A window whose save re-checks rows under its lock, and the tables of those rows beside the stock,
// which every save holds first.
struct HoldingWindow {
    const char* name;
    Opener open;
    QStringList tables;
};

QList<HoldingWindow> holdingWindows() {
    const QStringList receipts{"BILLING..tbCashAssessment", "tbPharmaCashStockCard"};
    const QStringList issued{"tbInvStockCard"};
    return {
        {"manual in-patient", manualInpatient, {}},
        {"manual out-patient", manualOutpatient, {}},
        {"company in-patient", companyInpatient, {}},
        {"company out-patient", companyOutpatient, {}},
        {"employee", employee, {"Build_File..tbCoCompany"}},
        {"ward request in-patient", wardRequest, {}},
        {"ward request out-patient (E.R.)", visitRequest, {}},
        {"take-home", takeHome, {}},
        {"unit dose", unitDose, {"STATION..tbNurseUnitDose"}},
        {"cash assessment", cashAssessment, {}},
        {"pre-numbered assessment", preNumberedAssessment, {}},
        {"stand-alone sale", standAloneSale, {}},
        {"note sale", noteSale, {}},
        {"replacement", cashReplacement, receipts},
        {"return in-patient",
         [](const Stocks&) {
             return takeBack(true, {"I02", "I01"});
         },
         issued},
        {"return out-patient",
         [](const Stocks&) {
             return takeBack(false, {"I02", "I01"});
         },
         issued},
        {"station return",
         [](const Stocks&) {
             return stationReturnOf({"I02", "I01"});
         },
         issued},
        {"credit advice",
         [](const Stocks&) {
             return creditAdviceOf({"100002", "100001"});
         },
         receipts + QStringList{"BILLING..tbCashCreditAdvise"}},
    };
}

// Where Tab and Shift+Tab lead from a window's line grid (the line entered, its box closed), and the
// controls a pharmacist fills, saves and leaves by, which Tab must reach from it. Neither neighbour of the grid
// is a command that deletes, cancels or removes: Tab from a quantity then Enter would press it.
struct TabStops {
    const char* name;
    Opener open;
    QString before, after;
    QStringList reached;
};

QList<TabStops> tabStops() {
    const QStringList request{"txtDocCode", "cmdSave", "cmdClose", "cmdCancel"};
    const QStringList takeBack{"txtFind", "txtDocCode", "txtRemarks", "cmdSave", "cmdClose", "cmdClearRow"};
    const QStringList manual{"txtDocCode", "cmdSave", "cmdPrintSave", "cmdClose", "cmdClearRow"};
    const QStringList company{"txtDocCode", "txtMarkUp", "cmdSave", "cmdClose", "cmdClearRow"};
    return {
        {"manual in-patient", manualInpatient, "cmdDocCode", "cmdPosted", manual + QStringList{"txtFind"}},
        {"manual out-patient", manualOutpatient, "cmdDocCode", "cmdPosted", manual + QStringList{"txtIDNum"}},
        {"company in-patient", companyInpatient, "txtMarkUp", "cmdPrintSave", company + QStringList{"txtFind"}},
        {"company out-patient", companyOutpatient, "txtMarkUp", "cmdPrintSave", company + QStringList{"txtHospNum"}},
        {"employee",
         employee,
         "cmdPostedEM",
         "chkTypeA",
         {"txtDiscount", "txtAcctNum", "cmdSave", "cmdClose", "cmdClearRow"}},
        {"ward request in-patient", wardRequest, "cmdPosted", "cmdPrintBarcode", request + QStringList{"cmdDelay"}},
        {"ward request out-patient (E.R.)", visitRequest, "cmdPosted", "cmdPrintSave", request},
        {"take-home", takeHome, "cmdDocCode", "cmdPrintPrescription", request},
        // The drug kinds, an option pair none of which had the focus yet, are entered at either end.
        {"unit dose", unitDose, "Option2", "flexMSHPrevious", {"Option1", "cmdSave", "cmdClose"}},
        {"cash assessment",
         cashAssessment,
         "txtDoctor",
         "txtDiscount",
         {"chkInPatient", "txtPatName", "txtDoctorID", "chkTypeA", "txtCheckerID", "cmdSave", "cmdClose"}},
        {"stand-alone sale", standAloneSale, "txtDoctor", "txtDiscount", {"txtPatName", "cmdSave", "cmdClose"}},
        {"replacement",
         cashReplacement,
         "flexGrdReplace",
         "cmdPrintSave",
         {"cmdSave", "cmdClose", "cmdClearRow", "cmdClearAll"}},
        {"return in-patient", returnInpatient, "cmdDocCode", "txtRemarks", takeBack},
        {"return out-patient", returnOutpatient, "cmdDocCode", "txtRemarks", takeBack},
        {"station return",
         stationReturn,
         "txtPatientName",
         "txtRemarks",
         {"cmdSave", "cmdClose", "cmdRemoveItem", "cmdClearRow"}},
        {"credit advice", creditAdvice, "cmdORNumber", "cmdPrintSave", {"cmdRemoveLine", "cmdSave", "cmdClose"}},
    };
}

QString focusName() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

void pressTab(bool back = false) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

}  // namespace

Q_DECLARE_METATYPE(Sequence)

// Every entry window corrected the same ways: what the line shows agrees with
// its quantity and is what posts, and the stock rule of the window holds.
class EditSequences : public QObject {
    Q_OBJECT
private slots:
    void init() { resetAnswers(); }

    void everyWindowKeepsItsLineTrue_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Sequence>("sequence");
        for (const Row& r : windows())
            for (Sequence s : r.sequences)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(r.name, sequenceName(s)))) << r.open << s;
    }
    void everyWindowKeepsItsLineTrue() {
        QFETCH(Opener, open);
        QFETCH(Sequence, sequence);
        if (sequence == Sequence::QuantityInTheBoxAtSave) return quantityInTheBoxAtSave(open, false);
        if (sequence == Sequence::QuantityInTheBoxAtSaveKey) return quantityInTheBoxAtSave(open, true);
        if (sequence == Sequence::FirstQuantityInTheBoxAtSaveKey) return firstQuantityInTheBoxAtSaveKey(open);
        Stocks stocks;
        if (sequence == Sequence::ItemAfterQuantity || sequence == Sequence::ItemAfterQuantityBelowZeroForbidden)
            stocks.second = 2;
        if (sequence == Sequence::OverStockThenAnotherItem) stocks = {3, 2};
        if (sequence == Sequence::AmountBeyondAPosting) stocks = {10000000, 100, 20000000};
        EntryWindow w = open(stocks);
        int questions = 0;  // over-stock questions asked by the time Save is done
        switch (sequence) {
        case Sequence::QuantityThenDosage:
            w.item(w.first);
            w.quantity("2");
            w.dosage("TID");
            QCOMPARE(w.line().issuedQuantity(), w.dosageWritesQuantity ? 3.0 : 2.0);
            break;
        case Sequence::DosageThenQuantity:
            w.item(w.first);
            w.dosage("TID");
            w.quantity("4");
            QCOMPARE(w.line().issuedQuantity(), 4.0);
            break;
        case Sequence::ItemAfterQuantity:
        case Sequence::ItemAfterQuantityBelowZeroForbidden:
            gAllowZeroOnHand = sequence == Sequence::ItemAfterQuantityBelowZeroForbidden;
            w.item(w.first);
            w.quantity("5");
            questions = refusedAtEntry(w.rule) ? 0 : 1;
            if (questions) answerOverStock(OverStockChoice::Proceed);
            w.item(w.second);
            // A refused item stays in its box, which a save would refuse again: the pharmacist leaves it.
            if (w.line().itemCode.trimmed() != w.second) w.grid->setCurrentCell(0, w.quantityColumn);
            takeAQuantity(w);
            break;
        case Sequence::OverStockThenAnotherItem:
            w.item(w.first);
            answerOverStock(OverStockChoice::Proceed);
            w.quantity("5");
            // The choice made for the first item is not the second's: it is asked again.
            answerOverStock(OverStockChoice::Proceed);
            w.item(w.second);
            takeAQuantity(w);
            QCOMPARE(w.line().itemCode.trimmed(), w.second);
            questions = 2;
            break;
        case Sequence::PriceOnDiscountedLine:
            w.item(w.first);
            w.quantity("4");
            w.switchDiscount();
            w.changePrice("30");
            QVERIFY(w.line().discounted);
            QCOMPARE(shownAmount(w), roundHalfAway(4 * 30 * (1 - w.discountPercent / 100), 2));
            checkSavedAsShown(w);
            return;
        case Sequence::DoctorWithoutEnter:
            w.item(w.first);
            w.quantity("2");
            w.doctor->setText("ZZZ");
            w.save();
            QCOMPARE(Prompt::shownTexts().value(0), QString("Doctor's code is not found."));
            QCOMPARE(w.fixture->count(w.posted), 0);
            return;
        case Sequence::DosageOnAnEmptyLine: dosageOnAnEmptyLine(w); return;
        case Sequence::EscapeInTheBox: escapeAsksFirst(w); return;
        case Sequence::QuantityInTheBoxAtSave:
        case Sequence::QuantityInTheBoxAtSaveKey:
        case Sequence::FirstQuantityInTheBoxAtSaveKey: break;
        case Sequence::RefusedQuantityInTheBoxAtSave: refusedQuantityInTheBoxAtSave(w, false); return;
        case Sequence::RefusedQuantityInTheBoxAtSaveKey: refusedQuantityInTheBoxAtSave(w, true); return;
        case Sequence::ItemInTheBoxAtSaveKey: itemInTheBoxAtSaveKey(w); return;
        case Sequence::AmountBeyondAPosting: amountBeyondAPosting(w); return;
        }
        checkLineAgrees(w);
        checkSavedAsShown(w);
        QCOMPARE(questionsAsked(), questions);
    }

    // A substitute taken at the over-stock question is chosen among the items of the location, is priced
    // as the same item taken with the look-up, and posts as shown.
    void aSubstituteIsPricedAsTheItemItself_data() {
        QTest::addColumn<Opener>("open");
        for (const Row& r : windows())
            if (r.sequences.contains(Sequence::OverStockThenAnotherItem)) QTest::newRow(r.name) << r.open;
    }
    void aSubstituteIsPricedAsTheItemItself() {
        QFETCH(Opener, open);
        const Stocks stocks{3, 100};
        double unitPrice = 0, amount = 0;
        {
            const EntryWindow looked = open(stocks);
            looked.item(looked.second);
            looked.quantity("5");
            unitPrice = looked.line().unitPrice.value_or(0);
            amount = shownAmount(looked);
        }
        QVERIFY(unitPrice > 0);
        init();
        const EntryWindow w = open(stocks);
        {
            const Database::SettingUp elsewhere(db());
            db().execute(
                "INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES ('990001', 'ACETYLCYSTEINE', 0)");
        }
        w.item(w.first);
        answerOverStock(OverStockChoice::Substitute);
        pickNext(w.second);
        w.quantity("5");
        takeAQuantity(w);
        QVERIFY2(offered.contains(w.second) && !offered.contains("990001"), qPrintable(offered.join(' ')));
        QCOMPARE(w.line().itemCode.trimmed(), w.second);
        QCOMPARE(w.line().unitPrice.value_or(0), unitPrice);
        QCOMPARE(shownAmount(w), amount);
        checkSavedAsShown(w);
    }

    // A substitute taken at the over-stock question shows its own item's marks, as the same item taken
    // with the look-up does: nothing of the fixed price of the item it replaced.
    void aSubstituteIsMarkedAsTheItemItself_data() {
        QTest::addColumn<Opener>("open");
        for (const Row& r : fixedPriceWindows()) QTest::newRow(r.name) << r.open;
    }
    void aSubstituteIsMarkedAsTheItemItself() {
        QFETCH(Opener, open);
        Stocks stocks{3, 100};
        stocks.fixed = Stocks::Fixed::Neither;
        QStringList lookedUp;
        {
            const EntryWindow looked = open(stocks);
            looked.item(looked.second);
            looked.quantity("5");
            lookedUp = lineColours(looked);
        }
        init();
        stocks.fixed = Stocks::Fixed::First;
        const EntryWindow w = open(stocks);
        w.item(w.first);
        QVERIFY2(lineColours(w) != lookedUp, "the first item's fixed price is marked");
        answerOverStock(OverStockChoice::Substitute);
        pickNext(w.second);
        w.quantity("5");
        QCOMPARE(w.line().itemCode.trimmed(), w.second);
        QCOMPARE(lineColours(w), lookedUp);
    }

    // On the hospital's server a save holds each row it re-checks before anything reads it, and takes
    // the same rows in one order whatever order its lines are in: two saves of the same items never wait
    // on each other in a circle.
    void everySaveHoldsWhatItRechecksInOneKeyOrder_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QStringList>("tables");
        for (const HoldingWindow& r : holdingWindows())
            QTest::newRow(r.name) << r.open << QStringList{"tbInvent"} + r.tables;
    }
    void everySaveHoldsWhatItRechecksInOneKeyOrder() {
        QFETCH(Opener, open);
        QFETCH(QStringList, tables);
        QStringList held[2];
        for (const bool swapped : {false, true}) {
            resetAnswers();
            Stocks stocks;
            stocks.secondRequest = true;
            const EntryWindow w = open(stocks);
            gAllowZeroOnHand = true;
            enterTwoLines(w);
            if (swapped) swapTwoLines(w);
            const QStringList items{w.lines->line(1).itemCode.trimmed(), w.lines->line(2).itemCode.trimmed()};
            const QStringList sent = sentBy(w, w.save);
            for (const QString& item : items)
                QVERIFY2(w.postedOf(item).first != 0, qPrintable(Prompt::shownTexts().join(u'\n')));
            for (const QString& table : tables) heldBeforeRead(sent, table);
            held[swapped] = sent.filter(kHeld);
        }
        QCOMPARE(held[1], held[0]);
    }

    // Where the site asks the drug searcher for a pharmacy, a line checked and
    // priced at the regular pharmacy is issued from it, though a later line
    // was taken from the special one.
    // Tab and Shift+Tab leave the line grid, or its open box, for the window's next and previous
    // controls without taking what the box holds; Tab back into the grid finds the box as it was left.
    void tabLeavesTheGrid_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        for (const TabStops& r : tabStops()) QTest::newRow(r.name) << r.open << r.before << r.after;
    }
    void tabLeavesTheGrid() {
        QFETCH(Opener, open);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const EntryWindow w = open({});
        enterFirstLine(w);
        const QString quantity = w.grid->TextMatrix(1, w.quantityColumn);
        const double amount = shownAmount(w);
        const qsizetype told = Prompt::shown().size();
        gridAlone(w);
        pressTab();
        QCOMPARE(focusName(), after);
        gridAlone(w);
        pressTab(true);
        QCOMPARE(focusName(), before);

        w.typeWithoutEnter(1, w.quantityColumn, "4");
        pressTab();
        QCOMPARE(focusName(), after);
        QCOMPARE(w.openBox(), QString("4"));
        pressTab(true);
        QCOMPARE(focusName(), QString("txtEntry"));
        QCOMPARE(w.openBox(), QString("4"));
        pressTab(true);
        QCOMPARE(focusName(), before);
        QCOMPARE(w.openBox(), QString("4"));

        QCOMPARE(w.grid->TextMatrix(1, w.quantityColumn), quantity);
        QCOMPARE(shownAmount(w), amount);
        QCOMPARE(Prompt::shown().size(), told);
        QCOMPARE(w.postedOf(w.first).first, 0.0);
    }

    // Tab from the grid goes round the window's controls back to the grid, through every control the
    // pharmacist fills, saves and leaves by.
    void tabReachesWhatIsFilled_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QStringList>("reached");
        for (const TabStops& r : tabStops()) QTest::newRow(r.name) << r.open << r.reached;
    }
    void tabReachesWhatIsFilled() {
        QFETCH(Opener, open);
        QFETCH(QStringList, reached);
        const EntryWindow w = open({});
        enterFirstLine(w);
        gridAlone(w);
        QStringList round;
        for (pressTab(); round.size() < 50 && !w.grid->isAncestorOf(QApplication::focusWidget()); pressTab())
            round << focusName();
        QVERIFY2(w.grid->isAncestorOf(QApplication::focusWidget()), qPrintable(round.join(u' ')));
        for (const QString& control : reached)
            QVERIFY2(round.contains(control), qPrintable(control + " is not reached: " + round.join(u' ')));
    }

    void eachLineIsIssuedWhereItWasChecked_data() {
        QTest::addColumn<Opener>("open");
        for (const Row& r : pharmacyWindows()) QTest::newRow(r.name) << r.open;
    }
    void eachLineIsIssuedWhereItWasChecked() {
        QFETCH(Opener, open);
        Stocks stocks;
        stocks.secondRequest = true;
        const EntryWindow w = open(stocks);
        test::Fixture& f = *w.fixture;
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Seafarer) VALUES (1)");
        PharmaSwitches().Load(f.db(), QString());
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut, UnitCost) "
            "SELECT ItemID, '109', 100, SellingPriceIn, SellingPriceOut, UnitCost FROM tbInvent "
            "WHERE LocationID = '20' AND ItemID IN (?, ?)",
            {w.first, w.second});
        const auto enter = [&w](int row, const QString& item, bool special, const QString& quantity) {
            choosePharmacy(special);
            w.type(row, w.codeColumn, item);
            if (w.dosageColumn >= 0 && w.lines->line(row).dosage.isEmpty()) w.type(row, w.dosageColumn, "TID");
            w.type(row, w.quantityColumn, quantity);
        };
        // A request window loaded its first line at the run's pharmacy, the regular one.
        int firstRow = w.lines->findItem(w.first);
        if (firstRow)
            w.type(firstRow, w.quantityColumn, "2");
        else
            enter(firstRow = 1, w.first, false, "2");
        enter(firstRow == 1 ? 2 : 1, w.second, true, "3");
        QCOMPARE(gLocationID, QString("20"));
        w.save();
        QCOMPARE(postedAt(f, w.first), (PostedAt{{"20"}, 98, 100}));
        QCOMPARE(postedAt(f, w.second), (PostedAt{{"109"}, 100, 97}));
    }

    // A remark typed keeps its letters: the capitals the server's code page holds, the rest as typed. One the
    // server cannot keep is refused in words, stays in its box, and never reaches the stock card.
    void aRemarkKeepsItsLetters_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::addColumn<QString>("told");
        // The windows whose remark the stock card keeps (the employee's leaves it off).
        const QList<Row> remarked{{"manual in-patient", manualInpatient, {}},
                                  {"manual out-patient", manualOutpatient, {}},
                                  {"company in-patient", companyInpatient, {}},
                                  {"company out-patient", companyOutpatient, {}},
                                  {"unit dose", unitDose, {}}};
        for (const Row& r : remarked) {
            QTest::addRow("%s: micro sign", r.name)
                << r.open << QString::fromUtf8("500\xC2\xB5g") << QString::fromUtf8("500\xC2\xB5G") << QString();
            QTest::addRow("%s: a letter beyond the code page", r.name)
                << r.open << QString::fromUtf8("\xC4\x9Dis") << QString()
                << QString::fromUtf8(
                       "The remarks hold a character that cannot be stored: \xC4\x9D (U+011D). Please remove it.");
        }
    }
    void aRemarkKeepsItsLetters() {
        QFETCH(Opener, open);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        const EntryWindow w = open({});
        w.item(w.first);
        w.quantity("2");
        QLineEdit* box = w.widget->findChild<GridCellEditor*>()->txtEntry;
        w.typeWithoutEnter(1, w.remarksColumn, QString());
        test::typeKeys(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        if (!told.isEmpty()) {
            QCOMPARE(Prompt::shownTexts().last(), told);
            QCOMPARE(w.openBox(), typedUpper(typed));
            QCOMPARE(w.line().remarks, QString());
        }
        w.save();
        const QVariant remark = w.fixture->scalar("SELECT Remark FROM tbInvStockCard WHERE ItemID = ?", {w.first});
        QCOMPARE(remark.isValid() ? remark.toString() : QString(), stored);
    }
};

TABLORA_TEST(EditSequences)
#include "tst_EditSequences.moc"
