#pragma once
#include <QString>

namespace tablora {

// A folder of the user's alone for what the program copies for a while (an
// archive's databases), made new in the temporary folder under a name of its
// prefix: mkdtemp's (0700, never a name or a link that stood). The process
// holds it while the object lives, by a lock the system drops with the
// process however it ends, and removes it with everything in it as the object
// ends, or as the program ends without unwinding (endProgram) or returns from
// main. One a run left behind (a crash) is removed by the next start's
// sweepLeftHeldFolders.
class HeldFolder {
public:
    explicit HeldFolder(const QString& prefix);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // Why it could not be made.
    const QString& errorString() const { return m_error; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// Removes, with what they hold, the folders of the prefix in the temporary
// folder that runs which ended left behind: those of the user's own that no
// running copy holds. A link or another user's folder is left as it is.
void sweepLeftHeldFolders(const QString& prefix);

// Removes the folders this process holds: the program ends.
void removeHeldFolders();

}  // namespace tablora
