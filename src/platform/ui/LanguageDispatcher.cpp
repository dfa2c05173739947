// The language dispatcher and the library's shared instance.
#include "ui/LanguageDispatcher.h"

namespace ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

LanguageDispatcher& LanguageDispatcher::shared() {
    static LanguageDispatcher* dispatcher = new LanguageDispatcher;   // lives until the process ends
    return *dispatcher;
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language == m_active) return;
    m_active = language;
    emit languageChanged(language);
}

} // namespace ui
