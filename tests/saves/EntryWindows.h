#pragma once
// Every entry window as the tables of its edits and commands drive it: its fixture's rows, the window shown,
// how its cells are typed and how it saves.
#include "cash/CashFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "posting/CompanyFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/ManualFixture.h"
#include "returns/ReturnFixture.h"
#include "saves/SavingWindows.h"

#include "app/TypedText.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "cash/creditadvice/CreditAdviceLines.h"
#include "cash/creditadvice/frmPostedOR.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "cash/replacement/ReplacementLines.h"
#include "cash/replacement/frmCashReplace.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/frmEntryCash.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/request/frmCommEntryOP.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/frmReturn.h"
#include "returns/station/frmPostReturn.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/entry/LineStep.h"
#include "shared/frmListDrugs.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "shared/frmPriceInOut.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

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

namespace tablora::test::entry {

// The answers the next dialogs take, whichever comes first: a window may ask
// its over-stock question before or after the look-up of another item.
inline QList<OverStockChoice> overStockAnswers;
inline QStringList itemsToPick;
// The codes the last pick-list offered.
inline QStringList offered;

inline void respond(QDialog* d) {
    if (auto* question = qobject_cast<frmOverStock*>(d)) {
        QVERIFY(!overStockAnswers.isEmpty());
        return question->answer(overStockAnswers.takeFirst(), true);
    }
    auto* list = d->findChild<QListWidget*>("lstItems");
    QVERIFY2(list && !itemsToPick.isEmpty(), qPrintable(d->objectName()));
    offered.clear();
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->data(Qt::UserRole).toString().trimmed();
    test::pickItem(d, itemsToPick.takeFirst());
}

inline void answerOverStock(OverStockChoice choice) {
    overStockAnswers << choice;
    Prompt::queueDialog(respond);
}

inline void pickNext(const QString& item) {
    itemsToPick << item;
    Prompt::queueDialog(respond);
}

inline void resetAnswers() {
    Prompt::reset();
    overStockAnswers.clear();
    itemsToPick.clear();
}

// The drug searcher's choice of pharmacy at the next look-up: the regular (20) or the special (109).
inline void choosePharmacy(bool special) {
    Prompt::queueDialog([special](QDialog* d) {
        auto* chooser = qobject_cast<frmListDrugs*>(d);
        QVERIFY(chooser);
        (special ? chooser->Option1_1 : chooser->Option1_0)->setChecked(true);
        chooser->Command1->click();
    });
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
    FlexGrid* grid = nullptr;
    StockWindow rule = StockWindow::Manual;
    // Two items of the fixture, stocked as the sequence asks.
    QString first, second;
    int codeColumn = 0, dosageColumn = -1, quantityColumn = 0;
    // A free remark of the line, where the window takes one.
    int remarksColumn = -1;
    bool dosageWritesQuantity = true;
    // A loaded line names a generic; its product is chosen on the line.
    bool choosesProduct = false;
    // Another item is taken through the look-up's list, whatever is typed in the code's box.
    bool itemByLookUp = false;
    std::function<void(int row, int column, const QString& text)> type;
    QLineEdit* doctor = nullptr;
    // Switches the senior-citizen discount of the line, and asks a new unit
    // price, where the window has them.
    std::function<void()> switchDiscount;
    std::function<void(const QString& price)> changePrice;
    double discountPercent = 0;
    std::function<void()> save;
    // The button `save` clicks, and the answers its save asks for.
    QPushButton* saveButton = nullptr;
    std::function<void()> answerSave = [] {};
    // The field the window shows as the line's amount.
    EntryField amountField = EntryField::Amount;
    // What a posting writes: the stock card, or the cash assessment; which of its rows.
    QString posted = QStringLiteral("tbInvStockCard");
    QString postedRows = QStringLiteral("1 = 1");

    // The item, with a dosage where the window needs one for a complete line.
    void item(const QString& code) const {
        type(1, codeColumn, code);
        if (dosageColumn >= 0 && line().dosage.isEmpty()) dosage("TID");
    }
    void quantity(const QString& typed) const { type(1, quantityColumn, typed); }
    // Types into the cell's box and leaves it open: the pharmacist clicks Save next.
    void typeWithoutEnter(int row, int column, const QString& typed) const {
        QApplication::setActiveWindow(widget.get());
        auto* editor = widget->findChild<GridCellEditor*>();
        grid->setCurrentCell(row - 1, column);
        editor->openOn(row, column);
        QVERIFY(editor->txtEntry->isVisible());
        editor->txtEntry->selectAll();
        QTest::keyClicks(editor->txtEntry, typed);
    }
    // Presses the save's access key where the focus is, as the pharmacist does.
    void saveByKey() const {
        const QKeySequence key = QKeySequence::mnemonic(saveButton->text());
        QVERIFY2(!key.isEmpty(), qPrintable(saveButton->objectName()));
        answerSave();
        QTest::keySequence(QApplication::focusWidget(), key);
        // The key presses the button and lets it go a moment later, when it clicks.
        QTRY_VERIFY(!saveButton->isDown());
    }
    QString openBox() const {
        const QLineEdit* box = widget->findChild<GridCellEditor*>()->txtEntry;
        return box->isVisible() ? box->text() : QStringLiteral("(closed)");
    }
    void dosage(const QString& code) const { type(1, dosageColumn, code); }
    const EntryLine& line() const { return lines->line(1); }
    double onHand(const QString& code) const {
        return fixture->scalar("SELECT SUM(OnHand) FROM tbInvent WHERE ItemID = ?", {code}).toDouble();
    }
    // Quantity and amount posted for the item.
    QPair<double, double> postedOf(const QString& code) const {
        const auto sum = [&](const QString& column) {
            return fixture
                ->scalar(QStringLiteral("SELECT ISNULL(SUM(%1), 0) FROM %2 WHERE %3 AND ItemID = ?")
                             .arg(column, posted, postedRows),
                         {code})
                .toDouble();
        };
        return {sum(QStringLiteral("Quantity")), sum(QStringLiteral("Amount"))};
    }
};

// The stock on hand of the window's two items as it opens.
struct Stocks {
    double first = 100, second = 100;
    // A unit price of the first item, where given.
    double firstPrice = 0;
    // The request windows load a second request too, of an item neither of the two (the unit
    // dose an order of the second item).
    bool secondRequest = false;
    // Which of the two has a fixed price, whichever the window charges (the employee's, the location's
    // fixed charge or the cash sale's fixed price); the fixture's own prices by default.
    enum class Fixed { AsTheFixture, Neither, First } fixed = Fixed::AsTheFixture;
    // The ward request shows its labels' command (pharmacy switch 18); the visit's request its prescription's
    // (a site that prints them).
    bool printsLabels = false, printsPrescriptions = false;
};

using Opener = std::function<EntryWindow(const Stocks&)>;

inline void stockUp(test::Fixture& f, const QString& first, const QString& second, const Stocks& stocks) {
    for (const auto& [code, onHand] : {std::pair{first, stocks.first}, std::pair{second, stocks.second}})
        f.exec("UPDATE tbInvent SET OnHand = ? WHERE ItemID = ?", {onHand, code});
    if (stocks.firstPrice > 0) {
        f.exec("UPDATE tbInvent SET SellingPriceIn = ?, SellingPriceOut = ?, UnitCost = ? WHERE ItemID = ?",
               {stocks.firstPrice, stocks.firstPrice, stocks.firstPrice, first});
        f.exec("UPDATE tbInvMaster SET ListCost = ? WHERE ItemID = ?", {stocks.firstPrice, first});
    }
    if (stocks.fixed == Stocks::Fixed::AsTheFixture) return;
    const double price = stocks.fixed == Stocks::Fixed::First ? 9 : 0;
    f.exec("UPDATE tbInvent SET FixedCharge = ?, FixedPrice = ? WHERE ItemID = ?", {price, price, first});
    f.exec("UPDATE tbInvMaster SET FixedEmp = ? WHERE ItemID = ?", {price, first});
    f.exec("UPDATE tbInvent SET FixedCharge = 0, FixedPrice = 0 WHERE ItemID = ?", {second});
    f.exec("UPDATE tbInvMaster SET FixedEmp = 0 WHERE ItemID = ?", {second});
}

template <class W>
EntryWindow manual(QLineEdit* (*idBox)(W&), const QString& id, const Stocks& stocks) {
    auto f = std::make_shared<test::ManualFixture>();
    stockUp(*f, "10001", "10002", stocks);
    auto w = test::openManualWindow(idBox, id);
    EntryWindow e{f, w, w->lines, StockWindow::Manual, "10001", "10002", mcol::Code, mcol::Dosage, mcol::Quantity};
    e.grid = w->grdItemList;
    e.remarksColumn = mcol::Remarks;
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
    e.saveButton = w->cmdSave;
    return e;
}

inline EntryWindow manualInpatient(const Stocks& stocks) {
    return manual<frmEntry>([](frmEntry& w) { return w.txtFind; }, test::ManualFixture::kAdmission, stocks);
}

inline EntryWindow manualOutpatient(const Stocks& stocks) {
    return manual<frmEntryOP>([](frmEntryOP& w) { return w.txtIDNum; }, test::ManualFixture::kVisit, stocks);
}

inline EntryWindow employee(const Stocks& stocks) {
    auto f = std::make_shared<test::EmployeeFixture>();
    stockUp(*f, "100001", "100002", stocks);
    auto w = std::make_shared<frmEmployee>();
    test::openOnVisit(*w);
    QApplication::setActiveWindow(w.get());
    EntryWindow e{
        f, w, w->lines, StockWindow::Employee, "100001", "100002", empcol::Code, empcol::Dosage, empcol::Quantity};
    e.grid = w->flexMSEntry;
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::commitCell(*w, row, column, text);
    };
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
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
    e.grid = w->flexMSEntry;
    e.remarksColumn = cmcol::Remarks;
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::commitCell(*w, row, column, text);
    };
    e.doctor = w->txtDocCode;
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
    return e;
}

