#pragma once

namespace tablora {

// Enter on a focused push button presses it, as on the workstations the
// windows were laid out for: after a box's Enter moves the focus to "OK" or
// "Save", a second Enter acts. Qt leaves that to a dialog's default buttons
// only, and most of the windows' buttons are not. A held Enter presses a
// button once: the key's repeats after it reach no control. Once per application.
void pressFocusedButtonsOnEnter();

}  // namespace tablora
