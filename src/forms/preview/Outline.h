// The viewer's outline panel: a node per page, and under it a node per group that starts
// on that page (nested by group level). Choosing a node shows its page at its place.
#pragma once

#include "report/DisplayList.h"

#include <QTreeWidget>

namespace report {

class PageViewer;

class OutlinePanel : public QTreeWidget {
    Q_OBJECT
public:
    explicit OutlinePanel(PageViewer* viewer);
    void rebuild(const Document& doc);

private:
    void open(QTreeWidgetItem* item);
    PageViewer* m_viewer;
};

} // namespace report
