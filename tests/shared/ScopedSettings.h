#pragma once
#include "support/Fixture.h"

#include <QSettings>
#include <QTemporaryDir>

namespace tablora::test {

// The per-user settings store of one test: empty at the start, thrown away after.
class ScopedSettings {
public:
    ScopedSettings() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path()); }
    ~ScopedSettings() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder()); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

}  // namespace tablora::test
