// Qt's own texts (the print and file dialogs, the standard context menus, key names) in
// the session's language: Qt's translation catalogue of the language dispatcher's active
// language, installed on the application while the dispatcher lives and replaced when
// the language changes. English, and a language without a catalogue, use Qt's own texts.
#pragma once

#include <QObject>
#include <QString>

class QTranslator;

namespace ui {

class LanguageDispatcher;

class QtTranslations : public QObject {
    Q_OBJECT
public:
    // A child of `dispatcher`, following its language; freed with it, which takes the
    // catalogue off the application.
    explicit QtTranslations(LanguageDispatcher& dispatcher);
    ~QtTranslations() override;

    // The catalogue file name for a language ("qtbase_pt_BR"); empty for none.
    static QString catalogueFor(int language);
    // The catalogue installed now; empty for none.
    QString installed() const { return m_installed; }

private:
    void apply(int language);

    QTranslator* m_translator = nullptr;
    QString m_installed;
};

} // namespace ui
