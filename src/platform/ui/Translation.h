// A window's translation component: a table of texts in the three languages for named
// properties of the window's objects (captions, hints, window title). Linked to a
// language dispatcher, it applies the dispatcher's language when created and whenever
// the language changes.
#pragma once

#include "ui/LanguageDispatcher.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

namespace ui {

// Texts of one item: Portuguese, Spanish, English.
using Texts = std::array<QString, 3>;

// The text of `texts` for `language`, or an empty string outside 1 to 3.
QString textFor(const Texts& texts, int language);
// The text of `texts` for `language`, Portuguese outside 1 to 3: for messages, which
// must always say something.
QString messageFor(const Texts& texts, int language);
// messageFor in the shared dispatcher's active language.
QString sessionText(const Texts& texts);

class TranslationComponent : public QObject {
    Q_OBJECT
public:
    // `parent` is the window that owns the component. Links to the shared dispatcher.
    explicit TranslationComponent(QObject* parent, LanguageDispatcher* dispatcher = &LanguageDispatcher::shared());

    // Adds a translated property: `property` of `target` ("text", "toolTip", "windowTitle").
    // The current language's text is applied at once. Adding the same target and property
    // again replaces its texts (a descendant window giving its own caption, for instance).
    void add(QObject* target, const char* property, const Texts& texts);

    int language() const { return m_language; }
    // Applies a language to every item (a language outside 1 to 3 changes nothing).
    void setLanguage(int language);

    LanguageDispatcher* dispatcher() const { return m_dispatcher; }
    static QStringList languageNames() { return LanguageDispatcher::languageNames(); }

private:
    struct Item {
        QPointer<QObject> target;
        QByteArray property;
        Texts texts;
    };
    void apply(const Item& item) const;

    QPointer<LanguageDispatcher> m_dispatcher;
    int m_language = Portuguese;
    std::vector<Item> m_items;
};

} // namespace ui
