#include "saves/EntryWindows.h"

#include "reports/ReportTestSupport.h"
#include "reports/engine/ReportService.h"
#include "shared/entry/EntrySave.h"
#include "support/RecordingPrinter.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace tablora;
using namespace tablora::test::entry;

namespace {

// The box the pharmacist leaves open, typed over, before pressing a command.
enum class Box { Quantity, Dosage, Item, Remark };

// Where a command leaves what it took of the lines: the posting's rows, the ward's request row and the
// prescription printed, the labels printed, or the print buffer a preview prints from.
enum class Output { Posted, Prescription, Labels, PrintBuffer };

struct Command {
    const char* name;
    const char* button;
    LineCommand use = LineCommand::Save;
    Output output = Output::Posted;
};

struct Window {
    const char* name;
    Opener open;
    QList<Command> commands;
    QList<Box> boxes;
    Stocks options;
};

const Command kSave{"Save", "cmdSave"};

QList<Window> windows() {
    const QList<Box> all{Box::Quantity, Box::Dosage, Box::Item, Box::Remark};
    const QList<Box> dosed{Box::Quantity, Box::Dosage, Box::Item};
    const QList<Box> undosed{Box::Quantity, Box::Item};
    const QList<Box> quantity{Box::Quantity};
    const Command printSave{"Print/Save", "cmdPrintSave"};
    const Command preview{"Preview", "cmdPrintPreview", LineCommand::Print, Output::PrintBuffer};
    const Command prescription{"Print Prescription", "cmdPrintPrescription", LineCommand::Print, Output::Prescription};
    Stocks labels;
    labels.printsLabels = true;
    Stocks prescriptions;
    prescriptions.printsPrescriptions = true;
    return {
        {"manual in-patient", manualInpatient, {kSave, printSave}, all, {}},
        {"manual out-patient", manualOutpatient, {kSave, printSave}, all, {}},
        {"company in-patient", companyInpatient, {kSave, printSave}, all, {}},
        {"company out-patient", companyOutpatient, {kSave, printSave}, all, {}},
        {"employee", employee, {kSave, printSave}, dosed, {}},
        {"ward request in-patient",
         wardRequest,
         {kSave, printSave, {"Print Barcode", "cmdPrintBarcode", LineCommand::Print, Output::Labels}},
         dosed,
         labels},
        {"ward request out-patient (E.R.)", visitRequest, {kSave, printSave, prescription}, dosed, prescriptions},
        {"take-home", takeHome, {kSave, {"Print/Save", "cmdPinrtPresSave"}, prescription}, dosed, {}},
        {"unit dose", unitDose, {kSave, printSave}, all, {}},
        {"cash assessment", cashAssessment, {kSave, printSave, preview}, undosed, {}},
        {"stand-alone sale", standAloneSale, {kSave, printSave, preview}, undosed, {}},
        {"note sale", noteSale, {printSave}, undosed, {}},
        {"replacement", cashReplacement, {kSave, printSave}, undosed, {}},
        {"return in-patient", returnInpatient, {kSave, printSave}, quantity, {}},
        {"return out-patient", returnOutpatient, {kSave, printSave}, quantity, {}},
        {"station return", stationReturn, {kSave, printSave}, quantity, {}},
        {"credit advice", creditAdvice, {kSave, printSave}, quantity, {}},
    };
}

const char* boxName(Box box) {
    switch (box) {
    case Box::Quantity: return "quantity";
    case Box::Dosage: return "dosage";
    case Box::Item: return "item code";
    case Box::Remark: return "remark";
    }
    return "";
}

// The first line as the window last showed it with a quantity, changed however it was.
class LastShown {
public:
    explicit LastShown(const EntryWindow& w) : m_line(w.line()) {
        m_watch = QObject::connect(w.lines, &QAbstractItemModel::dataChanged, [this, lines = w.lines] {
            if (lines->isLine(1) && lines->line(1).issuedQuantity() > 0) m_line = lines->line(1);
        });
    }
    ~LastShown() { QObject::disconnect(m_watch); }
    LastShown(const LastShown&) = delete;
    LastShown& operator=(const LastShown&) = delete;
    const EntryLine& line() const { return m_line; }

private:
    EntryLine m_line;
    QMetaObject::Connection m_watch;
};

double amountShown(const EntryWindow& w, const EntryLine& line) {
    return line.text(w.amountField).remove(u',').toDouble();
}

// The text pdftotext reads on a printed job.
QString pdfText(const QByteArray& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    if (!reader.waitForStarted(10000)) return {};
    reader.write(pdf);
    reader.closeWriteChannel();
    if (!reader.waitForFinished(10000)) return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// What reaches the places a command leaves the lines, with the prints it makes.
struct Outputs {
    test::PrintedDocuments documents;
    std::optional<test::RecordingPrinter> printer;
    QTemporaryDir reports;

    explicit Outputs(Output output) {
        if (output == Output::Labels) printer.emplace(203, test::labelPaper());
        // A doctor's signature is written beside the prescription's template: a folder of the test's own.
        if (output == Output::Prescription) setReportFolders(reports.path(), test::reportsFolder());
    }
    ~Outputs() { test::useSourceReports(); }
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    QStringList labelTexts() const {
        QStringList texts;
        if (printer)
            for (const test::RecordingPrinter::Job& job : printer->jobs) texts << pdfText(job.pdf);
        return texts;
    }
};

double wardQuantity(const EntryWindow& w, const QString& item) {
    return w.fixture
        ->scalar("SELECT Quantity FROM STATION..tbNurseCommunicationFile WHERE ItemID = ? ORDER BY CommunicationID",
                 {item})
        .toDouble();
}

double bufferedQuantity(const EntryWindow& w, const QString& item) {
    return w.fixture
        ->scalar("SELECT ISNULL(SUM(Quantity), 0) FROM tbPharmaChargePrint WHERE RefNum = 'PREVIEW' AND ItemID = ?",
                 {item})
        .toDouble();
}

void press(const EntryWindow& w, const Command& command) {
    auto* button = w.widget->findChild<QPushButton*>(QLatin1String(command.button));
    QVERIFY2(button && button->isVisible(), command.button);
    if (command.output == Output::Posted) w.answerSave();
    test::click(button);
}

// Nothing of the line left the window: no posting, no write to the ward's row, no print.
void nothingOut(const EntryWindow& w, const Command& command, const Outputs& out, double wardBefore) {
    switch (command.output) {
    case Output::Posted:
        for (const QString& item : {w.first, w.second})
            if (!item.isEmpty()) QCOMPARE(w.postedOf(item).first, 0.0);
        break;
    case Output::Prescription:
        QCOMPARE(wardQuantity(w, w.first), wardBefore);
        QCOMPARE(out.documents.documents.size(), 0);
        break;
    case Output::Labels: QCOMPARE(out.labelTexts(), QStringList()); break;
    case Output::PrintBuffer: QCOMPARE(bufferedQuantity(w, w.first), 0.0); break;
    }
}

// What the command left of the line is the line as shown: its item, quantity and amount.
void outAsShown(const EntryWindow& w, const Command& command, const Outputs& out, const EntryLine& shown) {
    const QString item = shown.itemCode.trimmed();
    const double quantity = shown.issuedQuantity();
    switch (command.output) {
    case Output::Posted: {
        const auto [posted, amount] = w.postedOf(item);
        QVERIFY2(posted == quantity, qPrintable(Prompt::shownTexts().join(u'\n')));
        QCOMPARE(std::abs(amount), amountShown(w, shown));
        break;
    }
    case Output::Prescription:
        // The ward's row of the request, whichever item serves it.
        QCOMPARE(wardQuantity(w, w.first), quantity);
        QVERIFY2(!out.documents.documents.isEmpty(), qPrintable(Prompt::shownTexts().join(u'\n')));
        // The ward's prescription prints its request; the take-home's the doctor's home medicine.
        if (w.rule == StockWindow::Request)
            QVERIFY2(out.documents.documents.first().text().contains("Quantity: " + plainNumber(quantity)),
                     qPrintable(out.documents.documents.first().text()));
        break;
    case Output::Labels: {
        const QStringList texts = out.labelTexts();
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts)
            QVERIFY2(text.contains("Qty.: " + plainNumber(quantity) + " Dosage") ||
                         text.contains(" of " + plainNumber(quantity) + " Dosage"),
                     qPrintable(text));
        break;
    }
    case Output::PrintBuffer: QCOMPARE(bufferedQuantity(w, item), quantity); break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Box)

// Every command that uses the lines takes the box the pharmacist left open first, as Enter would take it: what
// it posts, prints or writes is what the window shows. Where taking the box changed more of its line than the
// box (a dosage's frequency written as the quantity, another item), the command stops and shows the line, and
// the next press takes it as shown.
class LineCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { resetAnswers(); }

    void aBoxLeftOpenIsTakenByEveryCommand_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Stocks>("options");
        QTest::addColumn<Command>("command");
        QTest::addColumn<Box>("box");
        for (const Window& window : windows())
            for (const Command& command : window.commands)
                for (const Box box : window.boxes)
                    QTest::addRow("%s: %s, %s open", window.name, command.name, boxName(box))
                        << window.open << window.options << command << box;
    }
    void aBoxLeftOpenIsTakenByEveryCommand() {
        QFETCH(Opener, open);
        QFETCH(Stocks, options);
        QFETCH(Command, command);
        QFETCH(Box, box);
        const EntryWindow w = open(options);
        if (w.doctor && command.output == Output::Prescription) w.doctor->setText("D1");
        // The ward's request of the take-home's item, which its prescription writes what is issued to.
        if (command.output == Output::Prescription && w.rule == StockWindow::TakeHome)
            static_cast<test::RequestFixture&>(*w.fixture).request("R9", w.first, 5);
        if (w.choosesProduct || w.line().itemCode.trimmed().isEmpty()) w.item(w.first);
        w.quantity("2");
        QCOMPARE(w.line().issuedQuantity(), 2.0);
        const QString typed = box == Box::Quantity ? QStringLiteral("4")
                              : box == Box::Dosage ? QStringLiteral("OD")
                              : box == Box::Remark ? QStringLiteral("AFTER MEALS")
                              : w.itemByLookUp     ? QStringLiteral("A")
                                                   : w.second;
        const int column = box == Box::Quantity ? w.quantityColumn
                           : box == Box::Dosage ? w.dosageColumn
                           : box == Box::Remark ? w.remarksColumn
                                                : w.codeColumn;
        if (box == Box::Item && w.itemByLookUp) pickNext(w.second);
        if (box == Box::Dosage) {
            w.fixture->exec("DELETE FROM BUILD_FILE..tbCoDosage WHERE DosageID = 'OD'");
            w.fixture->exec(
                "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Frequency, Description) VALUES ('OD', 1, 'ONCE')");
        }
        w.typeWithoutEnter(1, column, typed);
        const double wardBefore = wardQuantity(w, w.first);
        const bool stops = box == Box::Item || (box == Box::Dosage && w.dosageWritesQuantity);
        const Outputs out(command.output);
        const LastShown shown(w);
        const qsizetype told = Prompt::shown().size();
        press(w, command);
        const QStringList messages = Prompt::shownTexts().mid(told);
        const QStringList stopped = messages.filter("What was typed changed line 1");
        if (!stops) {
            QCOMPARE(stopped, QStringList());
            QCOMPARE(shown.line().issuedQuantity(), box == Box::Quantity ? 4.0 : 2.0);
            outAsShown(w, command, out, shown.line());
            if (box == Box::Remark)
                QCOMPARE(w.fixture->scalar("SELECT Remark FROM tbInvStockCard WHERE ItemID = ?", {w.first}).toString(),
                         typed);
            return;
        }
        // Stopped: told once, the line shown as it now reads, nothing of it posted, printed or written.
        QCOMPARE(stopped.size(), 1);
        const EntryLine& line = w.line();
        if (box == Box::Dosage) {
            QCOMPARE(line.issuedQuantity(), 1.0);
            QVERIFY2(stopped.first().contains(", quantity 1, amount " + line.text(w.amountField)),
                     qPrintable(stopped.first()));
        } else {
            QCOMPARE(line.itemCode.trimmed(), w.second);
            QVERIFY2(stopped.first().contains(" to: " + w.second + ' '), qPrintable(stopped.first()));
        }
        QCOMPARE(w.grid->TextMatrix(1, w.codeColumn).trimmed(), line.itemCode.trimmed());
        QCOMPARE(w.grid->TextMatrix(1, w.quantityColumn), line.text(EntryField::Issued));
        QVERIFY2(stopped.first().endsWith(command.use == LineCommand::Save
                                              ? "Nothing was saved; check the line and save again."
                                              : "Nothing was printed; check the line and print again."),
                 qPrintable(stopped.first()));
        nothingOut(w, command, out, wardBefore);
        // Pressed again, the command takes the line as shown; a line the change left without a quantity posts
        // nothing of the item it had.
        if (line.issuedQuantity() <= 0) return;
        const LastShown again(w);
        press(w, command);
        QCOMPARE(Prompt::shownTexts().filter("What was typed changed").size(), 1);
        outAsShown(w, command, out, again.line());
    }

