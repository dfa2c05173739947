// TScreenPreviewDevice: the screen device of the report engine. It shows a generated
// document in the preview window (TF_Preview), modally, owned by the given window and
// freed when the showing ends. Its options are the panels beside the pages and the print
// options of the window's print button. A link handler, when set, receives the link of
// a linked text the user clicks (or presses Enter on) in the pages.
#pragma once

#include "preview/Viewer.h"
#include "report/Device.h"

#include <functional>

class QWidget;

class TScreenPreviewDevice : public report::Device {
public:
    // `owner`: the window that owns the preview while it shows (none: the application's).
    explicit TScreenPreviewDevice(QWidget* owner = nullptr) : m_owner(owner) {}

    report::PreviewPanels& panels() { return m_panels; }
    report::PrintOptions& printOptions() { return m_printOptions; }
    using LinkHandler = std::function<void(QWidget* preview, const QString& link)>;
    // `toolTip` shows over every linked text.
    void setLinkHandler(LinkHandler handler, const QString& toolTip) {
        m_linkHandler = std::move(handler);
        m_linkToolTip = toolTip;
    }

    // Returns when the user closes the preview; true.
    bool print(const report::Document& doc) override;

private:
    QWidget* m_owner;
    report::PreviewPanels m_panels;
    report::PrintOptions m_printOptions;
    LinkHandler m_linkHandler;
    QString m_linkToolTip;
};
