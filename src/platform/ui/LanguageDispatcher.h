// The language dispatcher: one active language number (1 Portuguese, 2 Spanish,
// 3 English) for the whole library. Translation components link to it and switch their
// window's texts at once when it changes; components created later start in its language.
#pragma once

#include <QObject>
#include <QStringList>

namespace ui {

enum Language { Portuguese = 1, Spanish = 2, English = 3 };

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);

    // The library's shared dispatcher (the data module exposes it under its own name).
    // Made on first use in Portuguese; ui::shutdown frees it (components linked to it
    // keep their texts) and the next use makes a fresh one. Qt's own texts follow its
    // language (QtTranslations, a child of it).
    static LanguageDispatcher& shared();
    static void destroyShared();

    int activeLanguage() const { return m_active; }
    // Any number is stored; languages outside 1 to 3 leave translated texts as they are.
    void setActiveLanguage(int language);

    static QStringList languageNames() { return {"Portuguese", "Spanish", "English"}; }

signals:
    void languageChanged(int language);

private:
    int m_active = Portuguese;
};

} // namespace ui
