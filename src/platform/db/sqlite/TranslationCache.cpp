// A connection's cache of translations keyed by the statement text: see Translator.h.
// Dropped whenever the connection declares another routine, since a routine's name
// changes the translation, and by the connection after DDL; bounded, so a program that builds many texts cannot grow it.
#include "db/sqlite/Translator.h"

namespace db::sqlite {

namespace {

constexpr qsizetype maxEntries = 4096;

} // namespace

std::shared_ptr<const Translation> TranslationCache::translate(const QString& oracleText) {
    if (m_generation != m_routines.generation()) {
        m_entries.clear();
        m_generation = m_routines.generation();
    }
    const auto it = m_entries.constFind(oracleText);
    if (it != m_entries.cend()) return it.value();
    auto tr = std::make_shared<const Translation>(translateStatement(oracleText, m_routines, m_catalog));
    if (tr->kind == Translation::Kind::SetRole) return tr;
    if (m_entries.size() >= maxEntries) m_entries.clear();
    m_entries.insert(oracleText, tr);
    return tr;
}

} // namespace db::sqlite
