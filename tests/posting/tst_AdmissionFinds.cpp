#include "CompanyFixture.h"
#include "ManualFixture.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "support/Approval.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace tablora;

namespace {
const QString kAdmissionRow = QStringLiteral("SELECT BillingDate, CASE WHEN");
const QString kVisitRow = QStringLiteral("SELECT HospNum, AccountNum, CASE WHEN");
const QString kClearance = QStringLiteral("EXEC Pharma_CheckClearance ");
const QString kCashBasis = QStringLiteral("EXEC Pharma_OkeyCharge ");
const QString kVisitOpen = QStringLiteral("EXEC Pharma_OkeyChargeOPD ");
const QString kRegisteredToday = QStringLiteral("EXEC Pharma_GetOpdAdmissionDate ");

// A visit billing stopped after a day, charged to another account and open for late charges:
// every check of the company window is asked of it.
const QString kClosedVisit = QStringLiteral(
    "UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'C01', AdmDate = '2026-12-11 08:00:00', dcrdate = "
    "'2026-12-12 09:00:00', LateCharges = 1 WHERE IDNum = ?");

// What a find sent to the server, and whether the window took the patient.
struct Found {
    bool taken = false;
    QStringList sent;
};
// One find as the pharmacist makes it, on a fixture of its own.
using Find = std::function<Found()>;

template <class W>
std::shared_ptr<W> shownWindow() {
    auto w = std::make_shared<W>();
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    QApplication::setActiveWindow(w.get());
    return w;
}

template <class W>
Find manual(QLineEdit* W::*box, const QString& id, const QString& setup = {}) {
    return [box, id, setup] {
        test::ManualFixture f;
        if (!setup.isEmpty()) f.exec(setup, {id});
        auto w = shownWindow<W>();
        w->Form_Load();
        QLineEdit* idBox = (*w).*box;
        idBox->setText(id);
        test::SentToServer sent;
        QTest::keyClick(idBox, Qt::Key_Return);
        return Found{w->grdItemList->isEnabled(), sent.texts()};
    };
}

template <class W>
Find company(QLineEdit* W::*box, QPushButton* W::*button, const QString& id, const QString& setup = {}) {
    return [box, button, id, setup] {
        test::CompanyFixture f;
        if (!setup.isEmpty()) {
            f.exec(setup, {id});
            test::addSupervisor(f, "9001");
            test::approveNextAs("9001");
        }
        auto w = shownWindow<W>();
        ((*w).*box)->setText(id);
        test::SentToServer sent;
        QTest::mouseClick((*w).*button, Qt::LeftButton);
        return Found{w->flexMSEntry->isEnabled(), sent.texts()};
    };
}
}  // namespace

Q_DECLARE_METATYPE(Find)

// A find asks each of billing's checks on the patient once: on the hospital's server every
// statement is a round trip.
class AdmissionFinds : public QObject {
    Q_OBJECT
private slots:
    void eachCheckIsSentOnce_data() {
        QTest::addColumn<Find>("find");
        QTest::addColumn<QStringList>("checks");
        const QStringList admission{kAdmissionRow, kClearance, kCashBasis};
        QTest::newRow("manual posting, in-patient")
            << manual<frmEntry>(&frmEntry::txtFind, test::ManualFixture::kAdmission) << admission;
        QTest::newRow("manual posting, out-patient")
            << manual<frmEntryOP>(&frmEntryOP::txtIDNum, test::ManualFixture::kVisit)
            << QStringList{kVisitRow, kVisitOpen};
        QTest::newRow("company medicines, in-patient")
            << company<frmEntryMarkup>(&frmEntryMarkup::txtFind, &frmEntryMarkup::cmdFind,
                                       test::CompanyFixture::kAdmission)
            << admission;
        QTest::newRow("company medicines, out-patient")
            << company<frmEntryOPMarkUp>(&frmEntryMarkup::txtHospNum, &frmEntryMarkup::cmdHospNum,
                                         test::CompanyFixture::kVisit, kClosedVisit)
            << QStringList{kVisitOpen, kVisitRow, kRegisteredToday};
    }
    void eachCheckIsSentOnce() {
        QFETCH(Find, find);
        QFETCH(QStringList, checks);
        const Found found = find();
        QVERIFY(found.taken);
        const QStringList& texts = found.sent;
        for (const QString& check : checks) {
            const auto times = std::count_if(texts.cbegin(), texts.cend(),
                                             [&check](const QString& sql) { return sql.startsWith(check); });
            QVERIFY2(times == 1, qPrintable(check + QStringLiteral(" sent %1 times").arg(times)));
        }
    }
};

TABLORA_TEST(AdmissionFinds)
#include "tst_AdmissionFinds.moc"
