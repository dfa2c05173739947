// Text search over the pages of a generated document: the next text item that holds the
// searched text, in page and item order, and the viewer's search panel.
#pragma once

#include "report/DisplayList.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QLabel;

namespace report {

struct SearchHit {
    int page = 0;    // 0-based
    int item = 0;    // index in the page's items
};

class TextSearch {
public:
    // The first hit after `after` (or from the start when none), case ignored; nullopt
    // when no later item holds the text.
    static std::optional<SearchHit> findNext(const Document& doc, const QString& text, std::optional<SearchHit> after);
};

class PageViewer;

class SearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchPanel(PageViewer* viewer);
    QLineEdit* field() const { return m_field; }
    // Finds the next occurrence of the field's text and reports the outcome in the panel.
    void findNext();

private:
    PageViewer* m_viewer;
    QLineEdit* m_field;
    QLabel* m_result;
};

} // namespace report
