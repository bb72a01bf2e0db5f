#pragma once

namespace tablora::test {

// A process that dies in the middle of writing its database files, as one
// killed by the user or the system would: every file SQLite opens after
// installDyingFiles() goes through a layer that counts the operations that
// change files (write, sync, truncate, delete) once armed, and ends the process
// at once, with exitCode, instead of doing operation n.
void installDyingFiles();
void dieAtFileOperation(int n, int exitCode);
// Changing operations since the layer was armed.
int fileOperationsDone();

}  // namespace tablora::test
