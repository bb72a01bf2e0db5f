#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace tablora {

// The user's documents folder, where slips and labels without a printer and
// exports are saved; tests point it at a temporary folder.
QString documentsFolder();
// An empty folder restores the user's own.
void setDocumentsFolder(const QString& folder);
// "Tablora printouts" and "Tablora labels" inside the documents folder.
QString printoutsFolder();
QString labelsFolder();

// The user's runtime folder, which only the user can write (the running copy's
// lock lives there); tests point it at a folder of their own.
QString runtimeFolder();
// An empty folder restores the user's own.
void setRuntimeFolder(const QString& folder);

// The system's temporary folder (TMPDIR, else /tmp), where the program makes
// folders of the user's own for a while (HeldFolder); tests point it at a
// folder of their own.
QString temporaryFolder();
// An empty folder restores the system's.
void setTemporaryFolder(const QString& folder);

// What the program writes of patients and charges is the user's alone, and
// nothing else is changed. A folder it uses is judged before anything in it
// changes: a missing one is made (0700); one that cannot be made, or that
// belongs to another user of the computer who lets this process write in it,
// is refused (false, with the reason). A folder this process may not write in
// is only read: it is left as it is, whoever owns it.
bool mayUseFolder(const QString& folder, QString* reason = nullptr);
// mayUseFolder, and then the program's own files of the user's in the folder
// (ownFiles: their names, wildcards allowed) made the user's only, as an
// earlier version or the database engine may have left them readable; every
// other file keeps its mode. The folder (a symbolic link followed to the
// folder it names) is made the user's only too when it holds nothing but the
// program's files and is not shared on purpose: a folder with other files, one
// shared with a group (setgid, or the group may write) and one open to all
// (sticky, or others may write) keep their modes. What the owner may do is
// left as it is (a file or folder made read-only stays so).
bool makePrivateFolder(const QString& folder, const QStringList& ownFiles, QString* reason = nullptr);
void makePrivateFile(const QString& file);
// Every file and folder the process makes from now on is the user's alone
// (its umask): the database engine's journals, exports, printouts.
void keepNewFilesPrivate();
// The user the folders must belong to: the process's own, or the one a test
// pretends to run as (none restores the process's).
void setRunningUserId(std::optional<uint> id);
uint runningUserId();

}  // namespace tablora
