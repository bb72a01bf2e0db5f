/*
 * Drives the presenter of the cash assessment as the cashier's clicks would, with a recorded view
 * in place of the window and a fixture's database behind it. A test changes a control in the view,
 * the presenter reads it into the model, and the test then calls the click handler that belongs to
 * it; what the presenter shows in return is kept in the view and compared. The control has to
 * change before its handler runs, or the handler decides on the old state. Site code and feature
 * switches are globals, which the tests set after making their CashDesk.
 */
#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "cash/assessment/CashAssessment.h"
#include "cash/assessment/CashEntryPresenter.h"
#include "cash/assessment/CashEntryView.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/DiscountTables.h"
#include "database/Database.h"
#include "platform/Geometry.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/PostingSequence.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
using Box = CashEntryView::Box;
using Option = DiscountChoice::Option;

// The assessment window as the presenter sees it, kept as values: every control the presenter sets is
// read back from here, and as in the window the model follows each change of the customer and
// discount controls.
class RecordedView : public CashEntryView {
public:
    // Not owned, and set by CashDesk once both objects exist. The methods that change the customer
    // or the discount controls call through it, so it must be set before the first of them runs.
    CashEntryPresenter* presenter = nullptr;
    // What the presenter reads as the state of the controls. A test that writes here directly,
    // without tick or choose, leaves the model as it was until the presenter reads again.
    CustomerBoxes boxes;
    DiscountChoice controls;
    // The texts start as on a fresh window, so a caption still reading "WALK-IN" can mean that it
    // was never changed.
    QString caption = "WALK-IN", total, discount, refund, net, typed, plan, siNumber, payee_ = "CASH", markUp;
    ShownPatient patient;
    QStringList focus;  // what took the focus, in order
    // varneloShown starts as true, so a customer type that must hide the box has to do so actively
    // for the test to pass.
    bool varneloShown = true, vatShown = false, othersShown = false, seniorNumberAllowed = false;
    bool seniorIdShown = false, classEnabled = false, planShown = false, classAllowed = true;
    // The last three count calls, which lets a test tell one restart of the lines from two or
    // none.
    int row = 1, column = cashcol::Code, gridsSet = 0, customersCleared = 0, accepted = 0;
    DiscountLists lists;

