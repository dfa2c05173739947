// The language dispatcher and the library's shared instance.
#include "ui/LanguageDispatcher.h"

#include "ui/QtTranslations.h"

#include <utility>

namespace ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

namespace {

LanguageDispatcher* g_shared = nullptr;

} // namespace

LanguageDispatcher& LanguageDispatcher::shared() {
    if (!g_shared) {
        g_shared = new LanguageDispatcher;
        new QtTranslations(*g_shared);   // Qt's own texts follow the shared language
    }
    return *g_shared;
}

void LanguageDispatcher::destroyShared() { delete std::exchange(g_shared, nullptr); }

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language == m_active) return;
    m_active = language;
    emit languageChanged(language);
}

} // namespace ui
