#pragma once
#include <QtGlobal>
#include <functional>

namespace tablora {

// Milliseconds since the last keyboard or mouse input: the whole desktop's
// where the display server reports it (X11 screen-saver extension), else the
// time since this program last saw input.
qint64 desktopIdleMilliseconds();
// Starts watching this program's own input; the first call to
// desktopIdleMilliseconds() does it too.
void watchProgramInput();
// Tests replace the measurement; an empty function restores it.
void setIdleSource(std::function<qint64()> source);

}  // namespace tablora
