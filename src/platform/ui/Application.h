#pragma once
// The module lives in a host program that may or may not run a Qt application of its own. The
// module makes one when there is none and, on unload, destroys only the one it made.

namespace zorva::ui {

// Makes the QApplication when the process has none. Returns true when it made one now.
bool ensureApplication();

// True while the application in use is the one ensureApplication made.
bool ownsApplication();

// Destroys the application when ensureApplication made it; leaves a host's application alone,
// but takes back every hook the module put on it.
void releaseApplication();

} // namespace zorva::ui
