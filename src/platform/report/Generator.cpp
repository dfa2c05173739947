// Generation of a report into pages of display items.
#include "report/Generator.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {
constexpr double kEpsMm = 1e-6;

bool isSplittable(const DisplayItem& item) {
    return item.kind == DisplayItem::Kind::Rect
        || (item.kind == DisplayItem::Kind::Line && item.rect.width() == 0.0);
}
}

// ---- fields and sums ------------------------------------------------------------------

void Generator::prepare() {
    QStringList wanted;
    for (const Band* band : m_report.bands())
        for (const auto& e : band->elements()) {
            wanted += e->fieldsUsed();
            if (const auto* text = dynamic_cast<const TextElement*>(e.get())) wanted += text->linkFields();
        }
    for (const auto& g : m_report.groups()) wanted << g->breakField() << g->outlineField();
    for (const QString& f : wanted) {
        const QString key = f.toUpper();
        if (f.isEmpty() || m_fieldIndex.contains(key)) continue;
        m_fieldIndex.insert(key, int(m_fields.size()));
        m_fieldIndex.insert(f, int(m_fields.size()));
        m_fields << f;
    }
    for (const auto& g : m_report.groups()) m_breakIndex.push_back(m_fieldIndex.value(g->breakField().toUpper()));

    const auto& groups = m_report.groups();
    for (const Band* band : m_report.bands())
        for (const auto& e : band->elements())
            if (const auto* s = dynamic_cast<const SumField*>(e.get())) {
                m_sums[s] = 0.0;
                m_sumField[s] = m_fieldIndex.value(s->field().toUpper());
                int level = -1;
                for (size_t i = 0; i < groups.size(); ++i)
                    if (groups[i].get() == s->resetGroup()) level = int(i);
                m_sumReset[s] = level;
            }
}

Generator::Row Generator::snapshot() const {
    Row row;
    row.reserve(m_fields.size());
    for (const QString& f : m_fields) row.push_back(m_report.pipeline()->value(f));
    return row;
}

QVariant Generator::fieldValue(const QString& field) const {
    if (!m_row) return {};
    auto it = m_fieldIndex.constFind(field);
    if (it == m_fieldIndex.constEnd()) it = m_fieldIndex.constFind(field.toUpper());
    if (it != m_fieldIndex.constEnd()) return (*m_row)[*it];
    // A field a handler switched to during generation: read the pipeline's current row.
    DataPipeline* p = m_report.pipeline();
    return p && !p->eof() ? p->value(field) : QVariant();
}

double Generator::sum(const SumField& element) const {
    const auto it = m_sums.find(&element);
    return it == m_sums.end() ? 0.0 : it->second;
}

int Generator::breakLevel(const Row& previous, const Row& current) const {
    for (size_t i = 0; i < m_breakIndex.size(); ++i)
        if (previous[m_breakIndex[i]] != current[m_breakIndex[i]]) return int(i);
    return int(m_breakIndex.size());
}

void Generator::accumulate(const Row& row) {
    for (auto& [element, total] : m_sums) {
        const QVariant& v = row[m_sumField[element]];
        if (v.isValid() && !v.isNull()) total += v.toDouble();
    }
}

void Generator::resetSums(int level) {
    for (auto& [element, total] : m_sums)
        if (m_sumReset[element] == level) total = 0.0;
}

// ---- pages ----------------------------------------------------------------------------

double Generator::bodyBottom() const {
    const PageSetup& ps = m_report.pageSetup();
    const Band& footer = m_report.pageFooter();
    return ps.sizeMm().height() - ps.marginsMm.bottom() - (footer.isUsed() ? footer.height() : 0.0);
}

void Generator::startPage(double headerMm) {
    Page p;
    p.number = int(m_doc.pages.size()) + 1;
    p.sizeMm = m_report.pageSetup().sizeMm();
    if (!m_doc.pages.empty()) p.items.reserve(m_doc.pages.back().items.size());
    m_doc.pages.push_back(std::move(p));
    m_y = m_report.pageSetup().marginsMm.top();
    m_bodyTop = m_y;
    printBand(m_report.pageHeader());
    if (headerMm > 0) {
        const double cut = m_bodyTop + headerMm;
        std::erase_if(page().items, [cut](const DisplayItem& it) { return it.rect.top() >= cut - kEpsMm; });
        m_y = cut;
    }
    m_bodyTop = m_y;
}

void Generator::finishPage() {
    m_y = bodyBottom();
    printBand(m_report.pageFooter());
}

