#include "app/mdlMain.h"
#include "platform/FlexGrid.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/ReportFixture.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/ReportService.h"
#include "support/ListShownWhole.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tablora;
using namespace tablora::test;

namespace {

struct StockCardWindow {
    frmStockCard window;
    StockCardWindow() {
        window.txtProdCode->setText("900001");
        window.txtProdCode_Validate();
        window.txtStartDate->setDate(QDate(2026, 3, 1));
        window.txtEndDate->setMaximumDate(QDate(2026, 12, 31));
        window.txtEndDate->setDate(QDate(2026, 3, 31));
    }
};

// The report fixture's rows, the card opening at the main pharmacy where its movements are.
void atMainPharmacy(Fixture& f) {
    addReportFixture(f);
    gStockCardLocationID = QStringLiteral("20");
    gStockCardInventoryTypes = QStringLiteral("A");
}

// A ward's stock of the item, with one movement of its own in the period.
void addWardStock(Fixture& f) {
    f.exec(
        "INSERT INTO tbInvLocation (LocationID, Location, inventorytype, IsWareHouse, IsDispensingArea, Status) "
        "VALUES ('22', 'WARD STOCK', 'W', 1, 1, 'A')");
    f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand, LastInventoryCount) VALUES ('900001', '22', 9, 4)");
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "UserID, LocationID, Shift, Balance) VALUES ('PH', 'H1', '2026000901', '900001', '2026-03-12 09:00:00', "
        "'WS0001', 4, 28, '1001', '22', 1, 9)");
}

// Shows the window, active, as the user has it.
void showActive(QWidget& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Types another location over the box's text, the focus staying in the box.
void typeLocation(frmStockCard& window, const QString& location) {
    window.cboLocation->setFocus();
    window.cboLocation->lineEdit()->selectAll();
    QTest::keyClicks(window.cboLocation->lineEdit(), location);
    QCOMPARE(window.cboLocation->currentText(), location);
    QVERIFY(window.cboLocation->hasFocus());
}

// The message boxes shown so far.
QStringList messages() {
    QStringList texts;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("message")) texts << s.text;
    return texts;
}

// The texts of the progress windows shown so far.
QStringList progressShown() {
    QStringList texts;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("progress")) texts << s.text;
    return texts;
}

// The viewer's own Print button, pressed.
void printFromViewer(QDialog* viewer) {
    QTest::mouseClick(viewer->findChild<QToolButton*>("cmdPrintReport"), Qt::LeftButton);
}

// A card's PDF written through the viewer's Print, gone when the test ends.
struct PrintedCard {
    QTemporaryDir dir;
    QString path = dir.filePath("card.pdf");
    PrintedCard() {
        setPrintSink([this](Report& r) { writeReportPdf(r, path); });
    }
    ~PrintedCard() { setPrintSink({}); }
};

// The text of the report the viewer showed when Print was pressed.
QString printed(QPushButton* print) {
    QString text;
    Prompt::queueDialog([&](QDialog* d) {
        const ReportPtr shown = viewerReport(d);
        text = shown ? shown->document().text() : QString();
    });
    QTest::mouseClick(print, Qt::LeftButton);
    return text;
}

}  // namespace

