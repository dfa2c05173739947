// The screen preview device: see ScreenPreviewDevice.h.
#include "forms/ScreenPreviewDevice.h"

#include "forms/U_Preview.h"
#include "ui/ErrorRouting.h"
#include "ui/Form.h"

#include <memory>

bool TScreenPreviewDevice::print(const report::Document& doc) {
    std::unique_ptr<TF_Preview> preview(ui::createForm<TF_Preview>(m_owner));
    preview->ppViewer1->setPanels(m_panels);
    preview->ppViewer1->printOptions() = m_printOptions;
    if (m_linkHandler) {
        report::PageView* view = preview->ppViewer1->pageView();
        view->setLinkToolTip(m_linkToolTip);
        TF_Preview* shown = preview.get();
        ui::connect(view, &report::PageView::linkActivated, shown,
                    [this, shown](const QString& link) { m_linkHandler(shown, link); });
    }
    preview->Execute(doc);
    return true;
}
