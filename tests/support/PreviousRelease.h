#pragma once
#include "support/ReadOnlyFolder.h"
#include "support/StartupFixture.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tablora::test {

// A data folder as the release before this one (bec5ee7) left it: made as that release made its
// demo (its own db/schema scripts and stamp, the demo rows) and then written by its windows on
// 12 December 2026, from tests/data/previous-release (rows.sql says what it holds). Made afresh in
// a folder of the test process's own at each call; no code of today's has opened it yet.
QString previousReleaseFolder();

// That folder opened by today's start-up, which brings it up to date, as the pharmacist finds it after
// upgrading: signed in as 1001, every component connected and the site's settings loaded, the main
// window open, the clock at 12 December 2026 16:00, the counter's location "20" and the first shift.
// Archived, the folder is one this process may only read (ReadOnlyFolder), as a copy kept on a read-only
// mount or given read-only by the administrator.
class PreviousReleaseStart : public StartupFixture {
public:
    enum class Kept { Writable, Archived };
    explicit PreviousReleaseStart(Kept kept = Kept::Writable);
    // The start-up reached the main window.
    bool started() const { return m_started; }
    // Archived: whether this machine let the folder be made read-only (else nothing was started).
    bool archived() const { return m_readOnly && m_readOnly->made(); }
    // Each file of the folder, its mode and a digest of its bytes, as the start found it.
    const QStringList& foundAtStart() const { return m_foundAtStart; }

private:
    bool m_started = false;
    QStringList m_foundAtStart;
    std::optional<ReadOnlyFolder> m_readOnly;
};

// Each file of the folder with its mode and a digest of its bytes, and the folder's own mode.
QStringList folderAsItStands(const QString& folder);

}  // namespace tablora::test