    // There is no window to give, so a caller gets null as the widget.
    QWidget* asWidget() override { return nullptr; }
    CustomerBoxes customerBoxes() const override { return boxes; }
    // The array is indexed by the enumerator's value, so its order must stay that of Box; a new
    // box needs its entry here as well.
    void tick(Box box, bool ticked) override {
        bool* ticks[] = {&boxes.inPatient, &boxes.outPatient, &boxes.dialysis, &boxes.varnelo};
        *ticks[int(box)] = ticked;
        // Read at once, so a handler called after the tick finds the model already in step with
        // the boxes.
        presenter->readCustomer();
    }
    void showVarneloBox(bool shown) override { varneloShown = shown; }
    void showCaption(const QString& text) override { caption = text; }
    void ClearInfo() override { ++customersCleared; }
    // Only stores the number; unlike showPatient it does not make the presenter read the customer
    // again.
    void showIdNumber(const QString& idNumber) override { boxes.idNumber = idNumber; }
    // The number goes into the boxes before the customer is read, so the model ends up with the
    // number of the patient shown.
    void showPatient(const ShownPatient& shown) override {
        patient = shown;
        boxes.idNumber = shown.idNumber;
        presenter->readCustomer();
    }
    // The same order in reverse: patient and number are emptied first, then the model is read from
    // the empty boxes.
    void clearPatient() override {
        patient = {};
        boxes.idNumber.clear();
        presenter->readCustomer();
    }
    // Each focus request adds a word to the list, so a test can check the last one or the whole
    // order.
    void focusIdNumber() override { focus << "id number"; }
    void showMarkUp(const QString& shown) override { markUp = shown; }
    void clearMarkUp() override { markUp.clear(); }
    void showHospitalPlan(const QString& text, bool shown) override { plan = text, planShown = shown; }
    QString checkerCode() const override { return {}; }
    void showCheckerCode(const QString&) override {}
    void showCheckerName(const QString&) override {}
    QString doctorCode() const override { return {}; }
    void showDoctor(const QString&, const QString&) override {}
    void focusDoctorCode() override { focus << "doctor"; }
    // Counts only and leaves the lines as they are; a test that goes on selling after a restart
    // resets the lines itself.
    void setGrid() override { ++gridsSet; }
    int currentRow() const override { return row; }
    int currentColumn() const override { return column; }
    void focusLines() override { focus << "lines"; }
    // Moves the recorded cell too, so the next typed entry is taken for the code of that row.
    void goToCode(int r) override {
        row = r, column = cashcol::Code;
        focus << "lines";
    }
    void allowClearRow(bool) override {}
    QString typedEntry() const override { return typed; }
    void showTyped(const QString& text) override { typed = text; }
    void keepTyping() override { focus << "entry"; }
    // An accepted entry moves one column to the right; a refused one leaves both the counter and
    // the column alone.
    void acceptTyped() override { ++accepted, ++column; }
    void closeTyping() override {}
    DiscountChoice discountControls() const override { return controls; }
    void showDiscountLists(const DiscountLists& shown) override { lists = shown; }
    void showTotals(const QString& t, const QString& d) override { total = t, discount = d; }
    void clearTotal() override { total.clear(); }
    QString totalText() const override { return total; }
    void showVatColumns(bool shown) override { vatShown = shown; }
    // This and the other setters of discount controls go through choose, so that the model follows
    // a change made by the presenter just as one made by the cashier.
    void chooseNoDiscount() override {
        choose([this] { controls.option = Option::None; });
    }
    void tickClassDiscount(bool ticked) override {
        choose([&] { controls.typeA = ticked; });
    }
    void allowClassDiscount(bool allowed) override { classAllowed = allowed; }
    void enableClassDiscount(bool enabled) override { classEnabled = enabled; }
    void clearClassDiscount() override {
        choose([this] { controls.classText.clear(), controls.percentText.clear(); });
    }
    void chooseClass(const QString& entry) override {
        choose([&] { controls.classText = entry; });
    }
    void showClassPercent(const QString& percent) override {
        choose([&] { controls.percentText = percent; });
    }
    void showOthers(bool shown) override { othersShown = shown; }
    void allowSeniorNumber(bool allowed) override { seniorNumberAllowed = allowed; }
    void showSeniorId(bool shown) override { seniorIdShown = shown; }
    void showDiscountRate(const QString& text) override {
        choose([&] { controls.rateText = text; });
    }
    void focusDiscountType() override { focus << "discount type"; }
    void focusPercent() override { focus << "percent"; }
    QString refundText() const override { return refund; }
    void showRefund(const QString& text) override { refund = text; }
    void focusRefund() override { focus << "refund"; }
    void showNetOfRefund(const QString& text) override { net = text; }
    void setSISequenceNumber(const QString& number) override { siNumber = number; }
    const QString& siSequenceNumber() const override { return siNumber; }
    QString payee() const override { return payee_; }

private:
    // Applies the change first and lets the presenter read after it; the other way round the model
    // would stay one step behind the controls.
    template <class Change>
    void choose(Change change) {
        change();
        presenter->readDiscountControls();
    }
};

// A counter with the assessment's model, its lines and the presenter over a recorded view; no window.
struct CashDesk {
    // Members are built in this order and destroyed in reverse: the fixture comes first because
    // the rest work on its database, and the lines, model and view must exist before the presenter
    // that refers to them.
    test::CashFixture f;
    EntryLines lines{cashColumns()};
    CashAssessment model{lines, "20"};
    RecordedView view;
    CashEntryPresenter presenter{view, model, lines, "20"};

    CashDesk() {
        lines.reset(5);
        // The view needs its presenter before anything can change a control; the two reads below
        // then bring the model in line with the view's starting values.
        view.presenter = &presenter;
        presenter.readCustomer();
        presenter.readDiscountControls();
    }

