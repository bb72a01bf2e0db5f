#include "cash/CashFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "posting/CompanyFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/ManualFixture.h"
#include "saves/SavingWindows.h"

#include "app/clsPharmaSwitches.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/frmEntryCash.h"
#include "dispensing/request/RequestGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/Numbers.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "shared/entry/LineStep.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tablora;

namespace {

// The answers the next dialogs take, whichever comes first: a window may ask
// its over-stock question before or after the look-up of another item.
QList<OverStockChoice> overStockAnswers;
QStringList itemsToPick;

void respond(QDialog* d) {
    if (auto* question = qobject_cast<frmOverStock*>(d)) {
        QVERIFY(!overStockAnswers.isEmpty());
        return question->answer(overStockAnswers.takeFirst(), true);
    }
    QVERIFY2(d->findChild<QListWidget*>("lstItems") && !itemsToPick.isEmpty(), qPrintable(d->objectName()));
    test::pickItem(d, itemsToPick.takeFirst());
}

void answerOverStock(OverStockChoice choice) {
    overStockAnswers << choice;
    Prompt::queueDialog(respond);
}

void pickNext(const QString& item) {
    itemsToPick << item;
    Prompt::queueDialog(respond);
}

// An entry window as the sequences drive it: how its cells are typed and how
// it saves. A sequence the window has no control for is not run on it.
struct EntryWindow {
    EntryWindow(std::shared_ptr<test::Fixture> f, std::shared_ptr<QWidget> w, EntryLines* l, StockWindow r, QString one,
                QString two, int code, int dosageAt, int quantityAt)
        : fixture(std::move(f)),
          widget(std::move(w)),
          lines(l),
          rule(r),
          first(std::move(one)),
          second(std::move(two)),
          codeColumn(code),
          dosageColumn(dosageAt),
          quantityColumn(quantityAt) {}

    std::shared_ptr<test::Fixture> fixture;
    std::shared_ptr<QWidget> widget;
    EntryLines* lines = nullptr;
    StockWindow rule = StockWindow::Manual;
    // Two items of the fixture, stocked as the sequence asks.
    QString first, second;
    int codeColumn = 0, dosageColumn = -1, quantityColumn = 0;
    bool dosageWritesQuantity = true;
    std::function<void(int row, int column, const QString& text)> type;
    QLineEdit* doctor = nullptr;
    // Switches the senior-citizen discount of the line, and asks a new unit
    // price, where the window has them.
    std::function<void()> switchDiscount;
    std::function<void(const QString& price)> changePrice;
    double discountPercent = 0;
    std::function<void()> save;
    // The field the window shows as the line's amount.
    EntryField amountField = EntryField::Amount;
    // What a posting writes: the stock card, or the cash assessment.
    QString posted = QStringLiteral("tbInvStockCard");

