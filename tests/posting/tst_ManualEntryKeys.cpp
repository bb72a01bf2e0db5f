#include "ManualDriving.h"
#include "ManualFixture.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "support/TestRegistry.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <memory>

using namespace tablora;

namespace {

// The shown captions whose access key is the key, by the widget's name.
QStringList captionsOf(QWidget& window, const QKeySequence& key) {
    QStringList names;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) text = label->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
        if (QKeySequence::mnemonic(text) == key) names << w->objectName();
    }
    return names;
}

}  // namespace

// The manual posting twins' access keys.
class ManualEntryKeys : public QObject {
    Q_OBJECT
private slots:
    void altPIsPrintAndSave_data() {
        QTest::addColumn<bool>("outPatient");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void altPIsPrintAndSave() {
        QFETCH(bool, outPatient);
        test::ManualFixture f;
        std::unique_ptr<ManualEntry> w(outPatient ? static_cast<ManualEntry*>(new frmEntryOP) : new frmEntry);
        test::showWindow(*w);
        QCOMPARE(captionsOf(*w, QKeySequence(Qt::ALT | Qt::Key_P)), QStringList{"cmdPrintSave"});
        // Alt+P never takes the pharmacist to the patient's number box.
        auto* id = w->findChild<QLineEdit*>(outPatient ? "txtIDNum" : "txtFind");
        id->clearFocus();
        QVERIFY(!id->hasFocus());
        QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
        QVERIFY(!id->hasFocus());
    }
};

TABLORA_TEST(ManualEntryKeys)
#include "tst_ManualEntryKeys.moc"