    // The assessment works its discounts out again as it stores the lines: a percent typed over without Apply
    // changes what the lines show, so the command stops and shows them, told once; pressed again, it stores
    // them as they are shown.
    void aDiscountNotAppliedStopsTheAssessment_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Command>("command");
        for (const Window& window : windows())
            if (QByteArray(window.name) == "cash assessment" || QByteArray(window.name) == "stand-alone sale")
                for (const Command& command : window.commands)
                    QTest::addRow("%s: %s", window.name, command.name) << window.open << command;
    }
    void aDiscountNotAppliedStopsTheAssessment() {
        QFETCH(Opener, open);
        QFETCH(Command, command);
        const EntryWindow w = open({});
        auto* window = static_cast<frmCashEntry*>(w.widget.get());
        w.item(w.first);
        w.quantity("10");
        // On to the next line's code, where nothing is typed yet.
        w.typeWithoutEnter(2, w.codeColumn, QString());
        window->chkTypeA->setChecked(true);
        window->cboClass->setCurrentIndex(window->cboClass->findText("OD-OTHER DISCOUNT"));
        test::click(window->cmdApplyA);
        QCOMPARE(w.line().text(w.amountField), QString("47.50"));
        QLineEdit* percent = window->cmbA->lineEdit();
        percent->setFocus();
        percent->selectAll();
        QTest::keyClicks(percent, "20");
        QCOMPARE(w.line().text(w.amountField), QString("47.50"));
        const Outputs out(command.output);
        const qsizetype told = Prompt::shown().size();
        press(w, command);
        const QStringList stopped = Prompt::shownTexts().mid(told).filter("What was typed changed line");
        QCOMPARE(stopped.size(), 1);
        QVERIFY2(stopped.first().startsWith("What was typed changed line 1 to: " + w.first + ' ') &&
                     stopped.first().endsWith(", quantity 10, amount 40.00. " +
                                              QString(command.use == LineCommand::Save
                                                          ? "Nothing was saved; check the line and save again."
                                                          : "Nothing was printed; check the line and print again.")),
                 qPrintable(stopped.first()));
        nothingOut(w, command, out, 0);
        QCOMPARE(w.line().text(w.amountField), QString("40.00"));
        QCOMPARE(window->txtTotal->text(), QString("40"));
        const LastShown again(w);
        press(w, command);
        QCOMPARE(Prompt::shownTexts().filter("What was typed changed").size(), 1);
        outAsShown(w, command, out, again.line());
    }

    // The company out-patient window takes a charge account typed over without Enter as its save starts, and the
    // account's prices reprice the lines: the command stops and shows them, told once; pressed again, it posts
    // them as they are shown.
    void anAccountTypedOverThatRepricesStopsTheSave_data() {
        QTest::addColumn<Command>("command");
        for (const Window& window : windows())
            if (QByteArray(window.name) == "company out-patient")
                for (const Command& command : window.commands) QTest::newRow(command.name) << command;
    }
    void anAccountTypedOverThatRepricesStopsTheSave() {
        QFETCH(Command, command);
        const EntryWindow w = companyOutpatient({});
        auto* window = static_cast<frmEntryOPMarkUp*>(w.widget.get());
        w.item(w.first);
        w.quantity("2");
        QCOMPARE(w.line().text(EntryField::Amount), QString("176.00"));
        // An account whose lines are charged at the out-patient selling price, typed without Enter.
        window->txtAcctNum->setFocus();
        window->txtAcctNum->selectAll();
        QTest::keyClicks(window->txtAcctNum, "C02");
        const qsizetype told = Prompt::shown().size();
        press(w, command);
        const QStringList stopped = Prompt::shownTexts().mid(told).filter("What was typed changed line");
        QCOMPARE(stopped.size(), 1);
        QVERIFY2(stopped.first().startsWith("What was typed changed line 1 to: " + w.first + ' ') &&
                     stopped.first().endsWith(
                         ", quantity 2, amount 25.00. Nothing was saved; check the line and save again."),
                 qPrintable(stopped.first()));
        QCOMPARE(w.postedOf(w.first).first, 0.0);
        QCOMPARE(w.line().text(EntryField::Amount), QString("25.00"));
        const LastShown again(w);
        press(w, command);
        QCOMPARE(Prompt::shownTexts().filter("What was typed changed").size(), 1);
        QCOMPARE(w.postedOf(w.first), qMakePair(2.0, 25.0));
        QCOMPARE(again.line().text(EntryField::Amount), QString("25.00"));
    }

    // A code the column finds nowhere, left in the box, stops every command that uses the lines, told once:
    // nothing of the line is posted, printed or written, and the box keeps the code to be corrected.
    void anUnfoundCodeStopsTheCommandAndIsTold_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Stocks>("options");
        QTest::addColumn<Command>("command");
        for (const Window& window : windows())
            if (window.boxes.contains(Box::Item))
                for (const Command& command : window.commands)
                    QTest::addRow("%s: %s", window.name, command.name) << window.open << window.options << command;
    }
    void anUnfoundCodeStopsTheCommandAndIsTold() {
        QFETCH(Opener, open);
        QFETCH(Stocks, options);
        QFETCH(Command, command);
        const EntryWindow w = open(options);
        if (w.doctor && command.output == Output::Prescription) w.doctor->setText("D1");
        if (w.choosesProduct || w.line().itemCode.trimmed().isEmpty()) w.item(w.first);
        w.quantity("2");
        w.typeWithoutEnter(1, w.codeColumn, "99999999");
        const double wardBefore = wardQuantity(w, w.first);
        const Outputs out(command.output);
        const qsizetype told = Prompt::shown().size();
        press(w, command);
        const QStringList messages = Prompt::shownTexts().mid(told);
        const QStringList why = messages.filter(QRegularExpression("not found|was not taken"));
        QVERIFY2(why.size() == 1, qPrintable(messages.join(u'\n')));
        nothingOut(w, command, out, wardBefore);
        QCOMPARE(w.line().itemCode.trimmed(), w.first);
        QCOMPARE(w.line().issuedQuantity(), 2.0);
        if (!why.first().contains("was not taken")) return;
        // The window's column said nothing: the command says why it stopped, naming the line and what was typed.
        QVERIFY2(QRegularExpression(QStringLiteral("^What was typed in line 1 was not taken \\(\\w[\\w. ]* "
                                                   "\"99999999\"\\)\\. Nothing was %1; correct it and %2 again\\.$")
                                        .arg(command.use == LineCommand::Save ? "saved" : "printed",
                                             command.use == LineCommand::Save ? "save" : "print"))
                     .match(why.first())
                     .hasMatch(),
                 qPrintable(why.first()));
        QCOMPARE(w.openBox(), QString("99999999"));
    }

    // A quantity the box cannot read, left by Tab, is told once and keeps the keyboard in its box, in every
    // window, the return windows' too: the line stays as it was and nothing is posted.
    void aBadQuantityLeftByTabKeepsTheKeyboard_data() {
        QTest::addColumn<Opener>("open");
        for (const Window& window : windows()) QTest::newRow(window.name) << window.open;
    }
    void aBadQuantityLeftByTabKeepsTheKeyboard() {
        QFETCH(Opener, open);
        const EntryWindow w = open({});
        if (w.choosesProduct || w.line().itemCode.trimmed().isEmpty()) w.item(w.first);
        w.quantity("2");
        w.typeWithoutEnter(1, w.quantityColumn, ".");
        const qsizetype told = Prompt::shown().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(Prompt::shownTexts().mid(told), QStringList{"Quantity is invalid."});
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtEntry"));
        QCOMPARE(w.openBox(), QString("."));
        QCOMPARE(w.line().issuedQuantity(), 2.0);
        QTest::qWait(20);
        QCOMPARE(Prompt::shown().size(), told + 1);
        QCOMPARE(w.postedOf(w.first).first, 0.0);
    }

    // An item already on the list, chosen again on another line through the look-up, is told and goes with
    // that line's item, from its box too: Save then posts the first line as it stands.
    void aCodeAlreadyOnTheListGoesWithItsLine_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("told");
        QTest::newRow("in-patient") << true << "Item already on the list";
        QTest::newRow("out-patient") << false << "Drug code is already in line  1.";
    }
    void aCodeAlreadyOnTheListGoesWithItsLine() {
        QFETCH(bool, inPatient);
        QFETCH(QString, told);
        const EntryWindow w = inPatient ? returnInpatient({}) : returnOutpatient({});
        auto* window = static_cast<frmReturn*>(w.widget.get());
        w.quantity("2");
        const auto pick = [window](int column, const QString& words) {
            window->flexMSEntry->setCurrentCell(1, column);
            test::pickRow(words);
            window->cmdEntry->click();
        };
        if (!inPatient) pick(rcol::ChargeSlip, "CS0001");
        const qsizetype before = Prompt::shown().size();
        pick(rcol::Code, inPatient ? "CS0001  I01" : "I01");
        QCOMPARE(Prompt::shownTexts().mid(before).filter(told), QStringList{told});
        QCOMPARE(w.openBox(), QString());
        QVERIFY(!w.lines->line(2).hasItem());
        test::click(window->cmdSave);
        QCOMPARE(Prompt::shownTexts().filter("zero value"), QStringList());
        QCOMPARE(w.postedOf(w.first).first, 2.0);
        QVERIFY(w.lines->line(2).isBlank());
    }

    // The charge slips' list opened on a line of a return and left unchosen, by Enter in the slip's box or by a
    // save that takes what was typed there, keeps the line as it was entered, and the box shows its slip.
    void aChargeSlipListLeftUnchosenKeepsItsLine_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("bySave");
        QTest::newRow("in-patient, Enter") << true << false;
        QTest::newRow("out-patient, Enter") << false << false;
        QTest::newRow("in-patient, typed over and saved") << true << true;
    }
    void aChargeSlipListLeftUnchosenKeepsItsLine() {
        QFETCH(bool, inPatient);
        QFETCH(bool, bySave);
        const EntryWindow w = inPatient ? returnInpatient({}) : returnOutpatient({});
        auto* window = static_cast<frmReturn*>(w.widget.get());
        w.quantity("2");
        const QString amount = w.line().text(EntryField::Amount);
        QCOMPARE(w.line().chargeSlip.trimmed(), QString("CS0001"));
        QApplication::setActiveWindow(window);
        window->flexMSEntry->setCurrentCell(0, rcol::ChargeSlip);
        window->editor->openOn(1, rcol::ChargeSlip);
        QVERIFY(window->txtEntry->isVisible());
        const qsizetype told = Prompt::shown().size();
        test::pickRow(QString());
        if (bySave) {
            window->txtEntry->selectAll();
            QTest::keyClicks(window->txtEntry, "CS9");
            test::click(window->cmdSave);
        } else {
            QTest::keyClick(window->txtEntry, Qt::Key_Return);
        }
        QCOMPARE(Prompt::shownTexts().mid(told), QStringList{"frmChargeSlipList"});
        QCOMPARE(w.line().chargeSlip.trimmed(), QString("CS0001"));
        QCOMPARE(w.line().itemCode.trimmed(), w.first);
        QCOMPARE(w.line().issuedQuantity(), 2.0);
        QCOMPARE(w.line().text(EntryField::Amount), amount);
        QCOMPARE(w.openBox(), QString("CS0001"));
        QCOMPARE(w.postedOf(w.first).first, 0.0);
        test::click(window->cmdSave);
        QCOMPARE(w.postedOf(w.first), qMakePair(2.0, amount.toDouble()));
    }

    // A quantity over the stock, answered Cancel at the over-stock question, is not taken: the box shows what its
    // line holds, and Save posts the line as shown.
    void aQuestionAnsweredCancelLeavesTheLineInItsBox_data() {
        QTest::addColumn<Opener>("open");
        for (const Window& window : windows())
            if (window.boxes.contains(Box::Item)) QTest::newRow(window.name) << window.open;
    }
    void aQuestionAnsweredCancelLeavesTheLineInItsBox() {
        QFETCH(Opener, open);
        Stocks stocks;
        stocks.first = 3;
        const EntryWindow w = open(stocks);
        if (w.choosesProduct || w.line().itemCode.trimmed().isEmpty()) w.item(w.first);
        w.quantity("2");
        const QString amount = w.line().text(w.amountField);
        w.typeWithoutEnter(1, w.quantityColumn, "5");
        answerOverStock(OverStockChoice::Cancel);
        QTest::keyClick(w.widget->findChild<GridCellEditor*>()->txtEntry, Qt::Key_Return);
        QCOMPARE(Prompt::shownTexts().filter("frmOverStock").size(), 1);
        QCOMPARE(w.openBox(), QString("2"));
        QCOMPARE(w.line().issuedQuantity(), 2.0);
        w.save();
        QCOMPARE(Prompt::shownTexts().filter("frmOverStock").size(), 1);
        QCOMPARE(w.postedOf(w.first), qMakePair(2.0, QString(amount).remove(u',').toDouble()));
    }

    // "No" to the take-home's refill question leaves the line's quantity, and its box shows it: the save stops
    // there, and the next one posts the line as shown.
    void aRefillAnsweredNoLeavesTheLineInItsBox() {
        const EntryWindow w = takeHome({});
        auto* window = static_cast<frmCommEntryPres*>(w.widget.get());
        w.quantity("4");
        const QString amount = w.line().text(EntryField::Amount);
        w.typeWithoutEnter(1, w.quantityColumn, "6");
        Prompt::queueAnswer(Prompt::Answer::No);
        test::click(window->cmdPinrtPresSave);
        QCOMPARE(Prompt::shownTexts().size(), 1);
        QVERIFY2(Prompt::shownTexts().first().endsWith("DO YOU WANT TO CONTINUE?"),
                 qPrintable(Prompt::shownTexts().first()));
        QCOMPARE(w.openBox(), QString("4"));
        QCOMPARE(w.grid->TextMatrix(1, w.quantityColumn), QString("4"));
        QCOMPARE(w.fixture->count(w.posted), 0);
        test::click(window->cmdPinrtPresSave);
        QCOMPARE(Prompt::shownTexts().filter("Zero Value"), QStringList());
        QCOMPARE(w.postedOf(w.first), qMakePair(4.0, amount.toDouble()));
    }
};

TABLORA_TEST(LineCommands)
#include "tst_LineCommands.moc"
