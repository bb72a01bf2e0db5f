#pragma once
#include <sqlite3.h>
#include <QDir>
#include <QString>
#include <QTest>

namespace tablora::test {

// A database file opened as another program (or an earlier version) would, past the program's connection.
struct RawFile {
    RawFile(const QString& folder, const QString& name) {
        sqlite3_open(QDir(folder).filePath(name + ".db").toUtf8().constData(), &handle);
    }
    ~RawFile() { sqlite3_close(handle); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    void run(const char* sql) {
        char* error = nullptr;
        QVERIFY2(sqlite3_exec(handle, sql, nullptr, nullptr, &error) == SQLITE_OK, error);
    }
    // In WAL mode, as earlier versions kept it, with what is written from now on left in its log at the close
    // (as when the program was ended without closing).
    void keepInLog() {
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA wal_autocheckpoint=0");
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3* handle = nullptr;
};

}  // namespace tablora::test
