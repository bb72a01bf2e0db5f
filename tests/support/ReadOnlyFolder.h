#pragma once
#include <QString>

namespace tablora::test {

// Takes from this process the right to write in a folder, as a user without it meets the folder: by its mode,
// or where that does not bind (root) by the immutable mark; given back at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // False where this machine lets the process write in it still (no immutable mark on its file system).
    bool made() const { return m_made; }

private:
    QString m_folder;
    bool m_immutable = false;
    bool m_made = false;
};

}  // namespace tablora::test
