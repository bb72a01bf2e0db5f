#pragma once
#include "support/StartupFixture.h"

#include <QString>

namespace tablora::test {

// A data folder as the release before this one (bec5ee7) left it: made as that release made its
// demo (its own db/schema scripts and stamp, the demo rows) and then written by its windows on
// 12 December 2026, from tests/data/previous-release (rows.sql says what it holds). Made afresh in
// a folder of the test process's own at each call; no code of today's has opened it yet.
QString previousReleaseFolder();

// That folder opened by today's start-up, which brings it up to date, as the pharmacist finds it after
// upgrading: signed in as 1001, every component connected and the site's settings loaded, the main
// window open, the clock at 12 December 2026 16:00, the counter's location "20" and the first shift.
class PreviousReleaseStart : public StartupFixture {
public:
    PreviousReleaseStart();
    // The start-up reached the main window.
    bool started() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace tablora::test
