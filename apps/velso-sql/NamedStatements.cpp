// Named statements; see NamedStatements.h.
#include "NamedStatements.h"
#include "CommandLine.h"

#include "reports/Q_Relatorio.h"

#include <QStringList>
#include <functional>
#include <map>

namespace velsosql {
namespace {

QString stockAge() {
    QString text = reports::StatementRelatorioIdadeEstoque().join(QLatin1Char('\n')) + QLatin1Char('\n');
    text += QStringLiteral("-- parameters: ") + reports::ParametrosRelatorioIdadeEstoque().join(QStringLiteral(", ")) +
            QLatin1Char('\n');
    return text;
}

} // namespace

QString namedStatement(const QString& name) {
    static const std::map<QString, std::function<QString()>> statements = {
        {QStringLiteral("stock-age"), stockAge},
    };
    const auto it = statements.find(name);
    if (it == statements.end()) throw UsageError(QStringLiteral("unknown statement '%1' (known: stock-age)").arg(name));
    return it->second();
}

} // namespace velsosql
