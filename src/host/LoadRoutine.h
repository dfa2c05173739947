// The library's life in the host's process: the load routine that runs when the library
// is loaded (application, load-time objects, date format), LibExit's release of the
// load-time objects, and the unload routine that cleans up after a host that did not
// call LibExit. Internal to the library.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace host {

// One load-time object: how the load routine creates it (owned by the application
// object, hidden) and how LibExit frees it (global set to null first, then freed).
struct LoadStep {
    const char* name;
    std::function<void()> create;
    std::function<void()> free;
};

// The load-time objects in creation order (which is also the order LibExit frees them).
const std::vector<LoadStep>& loadSteps();

// Runs at load: creates a QApplication when the process has none, then every load step.
// A failing step ends the routine; its error is printed on standard error and shown by
// the application object's handler, and the library refuses its entry points.
void runLoadRoutine();

// LibExit: frees the load-time objects in creation order (each global null first), then
// finalises; a second call frees nothing.
void runLibExit();

// Runs when the library is unloaded. Without LibExit it prints
// "Need call dxFinalize before free library!" on standard error and frees what can be
// freed safely. Then it destroys the windows still owned by the application object
// (modeless report windows) and the QApplication when the library created it.
void runUnloadRoutine();

// Throws std::runtime_error when the load routine failed or LibExit has run.
void checkLoaded();

// The QApplication exists (the load routine made it, or the host has one).
void ensureApplication();

} // namespace host