class StockCard : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    void opensOnTheStartLocationAndFillsTheHeader() {
        Fixture f;
        atMainPharmacy(f);
        frmStockCard window;
        QCOMPARE(window.cboLocation->currentText(), QString("MAIN PHARMACY"));
        QCOMPARE(window.locationTag, QString("20"));
        QCOMPARE(window.txtEndDate->maximumDate(), QDate::currentDate());
        QVERIFY(!window.cmdOK->isEnabled());
        QVERIFY(!window.cmdPrint->isEnabled());
        window.txtProdCode->setText("900001");
        window.txtProdCode_Validate();
        QCOMPARE(window.txtProdName->text(), QString("FIXTUREMOL 500MG TAB"));
        QCOMPARE(window.txtOnHand->text(), QString("5"));
        QCOMPARE(window.txtAveCons->text(), QString("10"));  // the master's packing: none at the location
        QCOMPARE(window.txtLastInvCount->text(), QString("12"));
        QCOMPARE(window.txtListCost->text(), QString("3"));
        QVERIFY(window.cmdOK->isEnabled());
    }

    // The window as a newcomer meets it: the focus in the location it opens on, a long item name and every
    // caption shown whole, Tab along its rows from the item's name to the report's dates, and an access key of
    // its own on "Print Stock Card".
    void aNewcomerMeetsTheWindowWhole() {
        Fixture f;
        atMainPharmacy(f);
        f.exec(
            "UPDATE tbInvMaster SET ItemName = 'FIXTUREMOL PARACETAMOL WITH A LONG NAME', "
            "ItemDesc = '500 MG FILM-COATED TABLET, BLISTER OF TEN' WHERE ItemID = '900001'");
        frmStockCard window;
        showActive(window);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.cboLocation));
        window.txtProdCode->setFocus();
        QTest::keyClicks(window.txtProdCode, "900001");
        QTest::keyClick(window.txtProdCode, Qt::Key_Return);
        QCOMPARE(window.txtProdName->text(),
                 QString("FIXTUREMOL PARACETAMOL WITH A LONG NAME 500 MG FILM-COATED TABLET, BLISTER OF TEN"));
        QVERIFY2(cutShortIn(window).isEmpty(), qPrintable(cutShortIn(window).join("; ")));

        window.txtProdName->setFocus();
        QList<QWidget*> visited;
        while (visited.size() < 5) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (visited.isEmpty() || visited.last() != QApplication::focusWidget())
                visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget*>{window.txtAveCost, window.txtLastInvCount, window.txtListCost,
                                           window.txtStartDate, window.txtEndDate}));

        QStringList keys;
        for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
            keys << QKeySequence::mnemonic(b->text()).toString();
        for (const QLabel* l : window.findChildren<QLabel*>())
            if (l->buddy()) keys << QKeySequence::mnemonic(l->text()).toString();
        const QString print = QKeySequence::mnemonic(window.cmdPrint->text()).toString();
        QVERIFY(!print.isEmpty());
        QCOMPARE(keys.count(print), 1);
    }

    void listsTheMovementsEitherWayWithTheirBalances() {
        Fixture f;
        atMainPharmacy(f);
        StockCardWindow w;
        ListGrid* grid = w.window.grdStock;
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QCOMPARE(grid->Rows(), 5);
        QCOMPARE(grid->TextMatrix(0, 0), QString("Date          "));
        QCOMPARE(grid->TextMatrix(0, 7).trimmed(), QString("Quantity"));
        // Every heading shows whole, and so do the dates, numbers and codes under them.
        for (int c = 0; c < grid->Cols(); ++c) {
            if (grid->isColumnHidden(c) || grid->TextMatrix(0, c).trimmed().isEmpty()) continue;
            QCOMPARE(cutShort(*grid, 0, c), QString());
            if (FlexGrid::headingNamesFigure(grid->TextMatrix(0, c)))
                for (int r = 1; r < grid->Rows(); ++r) QCOMPARE(cutShort(*grid, r, c), QString());
        }
        QCOMPARE(grid->TextMatrix(1, 5), QString("SI0001"));               // newest first: the cash sale
        QCOMPARE(grid->TextMatrix(1, 0), QString("03/10/2026 12:00 PM"));  // as the printed card dates it
        QCOMPARE(grid->TextMatrix(1, 11), QString("0"));
        QCOMPARE(grid->TextMatrix(2, 5), QString("CM0001"));  // then the return
        QCOMPARE(grid->TextMatrix(2, 6), QString("RETURNED"));
        QCOMPARE(grid->TextMatrix(2, 11), QString("1"));
        QVERIFY(w.window.cmdPrint->isEnabled());
        QVERIFY(w.window.lastStatement().startsWith("sp_Inv_StockCardList '20','900001','03/01/2026','03/31/2026'"));
        QTest::mouseClick(w.window.optASC, Qt::LeftButton);
        QCOMPARE(grid->TextMatrix(1, 5), QString("CS0001"));
        QCOMPARE(grid->TextMatrix(1, 4), QString("FIXTURE, PATIENTIN"));
        QCOMPARE(grid->TextMatrix(1, 10), QString("3"));  // issued
        QCOMPARE(grid->TextMatrix(1, 11), QString("2"));  // balance after it
        QCOMPARE(grid->TextMatrix(2, 11), QString("0"));

        w.window.txtStartDate->setDate(QDate(2026, 4, 1));
        w.window.txtEndDate->setDate(QDate(2026, 4, 30));
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QCOMPARE(grid->Rows(), 1);
        QVERIFY(!w.window.cmdPrint->isEnabled());

        w.window.txtStartDate->setDate(QDate(2026, 5, 1));
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Invalid report period..."));
    }

    void printsTabularAndPlainLayouts() {
        Fixture f;
        atMainPharmacy(f);
        StockCardWindow w;
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        const QString tabular = printed(w.window.cmdPrint);
        QVERIFY2(tabular.contains("STOCK CARD") && tabular.contains("MAIN PHARMACY"), qPrintable(tabular));
        QVERIFY2(tabular.contains(QRegularExpression("CS0001\\s+2026000901\\s+ISSUED\\s+0\\s+3\\s+2")),
                 qPrintable(tabular));
        QVERIFY(tabular.contains("Received: 1   Issued: 6"));
        // On paper the balance stands apart from the clerk's code.
        QTemporaryDir dir;
        Prompt::queueDialog([&](QDialog* d) { writeReportPdf(*viewerReport(d), dir.filePath("card.pdf")); });
        QTest::mouseClick(w.window.cmdPrint, Qt::LeftButton);
        const QString paper = pdfText(dir.filePath("card.pdf"));
        QVERIFY2(paper.contains(QRegularExpression("ISSUED\\s+0\\s+3\\s+2\\s+1001")), qPrintable(paper));
        w.window.chkTabular->setChecked(false);
        const QString plain = printed(w.window.cmdPrint);
        QVERIFY2(plain.contains(QRegularExpression("CS0001 / CM0001\\s+1\\s+1")), qPrintable(plain));
        QVERIFY(plain.contains("Net movement: -5"));
        QCOMPARE(Prompt::shown().last().title, QString("Stock Card"));
    }

    // A long report shows its progress while it is laid out and while it prints (the viewer paints only the
    // pages in view, with none); the card reads and prints as a quick one does.
    void aLongReportShowsItsProgress() {
        Fixture f;
        atMainPharmacy(f);
        StockCardWindow w;
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        PrintedCard card;
        for (int i = 0; i < 2; ++i) queueProgress([](QDialog*) {});
        QString shown;
        Prompt::queueDialog([&](QDialog* d) {
            shown = viewerReport(d)->document().text();
            printFromViewer(d);
        });
        QTest::mouseClick(w.window.cmdPrint, Qt::LeftButton);
        QCOMPARE(progressShown(), QStringList({"Preparing the report...\nStock Card\n03/01/2026 to 03/31/2026",
                                               "Printing the report..."}));
        QVERIFY2(shown.contains("Received: 1   Issued: 6"), qPrintable(shown));
        const QString paper = pdfText(card.path);
        QVERIFY2(paper.contains(QRegularExpression("Received: 1\\s+Issued: 6")), qPrintable(paper));
        QCOMPARE(messages(), QStringList());
    }

    // Cancel on the progress stops the report where it is: it says so, shows no half of the card and writes
    // no part of the file.
    void cancelStopsTheReportAndSaysSo_data() {
        QTest::addColumn<bool>("whilePrinted");
        QTest::addColumn<QString>("told");
        QTest::newRow("while laid out") << false << "The report was cancelled.";
        QTest::newRow("while printed") << true << "The printing was cancelled. Nothing was printed.";
    }
    void cancelStopsTheReportAndSaysSo() {
        QFETCH(bool, whilePrinted);
        QFETCH(QString, told);
        Fixture f;
        atMainPharmacy(f);
        StockCardWindow w;
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        PrintedCard card;
        const auto cancel = [](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); };
        queueProgress(whilePrinted ? Prompt::DialogHandler([](QDialog*) {}) : Prompt::DialogHandler(cancel));
        bool viewerShown = false, viewerOpenAfter = false;
        Prompt::queueDialog([&](QDialog* d) {
            QCoreApplication::processEvents();
            viewerShown = d->isVisible();
            if (!whilePrinted) return;
            queueProgress(cancel);
            printFromViewer(d);
            viewerOpenAfter = d->isVisible();
        });
        QTest::mouseClick(w.window.cmdPrint, Qt::LeftButton);
        QCOMPARE(messages(), QStringList{told});
        QCOMPARE(viewerShown, whilePrinted);
        QCOMPARE(viewerOpenAfter, whilePrinted);  // the viewer stays, to print again
        QVERIFY(!QFile::exists(card.path));
        QVERIFY(w.window.cmdPrint->isEnabled());
    }

    // A long listing shows its progress while it reads, naming the card and its period; Cancel interrupts it
    // (whether it is sorting or handing over its rows): it says so, and the grid shows none of it nor of the
    // listing before it.
    void cancelStopsALongListing() {
        Fixture f;
        atMainPharmacy(f);
        addAYearOfIssues(f, 5000);
        StockCardWindow w;
        w.window.txtStartDate->setDate(kYearStart);
        w.window.txtEndDate->setDate(kReportDay);
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QVERIFY(w.window.grdStock->Rows() > 5000);
        Prompt::reset();
        queueProgress([](QDialog* d) { static_cast<QProgressDialog*>(d)->cancel(); });
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QCOMPARE(progressShown(),
                 QStringList{"Reading the report...\nStock Card\n" + kYearStart.toString("MM/dd/yyyy") + " to " +
                             kReportDay.toString("MM/dd/yyyy")});
        QCOMPARE(messages(), QStringList{"The report was cancelled."});
        QCOMPARE(f.db().lastFailure()->text, QString("interrupted"));
        QCOMPARE(w.window.grdStock->Rows(), 1);
        QVERIFY(!w.window.cmdPrint->isEnabled());
        QVERIFY(w.window.cmdOK->isEnabled());
    }

    // A location that does not stock the item lists its movements under no other location's header.
    void aLocationWithoutTheItemShowsNoOtherHeader() {
        Fixture f;
        atMainPharmacy(f);
        StockCardWindow w;
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QCOMPARE(w.window.txtOnHand->text(), QString("5"));
        w.window.cboLocation->setCurrentText("PHARMACY STOCKROOM");
        QVERIFY(w.window.cboLocation_Validate());  // leaving the box
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QVERIFY(w.window.lastStatement().startsWith("sp_Inv_StockCardList '21','900001'"));
        QCOMPARE(w.window.grdStock->Rows(), 2);  // the stockroom's correction
        QCOMPARE(w.window.grdStock->TextMatrix(1, 5), QString("CS0001"));
        for (QLineEdit* box : {w.window.txtProdName, w.window.txtOnHand, w.window.txtAveCons, w.window.txtAveCost,
                               w.window.txtListCost, w.window.txtLastInvCount})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
        QCOMPARE(w.window.txtProdCode->text(), QString("900001"));
    }

    // One movement of each summary code: the header, the grid under its headings and both printed
    // layouts tell the same quantity in or out and the same balance; a correction moves nothing.
    void everySummaryCodeReadsAlikeOnScreenAndPaper_data() {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("issue") << QVariant("PH") << "ISSUED" << 0 << 4;
        QTest::newRow("return") << QVariant("PC") << "RETURNED" << 4 << 0;
        QTest::newRow("receipt") << QVariant("RR") << "RECEIVED" << 4 << 0;
        QTest::newRow("transfer in") << QVariant("TI") << "TRANSFER IN" << 4 << 0;
        QTest::newRow("transfer out") << QVariant("TO") << "TRANSFER OUT" << 0 << 4;
        QTest::newRow("correction, no code") << QVariant("") << "" << 0 << 0;
        QTest::newRow("correction, code null") << QVariant() << "" << 0 << 0;
    }
    void everySummaryCodeReadsAlikeOnScreenAndPaper() {
        QFETCH(QVariant, code);
        QFETCH(QString, description);
        QFETCH(int, in);
        QFETCH(int, out);
        Fixture f;
        addReportFixture(f);
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, AverageCost, ListCost) VALUES "
            "('900002', 'CARDMOL', '10MG TAB', 2, 3)");
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand, LastInventoryCount) VALUES ('900002', '20', 10, 6)");
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES ('U77', 'CLERK', 'ROSA')");
        f.exec(
            "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, NetAmount, "
            "UserID, LocationID, Balance, Sequence, ReportDate, Remark) VALUES (?, 'P1', '900002', "
            "'2026-03-10 09:00:00', 'REF1', 4, 28, 28, 'U77', '20', 10, 'RR-77', '2026-03-11 08:00:00', 'A NOTE')",
            {code});
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = QStringLiteral("A");
        frmStockCard window;
        window.txtProdCode->setText("900002");
        window.txtProdCode_Validate();
        window.txtStartDate->setDate(QDate(2026, 3, 1));
        window.txtEndDate->setMaximumDate(QDate(2026, 12, 31));
        window.txtEndDate->setDate(QDate(2026, 3, 31));
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        QCOMPARE(window.txtOnHand->text(), QString("10"));

        const ListGrid& grid = *window.grdStock;
        QCOMPARE(grid.Rows(), 2);
        const auto under = [&](const QString& heading) {
            for (int c = 0; c < grid.Cols(); ++c)
                if (grid.TextMatrix(0, c).trimmed() == heading) return grid.TextMatrix(1, c);
            return QString("<no heading %1>").arg(heading);
        };
        QCOMPARE(under("Ref. #"), QString("REF1"));
        QCOMPARE(under("Transaction Description"), description);
        QCOMPARE(under("Quantity"), QString("4"));
        QCOMPARE(under("Clerk"), QString("U77"));
        QCOMPARE(under("clsCurrentUser"), QString("ROSA CLERK"));
        QCOMPARE(under("RR #"), QString("RR-77"));
        QVERIFY2(under("Posting Date").contains("11"), qPrintable(under("Posting Date")));
        QVERIFY2(!under("Date").contains("11"), qPrintable(under("Date")));
        QCOMPARE(grid.TextMatrix(1, 9), QString::number(in));
        QCOMPARE(grid.TextMatrix(1, 10), QString::number(out));
        QCOMPARE(grid.TextMatrix(1, 11), QString("10"));

        const QString shownCode = description.isEmpty() ? QString() : description + "\\s+";
        const QString tabular = printed(window.cmdPrint);
        QVERIFY2(tabular.contains(
                     QRegularExpression(QString("REF1\\s+P1\\s+%1%2\\s+%3\\s+10").arg(shownCode).arg(in).arg(out))),
                 qPrintable(tabular));
        QVERIFY2(tabular.contains(QString("Received: %1   Issued: %2").arg(in).arg(out)), qPrintable(tabular));
        window.chkTabular->setChecked(false);
        const QString plain = printed(window.cmdPrint);
        const int movement = in - out;
        QVERIFY2(plain.contains(QRegularExpression(QString("REF1\\s+%1\\s+10").arg(movement))), qPrintable(plain));
        QVERIFY2(plain.contains(QString("Net movement: %1").arg(movement)), qPrintable(plain));
    }

    // An access key runs the command with the focus still in the location box:
    // the command checks the typed location first, and lists or prints that one.
    void accessKeyTakesTheTypedLocation_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("types");
        QTest::newRow("Alt+O, location allowed") << 'O' << "A";
        QTest::newRow("Alt+O, location refused") << 'O' << "P";
        QTest::newRow("Alt+P, location allowed") << 'P' << "A";
        QTest::newRow("Alt+P, location refused") << 'P' << "P";
    }
    void accessKeyTakesTheTypedLocation() {
        QFETCH(char, key);
        QFETCH(QString, types);
        const bool allowed = types == "A";
        Fixture f;
        addReportFixture(f);
        addWardStock(f);
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = types;
        StockCardWindow w;
        showActive(w.window);
        QTest::mouseClick(w.window.cmdOK, Qt::LeftButton);
        QVERIFY(w.window.lastStatement().startsWith("sp_Inv_StockCardList '20'"));
        Prompt::reset();

        typeLocation(w.window, "WARD STOCK");
        QString text;
        bool printed = false;
        if (key == 'P')
            Prompt::queueDialog([&](QDialog* d) {
                printed = true;
                text = viewerReport(d)->document().text();
            });
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        if (!allowed) {
            // The refusal is told; nothing of the other location is listed or printed.
            QTRY_COMPARE(messages(), QStringList{"Unauthorized Access..."});
            QVERIFY(!printed);
            QVERIFY(w.window.lastStatement().startsWith("sp_Inv_StockCardList '20'"));
            QVERIFY(w.window.locationTag.isEmpty());
            QVERIFY(!w.window.cmdOK->isEnabled());
            QVERIFY(w.window.cboLocation->hasFocus());
            return;
        }
        if (key == 'O') {
            QTRY_VERIFY(w.window.lastStatement().startsWith("sp_Inv_StockCardList '22','900001'"));
            QCOMPARE(w.window.grdStock->Rows(), 2);
            QCOMPARE(w.window.grdStock->TextMatrix(1, 5), QString("WS0001"));
            QCOMPARE(w.window.txtOnHand->text(), QString("9"));
        } else {
            QTRY_VERIFY(printed);
            QVERIFY2(text.contains("WARD STOCK") && text.contains("WS0001") && !text.contains("CS0001"),
                     qPrintable(text));
        }
        QCOMPARE(w.window.locationTag, QString("22"));
        QCOMPARE(messages(), QStringList());
    }

    void locationRightsAndUnknownLocations_data() {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("refusal");
        QTest::newRow("all types") << "A"
                                   << "PHARMACY STOCKROOM" << true << false;
        QTest::newRow("no types") << ""
                                  << "MAIN PHARMACY" << false << true;
        QTest::newRow("type granted") << "P"
                                      << "MAIN PHARMACY" << true << false;
        QTest::newRow("type not granted") << "P"
                                          << "PHARMACY STOCKROOM" << false << true;
        QTest::newRow("unknown name") << "A"
                                      << "NOWHERE" << false << false;
    }
    void locationRightsAndUnknownLocations() {
        QFETCH(QString, types);
        QFETCH(QString, location);
        QFETCH(bool, accepted);
        QFETCH(bool, refusal);
        Fixture f;
        addReportFixture(f);
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = types;
        frmStockCard window;
        window.cboLocation->setCurrentText(location);
        QCOMPARE(window.cboLocation_Validate(), accepted);
        QCOMPARE(window.cmdOK->isEnabled(), accepted);
        QCOMPARE(window.locationTag.isEmpty(), !accepted);
        QCOMPARE(Prompt::shownTexts().contains("Unauthorized Access..."), refusal);
    }
};

TABLORA_TEST(StockCard)
#include "tst_StockCard.moc"
