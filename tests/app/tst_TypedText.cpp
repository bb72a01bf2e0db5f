/*
 * Checks the path from a person's keys or paste to the text a save would accept. The holdWidth
 * function ties a line edit to a name and a width, heldField reads the box back as a field with
 * its text, name, width and whether it was typed, and acceptTypedFields passes the fields or tells
 * the person why not. The smaller functions that find, name, capitalise or replace characters are
 * checked on their own with plain strings. Messages are read back from Prompt, whose list is
 * shared by the tests, so it has to be emptied before each run.
 */
#include "app/TypedText.h"
#include "platform/Prompt.h"
#include "support/TestRegistry.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace tablora;

// What a user types is stored as the hospital's server keeps it: a VARCHAR
// column holds code page 1252 only, and no more characters than its width.
class TypedText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a row starts
    // with no messages and can compare the whole list, not just its last entry.
    void init() {
        Prompt::reset();
        Prompt::setScripted(true);
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row.
    void eachCharacterTheServerCannotKeepIsFound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outside");  // the first character the server cannot keep; empty: none
        QTest::newRow("plain") << QString("O'BRIEN-SANTOS, MARK 12") << QString();
        // The literal is split because a hex escape takes in every hex digit after it: with the A
        // joined on, the last escape would read as 91A, which is not a byte.
        QTest::newRow("Latin-1 letters") << QString::fromUtf8(
                                                "PE\xC3\x91"
                                                "A, JOS\xC3\x89")
                                         << QString();
        // These signs are in code page 1252 but not in Latin-1, so a check that only asked whether
        // a character is below 256 would wrongly find them.
        QTest::newRow("the euro sign, dashes and curly quotes") << QString::fromUtf8(
                                                                       "\xE2\x82\xAC"
                                                                       "5 \xE2\x80\x94 \xE2\x80\x9C"
                                                                       "STAT\xE2\x80\x9D \xE2\x80\xA6")
                                                                << QString();
        // An emoji is two UTF-16 units in a QString. The expected result is the whole pair, not
        // its first half.
        QTest::newRow("an emoji") << QString::fromUtf8("JUAN \xF0\x9F\x98\x80 CRUZ")
                                  << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("a Greek letter") << QString::fromUtf8("\xCE\xB2-BLOCKER") << QString::fromUtf8("\xCE\xB2");
        QTest::newRow("a Latin letter beyond the code page") << QString::fromUtf8(
                                                                    "GARC\xC4\xAB"
                                                                    "A")
                                                             << QString::fromUtf8("\xC4\xAB");
        // U+0081 is below 256 and is still found: from 0x80 to 0x9F the code page differs from
        // Latin-1, so a low number alone does not make a character storable.
        QTest::newRow("a control the code page puts a sign in place of") << QString("A\u0081B") << QString("\u0081");
        // Built from a QChar because half of a surrogate pair has no valid UTF-8 form to write in
        // a literal.
        QTest::newRow("a half of an emoji alone") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
    }
    void eachCharacterTheServerCannotKeepIsFound() {
        QFETCH(QString, text);
        // QTEST compares with the named column of the current row, which is why "outside" is not
        // fetched first.
        QTEST(outsideServerCodePage(text), "outside");
    }

    // A box's text is refused before the save, naming the box and the character.
    void aBoxHoldingSuchACharacterIsRefused() {
        // These fields give only a text and a name. The refusal below shows that a field which
        // says nothing more is checked as typed.
        QVERIFY(acceptTypedFields({{"SANTOS, ANA", "The patient's name"}, {"12-3456", "The SC/PWD ID"}}));
        QVERIFY(Prompt::shownTexts().isEmpty());
        // One bad field refuses the whole list, even with a good one before it, and only the bad
        // one is named. U+2011 looks like a plain hyphen, so the message needs its code.
        QVERIFY(!acceptTypedFields({{"SANTOS, ANA", "The patient's name"},
                                    {QString::fromUtf8("12\xE2\x80\x91"
                                                       "3456"),
                                     "The SC/PWD ID"}}));
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{QString::fromUtf8("The SC/PWD ID holds a character that cannot be stored: \xE2\x80\x91 "
                                               "(U+2011). Please remove it.")});
    }

    void remarksHoldingSuchACharacterAreRefused() {
        // The text is well within the 100 allowed, so only the character can cause the refusal.
        // The wording is plural here: "remarks hold", where a box "holds".
        QVERIFY(!acceptTypedText(QString::fromUtf8("RETURNED \xF0\x9F\x91\x8D"), "remarks", 100));
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{QString::fromUtf8("The remarks hold a character that cannot be stored: \xF0\x9F\x91\x8D "
                                               "(U+1F44D). Please remove it.")});
    }

    // A character a message names is named so the person can find it: what cannot be seen by its code and name.
    void aCharacterIsNamedVisibly_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("named");
        QTest::newRow("a Greek letter") << QString::fromUtf8("\xCE\xB2") << QString::fromUtf8("\xCE\xB2 (U+03B2)");
        // The code is that of the joined pair: D83D and DE00 give 10000 + F400 + 200 = 1F600 in
        // hex.
        QTest::newRow("an emoji") << QString::fromUtf8("\xF0\x9F\x98\x80")
                                  << QString::fromUtf8("\xF0\x9F\x98\x80 (U+1F600)");
        // A combining accent has no shape of its own and would sit on whatever stands before it in
        // the message, so its name stands in for it.
        QTest::newRow("an accent alone") << QString(QChar(0x0301)) << "U+0301 COMBINING ACUTE ACCENT";
        QTest::newRow("a zero-width space") << QString(QChar(0x200B)) << "U+200B ZERO WIDTH SPACE";
        QTest::newRow("a blank of another width") << QString(QChar(0x2009)) << "U+2009 THIN SPACE";
        // Put into the message as it is, this mark would reverse the order in which the words
        // after it are displayed.
        QTest::newRow("a mark that turns the text") << QString(QChar(0x202E)) << "U+202E RIGHT-TO-LEFT OVERRIDE";
        QTest::newRow("a private character, which has no name") << QString(QChar(0xE000)) << "U+E000";
        QTest::newRow("a half of an emoji alone") << QString(QChar(0xD83D)) << "U+D83D";
    }
    void aCharacterIsNamedVisibly() {
        QFETCH(QString, character);
        QTEST(shownCharacter(character), "named");
    }

    // Letters pasted or typed as a base and a separate accent are the one letter the code page holds; an accent
    // that composes with nothing is refused, named.
    void aTextIsComposedBeforeItIsChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("told");  // empty: taken
        QTest::newRow("an accent after its letter")
            << QString("DELA CRUZ, JOSE\u0301") << QString::fromUtf8("DELA CRUZ, JOS\xC3\x89") << "";
        QTest::newRow("a tilde after its letter") << QString("PEN\u0303A") << QString("PE\u00D1A") << "";
        // Unicode has no single letter for X with an acute accent, so composing leaves two
        // characters and the accent is the one refused.
        QTest::newRow("an accent no letter takes")
            << QString("X\u0301") << QString("X\u0301")
            << "The name holds a character that cannot be stored: U+0301 COMBINING ACUTE ACCENT. Please remove it.";
        QTest::newRow("a zero-width space")
            << QString("DELA\u200BCRUZ") << QString("DELA\u200BCRUZ")
            << "The name holds a character that cannot be stored: U+200B ZERO WIDTH SPACE. Please remove it.";
    }
    void aTextIsComposedBeforeItIsChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        for (const bool pasted : {false, true}) {
            // The init slot runs once per row, not once per pass of this loop. Without the reset,
            // the pasted pass would still hold the message from the typed pass.
            Prompt::reset();
            Prompt::setScripted(true);
            QLineEdit box;
            holdWidth(&box, "The name", {80});
            if (pasted) {
                // The paste goes through Ctrl+V as a person's would. Filling the box with setText
                // would not count as typed, and the check on typed below would fail.
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            } else {
                test::typeKeys(&box, typed);
            }
            // The box itself must already show the composed text, before acceptTypedFields is
            // called.
            QTEST(box.text(), "kept");
            QVERIFY(heldField(&box).typed);
            QCOMPARE(acceptTypedFields({heldField(&box)}), told.isEmpty());
            QCOMPARE(Prompt::shownTexts(), told.isEmpty() ? QStringList() : QStringList{told});
        }
    }

    // A remarks box shows what is stored: its text composed in it before the check.
    void remarksAreComposedInTheirBox() {
        QPlainTextEdit box;
        // The line break must survive composing and must not be taken for a character that cannot
        // be stored.
        box.setPlainText("RETURNED, CAFE\u0301\nSEALED");
        QVERIFY(acceptTypedText(&box, "remarks", 100));
        QCOMPARE(box.toPlainText(), QString::fromUtf8("RETURNED, CAF\xC3\x89\nSEALED"));
        QVERIFY(Prompt::shownTexts().isEmpty());
        // The first call told nothing, so the list compared below holds this refusal alone.
        box.setPlainText("RETURNED \u202ESEALED");
        QVERIFY(!acceptTypedText(&box, "remarks", 100));
        QCOMPARE(Prompt::shownTexts(), QStringList{"The remarks hold a character that cannot be stored: U+202E "
                                                   "RIGHT-TO-LEFT OVERRIDE. Please remove it."});
    }

    // What is pasted into the middle of a box goes where the cursor stood, its line marks at its ends dropped.
    void aPasteInTheMiddleKeepsItsPlace() {
        QLineEdit box;
        holdWidth(&box, "The SC/PWD ID", {30});
        QTest::keyClicks(&box, "OSCA12345");
        // Position 4 lies between OSCA and 12345. Of the three characters pasted only the hyphen
        // goes in, so the cursor ends at 5, and the 0 typed next shows that it really stands
        // there.
        box.setCursorPosition(4);
        QApplication::clipboard()->setText("-\r\n");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QString("OSCA-12345"));
        QCOMPARE(box.cursorPosition(), 5);
        QTest::keyClick(&box, Qt::Key_0);
        QCOMPARE(box.text(), QString("OSCA-012345"));
    }

    // Capitals only where the server's code page holds them: the rest of the letters stay as typed.
    void capitalsKeepTheCodePage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "after meals"
                               << "AFTER MEALS";
        // The capital of U+00B5 is the Greek U+039C, which the code page lacks. Raising it would
        // turn a storable text into one that is refused.
        QTest::newRow("micro sign, whose capital is Greek")
            << QString::fromUtf8("500\xC2\xB5g") << QString::fromUtf8("500\xC2\xB5G");
        // The capital is U+0178: beyond Latin-1, yet held by code page 1252, so it is used.
        QTest::newRow("y with diaeresis, whose capital the code page holds")
            << QString::fromUtf8("\xC3\xBF") << QString::fromUtf8("\xC5\xB8");
        QTest::newRow("Latin-1 letters") << QString::fromUtf8(
                                                "pe\xC3\xB1"
                                                "a")
                                         << QString::fromUtf8(
                                                "PE\xC3\x91"
                                                "A");
        QTest::newRow("a letter beyond the code page")
            << QString::fromUtf8("\xC4\x9Dis") << QString::fromUtf8("\xC4\x9DIS");
        // Full Unicode capitals turn this letter into SS, which would also make the text one
        // character longer. It is kept as it is.
        QTest::newRow("sharp s, which has no capital of its own") << QString::fromUtf8(
                                                                         "stra\xC3\x9F"
                                                                         "e")
                                                                  << QString::fromUtf8(
                                                                         "STRA\xC3\x9F"
                                                                         "E");
    }
    void capitalsKeepTheCodePage() {
        QFETCH(QString, typed);
        QTEST(typedUpper(typed), "shown");
        // A box that takes capitals shows them as they are typed, and the text stays the person's own.
        QLineEdit box;
        typeCapitals(&box);
        test::typeKeys(&box, typed);
        QTEST(box.text(), "shown");
        // QLineEdit clears its modified flag on setText, so capitals put in that way would make
        // the person's text look like one the program filled in.
        QVERIFY(box.isModified());
    }

    void whatTheServerKeeps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("kept");
        QTest::newRow("all of it") << "SANTOS, ANA" << 80 << "SANTOS, ANA";
        QTest::newRow("a letter beyond the code page")
            << QString::fromUtf8("SANTOS, \xC4\x9CIS") << 80 << "SANTOS, ?IS";
        // A width of 0 sets no limit. The pair of units becomes one question mark, not two.
        QTest::newRow("an emoji, one character") << QString::fromUtf8("CRUZ \xF0\x9F\x98\x80") << 0 << "CRUZ ?";
        QTest::newRow("its width") << QString(40, u'7') << 30 << QString(30, u'7');
    }
    void whatTheServerKeeps() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QTEST(keptByServer(text, width), "kept");
    }

    // Only what a person typed is held to the server's code page and width: a stored value passes as stored.
    void onlyWhatWasTypedIsChecked_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("told");  // empty: taken
        // One character over the width of 30 used below, the smallest length that must be refused
        // when typed and let through when stored.
        const QString longer = QString(31, u'7');
        const QString foreign = QString::fromUtf8("12\xC4\x9D");
        QTest::newRow("typed, as wide as the server keeps") << QString(30, u'7') << true << "";
        QTest::newRow("typed, longer") << longer << true
                                       << "The S.C. ID is longer than the server keeps: at most 30 characters. Please "
                                          "shorten it.";
        QTest::newRow("typed, beyond the code page")
            << foreign << true
            << QString::fromUtf8(
                   "The S.C. ID holds a character that cannot be stored: \xC4\x9D (U+011D). Please remove it.");
        QTest::newRow("stored, longer") << longer << false << "";
        QTest::newRow("stored, beyond the code page") << foreign << false << "";
    }
    void onlyWhatWasTypedIsChecked() {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QString, told);
        // The first field is good in every row, so the result depends on the second alone.
        QCOMPARE(acceptTypedFields({{"SANTOS, ANA", "The name", 80}, {text, "The S.C. ID", 30, typed}}),
                 told.isEmpty());
        QCOMPARE(Prompt::shownTexts(), told.isEmpty() ? QStringList() : QStringList{told});
    }

    // A box holds the narrowest width of the places it lands, its own maximum length included.
    void aBoxHoldsItsNarrowestWidth_data() {
        QTest::addColumn<int>("held");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("holds");  // 0: any length
        // 32767 is QLineEdit's own default maximum length, so these rows stand for a box with no
        // limit set on it.
        QTest::newRow("one width") << 32767 << QList<int>{30} << 30;
        QTest::newRow("the narrowest") << 32767 << QList<int>{80, 50, 100} << 50;
        // A width of 0 is one that is not known. It is passed over rather than taken as the
        // narrowest, and the box then takes any length.
        QTest::newRow("none known") << 32767 << QList<int>{0, 0} << 0;
        QTest::newRow("narrower already") << 20 << QList<int>{30} << 20;
    }
    void aBoxHoldsItsNarrowestWidth() {
        QFETCH(int, held);
        QFETCH(QList<int>, widths);
        QFETCH(int, holds);
        QLineEdit box;
        // Set before holdWidth so that the box's own limit is already there to be weighed against
        // the widths: 20 against 30 leaves 20.
        box.setMaxLength(held);
        holdWidth(&box, "The SC number", widths);
        QCOMPARE(heldField(&box).width, holds);
        // Three keys too many where there is a limit: for 30, 33 nines are typed, 30 stay, and the
        // three refused keys must give a single message. With no limit all 40 stay.
        const int typed = holds ? holds + 3 : 40;
        QTest::keyClicks(&box, QString(typed, u'9'));
        // Lets events still waiting after the keys run before the box and the messages are
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(box.text(), QString(holds ? holds : typed, u'9'));
        // Told once for the keys the box did not take.
        const QString told = QStringLiteral(
                                 "The SC number can take at most %1 characters; what was typed or pasted was "
                                 "not taken.")
                                 .arg(holds);
        QCOMPARE(Prompt::shownTexts(), holds ? QStringList{told} : QStringList());
    }

    // A paste longer than the box takes is refused whole, never cut, and told.
    void aPasteLongerThanTheBoxIsRefusedWhole() {
        QLineEdit box;
        holdWidth(&box, "The SC number", {5});
        QTest::keyClicks(&box, "12");
        // Two characters held and four pasted make 6, over the limit of 5, so none goes in. The
        // later paste of three makes exactly 5 and is taken without a second message.
        QApplication::clipboard()->setText("3456");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box.text(), QString("12"));
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"The SC number can take at most 5 characters; what was typed or pasted was not taken."});
        QApplication::clipboard()->setText("345");
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box.text(), QString("12345"));
        QCOMPARE(Prompt::shownTexts().size(), 1);
    }

    // What the program fills in is shown whole; the person may shorten it, never lengthen it, and what they
    // leave is checked as typed.
    void aStoredValueLongerThanTheBoxIsShownWhole() {
        QLineEdit box;
        holdWidth(&box, "The S.C. ID", {30});
        // 40 characters, ten more than the box's width. Text set by the program is neither cut nor
        // counted as typed, so it passes the check until a key changes it.
        const QString stored = "OSCA-2019-1388-BATANGAS-SAN-ISIDRO-00001";
        box.setText(stored);
        QCOMPARE(box.text(), stored);
        QVERIFY(!heldField(&box).typed);
        QVERIFY(acceptTypedFields({heldField(&box)}));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), stored.chopped(1));
        // After the backspace 39 characters are left. This key would only bring back the old
        // length of 40, but that is still over 30, so it is not taken.
        QTest::keyClick(&box, Qt::Key_2);
        QCoreApplication::processEvents();
        QCOMPARE(box.text(), stored.chopped(1));
        // The backspace alone made the text the person's own, so the same box that passed above is
        // now refused for its width. That is why two different messages are expected, in this
        // order.
        QVERIFY(heldField(&box).typed);
        QVERIFY(!acceptTypedFields({heldField(&box)}));
        QCOMPARE(Prompt::shownTexts(),
                 (QStringList{"The S.C. ID can take at most 30 characters; what was typed or pasted was not taken.",
                              "The S.C. ID is longer than the server keeps: at most 30 characters. Please shorten "
                              "it."}));
    }
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file: without it the class's meta-object code would be missing at link time.
TABLORA_TEST(TypedText)
#include "tst_TypedText.moc"
