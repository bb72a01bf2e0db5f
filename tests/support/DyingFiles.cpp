#include "support/DyingFiles.h"

#include <sqlite3.h>
#include <unistd.h>

namespace tablora::test {

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs dyingVfs;
int doneCount = 0;
int dieAt = 0;
int dyingExitCode = 0;

void changing() {
    ++doneCount;
    if (doneCount == dieAt) _exit(dyingExitCode);
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods& methodsOf(sqlite3_file* f) { return *realOf(f)->pMethods; }

int fileClose(sqlite3_file* f) { return methodsOf(f).xClose(realOf(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return methodsOf(f).xRead(realOf(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    changing();
    return methodsOf(f).xWrite(realOf(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    changing();
    return methodsOf(f).xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    changing();
    return methodsOf(f).xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return methodsOf(f).xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return methodsOf(f).xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return methodsOf(f).xUnlock(realOf(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return methodsOf(f).xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return methodsOf(f).xFileControl(realOf(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return methodsOf(f).xSectorSize(realOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return methodsOf(f).xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return methodsOf(f).xShmMap(realOf(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return methodsOf(f).xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { methodsOf(f).xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return methodsOf(f).xShmUnmap(realOf(f), deleteFlag); }

// Version 2 without memory mapping: the files of a WAL database still work.
const sqlite3_io_methods fileMethods = {2,
                                        fileClose,
                                        fileRead,
                                        fileWrite,
                                        fileTruncate,
                                        fileSync,
                                        fileSize,
                                        fileLock,
                                        fileUnlock,
                                        fileCheckReservedLock,
                                        fileControl,
                                        fileSectorSize,
                                        fileDeviceCharacteristics,
                                        fileShmMap,
                                        fileShmLock,
                                        fileShmBarrier,
                                        fileShmUnmap,
                                        nullptr,
                                        nullptr};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &fileMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    changing();
    return realVfs->xDelete(realVfs, name, syncDir);
}

}  // namespace

void installDyingFiles() {
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    dyingVfs = *realVfs;
    dyingVfs.zName = "dying";
    dyingVfs.szOsFile = int(sizeof(File)) + realVfs->szOsFile;
    dyingVfs.pNext = nullptr;
    dyingVfs.xOpen = vfsOpen;
    dyingVfs.xDelete = vfsDelete;
    sqlite3_vfs_register(&dyingVfs, 1);
}

void dieAtFileOperation(int n, int exitCode) {
    doneCount = 0;
    dieAt = n;
    dyingExitCode = exitCode;
}

int fileOperationsDone() { return doneCount; }

}  // namespace tablora::test
