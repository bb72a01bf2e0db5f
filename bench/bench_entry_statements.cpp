// The statements each entry window (and the station return) sends to the
// hospital's server for the pharmacist's common steps: typing one item,
// opening a document and saving 1, 2 and 10 lines, each beside its budget.
// Every statement a server connection sends is counted, on the embedded files
// by the same rule: lock waits, a unit of work's begin and commit, the
// parameter list of each procedure once per connection. Between a hospital group's sites
// every statement is a round trip of 10-20 ms, so the count is the figure
// that matters. The windows are driven as the pharmacist drives them, on the
// tests' fixtures; the table is a measurement and the run ends 0 whatever it
// shows (a window the run could not drive fails it). With BENCH_TRACE set,
// each step's statements are written to the error output between its marks.
#include "cash/CashFixture.h"
#include "dispensing/RequestFixture.h"
#include "dispensing/TakeHomeFixture.h"
#include "posting/CompanyFixture.h"
#include "posting/EmployeeFixture.h"
#include "posting/ManualFixture.h"
#include "returns/ReturnFixture.h"

#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "database/Database.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "dispensing/takehome/TakeHomeGrid.h"
#include "dispensing/takehome/frmCommEntryPres.h"
#include "dispensing/unitdose/UnitDoseGrid.h"
#include "dispensing/unitdose/frmUDEntry.h"
#include "platform/Prompt.h"
#include "posting/company/CompanyMarkupVariant.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/employee/EmployeeGrid.h"
#include "posting/employee/frmEmployee.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "returns/return/ReturnGrid.h"
#include "returns/return/frmReturn.h"
#include "returns/station/frmPostReturn.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace tablora;

