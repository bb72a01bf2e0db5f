#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "suite/ConnectionSettings.h"
#include "suite/SessionLogin.h"
#include "suite/frmConnection.h"
#include "suite/frmSessionLogin.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

using namespace tablora;

namespace {
const QString kStored = "PWD=S3cret;DRIVER={FreeTDS};SERVER=db01;PORT=1433;DATABASE=INVENTORY;UID=pharmacy";

void storeOdbc(const QString& connection) {
    ConnectionSettings s;
    s.kind = ConnectionSettings::Kind::Odbc;
    s.odbcConnection = connection;
    s.save();
}

// The sign-in window's "Connection..." as anyone at the workstation opens it; answer edits and confirms it.
void openConnection(const std::function<void(frmConnection&)>& answer) {
    SessionLogin login;
    frmSessionLogin signIn(login);
    Prompt::queueDialog([&](QDialog* d) {
        auto* w = qobject_cast<frmConnection*>(d);
        QVERIFY(w);
        answer(*w);
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(signIn.findChild<QPushButton*>("cmdConnection"), Qt::LeftButton);
}

QStringList shownTexts(const QWidget& w) {
    QStringList texts;
    for (const QLineEdit* box : w.findChildren<QLineEdit*>())
        if (box->echoMode() == QLineEdit::Normal) texts << box->text();
    for (const QLabel* label : w.findChildren<QLabel*>()) texts << label->text();
    return texts;
}
}  // namespace

// The hospital server's password at the workstation nobody has signed in to yet.
class ConnectionWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }
    void cleanup() {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"), QStringLiteral("Tablora"))
            .remove(QStringLiteral("Connection"));
    }

    void theStoredPasswordIsNeverShownAndStaysUnlessRetyped() {
        storeOdbc(kStored);
        QString odbcShown;
        QStringList texts;
        openConnection([&](frmConnection& w) {
            odbcShown = w.txtOdbc->text();
            texts = shownTexts(w);
            QCOMPARE(w.txtPassword->echoMode(), QLineEdit::Password);
            QVERIFY(w.txtPassword->text().isEmpty());
        });
        QVERIFY(!odbcShown.contains("S3cret"));
        QVERIFY(odbcShown.contains("SERVER=db01"));
        QVERIFY(texts.filter("S3cret").isEmpty());
        const QString saved = ConnectionSettings::load().odbcConnection;
        QCOMPARE(ConnectionSettings::passwordOf(saved), QString("S3cret"));
        QCOMPARE(ConnectionSettings::withoutPassword(saved), ConnectionSettings::withoutPassword(kStored));
    }

    void aRetypedPasswordReplacesTheStoredOne_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "N3w"
                               << "PWD=N3w";
        QTest::newRow("with a semicolon") << "a;b}"
                                          << "PWD={a;b}}}";
    }
    void aRetypedPasswordReplacesTheStoredOne() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        storeOdbc(kStored);
        openConnection([&](frmConnection& w) { QTest::keyClicks(w.txtPassword, typed); });
        const QString saved = ConnectionSettings::load().odbcConnection;
        QCOMPARE(ConnectionSettings::passwordOf(saved), typed);
        QVERIFY(saved.endsWith(";" + stored));
        QCOMPARE(saved.count("PWD", Qt::CaseInsensitive), 1);
    }

    void theSignInNamesOnlyTheServerAndTheDatabase_data() {
        QTest::addColumn<QString>("connection");
        QTest::newRow("password first") << kStored;
        QTest::newRow("password in braces") << "DRIVER={FreeTDS};Password={S3cret;x};Server=db01;Database=INVENTORY";
    }
    void theSignInNamesOnlyTheServerAndTheDatabase() {
        QFETCH(QString, connection);
        storeOdbc(connection);
        SessionLogin login;
        frmSessionLogin signIn(login);
        QCOMPARE(signIn.findChild<QLabel*>("lblServer")->text(), QString("Server: db01, INVENTORY"));
    }

    void theSettingsFileIsTheUsersAlone() {
        storeOdbc(kStored);
        const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tablora"),
                                       QStringLiteral("Tablora"))
                                 .fileName();
        QVERIFY(test::ownerOnly(file));
    }
};

TABLORA_TEST(ConnectionWindow)
#include "tst_ConnectionWindow.moc"
