// The native stock age statement; see NativeStatement.h.
#include "NativeStatement.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <QStringList>

namespace bench {
namespace {
const char* const kSuffixes[6] = {"01A15", "16A25", "26A35", "36A45", "46A65", "66A"};
}

QString nativeStockAgeSql() {
    QStringList bands;
    for (int n = 1; n <= 6; ++n) {
        bands << QStringLiteral("SUM(CASE WHEN COLUNA_DIAS = %1 THEN 1 - (CASE WHEN :vencidas = 1 THEN 0 ELSE VENCIDA END) ELSE 0 END) CAIXAS_%2")
                     .arg(n).arg(QLatin1String(kSuffixes[n - 1]))
              << QStringLiteral("SUM(CASE WHEN COLUNA_DIAS = %1 THEN PESO - (CASE WHEN :vencidas = 1 THEN 0 ELSE PESO_VENCIDO END) ELSE 0 END) PESO_%2")
                     .arg(n).arg(QLatin1String(kSuffixes[n - 1]));
    }
    QStringList columns;
    for (int n = 1; n <= 6; ++n)
        columns << QStringLiteral("WHEN :hoje - CAST(V.DATA_PRODUCAO AS INTEGER) BETWEEN :i%1 AND :f%1 THEN %1").arg(n);
    return QStringLiteral(R"(
WITH TM AS (
  SELECT V.SEQUENCIAL_LINHA, V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,
         COALESCE(V.PESO, 0) PESO, LI.CODIGO_LINHA, LI.DESCRICAO DESCRICAO_LINHA,
         :hoje - CAST(V.DATA_PRODUCAO AS INTEGER) IDADE,
         CASE %1 END COLUNA_DIAS,
         V.DATA_VALIDADE < :hoje VENCIDA,
         CASE WHEN V.DATA_VALIDADE < :hoje THEN V.PESO ELSE 0 END PESO_VENCIDO,
         V.DATA_VALIDADE >= :hoje AND V.DATA_VALIDADE <= :hoje + :dias A_VENCER
    FROM velso.V_POSICAO_ETIQUETA V
    JOIN velso_mat.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO
    JOIN velso_ven.LINHA LI ON LI.SEQUENCIAL_LINHA = V.SEQUENCIAL_LINHA
   WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0
     AND (:empresa = 0 OR A.CODIGO_EMPRESA = :empresa)
     AND (:linha = 0 OR V.SEQUENCIAL_LINHA = :linha)
     AND (:almoxarifado = 0 OR V.CODIGO_ALMOXARIFADO = :almoxarifado)
     AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :tendal = 1) OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :desossa = 1)
          OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :miudo = 1) OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :subproduto = 1))
     AND (V.TIPO <> 'G' OR V.LIBERADO_SAIDA = 0)
     AND (:produto = 0 OR CAST(V.CODIGO_PRODUTO AS REAL) = :produto)),
T2 AS (
  SELECT SEQUENCIAL_LINHA, CODIGO_LINHA, CODIGO_LINHA || '- ' || DESCRICAO_LINHA DESCRICAO_LINHA,
         SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_PRODUTO,
         %2,
         SUM(COLUNA_DIAS IS NOT NULL) - CASE WHEN :vencidas = 1 THEN 0 ELSE SUM(VENCIDA) END TOTAL_CAIXAS,
         SUM(CASE WHEN COLUNA_DIAS IS NOT NULL THEN PESO ELSE 0 END) - CASE WHEN :vencidas = 1 THEN 0 ELSE SUM(PESO_VENCIDO) END TOTAL_PESO,
         CASE WHEN :vencidas = 0 THEN 0 ELSE SUM(VENCIDA) END CAIXAS_VENCIDAS,
         CASE WHEN :vencidas = 0 THEN 0 ELSE SUM(PESO_VENCIDO) END PESO_VENCIDAS,
         SUM(A_VENCER) CAIXAS_A_VENCER,
         SUM(CASE WHEN A_VENCER THEN PESO ELSE 0 END) PESO_A_VENCER,
         SUM(IDADE * PESO) PESO_DIAS_PRODUCAO
    FROM TM
   GROUP BY SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO_LINHA, SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_PRODUTO)