    // The item, with a dosage where the window needs one for a complete line.
    void item(const QString& code) const {
        type(1, codeColumn, code);
        if (dosageColumn >= 0 && line().dosage.isEmpty()) dosage("TID");
    }
    void quantity(const QString& typed) const { type(1, quantityColumn, typed); }
    void dosage(const QString& code) const { type(1, dosageColumn, code); }
    const EntryLine& line() const { return lines->line(1); }
    double onHand(const QString& code) const {
        return fixture->scalar("SELECT SUM(OnHand) FROM tbInvent WHERE ItemID = ?", {code}).toDouble();
    }
    // Quantity and amount posted for the item.
    QPair<double, double> postedOf(const QString& code) const {
        const auto sum = [&](const QString& column) {
            return fixture
                ->scalar(QStringLiteral("SELECT ISNULL(SUM(%1), 0) FROM %2 WHERE ItemID = ?").arg(column, posted),
                         {code})
                .toDouble();
        };
        return {sum(QStringLiteral("Quantity")), sum(QStringLiteral("Amount"))};
    }
};

// The stock on hand of the window's two items as it opens.
struct Stocks {
    double first = 100, second = 100;
};

using Opener = std::function<EntryWindow(const Stocks&)>;

void stockUp(test::Fixture& f, const QString& first, const QString& second, const Stocks& stocks) {
    for (const auto& [code, onHand] : {std::pair{first, stocks.first}, std::pair{second, stocks.second}})
        f.exec("UPDATE tbInvent SET OnHand = ? WHERE ItemID = ?", {onHand, code});
}

using test::click;
using test::showAndWait;

template <class W>
EntryWindow manual(QLineEdit* (*idBox)(W&), const QString& id, const Stocks& stocks) {
    auto f = std::make_shared<test::ManualFixture>();
    stockUp(*f, "10001", "10002", stocks);
    auto w = test::openManualWindow(idBox, id);
    EntryWindow e{f, w, w->lines, StockWindow::Manual, "10001", "10002", mcol::Code, mcol::Dosage, mcol::Quantity};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        w->grdItemList->setCurrentCell(row - 1, column);
        if (!w->txtEntry->isVisible()) w->editor->openOn(row, column);
        w->txtEntry->selectAll();
        QTest::keyClicks(w->txtEntry, text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    e.doctor = w->txtDocCode;
    e.save = [w] { click(w->cmdSave); };
    return e;
}

EntryWindow manualInpatient(const Stocks& stocks) {
    return manual<frmEntry>([](frmEntry& w) { return w.txtFind; }, test::ManualFixture::kAdmission, stocks);
}

EntryWindow manualOutpatient(const Stocks& stocks) {
    return manual<frmEntryOP>([](frmEntryOP& w) { return w.txtIDNum; }, test::ManualFixture::kVisit, stocks);
}

EntryWindow employee(const Stocks& stocks) {
    auto f = std::make_shared<test::EmployeeFixture>();
    stockUp(*f, "100001", "100002", stocks);
    auto w = std::make_shared<frmEmployee>();
    test::openOnVisit(*w);
    QApplication::setActiveWindow(w.get());
    EntryWindow e{
        f, w, w->lines, StockWindow::Employee, "100001", "100002", empcol::Code, empcol::Dosage, empcol::Quantity};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::commitCell(*w, row, column, text);
    };
    e.save = [w] { click(w->cmdSave); };
    return e;
}

template <class W>
EntryWindow company(const std::function<void(W&)>& find, const Stocks& stocks) {
    auto f = std::make_shared<test::CompanyFixture>();
    stockUp(*f, "101", "103", stocks);
    auto w = std::make_shared<W>();
    showAndWait(*w);
    find(*w);
    w->txtMarkUp->setText("10");
    EntryWindow e{f, w, w->lines, StockWindow::CompanyMarkup, "101", "103", 1, 3, 4};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::commitCell(*w, row, column, text);
    };
    e.doctor = w->txtDocCode;
    e.save = [w] { click(w->cmdSave); };
    return e;
}

EntryWindow companyInpatient(const Stocks& stocks) {
    return company<frmEntryMarkup>(
        [](frmEntryMarkup& w) {
            w.txtFind->setText(test::CompanyFixture::kAdmission);
            click(w.cmdFind);
        },
        stocks);
}

EntryWindow companyOutpatient(const Stocks& stocks) {
    return company<frmEntryOPMarkUp>(
        [](frmEntryOPMarkUp& w) {
            w.txtHospNum->setText(test::CompanyFixture::kVisit);
            click(w.cmdHospNum);
        },
        stocks);
}

EntryWindow cashSale(bool standAlone, const Stocks& stocks) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100001", "100003", stocks);
    auto w = test::openCashEntry(*f, standAlone);
    EntryWindow e{f, w, w->lines, StockWindow::CashEntry, "100001", "100003", cashcol::Code, -1, cashcol::Quantity};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::typeInCell(*w, row, column, text);
    };
    e.save = [w] { click(w->cmdSave); };
    e.amountField = EntryField::SaleAmount;
    if (!standAlone) e.posted = QStringLiteral("BILLING..tbCashAssessment");
    return e;
}

EntryWindow cashAssessment(const Stocks& stocks) { return cashSale(false, stocks); }
EntryWindow standAloneSale(const Stocks& stocks) { return cashSale(true, stocks); }

