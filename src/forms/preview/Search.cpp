// Text search and its panel.
#include "preview/Search.h"

#include "preview/Viewer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

std::optional<SearchHit> TextSearch::findNext(const Document& doc, const QString& text, std::optional<SearchHit> after) {
    if (text.isEmpty()) return std::nullopt;
    int page = after ? after->page : 0;
    int item = after ? after->item + 1 : 0;
    for (; page < doc.pageCount(); ++page, item = 0) {
        const auto& items = doc.pages[size_t(page)].items;
        for (; item < int(items.size()); ++item)
            if (items[size_t(item)].kind == DisplayItem::Kind::Text && items[size_t(item)].text.contains(text, Qt::CaseInsensitive))
                return SearchHit{page, item};
    }
    return std::nullopt;
}

SearchPanel::SearchPanel(PageViewer* viewer) : QWidget(viewer), m_viewer(viewer) {
    auto* layout = new QVBoxLayout(this);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("Texto a localizar"));
    m_field->setFocusPolicy(Qt::ClickFocus);
    auto* button = new QPushButton(QStringLiteral("Localizar próxima"), this);
    button->setFocusPolicy(Qt::NoFocus);
    m_result = new QLabel(this);
    m_result->setWordWrap(true);
    layout->addWidget(m_field);
    layout->addWidget(button);
    layout->addWidget(m_result);
    layout->addStretch();
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPanel::findNext);
    connect(button, &QPushButton::clicked, this, &SearchPanel::findNext);
}

void SearchPanel::findNext() {
    const bool found = m_viewer->findNext(m_field->text());
    m_result->setText(found ? QStringLiteral("Página %1").arg(m_viewer->absolutePageNo())
                            : QStringLiteral("Texto não encontrado"));
}

} // namespace report
