// The screen preview device: see ScreenPreviewDevice.h.
#include "forms/ScreenPreviewDevice.h"

#include "forms/U_Preview.h"
#include "ui/Form.h"

#include <memory>

bool TScreenPreviewDevice::print(const report::Document& doc) {
    std::unique_ptr<TF_Preview> preview(ui::createForm<TF_Preview>(m_owner));
    preview->ppViewer1->setPanels(m_panels);
    preview->ppViewer1->printOptions() = m_printOptions;
    preview->Execute(doc);
    return true;
}