inline EntryWindow companyInpatient(const Stocks& stocks) {
    return company<frmEntryMarkup>(
        [](frmEntryMarkup& w) {
            w.txtFind->setText(test::CompanyFixture::kAdmission);
            click(w.cmdFind);
        },
        stocks);
}

inline EntryWindow companyOutpatient(const Stocks& stocks) {
    return company<frmEntryOPMarkUp>(
        [](frmEntryOPMarkUp& w) {
            w.txtHospNum->setText(test::CompanyFixture::kVisit);
            click(w.cmdHospNum);
        },
        stocks);
}

inline EntryWindow cashSale(bool standAlone, const Stocks& stocks, bool preNumbered = false) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100001", "100003", stocks);
    gPreNumberAssessment = preNumbered;
    auto w = test::openCashEntry(*f, standAlone);
    EntryWindow e{f, w, w->lines, StockWindow::CashEntry, "100001", "100003", cashcol::Code, -1, cashcol::Quantity};
    e.grid = w->grdItemList;
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        test::typeInCell(*w, row, column, text);
    };
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
    e.amountField = EntryField::SaleAmount;
    if (!standAlone) e.posted = QStringLiteral("BILLING..tbCashAssessment");
    return e;
}

inline EntryWindow cashAssessment(const Stocks& stocks) { return cashSale(false, stocks); }
inline EntryWindow standAloneSale(const Stocks& stocks) { return cashSale(true, stocks); }
inline EntryWindow preNumberedAssessment(const Stocks& stocks) { return cashSale(false, stocks, true); }

