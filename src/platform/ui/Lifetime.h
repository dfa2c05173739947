// The window layer's lifetime inside a host process that loads the library and unloads it
// again: the QApplication made only when the host has none, and the layer's part of the
// library's shutdown (the plug-in's LibExit calls it, through lifetime::shutdown). After
// the shutdown, a library loaded again starts with a fresh application object and
// language dispatcher, as on its first load.
#pragma once

namespace ui {

// Creates a QApplication when the process has none (a host without Qt) and returns true;
// returns false when one exists.
bool ensureQApplication();

// Frees the windows and objects the application object owns (in the order they were
// adopted), then the application object itself (its exception handler goes with it) and
// the shared language dispatcher; last the QApplication, when ensureQApplication made it.
// Without a living QApplication nothing of this layer is touched.
// A QApplication of the host stays. The responders that tests install are the tests' own
// and stay. Call it on the UI thread, outside any window's event. Idempotent.
void shutdown();

} // namespace ui