SELECT T2.*,
       -- TO_CHAR(code, '09') for codes up to 99: a sign blank and two digits.
       CASE WHEN :empresa = 0 THEN '<Todas>' ELSE (SELECT '(' || printf('%%3s', printf('%%02d', CODIGO_EMPRESA)) || ') - ' || RAZAO_SOCIAL
                                                     FROM velso_fis.EMPRESA WHERE CODIGO_EMPRESA = :empresa) END P_EMPRESA,
       CASE WHEN :linha = 0 THEN '<Todas>' ELSE DESCRICAO_LINHA END P_LINHA,
       CASE WHEN :almoxarifado = 0 THEN '<Todos>' ELSE (SELECT CODIGO_ALMOXARIFADO || ' - ' || NOME
                                                          FROM velso_mat.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :almoxarifado) END P_ALMOXARIFADO,
       :agora P_DATA_ESTOQUE, 'VELSO' USUARIO, 'A ' || :dias || ' dias de Vencer' P_DIAS_VENCER,
       CASE WHEN TOTAL_PESO <= 0 THEN 0 ELSE ROUND(PESO_DIAS_PRODUCAO / TOTAL_PESO, 2) END MEDIA_DIAS,
       CASE WHEN TOTAL_PESO <= 0 THEN 0 ELSE ROUND(SUM(PESO_DIAS_PRODUCAO) OVER () / SUM(TOTAL_PESO) OVER (), 2) END MEDIA_DIAS_GERAL,
       CASE WHEN TOTAL_PESO <= 0 THEN 0 ELSE ROUND(SUM(PESO_DIAS_PRODUCAO) OVER (PARTITION BY SEQUENCIAL_LINHA)
                                                 / SUM(TOTAL_PESO) OVER (PARTITION BY SEQUENCIAL_LINHA), 2) END MEDIA_DIAS_LINHA
  FROM T2
 ORDER BY CODIGO_LINHA, CAST(CODIGO_PRODUTO AS REAL)
)").arg(columns.join(QLatin1Char(' ')), bands.join(QStringLiteral(",\n         ")));
}

int runNativeStockAge(sqlite3* db, const reports::FiltrosIdadeEstoque& f, double today) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = nativeStockAgeSql().toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)));
    const auto bind = [stmt](const char* name, double v) {
        const int index = sqlite3_bind_parameter_index(stmt, name);
        if (index > 0) sqlite3_bind_double(stmt, index, v);
    };
    const auto flag = [](bool on) { return on ? 1.0 : 0.0; };
    bind(":hoje", today);
    bind(":agora", today + 0.5);
    bind(":dias", f.diasVencer);
    bind(":empresa", f.codigoEmpresa);
    bind(":linha", f.linha);
    bind(":almoxarifado", f.almoxarifado);
    bind(":produto", f.produto);
    bind(":tendal", flag(f.tendal));
    bind(":desossa", flag(f.desossa));
    bind(":miudo", flag(f.miudo));
    bind(":subproduto", flag(f.subProduto));
    bind(":vencidas", flag(f.listarVencidas));
    for (int n = 1; n <= 6; ++n) {
        const auto& faixa = f.faixas[size_t(n - 1)];
        bind(QStringLiteral(":i%1").arg(n).toLatin1().constData(), faixa ? faixa->valorInicial : 0.0);
        bind(QStringLiteral(":f%1").arg(n).toLatin1().constData(), faixa ? faixa->valorFinal : 0.0);
    }
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Read every column, as a client fetching the rows does.
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) (void)sqlite3_column_text(stmt, c);
            else (void)sqlite3_column_double(stmt, c);
        ++rows;
    }
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (!error.isEmpty()) throw db::Error(error);
    return rows;
}

} // namespace bench
