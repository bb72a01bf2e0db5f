#pragma once
#include <QString>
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

// What the program writes of patients and charges is the user's alone. The
// one way to make it so: a folder it uses, made (0700) or found (a symbolic
// link followed to the folder it names, also one an earlier version left
// open), is the user's only, and so is a file (0600); what the owner may do
// is left as it is (a folder made read-only stays so). False, with the
// reason, when the folder cannot be made or belongs to another user of the
// computer: nothing in it is changed then.
bool makePrivateFolder(const QString& folder, QString* reason = nullptr);
// makePrivateFolder, and every file of the user's directly in it made the
// user's only (what an earlier version or the database engine left readable).
bool makePrivateWithFiles(const QString& folder, QString* reason = nullptr);
void makePrivateFile(const QString& file);
// Every file and folder the process makes from now on is the user's alone
// (its umask): the database engine's journals, exports, printouts.
void keepNewFilesPrivate();
// The user the folders must belong to: the process's own, or the one a test
// pretends to run as (none restores the process's).
void setRunningUserId(std::optional<uint> id);

}  // namespace tablora
