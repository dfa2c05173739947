// Bands and groups of a report. A band is a strip of the page with a design height in
// millimetres and its elements; a group breaks on a field and owns a header and a footer.
#pragma once

#include "report/Elements.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {

enum class BandKind { PageHeader, GroupHeader, Detail, GroupFooter, Summary, NoData, PageFooter, ClosingPage };

class Band {
public:
    explicit Band(BandKind kind) : m_kind(kind) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Runs before every printing of the band; it may change captions, visibility, pictures.
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    const std::function<void()>& beforePrint() const { return m_beforePrint; }

    // Adds an element: band.add<Label>("lblTitle", QRectF(x, y, w, h), "Title").
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *element;
        m_elements.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }
    Element* find(const QString& name) const;
    // True when something is to be printed: a height or elements.
    bool isUsed() const { return m_height > 0 || !m_elements.empty(); }

private:
    BandKind m_kind;
    double m_height = 0.0;
    bool m_visible = true;
    std::function<void()> m_beforePrint;
    std::vector<std::unique_ptr<Element>> m_elements;
};

class Group {
public:
    Group(QString name, QString breakField)
        : m_name(std::move(name)), m_breakField(std::move(breakField)),
          m_header(BandKind::GroupHeader), m_footer(BandKind::GroupFooter) {}

    const QString& name() const { return m_name; }
    const QString& breakField() const { return m_breakField; }
    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& footer() const { return m_footer; }
    // Each group makes an outline node (text: `outlineField`'s value, by default the break field's).
    bool makesOutlineNode() const { return m_outline; }
    void setOutline(bool on, const QString& textField = {}) { m_outline = on; m_outlineField = textField; }
    const QString& outlineField() const { return m_outlineField.isEmpty() ? m_breakField : m_outlineField; }
    bool startsNewPage() const { return m_newPage; }
    void setStartsNewPage(bool on) { m_newPage = on; }

private:
    QString m_name;
    QString m_breakField;
    Band m_header;
    Band m_footer;
    bool m_outline = true;
    QString m_outlineField;
    bool m_newPage = false;
};

} // namespace report
