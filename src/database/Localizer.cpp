// Reading the translation file and answering texts.
#include "database/Localizer.h"

#include <QFile>
#include <stdexcept>

namespace {

QString decode(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // Files written by older tools are in Latin-1; invalid UTF-8 shows as U+FFFD.
    if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

void TcxLocalizer::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());

    std::vector<Language> languages;
    for (QString line : decode(bytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || languages.empty()) continue;
        languages.back().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    m_languages = std::move(languages);
}

QStringList TcxLocalizer::Languages() const {
    QStringList names;
    for (const Language& language : m_languages) names.append(language.name);
    return names;
}

QString TcxLocalizer::text(const QString& name, const QString& fallback) const {
    if (!m_active || m_languageIndex < 0 || m_languageIndex >= int(m_languages.size())) return fallback;
    return m_languages[size_t(m_languageIndex)].texts.value(name, fallback);
}
