// The header echo of a run without rows; see EcoFiltros.h.
#include "reports/EcoFiltros.h"

#include "db/Query.h"

namespace reports {

namespace {

// The statement's echo expressions; the product line's text is built as the statement
// builds DESCRICAO_LINHA.
const char* const kEco[] = {
    "SELECT DECODE(:CODIGO_EMPRESA, 0, '<Todas>', (SELECT '(' || TO_CHAR(CODIGO_EMPRESA,'09') || ') - ' || RAZAO_SOCIAL"
    "  FROM VELSO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)) P_EMPRESA,",
    "       DECODE(:LINHA, 0, '<Todas>', (SELECT CODIGO_LINHA || '- ' || DESCRICAO FROM VELSO_VEN.LINHA"
    "  WHERE SEQUENCIAL_LINHA = :LINHA)) P_LINHA,",
    "       DECODE(:ALMOXARIFADO, 0, '<Todos>', (SELECT CODIGO_ALMOXARIFADO || ' - ' || NOME FROM VELSO_MAT.ALMOXARIFADO"
    "  WHERE CODIGO_ALMOXARIFADO = :ALMOXARIFADO)) P_ALMOXARIFADO,",
    "       SYSDATE P_DATA_ESTOQUE,",
    "       USER USUARIO,",
    "       'A ' || :DIAS_VENCER || ' dias de Vencer' P_DIAS_VENCER",
    "  FROM DUAL",
};

} // namespace

QVariantHash EcoFiltrosIdadeEstoque(db::Query& relatorio) {
    db::Query eco(relatorio.databaseName());
    for (const char* line : kEco) eco.sql().add(QString::fromUtf8(line));
    for (const char* name : {"CODIGO_EMPRESA", "LINHA", "ALMOXARIFADO", "DIAS_VENCER"})
        eco.paramByName(QLatin1String(name)).setAsFloat(relatorio.paramByName(QLatin1String(name)).value().toDouble());
    eco.open();
    QVariantHash valores;
    const QStringList nomes = eco.fieldNames();
    for (int c = 0; c < nomes.size(); ++c) valores.insert(nomes[c].toUpper(), eco.field(c).value());
    return valores;
}

} // namespace reports