double Generator::printBand(const Band& band, double keepWithMm) {
    if (!band.isUsed()) return -1.0;
    if (band.beforePrint()) band.beforePrint()();
    if (!band.isVisible()) return -1.0;
    if (band.kind() == BandKind::ClosingPage) {
        finishPage();
        startPage(m_report.closingPageHeaderMm());
    }

    double growth = 0.0;
    for (const auto& e : band.elements())
        if (e->isVisible()) growth = std::max(growth, e->neededHeight(*this) - e->rect().height());
    const double height = band.height() + growth;

    const bool pageBand = band.kind() == BandKind::PageHeader || band.kind() == BandKind::PageFooter;
    if (!pageBand && pageHasBody() && m_y + height + keepWithMm > bodyBottom() + kEpsMm) {
        finishPage();
        startPage();
    }

    const double top = m_y;
    std::vector<DisplayItem>& items = m_scratch;
    items.clear();
    const Placement at{QPointF(m_report.pageSetup().marginsMm.left(), top), growth};
    for (const auto& e : band.elements())
        if (e->isVisible()) e->render(*this, at, items);

    if (!pageBand && top + height > bodyBottom() + kEpsMm) {
        placeSplit(std::exchange(items, {}), top + height);
        return top;
    }
    auto& target = page().items;
    target.insert(target.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    m_y = top + height;
    return top;
}

// A band taller than the room of a whole page: what fits stays, text lines that cross the
// page's end move on, and full-height lines and boxes are cut and continue.
void Generator::placeSplit(std::vector<DisplayItem> items, double bandBottom) {
    while (true) {
        const double cut = bodyBottom();
        std::vector<DisplayItem> rest;
        bool placedAny = false;
        for (auto& item : items) {
            if (item.rect.bottom() <= cut + kEpsMm) {
                page().items.push_back(std::move(item));
                placedAny = true;
            } else if (isSplittable(item) && item.rect.top() < cut) {
                DisplayItem head = item;
                head.rect.setBottom(cut);
                page().items.push_back(std::move(head));
                item.rect.setTop(cut);
                rest.push_back(std::move(item));
            } else if (!placedAny && !pageHasBody() && item.rect.top() <= m_bodyTop + kEpsMm) {
                page().items.push_back(std::move(item));   // taller than any page: keep, cut by the page's end
                placedAny = true;
            } else {
                rest.push_back(std::move(item));
            }
        }
        if (rest.empty()) { m_y = bandBottom; return; }
        double restTop = cut;
        for (const auto& item : rest) restTop = std::min(restTop, item.rect.top());
        m_y = cut;   // the page is full
        finishPage();
        startPage();
        const double shift = m_y - restTop;
        for (auto& item : rest) item.rect.translate(0, shift);
        bandBottom += shift;
        items = std::move(rest);
        m_y = std::min(bandBottom, m_bodyTop);   // nothing of the body printed yet
    }
}

// ---- groups ---------------------------------------------------------------------------

void Generator::printGroupHeaders(int fromLevel) {
    const auto& groups = m_report.groups();
    for (size_t i = size_t(fromLevel); i < groups.size(); ++i) {
        const Group& g = *groups[i];
        resetSums(int(i));
        if (g.startsNewPage() && pageHasBody()) { finishPage(); startPage(); }
        const double top = printBand(g.header(), m_report.detail().height());
        if (g.makesOutlineNode()) {
            ValueFormat plain;
            m_doc.outline.push_back({plain.text(fieldValue(g.outlineField())), int(i), pageNumber(),
                                     top < 0 ? m_y : top});
        }
    }
}

void Generator::printGroupFooters(int downToLevel) {
    const auto& groups = m_report.groups();
    for (int i = int(groups.size()) - 1; i >= downToLevel; --i) printBand(groups[size_t(i)]->footer());
}

void Generator::fillPageCounts() {
    const QString mark(SystemVariable::pageCountMark());
    const QString count = QString::number(m_doc.pages.size());
    for (auto& p : m_doc.pages)
        for (auto& item : p.items)
            if (item.kind == DisplayItem::Kind::Text && item.text.contains(mark)) item.text.replace(mark, count);
}

// ---- the walk -------------------------------------------------------------------------

Document Generator::run() {
    m_doc.name = m_report.documentName();
    m_doc.title = m_report.title();
    m_doc.author = m_report.author();
    m_now = m_report.now();
    if (m_report.beforePrint()) m_report.beforePrint()();
    prepare();

    DataPipeline* pipeline = m_report.pipeline();
    Row previous, current;
    if (pipeline) pipeline->first();
    bool hasRow = pipeline && !pipeline->eof();
    const bool headerValues = hasRow || (pipeline && pipeline->valuesWithoutRows());
    if (headerValues) current = snapshot();
    m_row = headerValues ? &current : nullptr;   // the first page header sees the first row
    startPage();
    bool any = false;
    while (hasRow) {
        if (!any) {
            printGroupHeaders(0);
        } else {
            const int level = breakLevel(previous, current);
            if (level < int(m_breakIndex.size())) {
                m_row = &previous;
                printGroupFooters(level);
                m_row = &current;
                printGroupHeaders(level);
            }
        }
        m_row = &current;
        accumulate(current);
        printBand(m_report.detail());
        any = true;
        previous = std::move(current);
        m_row = &previous;
        pipeline->next();
        hasRow = !pipeline->eof();
        if (hasRow) { current = snapshot(); m_row = &current; }
    }
    if (any) {
        m_row = &previous;
        printGroupFooters(0);
        printBand(m_report.summary());
    } else {
        printBand(m_report.noData());
    }
    printBand(m_report.closingPage());
    finishPage();
    fillPageCounts();
    return std::move(m_doc);
}

} // namespace report
