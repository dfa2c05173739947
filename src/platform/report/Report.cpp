// The report model: page setup, groups, element lookup and generation.
#include "report/Report.h"

#include "report/Generator.h"

namespace report {

QSizeF PageSetup::sizeMm() const {
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

Report::Report() = default;

Group& Report::addGroup(const QString& name, const QString& breakField) {
    m_groups.push_back(std::make_unique<Group>(name, breakField));
    return *m_groups.back();
}

Group* Report::group(const QString& name) const {
    for (const auto& g : m_groups)
        if (g->name().compare(name, Qt::CaseInsensitive) == 0) return g.get();
    return nullptr;
}

std::vector<const Band*> Report::bands() const {
    std::vector<const Band*> all{&m_pageHeader};
    for (const auto& g : m_groups) all.push_back(&g->header());
    all.push_back(&m_detail);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) all.push_back(&(*it)->footer());
    all.push_back(&m_summary);
    all.push_back(&m_noData);
    all.push_back(&m_closingPage);
    all.push_back(&m_pageFooter);
    return all;
}

Element* Report::findElement(const QString& name) const {
    for (const Band* band : bands())
        if (Element* e = band->find(name)) return e;
    return nullptr;
}

Document Report::generate() { return Generator(*this).run(); }

} // namespace report
