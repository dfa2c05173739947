// TScreenPreviewDevice: the screen device of the report engine. It shows a generated
// document in the preview window (TF_Preview), modally, owned by the given window and
// freed when the showing ends. Its options are the panels beside the pages and the print
// options of the window's print button.
#pragma once

#include "preview/Viewer.h"
#include "report/Device.h"

class QWidget;

class TScreenPreviewDevice : public report::Device {
public:
    // `owner`: the window that owns the preview while it shows (none: the application's).
    explicit TScreenPreviewDevice(QWidget* owner = nullptr) : m_owner(owner) {}

    report::PreviewPanels& panels() { return m_panels; }
    report::PrintOptions& printOptions() { return m_printOptions; }

    // Returns when the user closes the preview; true.
    bool print(const report::Document& doc) override;

private:
    QWidget* m_owner;
    report::PreviewPanels m_panels;
    report::PrintOptions m_printOptions;
};