// A note of one generic, sold for cash as one of its products.
inline EntryWindow noteSale(const Stocks& stocks) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100001", "100003", stocks);
    test::useSourceReports();
    // A second note line, of another generic, sold as the second item.
    if (stocks.secondRequest) {
        f->exec("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G02', 'ASCORBIC ACID')");
        f->exec("UPDATE tbInvMaster SET GenericID = 'G02', ItemClassificationID = 'A' WHERE ItemID = '100003'");
        f->exec(
            "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity, "
            "DosageID) VALUES ('R2', '2026000900', '301', 'PH', 'G02', 1, 'TID')");
    }
    auto w = test::openNoteSale(*f, stocks.secondRequest ? QStringList{"100001"} : QStringList{"100001", "100003"}, 1);
    EntryWindow e{f, w, w->lines, StockWindow::EntryCash, "100001", "100003", salecol::Code, -1, salecol::Quantity};
    e.grid = w->flexMSEntry;
    e.choosesProduct = true;
    e.itemByLookUp = true;
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        if (column == salecol::Code) pickNext(text);
        w->flexMSEntry->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        if (column != salecol::Code) w->txtEntry->setText(text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    e.save = [w] { click(w->cmdPrintSave); };
    e.saveButton = w->cmdPrintSave;
    return e;
}

