// A connection's parameter list: lines of the form name=value. Looked up by name without
// regard to case, the first matching line winning; a missing name gives empty text. The
// whole list can be replaced from one text, split into lines at CR, LF and CR LF.
#pragma once

#include <QString>
#include <QStringList>

namespace db {

class ParamList {
public:
    ParamList() = default;
    explicit ParamList(const QStringList& lines) : m_lines(lines) {}
    static ParamList fromText(const QString& text);

    // Replaces every line. CR LF counts as one break, a lone CR or LF as one; a final
    // break does not add an empty line; empty text gives an empty list.
    void setText(const QString& text);
    // Every line followed by CR LF (empty list: empty text).
    QString text() const;

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear() { m_lines.clear(); }
    void append(const QString& line) { m_lines.append(line); }

    // The name is the part before the first '='; a line without '=' has no name.
    static QString nameOf(const QString& line);
    int indexOfName(const QString& name) const;   // -1 when absent
    bool contains(const QString& name) const { return indexOfName(name) >= 0; }
    QString value(const QString& name) const;
    // Sets the first matching line's value, or appends name=value.
    void setValue(const QString& name, const QString& value);

    // Names whose values are secrets ("PASSWORD", "ROLE PASSWORD", ...), matched without case.
    static bool isSecretName(const QString& name);
    // The non-empty values of secret parameters, for keeping them out of messages.
    QStringList secretValues() const;

private:
    QStringList m_lines;
};

} // namespace db
