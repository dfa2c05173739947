// The viewer's page thumbnails: small pictures of the pages, drawn when first shown
// (a list view asks only for the visible ones) and kept; choosing one shows that page.
#pragma once

#include "report/DisplayList.h"

#include <QAbstractListModel>
#include <QListView>
#include <memory>

namespace report {

class PageViewer;

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kWidth = 110;   // pixels

    using QAbstractListModel::QAbstractListModel;
    void setDocument(std::shared_ptr<const Document> doc);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QImage render(int page) const;
    std::shared_ptr<const Document> m_doc;
    mutable std::vector<QImage> m_cache;
};

class ThumbnailPanel : public QListView {
    Q_OBJECT
public:
    explicit ThumbnailPanel(PageViewer* viewer);
    void setDocument(std::shared_ptr<const Document> doc);
    void showCurrent(int pageIndex);

private:
    ThumbnailModel* m_model;
    PageViewer* m_viewer;
};

} // namespace report
