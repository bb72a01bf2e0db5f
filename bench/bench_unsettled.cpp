// A sign-in settling the list of saves whose outcome was not known left by earlier runs: 1,000 and 10,000
// saves, half found stored by their marks and half not, told in one window and taken off the list. The
// time of each beside the goals: 10,000 settled within a few seconds, and the time growing with the
// entries, not with their square (at most 15 times the time for 10 times the entries).
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "saves/UnsettledNotes.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

using namespace tablora;

namespace {

constexpr double kTenThousandGoalMs = 5000;
constexpr double kGrowthGoal = 15;

struct Settled {
    double ms = 0;
    qint64 statements = 0;
    bool whole = false;
};

// A list of `saves` entries, each by a mark of its own, and their marks on the server: the even ones
// standing at their own save, naming it (stored), the odd ones at an earlier save (not stored).
Settled settle(int saves) {
    resetRunState();
    gCurrentUser = new SessionLogin;
    gCurrentUser->useDatabase(Database::openEmbedded(QString(), false));
    gCurrentUser->EmployeeCode = QStringLiteral("1001");
    gUserCode = QStringLiteral("1001");
    Database& d = *gCurrentUser->SQLConnection();
    QJsonArray list;
    {
        const Database::EmbeddedOnly setUp(d);
        const Database::SettingUp rows(d);
        d.beginTransaction();
        for (int i = 0; i < saves; ++i) {
            const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QString party = QStringLiteral("PATIENT %1 (2026%2)").arg(i).arg(i, 6, 10, QChar(u'0'));
            const bool stored = i % 2 == 0;
            d.execute(QStringLiteral("INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, DocumentKind, DocumentNo, "
                                     "PartyName, Total) VALUES (?, ?, ?, ?, ?, ?)"),
                      {key, stored ? 1 : 0, stored ? QStringLiteral("Employee Medicines") : QString(),
                       stored ? QStringLiteral("0000012") : QString(), stored ? party : QString(),
                       stored ? QStringLiteral("40.00") : QString()});
            QJsonObject entry = test::savedEntry(d, party);
            entry.insert("markKey", key);
            list.append(entry);
        }
        d.commitTransaction();
    }
    QFile file(unsettledSavesFile());
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QJsonDocument(list).toJson());
    file.close();
    Prompt::reset();
    const qint64 before = d.statementCount();
    QElapsedTimer timer;
    timer.start();
    settleEarlierRuns();
    Settled settled;
    settled.ms = double(timer.nsecsElapsed()) / 1e6;
    settled.statements = d.statementCount() - before;
    settled.whole = Prompt::shown().size() == 1 && Prompt::shown().first().items.size() == saves &&
                    !QFile::exists(unsettledSavesFile());
    resetRunState();
    return settled;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QTemporaryDir settings;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    Prompt::setScripted(true);
    const Settled small = settle(1000);
    const Settled large = settle(10000);
    if (!small.whole || !large.whole) {
        std::fprintf(stderr, "a list was not settled whole: %s\n", qPrintable(Prompt::shownTexts().join(" | ")));
        return 1;
    }
    std::printf("1,000 saves: %.0f ms, %lld statements\n", small.ms, static_cast<long long>(small.statements));
    std::printf("10,000 saves: %.0f ms, %lld statements\n", large.ms, static_cast<long long>(large.statements));
    const bool fast = large.ms <= kTenThousandGoalMs;
    const double growth = large.ms / std::max(small.ms, 1.0);
    const bool linear = growth <= kGrowthGoal;
    std::printf("goal: 10,000 settled in at most %.0f ms: %.0f ms, %s\n", kTenThousandGoalMs, large.ms,
                fast ? "met" : "MISSED");
    std::printf("goal: at most %.0fx the time for 10x the saves: %.1fx, %s\n", kGrowthGoal, growth,
                linear ? "met" : "MISSED");
    return fast && linear ? 0 : 1;
}
