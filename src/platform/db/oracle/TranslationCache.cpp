// Process-wide cache of translations keyed by the statement text. Dropped whenever the
// set of registered routines changes, since a routine's name changes the translation.
#include "db/oracle/RoutineRegistry.h"
#include "db/oracle/Translator.h"

#include <QHash>
#include <QMutex>

namespace db::oracle {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const Translation>> entries;
    quint64 generation = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

constexpr qsizetype maxEntries = 4096;

} // namespace

std::shared_ptr<const Translation> translate(const QString& oracleText) {
    Cache& c = cache();
    const quint64 generation = routineGeneration();
    {
        QMutexLocker lock(&c.mutex);
        if (c.generation != generation) {
            c.entries.clear();
            c.generation = generation;
        }
        const auto it = c.entries.constFind(oracleText);
        if (it != c.entries.cend()) return it.value();
    }
    auto tr = std::make_shared<const Translation>(translateStatement(oracleText));
    if (tr->kind == Translation::Kind::SetRole) return tr;
    QMutexLocker lock(&c.mutex);
    if (c.generation == generation) {
        if (c.entries.size() >= maxEntries) c.entries.clear();
        c.entries.insert(oracleText, tr);
    }
    return tr;
}

} // namespace db::oracle
