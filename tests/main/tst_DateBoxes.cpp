#include "cash/cardtransactions/frmCardTransactions.h"
#include "cash/cashreport/frmCashReport.h"
#include "platform/DateBox.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmDispReport.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmLocDateRange.h"
#include "reports/dialogs/frmPDEA.h"
#include "reports/dialogs/frmPostedDrugs.h"
#include "reports/dialogs/frmReportDateRange.h"
#include "reports/dialogs/frmReportEcart.h"
#include "reports/dialogs/frmReportFilter.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/dialogs/frmStationDate.h"
#include "reports/dialogs/frmStockCard.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

template <typename Dialog, typename... Args>
DialogMaker maker(Args... args) {
    return [=] { return std::make_unique<Dialog>(args...); };
}

// Every dialog with a date box, by its name.
const QMap<QString, DialogMaker>& dialogs() {
    static const QMap<QString, DialogMaker> all{
        {"frmAuditTrail", maker<frmAuditTrail>()},
        {"frmCardTransactions", maker<frmCardTransactions>()},
        {"frmCashReport", maker<frmCashReport>()},
        {"frmDispReport", maker<frmDispReport>()},
        {"frmEmployeeReport", maker<frmEmployeeReport>()},
        {"frmListPharmaCommunication", maker<frmListPharmaCommunication>()},
        {"frmLocDateRange", maker<frmLocDateRange>(83)},
        {"frmPDEA", maker<frmPDEA>()},
        {"frmPostedDrugs", maker<frmPostedDrugs>()},
        {"frmReportDateRange", maker<frmReportDateRange>(1)},
        {"frmReportEcart", maker<frmReportEcart>()},
        {"frmReportFilter", maker<frmReportFilter>()},
        {"frmReports", maker<frmReports>(1)},
        {"frmReportsRange", maker<frmReportsRange>(1)},
        {"frmStationDate", maker<frmStationDate>()},
        {"frmStockCard", maker<frmStockCard>()},
    };
    return all;
}

// A box some option shows or enables, as the option leaves it.
void reachable(QWidget* box, const QWidget* dialog) {
    for (QWidget* w = box; w != dialog; w = w->parentWidget()) {
        w->setEnabled(true);
        w->show();
    }
}

}  // namespace

// Every date box of the program takes typed digits as a date picker does, where the pharmacist clicks into it.
class DateBoxes : public QObject {
    Q_OBJECT
private slots:
    void everyDateBoxTakesTypedDigits_data() {
        QTest::addColumn<QString>("dialog");
        for (const QString& name : dialogs().keys()) QTest::newRow(qPrintable(name)) << name;
    }
    void everyDateBoxTakesTypedDigits() {
        QFETCH(QString, dialog);
        test::Fixture f;
        const std::unique_ptr<QDialog> window = dialogs().value(dialog)();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QList<QDateEdit*> boxes = window->findChildren<QDateEdit*>();
        QVERIFY(!boxes.isEmpty());
        for (QDateEdit* box : boxes) {
            reachable(box, window.get());
            // A box that allows no later day than today takes a later month of the year before.
            const QDate typed(std::min(box->maximumDate().year() - 1, 2025), 12, 1);
            auto* text = box->findChild<QLineEdit*>();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 10, text->height() / 2));
            QTest::keyClicks(box, typed.toString("MMddyyyy"));
            QVERIFY2(box->date() == typed, qPrintable(box->objectName() + ": " + box->text()));
            QCOMPARE(box->text(), typed.toString("MM/dd/yyyy"));
        }
    }

    // A date box is made one way, so that every box takes digits alike.
    void noWindowMakesADateBoxOfItsOwn() {
        QStringList found;
        static const QRegularExpression made(QStringLiteral("new\\s+Q(Date|DateTime)Edit\\b"));
        for (QDirIterator it(test::sourceFolder() + "/src", {"*.cpp", "*.h"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (made.match(QString::fromUtf8(file.readAll())).hasMatch()) found << it.fileName();
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(", ")));
    }
};

TABLORA_TEST(DateBoxes)
#include "tst_DateBoxes.moc"
