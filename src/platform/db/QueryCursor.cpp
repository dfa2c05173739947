// Query: the cursor over the cached rows (First, Next, Prior, Last, RecNo, Locate).
#include "db/Query.h"

#include "db/Values.h"

#include <algorithm>

namespace db {

void Query::checkActive() const {
    if (!active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Query::moveTo(int row, bool bof, bool eof) {
    const bool moved = row != m_current;
    m_current = row;
    m_bof = bof;
    m_eof = eof;
    if (!moved) return;
    notify([&](QueryObserver& o) { o.cursorMoved(*this, m_current); });
    fire(m_events.afterScroll);
}

void Query::first() {
    checkActive();
    checkBrowseMode();
    moveTo(m_rows.empty() ? -1 : 0, true, m_rows.empty());
}

void Query::last() {
    checkActive();
    checkBrowseMode();
    moveTo(int(m_rows.size()) - 1, m_rows.empty(), true);
}

void Query::next() {
    checkActive();
    checkBrowseMode();
    if (m_current + 1 < recordCount()) moveTo(m_current + 1, false, false);
    else m_eof = true;
}

void Query::prior() {
    checkActive();
    checkBrowseMode();
    if (m_current > 0) moveTo(m_current - 1, false, false);
    else m_bof = true;
}

void Query::setRecNo(int recNo) {
    checkActive();
    checkBrowseMode();
    if (m_rows.empty()) return;
    moveTo(std::clamp(recNo, 1, recordCount()) - 1, false, false);
}

bool Query::locate(const QString& fieldName, const QVariant& value, LocateOptions options) {
    checkActive();
    checkBrowseMode();
    const Field& f = fieldByName(fieldName);
    const FieldType type = f.dataType();
    const bool prefix = options.partialKey && (type == FieldType::String || type == FieldType::Unknown);
    const QString text = prefix ? values::toText(value) : QString();
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant& cell = m_rows[r][f.index()];
        const bool hit = prefix ? (!values::isNull(cell) && values::toText(cell).startsWith(text, cs))
                                : values::sameValue(cell, value, type, options.caseInsensitive);
        if (hit) {
            moveTo(r, false, false);
            return true;
        }
    }
    return false;
}

} // namespace db
