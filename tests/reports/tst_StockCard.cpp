#include "app/mdlMain.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/ReportFixture.h"
#include "reports/ReportTestSupport.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/ReportService.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
        addReportFixture(f);
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = QStringLiteral("A");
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

    void listsTheMovementsEitherWayWithTheirBalances() {
        Fixture f;
        addReportFixture(f);
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = QStringLiteral("A");
        StockCardWindow w;
        FlexGrid* grid = w.window.grdStock;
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
        QCOMPARE(grid->TextMatrix(1, 5), QString("SI0001"));  // newest first: the cash sale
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
        addReportFixture(f);
        gStockCardLocationID = QStringLiteral("20");
        gStockCardInventoryTypes = QStringLiteral("A");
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
