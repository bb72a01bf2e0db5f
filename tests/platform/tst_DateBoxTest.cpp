#include "platform/DateBox.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tablora;

namespace {

const QDate kShown(2026, 3, 10);

// A window with a box before the date box, the date box on 03/10/2026, and a button "&Go" that reads it.
struct DateWindow {
    DateWindow() {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        box = new DateBox(&window);
        go = new QPushButton(QStringLiteral("&Go"), &window);
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(box), static_cast<QWidget*>(go)})
            layout->addWidget(w);
        box->setDate(kShown);
        QObject::connect(go, &QPushButton::clicked, &window, [this] { read = box->date(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
    }
    QLineEdit* text() const { return box->findChild<QLineEdit*>(); }
    // A click on the box's text, where the year stands.
    void clickTheYear() const {
        QTest::mouseClick(text(), Qt::LeftButton, {}, QPoint(text()->width() - 20, text()->height() / 2));
    }

    QDialog window;
    QLineEdit* before = nullptr;
    DateBox* box = nullptr;
    QPushButton* go = nullptr;
    QDate read;
};

}  // namespace

// The date box takes a date typed whole, as digits or with separators; what is no date, or a day beyond the
// latest it allows, leaves it on the date it had.
class DateBoxTest : public QObject {
    Q_OBJECT
private slots:
    void typedDigitsFillTheDate_data() {
        QTest::addColumn<QString>("focus");  // how the box was reached
        QTest::addColumn<QDate>("latest");   // the latest day it allows; none when invalid
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        const QDate none;
        QTest::newRow("tabbed in") << "tab" << none << "12012025" << QDate(2025, 12, 1);
        QTest::newRow("clicked in") << "click" << none << "12012025" << QDate(2025, 12, 1);
        QTest::newRow("a month later than the latest day's") << "click" << kShown << "12012025" << QDate(2025, 12, 1);
        QTest::newRow("a day later than the latest") << "tab" << kShown << "12012026" << kShown;
        QTest::newRow("digits of a one-digit month and day") << "tab" << none << "352026" << kShown;
        QTest::newRow("with separators") << "tab" << none << "1/5/2026" << QDate(2026, 1, 5);
        QTest::newRow("a click in a box that had the focus") << "focused" << none << "12012025" << QDate(2025, 12, 1);
        QTest::newRow("a second click, in the year") << "again" << none << "2024" << QDate(2024, 3, 10);
    }
    void typedDigitsFillTheDate() {
        QFETCH(QString, focus);
        QFETCH(QDate, latest);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        DateWindow w;
        if (latest.isValid()) w.box->setMaximumDate(latest);
        if (focus == "tab" || focus == "focused") QTest::keyClick(w.before, Qt::Key_Tab);
        if (focus != "tab") w.clickTheYear();
        if (focus == "again") w.clickTheYear();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.box));
        QTest::keyClicks(w.box, typed);
        QTest::keyClick(w.box, Qt::Key_Tab);
        QCOMPARE(w.box->date(), date);
        QCOMPARE(w.box->text(), date.toString("MM/dd/yyyy"));
        if (latest.isValid()) QCOMPARE(w.box->maximumDate(), latest);
    }

    // A date half typed is never read: leaving the box or an access key is refused, the box keeps its date and
    // the focus, and the access key's button is not pressed.
    void aDateHalfTypedIsNeverRead_data() {
        QTest::addColumn<bool>("accessKey");
        QTest::newRow("the focus leaves") << false;
        QTest::newRow("an access key") << true;
    }
    void aDateHalfTypedIsNeverRead() {
        QFETCH(bool, accessKey);
        DateWindow w;
        w.box->setMaximumDate(kShown);
        QTest::keyClick(w.before, Qt::Key_Tab);
        QTest::keyClicks(w.box, "12");
        if (accessKey) {
            QTest::keyClick(w.box, Qt::Key_G, Qt::AltModifier);
            // An access key would press its button as a click does, a moment later.
            QTest::qWait(200);
        } else {
            QTest::keyClick(w.box, Qt::Key_Tab);
        }
        QVERIFY(!w.read.isValid());
        QCOMPARE(w.box->date(), kShown);
        QCOMPARE(w.box->text(), kShown.toString("MM/dd/yyyy"));
        QVERIFY(w.box->hasFocus());
    }
};

TABLORA_TEST(DateBoxTest)
#include "tst_DateBoxTest.moc"
