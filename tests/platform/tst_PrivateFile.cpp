// The reader and writer of the program's own files: the whole file or why
// not, written whole and the user's alone, and never through a symbolic link
// in its place.
#include "platform/PrivateFile.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}  // namespace

class PrivateFile : public QObject {
    Q_OBJECT
private slots:
    // A file written whole replaces the one before it, is read back byte for byte, and is the user's alone.
    void aFileIsWrittenWholeAndReadBack() {
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.json");
        writeRaw(path, "an older text that is longer than the new one");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        const QByteArray bytes("[{\"a\": 1}]\n\xe2\x82\xb1 50.00", 20);
        QCOMPARE(writePrivateFile(path, bytes), QString());
        const PrivateRead read = readPrivateFile(path);
        QCOMPARE(read.outcome, PrivateRead::Read);
        QCOMPARE(read.bytes, bytes);
        QCOMPARE(test::modeOf(path), QStringLiteral("0600"));
        // Nothing of the writing is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.json"});
    }

    // A file larger than its bound is not read at all, and says so; one within it is read whole.
    void aFileBeyondItsBoundIsNotRead() {
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.json");
        writeRaw(path, QByteArray(101, 'x'));
        const PrivateRead beyond = readPrivateFile(path, 100);
        QCOMPARE(beyond.outcome, PrivateRead::TooLarge);
        QVERIFY(beyond.bytes.isEmpty());
        QCOMPARE(beyond.error, QDir::toNativeSeparators(path) + " is larger than Tablora writes it (over 100 bytes).");
        QCOMPARE(beyond.size, qint64(101));
        const PrivateRead within = readPrivateFile(path, 101);
        QCOMPARE(within.outcome, PrivateRead::Read);
        QCOMPARE(within.bytes, QByteArray(101, 'x'));
    }

    // A missing file is told as missing, not as a failure, and reads nothing.
    void aMissingFileIsMissing() {
        const QTemporaryDir dir;
        const PrivateRead read = readPrivateFile(dir.filePath("none.json"));
        QCOMPARE(read.outcome, PrivateRead::Missing);
        QVERIFY(read.bytes.isEmpty());
        QVERIFY(read.error.isEmpty());
        QCOMPARE(removePrivateFile(dir.filePath("none.json")), QString());
    }

    // A link in the file's place, to a file of someone else's or to none: it is not read, written or removed
    // through, the target is left as it was (or not made), the link stays, and the refusal names the path.
    void aLinkInItsPlaceIsRefusedAndLeftAsItWas_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to another file") << true;
        QTest::newRow("a link to a missing file") << false;
    }
    void aLinkInItsPlaceIsRefusedAndLeftAsItWas() {
        QFETCH(bool, targetExists);
        const QTemporaryDir dir;
        const QString target = dir.filePath("outside.txt");
        if (targetExists) {
            writeRaw(target, "someone else's text");
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        const QString path = dir.filePath("list.json");
        QVERIFY(QFile::link(target, path));
        const QString refused = linkRefusedWords(path);
        QVERIFY(refused.startsWith(QDir::toNativeSeparators(path)));

        const PrivateRead read = readPrivateFile(path);
        QCOMPARE(read.outcome, PrivateRead::Link);
        QCOMPARE(read.error, refused);
        QVERIFY(read.bytes.isEmpty());
        QCOMPARE(writePrivateFile(path, "the patient's charges"), refused);
        QCOMPARE(removePrivateFile(path), refused);

        QVERIFY(isSymbolicLink(path));
        QCOMPARE(QFile::symLinkTarget(path), target);
        QCOMPARE(QFile::exists(target), targetExists);
        if (targetExists) {
            QCOMPARE(contentOf(target), QByteArray("someone else's text"));
            QCOMPARE(test::modeOf(target), QStringLiteral("0644"));
        }
    }

    // The new files a write began beside a file and never put in its place are found by their names; the
    // file itself, other files and a link under such a name are not.
    void aWriteLeftUnfinishedIsFound() {
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.json");
        writeRaw(path, "[]");
        writeRaw(dir.filePath(".list.json.4242.0"), "[");
        writeRaw(dir.filePath(".list.json.4242.x"), "[");
        writeRaw(dir.filePath(".other.json.4242.0"), "[");
        QVERIFY(QFile::link(path, dir.filePath(".list.json.4243.0")));
        QCOMPARE(unfinishedWrites(path), QStringList{dir.filePath(".list.json.4242.0")});
        QCOMPARE(writePrivateFile(path, "[1]"), QString());
        QCOMPARE(unfinishedWrites(path), QStringList{dir.filePath(".list.json.4242.0")});
    }

    // A plain file is no link; removed, it is gone.
    void aPlainFileIsRemoved() {
        const QTemporaryDir dir;
        const QString path = dir.filePath("list.json");
        writeRaw(path, "[]");
        QVERIFY(!isSymbolicLink(path));
        QCOMPARE(removePrivateFile(path), QString());
        QVERIFY(!QFile::exists(path));
    }
};

TABLORA_TEST(PrivateFile)
#include "tst_PrivateFile.moc"
