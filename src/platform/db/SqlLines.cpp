// Statement lines of a query.
#include "db/SqlLines.h"

#include "db/Error.h"
#include "db/ParamList.h"

namespace db {

void SqlLines::checkIndex(int index, int limit) const {
    if (index < 0 || index > limit)
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int SqlLines::lastIndexContaining(const QString& part) const {
    for (int i = count() - 1; i >= 0; --i)
        if (m_lines[i].contains(part)) return i;
    return -1;
}

void SqlLines::add(const QString& line) { m_lines.append(line); changed(); }

void SqlLines::insert(int index, const QString& line) {
    checkIndex(index, count());
    m_lines.insert(index, line);
    changed();
}

void SqlLines::remove(int index) { remove(index, 1); }

void SqlLines::remove(int index, int n) {
    if (n <= 0) return;
    checkIndex(index, count() - 1);
    checkIndex(index + n, count());
    m_lines.remove(index, n);
    changed();
}

void SqlLines::replace(int index, const QString& line) {
    checkIndex(index, count() - 1);
    m_lines[index] = line;
    changed();
}

void SqlLines::clear() { m_lines.clear(); changed(); }

void SqlLines::setLines(const QStringList& lines) { m_lines = lines; changed(); }

void SqlLines::setText(const QString& text) { setLines(ParamList::fromText(text).lines()); }

} // namespace db
