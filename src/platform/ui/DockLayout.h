// A layout that places children by an alignment as the window descriptions give it:
// top items stack down from the top edge, bottom items up from the bottom edge, each
// at its own height and the full width; a client item fills what is left. Items may
// overlap where the descriptions make them overlap. Children not added keep the
// positions their window gives them.
#pragma once

#include <QLayout>
#include <vector>

namespace ui {

enum class Dock { Top, Bottom, Client };

class DockLayout : public QLayout {
public:
    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    // Adds `widget` docked at `dock`; Top/Bottom keep the widget's current height.
    void addDocked(QWidget* widget, Dock dock);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Dock dock;
        int height;
    };
    std::vector<Entry> m_entries;
};

} // namespace ui
