// Docked placement of panels, as the window descriptions align them.
#include "ui/DockLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace ui {

DockLayout::DockLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

DockLayout::~DockLayout() {
    for (Entry& entry : m_entries) delete entry.item;
}

void DockLayout::addDocked(QWidget* widget, Dock dock) {
    addChildWidget(widget);
    m_entries.push_back({new QWidgetItem(widget), dock, widget->height()});
    invalidate();
}

void DockLayout::addItem(QLayoutItem* item) { m_entries.push_back({item, Dock::Client, 0}); }

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < int(m_entries.size()) ? m_entries[size_t(index)].item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= int(m_entries.size())) return nullptr;
    QLayoutItem* item = m_entries[size_t(index)].item;
    m_entries.erase(m_entries.begin() + index);
    return item;
}

int DockLayout::count() const { return int(m_entries.size()); }

QSize DockLayout::sizeHint() const {
    int height = 0;
    for (const Entry& entry : m_entries) height += entry.dock == Dock::Client ? 0 : entry.height;
    return {0, height};
}

void DockLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    int top = rect.top();
    int bottom = rect.bottom() + 1;
    for (const Entry& entry : m_entries) {
        if (entry.dock == Dock::Top) {
            entry.item->setGeometry(QRect(rect.left(), top, rect.width(), entry.height));
            top += entry.height;
        } else if (entry.dock == Dock::Bottom) {
            bottom -= entry.height;
            entry.item->setGeometry(QRect(rect.left(), bottom, rect.width(), entry.height));
        }
    }
    for (const Entry& entry : m_entries)
        if (entry.dock == Dock::Client) entry.item->setGeometry(QRect(rect.left(), top, rect.width(), std::max(0, bottom - top)));
}

} // namespace ui
