// Translation components: per-window text tables switched by the language dispatcher.
#include "ui/Translation.h"

#include <QVariant>

namespace ui {

QString textFor(const Texts& texts, int language) {
    if (language < Portuguese || language > English) return {};
    return texts[static_cast<size_t>(language - 1)];
}

QString messageFor(const Texts& texts, int language) {
    const QString text = textFor(texts, language);
    return text.isEmpty() ? texts[0] : text;
}

QString sessionText(const Texts& texts) { return messageFor(texts, LanguageDispatcher::shared().activeLanguage()); }

TranslationComponent::TranslationComponent(QObject* parent, LanguageDispatcher* dispatcher)
    : QObject(parent), m_dispatcher(dispatcher) {
    if (!dispatcher) return;
    m_language = dispatcher->activeLanguage();
    connect(dispatcher, &LanguageDispatcher::languageChanged, this, &TranslationComponent::setLanguage);
}

void TranslationComponent::add(QObject* target, const char* property, const Texts& texts) {
    for (Item& item : m_items)
        if (item.target == target && item.property == property) {
            item.texts = texts;
            apply(item);
            return;
        }
    m_items.push_back({target, property, texts});
    apply(m_items.back());
}

void TranslationComponent::setLanguage(int language) {
    m_language = language;
    for (const Item& item : m_items) apply(item);
}

void TranslationComponent::apply(const Item& item) const {
    if (!item.target || m_language < Portuguese || m_language > English) return;
    item.target->setProperty(item.property.constData(), textFor(item.texts, m_language));
}

} // namespace ui
