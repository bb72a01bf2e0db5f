#include "app/TypedText.h"
#include "platform/Prompt.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QTest>

using namespace tablora;

// What a user types is stored as the hospital's server keeps it: a VARCHAR
// column holds code page 1252 only, and no more characters than its width.
class TypedText : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Prompt::reset();
        Prompt::setScripted(true);
    }

    void eachCharacterTheServerCannotKeepIsFound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outside");  // the first character the server cannot keep; empty: none
        QTest::newRow("plain") << QString("O'BRIEN-SANTOS, MARK 12") << QString();
        QTest::newRow("Latin-1 letters") << QString::fromUtf8(
                                                "PE\xC3\x91"
                                                "A, JOS\xC3\x89")
                                         << QString();
        QTest::newRow("the euro sign, dashes and curly quotes") << QString::fromUtf8(
                                                                       "\xE2\x82\xAC"
                                                                       "5 \xE2\x80\x94 \xE2\x80\x9C"
                                                                       "STAT\xE2\x80\x9D \xE2\x80\xA6")
                                                                << QString();
        QTest::newRow("an emoji") << QString::fromUtf8("JUAN \xF0\x9F\x98\x80 CRUZ")
                                  << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("a Greek letter") << QString::fromUtf8("\xCE\xB2-BLOCKER") << QString::fromUtf8("\xCE\xB2");
        QTest::newRow("a Latin letter beyond the code page") << QString::fromUtf8(
                                                                    "GARC\xC4\xAB"
                                                                    "A")
                                                             << QString::fromUtf8("\xC4\xAB");
        QTest::newRow("a control the code page puts a sign in place of") << QString("A\u0081B") << QString("\u0081");
        QTest::newRow("a half of an emoji alone") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
    }
    void eachCharacterTheServerCannotKeepIsFound() {
        QFETCH(QString, text);
        QTEST(outsideServerCodePage(text), "outside");
    }

    // A box's text is refused before the save, naming the box and the character.
    void aBoxHoldingSuchACharacterIsRefused() {
        QVERIFY(acceptTypedFields({{"SANTOS, ANA", "The patient's name"}, {"12-3456", "The SC/PWD ID"}}));
        QVERIFY(Prompt::shownTexts().isEmpty());
        QVERIFY(!acceptTypedFields({{"SANTOS, ANA", "The patient's name"},
                                    {QString::fromUtf8("12\xE2\x80\x91"
                                                       "3456"),
                                     "The SC/PWD ID"}}));
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{QString::fromUtf8("The SC/PWD ID holds a character that cannot be stored: \xE2\x80\x91. "
                                               "Please remove it.")});
    }

    void remarksHoldingSuchACharacterAreRefused() {
        QVERIFY(!acceptTypedText(QString::fromUtf8("RETURNED \xF0\x9F\x91\x8D"), "remarks", 100));
        QCOMPARE(Prompt::shownTexts(), QStringList{QString::fromUtf8("The remarks hold a character that cannot be "
                                                                     "stored: \xF0\x9F\x91\x8D. Please remove it.")});
    }

    // A box holds the narrowest width of the places it lands, and never more than it held.
    void aBoxHoldsItsNarrowestWidth_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("holds");
        QTest::newRow("one width") << 32767 << QList<int>{30} << 30;
        QTest::newRow("the narrowest") << 32767 << QList<int>{80, 50, 100} << 50;
        QTest::newRow("none known") << 32767 << QList<int>{0, 0} << 32767;
        QTest::newRow("narrower already") << 20 << QList<int>{30} << 20;
    }
    void aBoxHoldsItsNarrowestWidth() {
        QFETCH(int, held);
        QFETCH(QList<int>, widths);
        QLineEdit box;
        box.setMaxLength(held);
        holdWidth(&box, widths);
        QTEST(box.maxLength(), "holds");
        const int typed = box.maxLength() == 32767 ? 40 : box.maxLength() + 1;
        QTest::keyClicks(&box, QString(typed, u'9'));
        QCOMPARE(box.text().size(), qMin(box.maxLength(), typed));
    }
};

TABLORA_TEST(TypedText)
#include "tst_TypedText.moc"
