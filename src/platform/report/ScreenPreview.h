// The engine's own preview for a report printed to the "Screen" device without a
// preview window of the application: a modal dialog holding the page viewer.
#pragma once

namespace report {

class Report;

class ScreenPreview {
public:
    // Generates the report into a viewer and shows it modally; Esc closes it.
    static void show(Report& report);
};

} // namespace report
