#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
void failingWriter() {
    ErrorScope scope("prjTablora.mdlMain.Drug_AddStockCard");
    try {
        // Outside a unit of work the error keeps the handler's convention.
        const Database::SettingUp failing(db());
        db().execute("INSERT INTO tbNoSuchStockCard (x) VALUES (?)", {1});
    } catch (...) {
        scope.raise();
    }
}

void saveProcedure() {
    ErrorScope scope("prjTablora.frmCashEntry.SaveEntry");
    try {
        scope.line(100);
        scope.line(102);
        failingWriter();
        scope.line(104);
    } catch (...) {
        scope.raise();
    }
}
}  // namespace

class Messages : public QObject {
    Q_OBJECT
private slots:
    void showErrorPrefixesTheFixedSentence() {
        test::Fixture f;
        ShowError("");
        ShowError("Disk full");
        const auto& shown = Prompt::shown();
        QCOMPARE(shown[0].text, QString("An error has occured. Please contact IT Personnel for assistance.\r\n"));
        QCOMPARE(shown[1].text,
                 QString("An error has occured. Please contact IT Personnel for assistance.\r\nDisk full"));
        QCOMPARE(shown[1].title, QString("Tablora"));
        QCOMPARE(shown[1].icon, Prompt::Icon::Critical);
        ShowInfo("Saved.");
        QCOMPARE(shown[2].icon, Prompt::Icon::Information);
        QCOMPARE(shown[2].title, QString("Tablora"));
    }

    void auditLinesKeepApostrophes() {
        test::Fixture f("1'03", "D'ANGELO, MARIA");
        SaveUserLogAlone("Login User : " + gUserName, kPrintNotLogged);
        SaveUserLogAlone("", kPrintNotLogged);
        Recordset rs = f.db().open("SELECT UserID, Module, LogText, LogDate FROM tbInvUserLog ORDER BY LogID");
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.text("UserID"), QString("1'03"));
        QCOMPARE(rs.text("Module"), QString("Pharmacy"));
        QCOMPARE(rs.text("LogText"), QString("Login User : D'ANGELO, MARIA"));
        QVERIFY(!rs.text("LogDate").isEmpty());
        rs.MoveNext();
        QCOMPARE(rs.text("LogText"), QString(""));
    }

    void nestedErrorsListEveryLocationThenEnd() {
        test::Fixture f;
        reportAndEnd("prjTablora.frmCashEntry.cmdSave_Click", [](ErrorScope& scope) {
            scope.line(100);
            scope.line(104);
            saveProcedure();
        });
        QVERIFY(programEndRequested());
        QCOMPARE(Prompt::shown().size(), 1);
        const Prompt::Shown box = Prompt::shown().first();
        QCOMPARE(box.title, QString("Application Error"));
        QCOMPARE(box.icon, Prompt::Icon::Exclamation);
        const QStringList lines = box.text.split("\r\n");
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].contains("tbNoSuchStockCard"));
        QCOMPARE(lines[1], QString("in prjTablora.mdlMain.Drug_AddStockCard at line 0"));
        QCOMPARE(lines[2], QString("in prjTablora.frmCashEntry.SaveEntry at line 102"));
        QCOMPARE(lines[3], QString("in prjTablora.frmCashEntry.cmdSave_Click at line 104"));
    }

    void wrappedErrorsCarryTheirCodeAndSource() {
        test::Fixture f;
        try {
            saveProcedure();
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.code(), kPassedOnErrorCode);
            QCOMPARE(e.source(), QString("prjTablora.frmCashEntry.SaveEntry"));
        }
    }

    void unhandledErrorsShowCodeAndDescription() {
        test::Fixture f;
        runUnhandled([] { throw AppError(94, "x", "Invalid use of Null"); });
        QVERIFY(programEndRequested());
        QVERIFY(Prompt::shown().first().text.contains("94"));
        QVERIFY(Prompt::shown().first().text.contains("Invalid use of Null"));
    }

    void timerErrorsAreIgnored() {
        test::Fixture f;
        int after = 0;
        ignoreErrors([] { db().execute("SELECT * FROM tbNoSuchTable"); });
        ignoreErrors([&] { ++after; });
        QCOMPARE(after, 1);
        QVERIFY(Prompt::shown().isEmpty());
        QVERIFY(!programEndRequested());
    }
};

TABLORA_TEST(Messages)
#include "tst_Messages.moc"