// A medicine paid under an official receipt, replaced by another.
inline EntryWindow cashReplacement(const Stocks& stocks) {
    auto f = std::make_shared<test::CashFixture>();
    stockUp(*f, "100003", "100004", stocks);
    auto w = test::openReplacement(*f, 1000);
    EntryWindow e{f, w, w->lines, StockWindow::CashReplace, "100003", "100004", repcol::Code, -1, repcol::Quantity};
    e.grid = w->flexMSEntry;
    e.type = [w](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w.get());
        w->flexMSEntry->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        w->txtEntry->setText(text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
    return e;
}

// Double-clicks the cell as the pharmacist does.
inline void doubleClick(FlexGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row - 1, column);
    grid->setCurrentCell(row - 1, column);
    grid->scrollTo(index);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

inline void answerPrice(const QString& price) {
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
inline const RequestColumns kRequestColumns{col::Code, col::Dosage, col::Issued, col::Amount, col::SCDiscount};
inline const RequestColumns kTakeHomeColumns{thcol::Code, thcol::Dosage, thcol::Issued, thcol::Amount,
                                             thcol::SCDiscount};

// The request windows load their lines from the ward's requests; the
// patient is a senior citizen with a discount of 20%.
template <class W>
EntryWindow requestLike(const std::shared_ptr<test::Fixture>& f, const std::shared_ptr<W>& w, FlexGrid* grid,
                        StockWindow rule, const RequestColumns& c) {
    EntryWindow e{f, w, w->lines, rule, "I01", "I02", c.code, c.dosage, c.issued};
    e.grid = grid;
    e.type = typingWithLookUp(w.get(), grid, c.code);
    e.itemByLookUp = true;
    // A request's dosage is the ward's: it writes no quantity.
    e.dosageWritesQuantity = false;
    e.doctor = w->txtDocCode;
    e.switchDiscount = [grid, c] { doubleClick(grid, 1, c.discount); };
    e.changePrice = [grid, c](const QString& price) {
        answerPrice(price);
        doubleClick(grid, 1, c.amount);
    };
    e.discountPercent = 20;
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
    return e;
}

// Every item's name starts with "A", so the look-up lists them all.
inline void namesFromA(test::Fixture& f) { f.exec("UPDATE tbInvMaster SET ItemName = 'A' || ItemName"); }

// A senior citizen, and unit prices that may be changed.
inline void seniorWithRequest(test::Fixture& f) {
    f.exec("UPDATE PATIENT_DATA..tbMaster SET SeniorCitizenID = 'SC-1'");
    namesFromA(f);
    gSeniorDiscountPercent = 20;
    gAllowPriceChange = true;
}

inline EntryWindow wardRequest(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    f->request("R1", "I01", 1);
    if (stocks.secondRequest) f->request("R2", "00077", 1);
    if (stocks.printsLabels) f->exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('18', 1)");
    auto w = std::make_shared<frmCommEntry>();
    test::openRequest(*w);
    return requestLike(f, w, w->grdItemList, StockWindow::Request, kRequestColumns);
}

inline EntryWindow visitRequest(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    if (stocks.secondRequest)
        f->exec(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNumber, IDNum, HospNum, InOut, RevenueID, ItemID, "
            "IsGeneric, Quantity, DosageID, DoctorID, Amount, StationID, RoomID, UserID, RequestDate, RecordStatus) "
            "VALUES ('Q2', '2026000301B', 'H1', 'O', 'PH', '00077', 0, 1, 'TID', 'D1', 0, 'ER', 'OP', '2002', "
            "'2026-12-12 07:00:00', '')");
    if (stocks.printsPrescriptions) gClientCode = QStringLiteral("ZIRE");
    auto w = test::openVisitRequest(*f, "I01", 1);
    return requestLike(f, w, w->grdItemList, StockWindow::Request, kRequestColumns);
}

inline EntryWindow takeHome(const Stocks& stocks) {
    auto f = std::make_shared<test::TakeHomeFixture>();
    stockUp(*f, "I01", "I02", stocks);
    seniorWithRequest(*f);
    gMaxReceiptEntry = 20;
    f->homeMed("H1", "I01", 5);
    // Enough asked for the quantity the sequences issue: a take-home save takes no more than is left.
    if (stocks.secondRequest) f->homeMed("H2", "00077", 3);
    auto w = std::make_shared<frmCommEntryPres>();
    test::openTakeHome(*w);
    w->txtDiscount->setText("20");
    return requestLike(f, w, w->flexMSEntry, StockWindow::TakeHome, kTakeHomeColumns);
}

inline EntryWindow unitDose(const Stocks& stocks) {
    auto f = std::make_shared<test::RequestFixture>();
    stockUp(*f, "I01", "I02", stocks);
    namesFromA(*f);
    f->exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
    for (const QString& item : stocks.secondRequest ? QStringList{"I01", "I02"} : QStringList{"I01"})
        f->exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
            "VALUES (?, ?, 'OD', 1, 10, 'NS1')",
            {test::RequestFixture::kPatient, item});
    auto w = std::make_shared<frmUDEntry>();
    w->PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
    w->Form_Load();
    showAndWait(*w);
    EntryWindow e{f, w, w->lines, StockWindow::UnitDose, "I01", "I02", udcol::Code, udcol::Dosage, udcol::Issued};
    e.grid = w->flexMSEntry;
    e.remarksColumn = udcol::Remarks;
    e.type = typingWithLookUp(w.get(), w->flexMSEntry, udcol::Code);
    e.itemByLookUp = true;
    // The unit dose's dosage is what the ward asked for, not what is issued.
    e.dosageWritesQuantity = false;
    e.save = [w] {
        w->refreshButtons();
        click(w->cmdSave);
    };
    e.saveButton = w->cmdSave;
    return e;
}

// Types into a cell and presses Enter; the window put its item on the line as it opened.
template <class W>
std::function<void(int, int, const QString&)> typingOnTakenItem(W* w, FlexGrid* grid, int code) {
    return [w, grid, code](int row, int column, const QString& text) {
        QApplication::setActiveWindow(w);
        if (column == code) {
            QCOMPARE(w->lines->line(row).itemCode.trimmed(), text);
            return;
        }
        grid->setCurrentCell(row - 1, column);
        w->editor->openOn(row, column);
        w->txtEntry->setText(text);
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    };
}

// The windows that take medicines back issue nothing: no stock rule applies to them.
inline constexpr StockWindow kTakesBack = StockWindow::Manual;

// A window that takes medicines back, the item taken on its first line; it posts returns.
template <class W>
EntryWindow takingBack(const std::shared_ptr<test::Fixture>& f, const std::shared_ptr<W>& w, const QString& item,
                       int code, int quantity) {
    EntryWindow e{f, w, w->lines, kTakesBack, item, QString(), code, -1, quantity};
    e.grid = w->flexMSEntry;
    e.type = typingOnTakenItem(w.get(), w->flexMSEntry, code);
    e.save = [w] { click(w->cmdSave); };
    e.saveButton = w->cmdSave;
    e.postedRows = QStringLiteral("PostOrReturn = 2");
    return e;
}

// A return of 5 of each item issued on slip CS0001, the items taken on the first lines.
inline EntryWindow takeBack(bool inPatient, const QStringList& items = {"I01"}) {
    auto f = std::make_shared<test::ReturnFixture>();
    const QString patient = QString::fromLatin1(inPatient ? test::ReturnFixture::kInPatient
                                                          : test::ReturnFixture::kOutPatient);
    for (const QString& item : items) f->issue("CS0001", item, 5, 10.5, patient);
    auto w = std::make_shared<frmReturn>(inPatient ? ReturnTwin::inPatientWindow() : ReturnTwin::outPatientWindow());
    w->ReturnOrAdjustment = 1;
    w->Form_Load();
    showAndWait(*w);
    w->txtFind->setFocus();
    QTest::keyClicks(w->txtFind, patient);
    QTest::keyClick(w->txtFind, Qt::Key_Return);
    const auto pick = [&w](int row, int column, const QString& words) {
        w->flexMSEntry->setCurrentCell(row - 1, column);
        test::pickRow(words);
        w->cmdEntry->click();
    };
    for (int row = 1; row <= items.size(); ++row) {
        if (!inPatient) pick(row, rcol::ChargeSlip, "CS0001");
        pick(row, rcol::Code, inPatient ? "CS0001  " + items[row - 1] : items[row - 1]);
    }
    w->txtRemarks->setPlainText("WRONG STRENGTH");
    EntryWindow e = takingBack(f, w, items.first(), rcol::Code, rcol::Quantity);
    e.second = items.value(1);
    return e;
}

inline EntryWindow returnInpatient(const Stocks&) { return takeBack(true); }
inline EntryWindow returnOutpatient(const Stocks&) { return takeBack(false); }

// A ward's return of each item (5 issued on slip CS0001, all 5 sent back), on the first lines.
inline EntryWindow stationReturnOf(const QStringList& items) {
    auto f = std::make_shared<test::ReturnFixture>();
    const QString patient = QString::fromLatin1(test::ReturnFixture::kInPatient);
    for (const QString& item : items) {
        f->issue("CS0001", item, 5, 10.5);
        f->exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
            "Amount, userid, Remarks, isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS0001', ?, "
            "'H1', ?, 'PC', 5, 5, 99, 'N01', 'NOT GIVEN', 0, '', 'NS1', '2026-12-12 06:40:00')",
            {item, patient});
    }
    auto w = std::make_shared<frmPostReturn>();
    w->IDNum = patient;
    w->HospNum = "H1";
    w->CMSlip = "NCM1";
    w->PatientName = "O'BRIEN, MARK";
    w->Form_Load();
    showAndWait(*w);
    constexpr int code = 1, returned = 5;
    // The window lists the request's lines in its own order.
    EntryWindow e = takingBack(f, w, w->lines->line(1).itemCode.trimmed(), code, returned);
    if (items.size() > 1) e.second = w->lines->line(2).itemCode.trimmed();
    const auto confirm = [] { Prompt::queueAnswer(Prompt::Answer::Ok); };
    e.answerSave = confirm;
    e.saveButton = w->cmdSave;
    e.save = [w, confirm] {
        confirm();
        click(w->cmdSave);
    };
    return e;
}

