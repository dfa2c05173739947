// Qt's translation catalogue for the session's language; see QtTranslations.h.
#include "ui/QtTranslations.h"

#include "ui/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <memory>
#include <utility>

namespace ui {

namespace {

const std::array<std::pair<int, const char*>, 2> kCatalogues{{{Portuguese, "qtbase_pt_BR"}, {Spanish, "qtbase_es"}}};

} // namespace

QtTranslations::QtTranslations(LanguageDispatcher& dispatcher) : QObject(&dispatcher) {
    connect(&dispatcher, &LanguageDispatcher::languageChanged, this, &QtTranslations::apply);
    apply(dispatcher.activeLanguage());
}

QtTranslations::~QtTranslations() {
    if (m_translator && QCoreApplication::instance()) QCoreApplication::removeTranslator(m_translator);
}

QString QtTranslations::catalogueFor(int language) {
    for (const auto& [l, name] : kCatalogues)
        if (l == language) return QString::fromLatin1(name);
    return {};
}

void QtTranslations::apply(int language) {
    // Without an application nothing can be installed; the next change of language tries again.
    if (!QCoreApplication::instance()) return;
    const QString catalogue = catalogueFor(language);
    if (catalogue == m_installed) return;
    if (m_translator) QCoreApplication::removeTranslator(m_translator);
    delete std::exchange(m_translator, nullptr);
    m_installed.clear();
    if (catalogue.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>(this);
    if (!translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    m_translator = translator.release();
    QCoreApplication::installTranslator(m_translator);
    m_installed = catalogue;
}

} // namespace ui
