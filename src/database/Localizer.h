// TcxLocalizer: the translation loader of the grid and combo box controls. It loads an
// INI-style translation file in which every section is one language (in file order,
// indexes counting from 0) holding name=value texts, selects one language by index and,
// once active, answers the translated text of a resource name.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TcxLocalizer {
public:
    // Reads the file. Throws std::runtime_error when it cannot be read; the texts held
    // before stay then. Blank lines and lines starting with ';' are skipped.
    void LoadFromFile(const QString& fileName);

    QStringList Languages() const;           // section names in file order
    int LanguageIndex() const { return m_languageIndex; }
    void setLanguageIndex(int index) { m_languageIndex = index; }
    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // The selected language's text for `name` while active and defined; else `fallback`.
    QString text(const QString& name, const QString& fallback) const;

private:
    struct Language {
        QString name;
        QHash<QString, QString> texts;
    };
    std::vector<Language> m_languages;
    int m_languageIndex = -1;
    bool m_active = false;
};
