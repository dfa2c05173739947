// A query's statement as a list of lines, edited by position (windows edit their
// statements at marker lines). Every change tells the owner, which closes the query and
// rescans the parameters. The statement text is the lines joined with line breaks.
#pragma once

#include <QStringList>
#include <functional>

namespace db {

class SqlLines {
public:
    explicit SqlLines(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    const QString& at(int index) const { return m_lines.at(index); }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // Position of the last line containing `part` (case-sensitive), -1 when none.
    int lastIndexContaining(const QString& part) const;

    void add(const QString& line);
    void insert(int index, const QString& line);       // index == count() appends
    void remove(int index);
    void remove(int index, int count);                 // count lines from index
    void replace(int index, const QString& line);
    void clear();
    void setLines(const QStringList& lines);
    // Replaces every line by the text split at CR LF, CR and LF.
    void setText(const QString& text);

private:
    void changed() { if (m_changed) m_changed(); }
    void checkIndex(int index, int limit) const;
    QStringList m_lines;
    std::function<void()> m_changed;
};

} // namespace db