namespace {

constexpr std::array<int, 3> kLineCounts{1, 2, 10};
constexpr qint64 kTypingBudget = 3;
qint64 openingBudget(int lines) { return 15 + lines; }
qint64 savingBudget(int lines) { return 20 + 2 * static_cast<qint64>(lines); }

// The items the lines take: codes of digits, which every window takes as typed.
QString itemCode(int n) { return QStringLiteral("9000%1").arg(n, 2, 10, QLatin1Char('0')); }
QString itemName(int n) { return QStringLiteral("BENCH DRUG %1").arg(n); }

// The statements one step sent.
qint64 sent(const std::function<void()>& step) {
    if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::fprintf(stderr, "---- step\n");
    const qint64 before = db().statementCount();
    step();
    if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::fprintf(stderr, "---- end\n");
    return db().statementCount() - before;
}

void click(QPushButton* button) {
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void show(QWidget& w) {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

// Opens the cell's box, writes the text and presses Enter.
void enterInCell(QWidget& w, FlexGrid& grid, GridCellEditor& editor, int row, int column, const QString& text) {
    QApplication::setActiveWindow(&w);
    grid.setCurrentCell(row - 1, column);
    editor.openOn(row, column);
    editor.txtEntry->setText(text);
    QTest::keyClick(editor.txtEntry, Qt::Key_Return);
}

// One window open on a fresh fixture: how its lines are entered and saved.
struct Session {
    Session(std::shared_ptr<test::Fixture> f, std::shared_ptr<QWidget> w)
        : fixture(std::move(f)), window(std::move(w)) {}
    std::shared_ptr<test::Fixture> fixture;
    std::shared_ptr<QWidget> window;
    EntryLines* lines = nullptr;
    qint64 opening = 0;
    // The lines came with the document; else each line's item is taken first.
    bool linesLoaded = false;
    // Puts the item on the line (its code typed, or picked where the window picks).
    std::function<void(int row, int item)> takeItem;
    // Where no item is typed: what is typed on the first loaded line instead, and whether it was taken.
    std::function<bool()> typeOnLine;
    // What else a line needs to be saved (dosage, quantity).
    std::function<void(int row)> complete;
    std::function<void()> save;
    // Lines the save wrote.
    QString posted = QStringLiteral("tbInvStockCard");
    QString postedRows = QStringLiteral("1 = 1");
};

struct EntryWindow {
    const char* name;
    // The window open on a document of so many lines (0: a window of free lines).
    std::function<Session(int lines)> open;
    bool opensDocument = false;
};

Session cashAssessment(int) {
    auto f = std::make_shared<test::CashFixture>();
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG TABLET", 6, 5, 100);
    auto w = std::make_shared<frmCashEntry>();
    test::openWindow(*w);
    w->txtPatName->setText("SANTOS, ANA");
    Session s{f, w};
    s.lines = w->lines;
    s.takeItem = [w](int row, int n) { test::typeInCell(*w, row, cashcol::Code, itemCode(n)); };
    s.complete = [w](int row) { test::typeInCell(*w, row, cashcol::Quantity, "2"); };
    s.save = [w] { click(w->cmdSave); };
    s.posted = QStringLiteral("BILLING..tbCashAssessment");
    return s;
}

// The posting windows' lines: the item's code typed, then the dosage and the quantity; Save clicked.
struct LineColumns {
    int code, dosage, quantity;
};
template <class Window>
void typedLines(Session& s, const std::shared_ptr<Window>& w, FlexGrid* grid, LineColumns columns) {
    s.lines = w->lines;
    const auto type = [w, grid](int row, int column, const QString& text) {
        enterInCell(*w, *grid, *w->editor, row, column, text);
    };
    s.takeItem = [type, columns](int row, int n) { type(row, columns.code, itemCode(n)); };
    s.complete = [type, columns](int row) {
        type(row, columns.dosage, "TID");
        type(row, columns.quantity, "2");
    };
    s.save = [w] { click(w->cmdSave); };
}

Session manualPosting(int) {
    auto f = std::make_shared<test::ManualFixture>();
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG", 10, 100);
    auto w = std::make_shared<frmEntry>();
    w->Form_Load();
    show(*w);
    w->txtFind->setFocus();
    QTest::keyClicks(w->txtFind, test::ManualFixture::kAdmission);
    QTest::keyClick(w->txtFind, Qt::Key_Return);
    Session s{f, w};
    typedLines(s, w, w->grdItemList, {mcol::Code, mcol::Dosage, mcol::Quantity});
    return s;
}

Session employee(int) {
    auto f = std::make_shared<test::EmployeeFixture>();
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG", 12.5, 500);
    auto w = std::make_shared<frmEmployee>();
    test::openOnVisit(*w);
    QApplication::setActiveWindow(w.get());
    Session s{f, w};
    typedLines(s, w, w->flexMSEntry, {empcol::Code, empcol::Dosage, empcol::Quantity});
    return s;
}

Session company(int) {
    auto f = std::make_shared<test::CompanyFixture>();
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG", 20, 100);
    auto w = std::make_shared<frmEntryMarkup>();
    show(*w);
    w->txtFind->setText(test::CompanyFixture::kAdmission);
    click(w->cmdFind);
    w->txtMarkUp->setText("10");
    Session s{f, w};
    typedLines(s, w, w->flexMSEntry, {cmcol::Code, cmcol::Dosage, cmcol::Quantity});
    return s;
}

// The request windows' items, one more than the lines so that another may be typed.
void requestItems(test::RequestFixture& f) {
    for (int n = 1; n <= 11; ++n)
        f.item(itemCode(n), itemName(n), "10 MG", 10, 100, QStringLiteral("48") + itemCode(n));
}

Session wardRequest(int lines) {
    auto f = std::make_shared<test::RequestFixture>();
    requestItems(*f);
    for (int n = 1; n <= lines; ++n) f->request(QStringLiteral("R%1").arg(n), itemCode(n), 1);
    auto w = std::make_shared<frmCommEntry>();
    Session s{f, w};
    s.lines = w->lines;
    s.opening = sent([&] { test::openRequest(*w); });
    s.linesLoaded = true;
    QApplication::setActiveWindow(w.get());
    s.takeItem = [w](int row, int n) { enterInCell(*w, *w->grdItemList, *w->editor, row, col::Code, itemCode(n)); };
    s.save = [w] { click(w->cmdSave); };
    return s;
}

Session takeHome(int lines) {
    auto f = std::make_shared<test::TakeHomeFixture>();
    requestItems(*f);
    gMaxReceiptEntry = 20;
    for (int n = 1; n <= lines; ++n) f->homeMed(QStringLiteral("H%1").arg(n), itemCode(n), 5);
    auto w = std::make_shared<frmCommEntryPres>();
    Session s{f, w};
    s.lines = w->lines;
    s.opening = sent([&] { test::openTakeHome(*w); });
    s.linesLoaded = true;
    s.takeItem = [w](int row, int n) { enterInCell(*w, *w->flexMSEntry, *w->editor, row, thcol::Code, itemCode(n)); };
    s.save = [w] { click(w->cmdSave); };
    return s;
}

Session unitDose(int lines) {
    auto f = std::make_shared<test::RequestFixture>();
    requestItems(*f);
    f->exec("UPDATE tbInvMaster SET OralOrInjectible = 'O'");
    for (int n = 1; n <= lines; ++n)
        f->exec(
            "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
            "VALUES (?, ?, 'OD', 1, 10, 'NS1')",
            {test::RequestFixture::kPatient, itemCode(n)});
    auto w = std::make_shared<frmUDEntry>();
    Session s{f, w};
    s.lines = w->lines;
    s.opening = sent([&] {
        w->PatientID = QString::fromLatin1(test::RequestFixture::kPatient);
        w->Form_Load();
        show(*w);
    });
    s.linesLoaded = true;
    s.takeItem = [w](int row, int n) { enterInCell(*w, *w->flexMSEntry, *w->editor, row, udcol::Code, itemCode(n)); };
    s.save = [w] {
        w->refreshButtons();
        click(w->cmdSave);
    };
    return s;
}

// An in-patient's return of items issued on one slip: the patient found, each line picked from the slip.
Session returns(int lines) {
    auto f = std::make_shared<test::ReturnFixture>();
    const QString patient = QString::fromLatin1(test::ReturnFixture::kInPatient);
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG", 50);
    for (int n = 1; n <= std::max(lines, 1); ++n) f->issue("CS0001", itemCode(n), 5, 10.5, patient);
    auto w = std::make_shared<frmReturn>(ReturnTwin::inPatientWindow());
    w->ReturnOrAdjustment = 1;
    w->Form_Load();
    show(*w);
    Session s{f, w};
    s.lines = w->lines;
    s.opening = sent([&] {
        w->txtFind->setFocus();
        QTest::keyClicks(w->txtFind, patient);
        QTest::keyClick(w->txtFind, Qt::Key_Return);
    });
    w->txtRemarks->setPlainText("WRONG STRENGTH");
    s.takeItem = [w](int row, int n) {
        QApplication::setActiveWindow(w.get());
        w->flexMSEntry->setCurrentCell(row - 1, rcol::Code);
        test::pickRow("CS0001  " + itemCode(n));
        w->cmdEntry->click();
    };
    s.complete = [w](int row) { enterInCell(*w, *w->flexMSEntry, *w->editor, row, rcol::Quantity, "1"); };
    s.save = [w] { click(w->cmdSave); };
    s.postedRows = QStringLiteral("PostOrReturn = 2");
    return s;
}

// A station's return request of so many lines, three of five issued each: the memo opened, a
// quantity typed, saved as it came.
Session stationReturn(int lines) {
    auto f = std::make_shared<test::ReturnFixture>();
    const QString patient = QString::fromLatin1(test::ReturnFixture::kInPatient);
    for (int n = 1; n <= 10; ++n) f->item(itemCode(n), itemName(n), "10 MG", 50);
    for (int n = 1; n <= std::max(lines, 1); ++n) {
        f->issue("CS0001", itemCode(n), 5, 10.5, patient);
        f->exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, "
            "qtyr, Amount, userid, Remarks, isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', "
            "'CS0001', ?, 'H1', ?, 'PC', 5, 3, 31.5, 'N01', 'NOT GIVEN', 0, '', 'NS1', '2026-12-12 06:40:00')",
            {itemCode(n), patient});
    }
    auto w = std::make_shared<frmPostReturn>();
    Session s{f, w};
    s.lines = w->lines;
    s.opening = sent([&] {
        w->IDNum = patient;
        w->HospNum = QStringLiteral("H1");
        w->CMSlip = QStringLiteral("NCM1");
        w->PatientName = QStringLiteral("SANTOS, ANA");
        w->Form_Load();
        show(*w);
    });
    s.linesLoaded = true;
    s.typeOnLine = [w] {
        QTest::mouseClick(w->flexMSEntry->viewport(), Qt::LeftButton, {},
                          w->flexMSEntry->visualRect(w->flexMSEntry->model()->index(0, 2)).center());
        w->txtEntry->clear();
        QTest::keyClicks(w->txtEntry, QStringLiteral("2"));
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        return w->lines->text(1, 5) == QLatin1String("2");
    };
    s.save = [w] {
        Prompt::queueAnswer(Prompt::Answer::Ok);
        click(w->cmdSave);
    };
    s.postedRows = QStringLiteral("PostOrReturn = 2");
    return s;
}

const std::array<EntryWindow, 9> kWindows{{
    {"cash assessment", cashAssessment},
    {"manual in/out", manualPosting},
    {"employee", employee},
    {"company", company},
    {"ward request", wardRequest, true},
    {"take-home", takeHome, true},
    {"unit dose", unitDose, true},
    {"returns", returns, true},
    {"station return", stationReturn, true},
}};

struct Figures {
    std::optional<qint64> typing;
    std::array<std::optional<qint64>, 3> opening, saving;
    QStringList faults;
};

// A figure beside its budget; a star marks one over it.
QString cell(const std::optional<qint64>& figure, qint64 budget) {
    if (!figure) return QStringLiteral("-");
    return QStringLiteral("%1/%2%3").arg(*figure).arg(budget).arg(*figure > budget ? QStringLiteral("*") : QString());
}

class EntryStatements : public QObject {
    Q_OBJECT
public:
    QList<std::pair<QString, Figures>> table;

private:
    static Figures measure(const EntryWindow& window) {
        Figures figures;
        {
            // Another item typed on a line: on the loaded line of a document, else on a new line.
            Session s = window.open(1);
            const int item = s.linesLoaded ? 11 : 1;
            bool taken = false;
            figures.typing = sent([&] {
                if (s.typeOnLine) {
                    taken = s.typeOnLine();
                    return;
                }
                s.takeItem(1, item);
                taken = s.lines->line(1).itemCode.trimmed() == itemCode(item);
            });
            if (!taken) figures.faults << QStringLiteral("what was typed was not taken");
        }
        for (std::size_t i = 0; i < kLineCounts.size(); ++i) {
            const int lines = kLineCounts.at(i);
            Session s = window.open(window.opensDocument ? lines : 0);
            if (window.opensDocument) figures.opening.at(i) = s.opening;
            for (int row = 1; row <= lines; ++row) {
                if (!s.linesLoaded) s.takeItem(row, row);
                if (s.complete) s.complete(row);
            }
            Prompt::reset();
            figures.saving.at(i) = sent(s.save);
            const int posted = s.fixture->count(s.posted, s.postedRows);
            if (posted != lines) figures.faults << QStringLiteral("%1 lines saved as %2").arg(lines).arg(posted);
        }
        return figures;
    }

private slots:
    void everyWindow() {
        for (const EntryWindow& window : kWindows) table.append({window.name, measure(window)});
    }
};

void print(const QList<std::pair<QString, Figures>>& table) {
    std::printf("Statements a server connection sends: figure/budget, * over the budget\n");
    std::printf("%-16s %-8s %-24s %s\n", "window", "typing", "opening 1, 2, 10 lines", "saving 1, 2, 10 lines");
    for (const auto& [name, f] : table) {
        QStringList opening, saving;
        for (std::size_t i = 0; i < kLineCounts.size(); ++i) {
            opening << cell(f.opening.at(i), openingBudget(kLineCounts.at(i)));
            saving << cell(f.saving.at(i), savingBudget(kLineCounts.at(i)));
        }
        std::printf("%-16s %-8s %-24s %s\n", qPrintable(name), qPrintable(cell(f.typing, kTypingBudget)),
                    qPrintable(opening.join(QStringLiteral("  "))), qPrintable(saving.join(QStringLiteral("  "))));
        for (const QString& fault : f.faults) std::printf("  not measured as asked: %s\n", qPrintable(fault));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The run's settings, documents and data stay in folders of its own, as a test process's do.
    test::keepDataApart();
    QApplication app(argc, argv);
    test::keepFoldersApart(QStringLiteral("TabloraBench"));
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        Database::watchStatements([](const QString& sql, const QVariantList& values) {
            QStringList shown;
            for (const QVariant& v : values) shown << v.toString();
            std::fprintf(stderr, "SQL %s | %s\n", qPrintable(sql.simplified().left(200)), qPrintable(shown.join(u',')));
        });
    EntryStatements run;
    const int failures = QTest::qExec(&run, {QString::fromLocal8Bit(argv[0]), QStringLiteral("-silent")});
    print(run.table);
    return failures == 0 ? 0 : 1;
}

#include "bench_entry_statements.moc"
