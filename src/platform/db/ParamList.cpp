// Parameter list of name=value lines.
#include "db/ParamList.h"

namespace db {

ParamList ParamList::fromText(const QString& text) {
    ParamList list;
    list.setText(text);
    return list;
}

void ParamList::setText(const QString& text) {
    m_lines.clear();
    QString line;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) { line += c; continue; }
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        m_lines.append(line);
        line.clear();
    }
    if (!line.isEmpty()) m_lines.append(line);
}

QString ParamList::text() const {
    QString out;
    for (const QString& line : m_lines) out += line + QStringLiteral("\r\n");
    return out;
}

QString ParamList::nameOf(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

int ParamList::indexOfName(const QString& name) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const qsizetype eq = m_lines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(m_lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString ParamList::value(const QString& name) const {
    const int i = indexOfName(name);
    return i < 0 ? QString() : m_lines[i].mid(m_lines[i].indexOf(QLatin1Char('=')) + 1);
}

void ParamList::setValue(const QString& name, const QString& value) {
    const int i = indexOfName(name);
    const QString line = name + QLatin1Char('=') + value;
    if (i < 0) m_lines.append(line);
    else m_lines[i] = line;
}

bool ParamList::isSecretName(const QString& name) {
    return name.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive);
}

QStringList ParamList::secretValues() const {
    QStringList values;
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !isSecretName(line.left(eq))) continue;
        const QString v = line.mid(eq + 1);
        if (!v.isEmpty() && !values.contains(v)) values.append(v);
    }
    return values;
}

} // namespace db