    // The cashier types the code in the row's code cell, then the quantity.
    void sell(int row, const QString& code, const QString& quantity) {
        // The presenter learns the cell from the view's row and column, so they are set together
        // with the typed text before the entry is taken.
        view.row = row, view.column = cashcol::Code, view.typed = code;
        presenter.cmdEntry_Click();
        // An empty quantity stops after the code and leaves an item without a quantity, which some
        // tests need.
        if (quantity.isEmpty()) return;
        view.column = cashcol::Quantity;
        presenter.commitQuantity(quantity);
    }

    // Ten paracetamol at 5.00 and one amoxicillin at 10.00 for a walk-in.
    void sixty() {
        // 10 x 5.00 + 1 x 10.00 = 60.00, the figure from which the expected totals, discounts and
        // refunds below are worked.
        sell(1, "100001", "10");
        sell(2, "100002", "1");
    }

    // The cashier ticks ("in:on") and unticks ("in:off") the customer boxes in turn.
    void click(const QString& clicks) {
        // "out:on out:off" is two clicks, each a tick followed by its handler, so the second
        // starts from whatever the first left behind.
        for (const QString& click : clicks.split(' ')) {
            const QString box = click.section(':', 0, 0);
            const bool on = click.section(':', 1) == "on";
            if (box == "in") view.tick(Box::InPatient, on), presenter.chkInPatient_Click();
            if (box == "out") view.tick(Box::OutPatient, on), presenter.chkOutPatient_Click();
            if (box == "dialysis") view.tick(Box::Dialysis, on), presenter.chkDialysis_Click();
        }
    }

    // Sets the option and has it read, but runs no click handler; the caller does that next.
    // Leaving out the second argument empties the Others text, so an earlier pick does not linger.
    void choose(Option option, const QString& others = {}) {
        view.controls.option = option;
        view.controls.othersText = others;
        presenter.readDiscountControls();
    }
};

// The customer changes after a patient was looked up, ending with a walk-in.
void customerChanges() {
    // The tests tick the in-patient box first. The first row simply unticks it; the other two
    // replace it by another type and then untick that one, which must end in the same walk-in.
    QTest::addColumn<QString>("clicks");
    QTest::newRow("in-patient unticked") << "in:off";
    QTest::newRow("out-patient ticked and unticked") << "out:on out:off";
    QTest::newRow("dialysis ticked and unticked") << "dialysis:on dialysis:off";
}
}  // namespace

