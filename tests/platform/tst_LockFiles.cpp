// The program's own locks beside its files: held by the system's lock on a plain file of the user's, so a
// lock whose holder is gone holds nothing whatever its file says; never waited for, never read, and never
// taken through a link or on anything else standing in the lock's place.
#include "platform/LockFile.h"
#include "platform/PrivateFile.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tablora;

namespace {
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class LockFiles : public QObject {
    Q_OBJECT
private slots:
    // Taken, the lock is a file of the user's alone holding its holder's words, held against any other
    // taker (another process, or another of this one); let go, it holds nothing, and its file goes when asked.
    void aLockIsHeldUntilLetGo() {
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.lock");
        LockFile first(path);
        QCOMPARE(first.take("4242\nTablora\nhere\n"), LockFile::Outcome::Held);
        QVERIFY(first.held());
        QCOMPARE(test::modeOf(path), QStringLiteral("0600"));
        QCOMPARE(contentOf(path), QByteArray("4242\nTablora\nhere\n"));
        LockFile second(path);
        QCOMPARE(second.take(), LockFile::Outcome::HeldElsewhere);
        QCOMPARE(second.probe(true), LockFile::Outcome::HeldElsewhere);
        QVERIFY(QFile::exists(path));
        first.release(false);
        QCOMPARE(second.probe(false), LockFile::Outcome::Free);
        QCOMPARE(second.take(), LockFile::Outcome::Held);
        second.release(true);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(LockFile(path).probe(false), LockFile::Outcome::Free);
    }

    // A lock file no process holds, whatever it says (another process's id, this one's, nothing), holds
    // nothing: it is taken, or removed by a probe that asks to.
    void aLockNoProcessHoldsHoldsNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("naming this process")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\nTablora\nhere\n";
        QTest::newRow("naming a process of another machine") << QByteArray("1\nTablora\nelsewhere\n");
    }
    void aLockNoProcessHoldsHoldsNothing() {
        QFETCH(QByteArray, content);
        const QTemporaryDir dir;
        const QString path = dir.filePath("copy.lock");
        writeRaw(path, content);
        QCOMPARE(LockFile(path).probe(true), LockFile::Outcome::Free);
        QVERIFY(!QFile::exists(path));
        writeRaw(path, content);
        LockFile lock(path);
        QCOMPARE(lock.take(), LockFile::Outcome::Held);
    }

    // What stands in a lock's place and is no plain file is refused at once, named, and left as it is:
    // nothing waits on a FIFO's other end or reads a device.
    void whatIsNoLockIsRefusedAtOnce_data() {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("words");  // "%1": the lock's path
        QTest::newRow("a FIFO") << "fifo"
                                << "%1 is a named pipe, not a lock file of Tablora's: it was left as it is. "
                                   "Remove it.";
        QTest::newRow("a folder") << "folder"
                                  << "%1 is a folder, not a lock file of Tablora's: it was left as it is. Remove it.";
        QTest::newRow("a link to a device")
            << "device"
            << "%1 is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.";
        QTest::newRow("a link to a file")
            << "file"
            << "%1 is a symbolic link, not a file of Tablora's: it was left as it is. Remove the link.";
    }
    void whatIsNoLockIsRefusedAtOnce() {
        QFETCH(QString, thing);
        QFETCH(QString, words);
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.lock");
        const QString target = dir.filePath("theirs");
        if (thing == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (thing == QLatin1String("folder")) QVERIFY(QDir().mkpath(path));
        if (thing == QLatin1String("device")) QVERIFY(QFile::link("/dev/zero", path));
        if (thing == QLatin1String("file")) {
            writeRaw(target, "1\nTablora\nhere\n");
            QVERIFY(QFile::link(target, path));
        }
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);
        LockFile lock(path);
        QCOMPARE(lock.take("mine"), LockFile::Outcome::Refused);
        QCOMPARE(lock.why(), words.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(lock.probe(true), LockFile::Outcome::Refused);
        QVERIFY(!lock.held());
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (thing == QLatin1String("file")) QCOMPARE(contentOf(target), QByteArray("1\nTablora\nhere\n"));
    }
};

TABLORA_TEST(LockFiles)
#include "tst_LockFiles.moc"
