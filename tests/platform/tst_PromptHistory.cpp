#include "platform/Prompt.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace tablora;

// The prompt seam keeps what it showed only for a test that scripts it: the
// program, which shows a box or a window at every step all shift, keeps nothing.
class PromptHistory : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        Prompt::setScripted(true);
        Prompt::reset();
    }

    void theProgramKeepsNoHistory() {
        Prompt::reset();
        Prompt::setScripted(false);
        // Whatever is shown modally is closed as soon as it shows, as a user would.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* shown = QApplication::activeModalWidget()) shown->close();
        });
        closer.start(10);
        Prompt::message("Transaction successfully saved.", "Tablora");
        QDialog window;
        window.setObjectName("frmShift");
        Prompt::exec(&window);
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(Prompt::shownTexts().isEmpty());
    }

    void aScriptedRunKeepsWhatItShowed() {
        Prompt::reset();
        Prompt::message("Transaction successfully saved.", "Tablora");
        QDialog window;
        window.setObjectName("frmShift");
        Prompt::exec(&window);
        QCOMPARE(Prompt::shownTexts(), QStringList({"Transaction successfully saved.", "frmShift"}));
    }
};

TABLORA_TEST(PromptHistory)
#include "tst_PromptHistory.moc"
