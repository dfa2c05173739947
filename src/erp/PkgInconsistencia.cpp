// VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL: the accounting inconsistencies of pending
// accounting items, recorded for the listing window and reset after it; see
// PackageRoutines.h. Each rule below is one kind of problem and one listing row.
#include "erp/NativeDb.h"
#include "erp/PackageRoutines.h"

namespace erp {
namespace {

const AccountingRule kRules[] = {
    {"P.CONTA_DEBITO IS NULL", "'Conta contábil de débito não informada.'"},
    {"P.CONTA_CREDITO IS NULL", "'Conta contábil de crédito não informada.'"},
    {"P.CONTA_DEBITO = P.CONTA_CREDITO",
     "'Conta de débito igual à conta de crédito (' || P.CONTA_DEBITO || ').'"},
    {"P.VALOR IS NULL OR P.VALOR <= 0", "'Valor do lançamento não informado ou não positivo.'"},
};

const char* const kCompanyFilter = "(?1 IS NULL OR P.CODIGO_EMPRESA = ?1)";

void bindCompany(native::Statement& statement, std::optional<double> company) {
    if (company) statement.bindDouble(1, *company);
    else statement.bindNull(1);
}

} // namespace

const std::vector<AccountingRule>& accountingRules() {
    static const std::vector<AccountingRule> rules(std::begin(kRules), std::end(kRules));
    return rules;
}

QString accountingCheckMessage(const QString& problems) {
    return QStringLiteral("ORA-20500: CTB_ONLINE - Existem %1 lançamento(s) contábil(eis) com inconsistências.")
        .arg(problems);
}

int resetAccountingInconsistencies(sqlite3* db, std::optional<double> company) {
    native::Statement remove(db, QStringLiteral(
        "DELETE FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO AS P WHERE %1").arg(QLatin1String(kCompanyFilter)));
    bindCompany(remove, company);
    remove.run();
    return sqlite3_changes(db);
}

int recordAccountingInconsistencies(sqlite3* db, std::optional<double> company) {
    resetAccountingInconsistencies(db, company);
    int recorded = 0;
    for (const AccountingRule& rule : kRules) {
        native::Statement insert(db, QStringLiteral(
            "INSERT INTO velso_fis.INCONSISTENCIA_CONTABILIZACAO "
            "  (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
            "SELECT P.CODIGO_EMPRESA, P.DATA, P.CHAVE, P.ESPECIE, P.DOCUMENTO, %1 "
            "  FROM velso_fis.CONTABILIZACAO_PENDENTE P WHERE (%2) AND %3 ORDER BY P.CHAVE")
            .arg(QString::fromUtf8(rule.description), QLatin1String(rule.condition), QLatin1String(kCompanyFilter)));
        bindCompany(insert, company);
        insert.run();
        recorded += sqlite3_changes(db);
    }
    return recorded;
}

int countAccountingInconsistencies(sqlite3* db, std::optional<double> company) {
    QStringList conditions;
    for (const AccountingRule& rule : kRules) conditions << QStringLiteral("(%1)").arg(QLatin1String(rule.condition));
    native::Statement count(db, QStringLiteral(
        "SELECT COUNT(*) FROM velso_fis.CONTABILIZACAO_PENDENTE P WHERE (%1) AND %2")
        .arg(conditions.join(QStringLiteral(" OR ")), QLatin1String(kCompanyFilter)));
    bindCompany(count, company);
    count.step();
    return int(count.columnInt(0));
}

} // namespace erp