inline EntryWindow stationReturn(const Stocks&) { return stationReturnOf({"I01"}); }

// A credit advice on a receipt that paid for 5 of each item, the items picked on the first lines.
inline EntryWindow creditAdviceOf(const QStringList& items) {
    auto f = std::make_shared<test::CashFixture>();
    for (const QString& item : items)
        f->exec(
            "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
            "Discount, VatAmount, ORNumber) VALUES ('PH000001', 'SANTOS, ANA', ?, 'PH', 5, 30, 6, 0, 0, 'OR-77')",
            {item});
    auto w = std::make_shared<frmReturnCash>();
    showAndWait(*w);
    w->txtORNumber->setFocus();
    QTest::keyClicks(w->txtORNumber, "OR-77");
    QTest::keyClick(w->txtORNumber, Qt::Key_Return);
    for (int row = 1; row <= items.size(); ++row) {
        w->flexMSEntry->setCurrentCell(row - 1, acol::Code);
        Prompt::queueDialog([row](QDialog* d) {
            auto* picker = static_cast<frmPostedOR*>(d);
            picker->flexORDetails->setRow(row);
            picker->cmdSelect->click();
            QApplication::setActiveWindow(d->parentWidget()->window());
        });
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    }
    EntryWindow e = takingBack(f, w, items.first(), acol::Code, acol::Quantity);
    e.second = items.value(1);
    e.posted = QStringLiteral("BILLING..tbCashCreditAdvise");
    e.postedRows = QStringLiteral("1 = 1");
    return e;
}

inline EntryWindow creditAdvice(const Stocks&) { return creditAdviceOf({"100001"}); }

}  // namespace tablora::test::entry

Q_DECLARE_METATYPE(tablora::test::entry::Opener)
Q_DECLARE_METATYPE(tablora::test::entry::Stocks)
