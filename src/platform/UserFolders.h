#pragma once
#include <QString>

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

// What the program writes of patients and charges is the user's alone: a
// folder it makes is the user's only (0700), and so is a file (0600). False
// when the folder cannot be made.
bool makePrivateFolder(const QString& folder);
void makePrivateFile(const QString& file);

}  // namespace tablora