// The assessment's decisions driven without its window: customer types, discounts and their order, the VAT
// split, the totals, the refund and the stand-alone sale.
class CashEntryDecisions : public QObject {
    Q_OBJECT
private slots:
    void customerTypes_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("ticked");  // the boxes ticked before, the last one by the cashier
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxes");  // in, out, dialysis after the click
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("customersCleared");
        // Both boxes are ticked and in-patient was clicked last, so out-patient has to go and the
        // customer is cleared once.
        QTest::newRow("in-patient") << ""
                                    << "out in"
                                    << "IN-PATIENT"
                                    << "in" << int(CashCustomer::Kind::InPatient) << 1;
        // At this site both boxes stay ticked and the caption keeps its starting text, yet the
        // customer still counts as an in-patient.
        QTest::newRow("in-patient beside out-patient at KEJ") << "KEJ"
                                                              << "out in"
                                                              << "WALK-IN"
                                                              << "in out" << int(CashCustomer::Kind::InPatient) << 1;
        QTest::newRow("out-patient") << ""
                                     << "dialysis in out"
                                     << "OUT-PATIENT"
                                     << "out" << int(CashCustomer::Kind::OutPatient) << 1;
        // Dialysis unticks the other box but leaves a walk-in by kind and does not clear the
        // customer. Only the caption depends on the site: "IN-PATIENT" here, "WALK-IN" in the next
        // row.
        QTest::newRow("dialysis at GUFA") << "GUFA"
                                          << "in dialysis"
                                          << "IN-PATIENT"
                                          << "dialysis" << int(CashCustomer::Kind::WalkIn) << 0;
        QTest::newRow("dialysis at SOVI") << "SOVI"
                                          << "out dialysis"
                                          << "WALK-IN"
                                          << "dialysis" << int(CashCustomer::Kind::WalkIn) << 0;
    }

    // A customer type ticked unticks the others (not at KEJ), names the customer and starts the lines anew.
    void customerTypes() {
        QFETCH(QString, site);
        QFETCH(QString, ticked);
        CashDesk c;
        gClientCode = site;
        gVarneloEnabled = true;
        // Something is sold first, so that there is a total to be cleared by the change of
        // customer.
        c.sixty();
        const QStringList order = ticked.split(' ');
        // The ticks alone run no handler; only the last box gets its click below, so that one
        // handler has to sort out the whole combination.
        for (const QString& box : order)
            c.view.tick(box == "in" ? Box::InPatient : box == "out" ? Box::OutPatient : Box::Dialysis, true);
        const QString& last = order.last();
        if (last == "in") c.presenter.chkInPatient_Click();
        if (last == "out") c.presenter.chkOutPatient_Click();
        if (last == "dialysis") c.presenter.chkDialysis_Click();
        QTEST(c.view.caption, "caption");
        QStringList boxes;
        if (c.view.boxes.inPatient) boxes << "in";
        if (c.view.boxes.outPatient) boxes << "out";
        if (c.view.boxes.dialysis) boxes << "dialysis";
        QTEST(boxes.join(' '), "boxes");
        QTEST(int(c.model.customer.kind), "kind");
        QTEST(c.view.customersCleared, "customersCleared");
        // One click restarts the lines exactly once, and the total becomes empty rather than "0".
        QCOMPARE(c.view.gridsSet, 1);
        QCOMPARE(c.view.total, QString());
        QCOMPARE(c.view.controls.option, Option::None);
        QCOMPARE(c.view.varneloShown, last == "dialysis");
    }

    // The patient of the number typed fills the customer and the lines are next; a Varnelo customer is
    // named by the plan and takes no class discount.
    void patientAndPlan() {
        CashDesk c;
        // The doubled quote stores O'BRIEN, so the test also shows that a name with an apostrophe
        // comes through the look-up whole.
        c.f.exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate) "
            "VALUES ('H1', 'O''BRIEN', 'MARK', 'T', '1950-05-05')");
        c.f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000201', 'H1', '')");
        gVarneloEnabled = true;
        c.view.tick(Box::InPatient, true);
        // Put in the box without a read, like typed text not yet taken up; ValidateIDNum looks it
        // up and the model has it afterwards.
        c.view.boxes.idNumber = "2026000201";
        bool notFound = false;
        QVERIFY(c.presenter.ValidateIDNum(notFound, 2));
        QCOMPARE(c.view.patient.name, QString("O'BRIEN, MARK T"));
        QCOMPARE(c.view.patient.hospNumber, QString("H1"));
        QCOMPARE(c.model.customer.patientId, QString("2026000201"));
        QCOMPARE(c.view.focus, QStringList{"lines"});
        QCOMPARE(c.view.column, int(cashcol::Code));
        QVERIFY(!c.view.planShown);
        // Ticked by hand the plan reads "VARNELO PATIENT"; found in the patient's record it reads
        // "VARNELO Patient", as a later test expects.
        c.view.tick(Box::Varnelo, true);
        c.presenter.chkVarnelo_Click();
        QCOMPARE(c.view.plan, QString("VARNELO PATIENT"));
        QVERIFY(c.view.planShown);
        QVERIFY(!c.view.classAllowed);
        // Without the pick-list a number of no patient is only marked not found.
        c.view.boxes.idNumber = "2026999999";
        QVERIFY(!c.presenter.ValidateIDNum(notFound, 2));
        QVERIFY(notFound);
    }

    void aChangedCustomerTypeForgetsTheMarkUp_data() { customerChanges(); }

    // With socialized pricing the in-patient's room mark-up prices his lines; the walk-in after him pays the
    // out-patient price and no mark-up is shown.
    void aChangedCustomerTypeForgetsTheMarkUp() {
        QFETCH(QString, clicks);
        CashDesk c;
        gSocializePricing = true;
        // The mark-up is reached by way of the room: the patient is in room 301, the room has
        // class W, and class W adds 10.
        c.f.exec("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('W', 'WARD', 10)");
        c.f.exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('301', 'W')");
        c.f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'CRUZ', 'ANA')");
        c.f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000101', 'H1', '301')");
        c.view.tick(Box::InPatient, true);
        c.presenter.chkInPatient_Click();
        c.view.boxes.idNumber = "2026000101";
        bool notFound = false;
        QVERIFY(c.presenter.ValidateIDNum(notFound, 2));
        QCOMPARE(c.view.markUp, QString("10"));
        c.sell(1, "100001", "1");
        // The in-patient pays 6.6 for the item a walk-in gets at 5.00, so a mark-up or room left
        // behind would show in the second sale below.
        QCOMPARE(c.lines.line(1).unitPrice.value_or(0), 6.6);
        c.click(clicks);
        QCOMPARE(c.model.customer.kind, CashCustomer::Kind::WalkIn);
        QCOMPARE(c.view.markUp, QString());
        QCOMPARE(c.model.customer.roomId, QString());
        // The recorded view only counts a restart of the lines, so they are emptied here before
        // the walk-in buys.
        c.lines.reset(5);
        c.sell(1, "100001", "1");
        QCOMPARE(c.lines.line(1).unitPrice.value_or(0), 5.0);
        QCOMPARE(c.lines.line(1).sale.gross.value_or(0), 5.0);
    }

    void aChangedCustomerTypeForgetsThePlan_data() { customerChanges(); }

    // A patient of the Varnelo plan is named by it and takes no class discount; the walk-in after him is
    // neither.
    void aChangedCustomerTypeForgetsThePlan() {
        QFETCH(QString, clicks);
        CashDesk c;
        gVarneloEnabled = true;
        c.f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'CRUZ', 'ANA')");
        c.f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('2026000101', 'H1', '')");
        // The plan comes from this record and not from a tick of the box, so a change of customer
        // must drop what the look-up found.
        c.f.exec("INSERT INTO BUILD_FILE..tbCoVarneloPatient (IDNum, Varnelo) VALUES ('2026000101', 1)");
        c.view.tick(Box::InPatient, true);
        c.presenter.chkInPatient_Click();
        c.view.boxes.idNumber = "2026000101";
        bool notFound = false;
        QVERIFY(c.presenter.ValidateIDNum(notFound, 2));
        QCOMPARE(c.view.plan, QString("VARNELO Patient"));
        QVERIFY(c.view.planShown);
        QVERIFY(!c.view.classAllowed);
        c.click(clicks);
        QVERIFY(!c.view.planShown);
        QVERIFY(c.view.classAllowed);
    }

    void discountsInTheirOrder_data() {
        QTest::addColumn<bool>("optionLayout");
        // The clicks are cut at spaces, and a colon separates the click from its entry. An entry
        // therefore ends at its first space: "others:OD-OTHER DISCOUNT" picks "OD-OTHER", and the
        // word left over matches no click.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("vatShown");
        QTest::addColumn<QString>("percent");
        // Ten paracetamol (50.00) and one amoxicillin (10.00): 60.00 before any discount.
        QTest::newRow("none") << true << "none"
                              << "60"
                              << "0" << false << "";
        // 20 percent of 60 is 12, leaving 48, and the VAT columns are shown for as long as senior
        // pricing is in force.
        QTest::newRow("senior citizen") << true << "senior"
                                        << "48"
                                        << "12" << true << "";
        QTest::newRow("senior, then none") << true << "senior none"
                                           << "60"
                                           << "0" << false << "";
        // Picking from the Others list changes no amount until Apply is clicked; then 5 percent of
        // 60 takes off 3.
        QTest::newRow("others without apply") << true << "others:OD-OTHER DISCOUNT"
                                              << "60"
                                              << "0" << false << "";
        QTest::newRow("others applied") << true << "others:OD-OTHER DISCOUNT apply"
                                        << "57"
                                        << "3" << false << "";
        QTest::newRow("class ticked without a class") << false << "class"
                                                      << "60"
                                                      << "0" << false << "";
        // Choosing the class already fills in its percent, but the total waits for Apply.
        QTest::newRow("class chosen, not applied") << false << "class class:OD-OTHER DISCOUNT"
                                                   << "60"
                                                   << "0" << false << "5";
        QTest::newRow("class applied") << false << "class class:OD-OTHER DISCOUNT apply"
                                       << "57"
                                       << "3" << false << "5";
        QTest::newRow("senior class applied") << false << "class class:CF-SENIOR CITIZENS DISCOUNT apply"
                                              << "48"
                                              << "12" << true << "20";
        // Clearing the box removes the discount at once, without Apply, while the percent text
        // stays as it was.
        QTest::newRow("senior class, box cleared") << false << "class class:CF-SENIOR CITIZENS DISCOUNT apply unclass"
                                                   << "60"
                                                   << "0" << false << "20";
        // Here the tick alone chooses the senior class, fills in "20.00" and applies it; at other
        // sites that takes three steps.
        QTest::newRow("ZOB's class is the senior one at 20.00") << false << "site:ZOB class"
                                                                << "48"
                                                                << "12" << true << "20.00";
    }

    // Each click recomputes in its own order; the totals and the VAT columns follow what is in force.
    void discountsInTheirOrder() {
        QFETCH(bool, optionLayout);
        QFETCH(QString, clicks);
        CashDesk c;
        gOptDiscountType = optionLayout;
        c.sixty();
        for (const QString& click : clicks.split(' ')) {
            const QString what = click.section(':', 0, 0), entry = click.section(':', 1);
            // The site changes after the items are sold, so only the discount clicks that follow
            // see it.
            if (what == "site") gClientCode = entry;
            if (what == "none") c.choose(Option::None), c.presenter.optNone_Click();
            if (what == "senior") c.choose(Option::SeniorCitizen), c.presenter.optSeniorCitizen_Click();
            // Two handlers run, as choosing the option and picking from its list are separate
            // clicks; neither of them applies the discount.
            if (what == "others") {
                c.choose(Option::Others, entry);
                c.presenter.optManual_Click();
                c.presenter.cboOthers_Click();
            }
            if (what == "apply") c.presenter.cmdApply_Click();
            // With an entry the click is the pick in the class list, without one it is the tick
            // box itself; in both cases the box is set first.
            if (what == "class" || what == "unclass") {
                c.view.tickClassDiscount(what == "class");
                if (!entry.isEmpty())
                    c.view.chooseClass(entry), c.presenter.cboClass_Click();
                else
                    c.presenter.chkTypeA_Click();
            }
        }
        QTEST(c.view.total, "total");
        QTEST(c.view.discount, "discount");
        QTEST(c.view.vatShown, "vatShown");
        QTEST(c.view.controls.percentText, "percent");
        // In the class layout the class controls are enabled only while the box is ticked; the
        // option layout is not asked.
        if (!optionLayout) QCOMPARE(c.view.classEnabled, c.view.controls.typeA);
        QCOMPARE(test::messages(), QStringList());
    }

    // The option layout's controls follow the option; a line without its quantity stops the computation, told.
    void optionsAndAMissingQuantity() {
        CashDesk c;
        gOptDiscountType = true;
        c.f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('200', 1)");
        c.sixty();
        c.choose(Option::Others, "OD-OTHER DISCOUNT");
        c.presenter.optManual_Click();
        QVERIFY(c.view.othersShown);
        QVERIFY(!c.view.seniorIdShown);
        c.choose(Option::SeniorCitizen);
        c.presenter.optSeniorCitizen_Click();
        QVERIFY(!c.view.othersShown);
        QVERIFY(c.view.seniorNumberAllowed);
        QVERIFY(c.view.seniorIdShown);
        // The third item gets its code but no quantity.
        c.sell(3, "100003", QString());
        c.choose(Option::None);
        c.presenter.optNone_Click();
        // None would bring the total back to 60, but the computation stops at the line without a
        // quantity. The senior total of 48, the senior number and the VAT columns therefore all
        // stay as they were.
        QCOMPARE(test::messages(), QStringList{"Enter quantity for ASCORBIC ACID 500 MG TABLET."});
        QCOMPARE(c.view.total, QString("48"));
        QVERIFY(c.view.seniorNumberAllowed);
        QVERIFY(c.view.vatShown);
        // "Others" without its type is refused at the save, the list given the focus.
        c.choose(Option::Others);
        // The option was chosen with an empty list text, which is what the check refuses.
        QVERIFY(!c.presenter.checkDiscountType());
        QCOMPARE(test::messages().last(), QString("Please select discount type!"));
        QCOMPARE(c.view.focus.last(), QString("discount type"));
    }

    // The lists come from the revenue codes; the option layout adds the other discount types.
    void discountLists() {
        CashDesk c;
        c.presenter.fillDiscountLists();
        QCOMPARE(c.view.lists.classes, (QStringList{"OD-OTHER DISCOUNT", "CF-SENIOR CITIZENS DISCOUNT"}));
        // No list at all differs from an empty one: without the option layout the presenter hands
        // over no Others list.
        QVERIFY(!c.view.lists.others);
        gOptDiscountType = true;
        c.presenter.fillDiscountLists();
        QCOMPARE(c.view.lists.others.value_or(QStringList()), c.view.lists.classes);
    }

    // The item typed is looked up and its line filled; a refused one leaves the line empty.
    void itemsEntered_data() {
        // An empty message stands for an accepted item; the test derives the expected code and the
        // count of accepted entries from it.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("message");
        QTest::newRow("regular") << "100001"
                                 << "walk-in"
                                 << "";
        QTest::newRow("fixed price") << "100003"
                                     << "walk-in"
                                     << "";
        QTest::newRow("MDRP") << "100004"
                              << "walk-in"
                              << "";
        QTest::newRow("inactive") << "100005"
                                  << "walk-in"
                                  << "RANITIDINE 150 MG TABLET was set to inactive.";
        // The item itself is a good one; it is refused because the in-patient box is ticked and no
        // number was given.
        QTest::newRow("a patient without a number") << "100001"
                                                    << "in-patient"
                                                    << "Please enter patient's ID number.";
    }

    void itemsEntered() {
        QFETCH(QString, code);
        QFETCH(QString, customer);
        CashDesk c;
        if (customer == "in-patient") c.view.tick(Box::InPatient, true);
        // No quantity is passed, so just the entry of the code is tested.
        c.sell(1, code, QString());
        QFETCH(QString, message);
        QCOMPARE(test::messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(c.lines.line(1).itemCode, message.isEmpty() ? code : QString());
        QCOMPARE(c.view.accepted, message.isEmpty() ? 1 : 0);
        if (customer == "in-patient") QCOMPARE(c.view.focus, QStringList{"id number"});
    }

    void refunds_data() {
        // toldTimes counts a refusal over both checks: 2 when leaving the box and the save each
        // tell it, 1 when the box was left by the click on Save.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toSave");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("net");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<int>("toldTimes");
        const QString tooMuch = "Refund must be less than or equal to the current net amount (60).";
        QTest::newRow("none") << "" << false << ""
                              << ""
                              << "" << true << 0;
        // The accepted refund is written back without its trailing zero, while the net keeps two
        // decimals: 60 - 20.50 = 39.50.
        QTest::newRow("part") << "20.50" << false << ""
                              << "20.5"
                              << "39.50" << true << 0;
        // A refund of the whole total is still allowed and brings the net to 0.00; 61 is refused.
        QTest::newRow("all") << "60" << true << ""
                             << "60"
                             << "0.00" << true << 0;
        // A refused text stays in the box as typed, and no net is shown.
        QTest::newRow("not a number") << "12a" << false << "<12a> is not a valid number."
                                      << "12a"
                                      << "" << false << 2;
        QTest::newRow("negative") << "-1" << false << "<-1> is not a valid number."
                                  << "-1"
                                  << "" << false << 2;
        QTest::newRow("a decimal comma") << "1,5" << false << "<1,5> is not a valid number."
                                         << "1,5"
                                         << "" << false << 2;
        QTest::newRow("above the total, leaving for another box") << "61" << false << tooMuch << "61"
                                                                  << "" << false << 2;
        // The click on Save left the box: its Save does not tell the same refusal again.
        QTest::newRow("above the total, leaving for Save") << "61" << true << tooMuch << "61"
                                                           << "" << false << 1;
    }

    // The refund is checked as the box is left and again at the save; the net of it follows.
    void refunds() {
        QFETCH(QString, typed);
        QFETCH(bool, toSave);
        CashDesk c;
        c.sixty();
        c.view.refund = typed;
        c.presenter.txtRefund_LostFocus(toSave);
        QFETCH(QString, told);
        // value(0) gives an empty text when there was no message, which matches the rows that
        // expect none.
        QCOMPARE(test::messages().value(0), told);
        QTEST(c.view.refund, "refund");
        QTEST(c.view.net, "net");
        // This runs the second check, so it has to come before the messages are counted.
        QTEST(c.presenter.refundChecksAtSave(), "saves");
        const int times = told.isEmpty() ? 0 : int(test::messages().count(told));
        QTEST(times, "toldTimes");
        if (!told.isEmpty()) QCOMPARE(c.view.focus.last(), QString("refund"));
    }

    // The stand-alone sale: its invoice under the cashier's number, with the payee, the totals and the
    // refund; a number another cashier took is told after the rollback and the next free one offered.
    void theStandAloneSale() {
        CashDesk c;
        gOptDiscountType = true;
        c.sixty();
        c.choose(Option::SeniorCitizen);
        c.presenter.optSeniorCitizen_Click();
        c.view.payee_ = "SANTOS, ANA";
        c.view.refund = "8";
        c.view.siNumber = "41";
        // The sequence number 41 is padded to six digits behind "SI".
        QCOMPARE(c.presenter.saleNumber(), QString("SI000041"));
        {
            // The stock is held and the sale posted in one unit of work, and the commit comes
            // last; the block ends it before the invoice is read back.
            UnitOfWork work(db());
            QList<QVariantList> itemsAt;  // the stock first, as the sale's save holds it
            for (const AssessmentLine& l : c.model.savedLines()) itemsAt.append({l.item, "20"});
            holdStock(itemsAt);
            QVERIFY(c.presenter.postSale("SI000041", {}, c.model.savedLines()));
            work.commit();
        }
        // The total is 60 less the senior discount of 12. The refund of 8 is stored beside it and
        // not taken off.
        QCOMPARE(c.f.scalar("SELECT printf('%s|%.2f|%.2f|%.2f|%s', Payee, Total, Discount, Refund, DiscountType) "
                            "FROM tbInvSalesInvoice WHERE SINumber = 'SI000041'")
                     .toString(),
                 QString("SANTOS, ANA|48.00|12.00|8.00|CF"));
        // A stock card under SI000042 plays the sale another cashier has posted meanwhile.
        c.f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, ItemID, RefNum, Quantity, Amount, LocationID) "
            "VALUES ('PH', '100003', 'SI000042', 1, 9, '20')");
        c.presenter.saleNumberTaken();
        QCOMPARE(test::messages(), QStringList{"SI Sequence Number already used."});
        // 41 went to the sale above and 42 is on the other cashier's stock card, so 43 is the
        // first free number.
        QCOMPARE(c.view.siNumber, QString("43"));
    }
};

// Registers the class with the test program; its meta-object code is included below because
// Q_OBJECT stands in a source file and not in a header.
TABLORA_TEST(CashEntryDecisions)
#include "tst_CashEntryDecisions.moc"