// A note of one generic, sold for cash as one of its products.
EntryWindow noteSale(const Stocks& stocks) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100001", "100003", stocks);
    test::useSourceReports();
    auto w = test::openNoteSale(*f, {"100001", "100003"}, 1);
    EntryWindow e{f, w, w->lines, StockWindow::EntryCash, "100001", "100003", salecol::Code, -1, salecol::Quantity};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        if (column == salecol::Code) pickNext(text);
        w->flexMSEntry->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        if (column != salecol::Code) w->txtEntry->setText(text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    e.save = [w] { click(w->cmdPrintSave); };
    return e;
}

// A medicine paid under an official receipt, replaced by another.
EntryWindow replacement(const Stocks& stocks) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100003", "100004", stocks);
    auto w = test::openReplacement(*f, 1000);
    EntryWindow e{f, w, w->lines, StockWindow::CashReplace, "100003", "100004", repcol::Code, -1, repcol::Quantity};
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        w->flexMSEntry->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        w->txtEntry->setText(text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    e.save = [w] { click(w->cmdSave); };
    return e;
}

// Double-clicks the cell as the pharmacist does.
void doubleClick(FlexGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->setCurrentCell(row - 1, column);
    grid->scrollTo(index);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void answerPrice(const QString& price) {
    Prompt::queueDialog([price](QDialog* d) {
        auto* dialog = static_cast<frmPriceInOut*>(d);
        dialog->txtNewPrice->setText(price);
        dialog->imgProceed_Click();
    });
}

// Types into a cell; another item is chosen through the look-up from the
// first letter of its name.
template <class W>
std::function<void(int, int, const QString&)> typingWithLookUp(W* w, FlexGrid* grid, int code) {
    return [w, grid, code](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w);
        if (column == code && w->lines->line(row).itemCode.trimmed() == text) return;
        if (column == code) pickNext(text);
        grid->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        w->txtEntry->setText(column == code ? QStringLiteral("A") : text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
}

// Where a request window shows a line's item, dosage, quantity, amount and discount.
struct RequestColumns {
    int code, dosage, issued, amount, discount;
};
const RequestColumns kRequestColumns{col::Code, col::Dosage, col::Issued, col::Amount, col::SCDiscount};
const RequestColumns kTakeHomeColumns{thcol::Code, thcol::Dosage, thcol::Issued, thcol::Amount, thcol::SCDiscount};

// The request windows load their lines from the ward's requests; the
// patient is a senior citizen with a discount of 20%.
template <class W>
EntryWindow requestLike(std::shared_ptr<test::Fixture> f, std::shared_ptr<W> w, FlexGrid* grid, StockWindow rule,
                        const RequestColumns& c) {
    EntryWindow e{f, w, w->lines, rule, "I01", "I02", c.code, c.dosage, c.issued};
    e.type = typingWithLookUp(w.get(), grid, c.code);
    e.doctor = w->txtDocCode;
    e.switchDiscount = [grid, c] { doubleClick(grid, 1, c.discount); };
    e.changePrice = [grid, c](const QString& price) {
        answerPrice(price);
        doubleClick(grid, 1, c.amount);
    };
    e.discountPercent = 20;
    e.save = [w] { click(w->cmdSave); };
    return e;
}

// Every item's name starts with "A", so the look-up lists them all.
void namesFromA(test::Fixture& f) { f.exec("UPDATE tbInvMaster SET ItemName = 'A' || ItemName"); }

// A senior citizen, and unit prices that may be changed.
void seniorWithRequest(test::Fixture& f) {
    f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'SC-1'");
    namesFromA(f);
    gSeniorDiscountPercent = 20;
    gAllowPriceChange = true;
}

EntryWindow wardRequest(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    f->request("R1", "I01", 1);
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    return requestLike(f, w, w->grdItemList, StockWindow::Request, kRequestColumns);
}

EntryWindow visitRequest(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    auto w = test::openVisitRequest(*f, "I01", 1);
    return requestLike(f, w, w->grdItemList, StockWindow::Request, kRequestColumns);
}

EntryWindow takeHome(const Stocks& stocks) {
    auto f = std::make_shared<test::TakeHomeFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    gMaxReceiptEntry = 20;
    f->homeMed("H1", "I01", 5);
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    w->txtDiscount->setText("20");
    return requestLike(f, w, w->flexMSEntry, StockWindow::TakeHome, kTakeHomeColumns);
}

EntryWindow unitDose(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    namesFromA(*f);
    f->exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
    f->exec(
        "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
        "VALUES (?, 'I01', 'OD', 1, 10, 'NS1')",
        {test::RequestFixture::kPatient});
    auto w = std::make_shared<frmUDEntry>();
    w->PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
    w->Form_Load();
    showAndWait(*w);
    EntryWindow e{f, w, w->lines, StockWindow::UnitDose, "I01", "I02", udcol::Code, udcol::Dosage, udcol::Issued};
    e.type = typingWithLookUp(w.get(), w->flexMSEntry, udcol::Code);
    // The unit dose's dosage is what the ward asked for, not what is issued.
    e.dosageWritesQuantity = false;
    e.save = [w] {
        w->refreshButtons();
        click(w->cmdSave);
    };
    return e;
}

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
};

struct Row {
    const char* name;
    Opener open;
    QList<Sequence> sequences;
};

const QList<Sequence> kDosed{Sequence::QuantityThenDosage,       Sequence::DosageThenQuantity,
                             Sequence::ItemAfterQuantity,        Sequence::ItemAfterQuantityBelowZeroForbidden,
                             Sequence::OverStockThenAnotherItem, Sequence::EscapeInTheBox};

const QList<Sequence> kRequested{Sequence::ItemAfterQuantity,        Sequence::ItemAfterQuantityBelowZeroForbidden,
                                 Sequence::OverStockThenAnotherItem, Sequence::PriceOnDiscountedLine,
                                 Sequence::DoctorWithoutEnter,       Sequence::EscapeInTheBox};

const QList<Sequence> kUndosed{Sequence::ItemAfterQuantity, Sequence::ItemAfterQuantityBelowZeroForbidden,
                               Sequence::OverStockThenAnotherItem, Sequence::EscapeInTheBox};

// A window of free lines: the pharmacist may start on any of them.
const QList<Sequence> kFreeLines{Sequence::DoctorWithoutEnter, Sequence::DosageOnAnEmptyLine};

QList<Row> windows() {
    return {
        {"manual in-patient", manualInpatient, kDosed + kFreeLines},
        {"manual out-patient", manualOutpatient, kDosed + kFreeLines},
        {"company in-patient", companyInpatient, kDosed + kFreeLines},
        {"company out-patient", companyOutpatient, kDosed + kFreeLines},
        {"employee", employee, kDosed + QList{Sequence::DosageOnAnEmptyLine}},
        {"ward request in-patient", wardRequest, kRequested},
        {"ward request out-patient", visitRequest, kRequested},
        {"take-home", takeHome, kRequested},
        {"unit dose", unitDose, kDosed},
        {"cash assessment", cashAssessment, kUndosed},
        {"stand-alone sale", standAloneSale, kUndosed},
        {"note sale", noteSale, kUndosed},
        {"replacement", replacement, kUndosed},
    };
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

}  // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Sequence)

// Every entry window corrected the same ways: what the line shows agrees with
// its quantity and is what posts, and the stock rule of the window holds.
class EditSequences : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Prompt::reset();
        overStockAnswers.clear();
        itemsToPick.clear();
    }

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
        Stocks stocks;
        if (sequence == Sequence::ItemAfterQuantity || sequence == Sequence::ItemAfterQuantityBelowZeroForbidden)
            stocks.second = 2;
        if (sequence == Sequence::OverStockThenAnotherItem) stocks = {3, 2};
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
        }
        checkLineAgrees(w);
        checkSavedAsShown(w);
        QCOMPARE(questionsAsked(), questions);
    }

    // A substitute taken at the over-stock question is priced as the same item
    // taken with the look-up, and posts as shown.
    void aSubstituteIsPricedAsTheItemItself_data() {
        QTest::addColumn<Opener>("open");
        for (const Row& r : windows()) QTest::newRow(r.name) << r.open;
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
        w.item(w.first);
        answerOverStock(OverStockChoice::Substitute);
        pickNext(w.second);
        w.quantity("5");
        takeAQuantity(w);
        QCOMPARE(w.line().itemCode.trimmed(), w.second);
        QCOMPARE(w.line().unitPrice.value_or(0), unitPrice);
        QCOMPARE(shownAmount(w), amount);
        checkSavedAsShown(w);
    }
};

TABLORA_TEST(EditSequences)
#include "tst_EditSequences.moc"
