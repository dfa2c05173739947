// The native stock age statement; see NativeStatement.h.
#include "NativeStatement.h"

#include "db/Error.h"

#include <sqlite3.h>

#include <QHash>
#include <QStringList>
#include <cmath>

namespace bench {
namespace {

// The pivot of one band: boxes or weight of the groups in band n, less the expired ones
// unless they are listed; `from` qualifies the group columns ("T." or nothing).
QString bandColumns(int n, const QString& from = {}) {
    const QString suffix = QLatin1String(reports::SufixosFaixas[n - 1]);
    return QStringLiteral("SUM(CASE WHEN %3COLUNA_DIAS = %1 THEN %3CAIXAS - CASE WHEN :vencidas = 1 THEN 0 ELSE %3CAIXAS_VENCIDAS END ELSE 0 END) CAIXAS_%2,\n"
                          "       SUM(CASE WHEN %3COLUNA_DIAS = %1 THEN %3PESO - CASE WHEN :vencidas = 1 THEN 0 ELSE %3PESO_VENCIDAS END ELSE 0 END) PESO_%2")
        .arg(QString::number(n), suffix, from);
}

// The statement's text, level by level, with SQLite's expressions in place of the
// dialect's: TRUNC of a day count is its whole part, DECODE a CASE, NVL IFNULL, the
// server's day and time binds of their own.
QString sameShapeSql() {
    const QString age = QStringLiteral("(:hoje - CAST(V.DATA_PRODUCAO AS INTEGER))");
    QStringList bandOfBox, pivots;
    for (int n = 1; n <= 6; ++n) {
        bandOfBox << QStringLiteral("WHEN %1 >= :i%2 AND %1 <= :f%2 THEN %2").arg(age).arg(n);
        pivots << bandColumns(n, QStringLiteral("T."));
    }
    return QStringLiteral(R"(
SELECT T2.*,
       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND(T2.PESO_DIAS_PRODUCAO * 1.0 / T2.TOTAL_PESO, 2) END MEDIA_DIAS,
       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND(SUM(T2.PESO_DIAS_PRODUCAO) OVER () * 1.0 / SUM(T2.TOTAL_PESO) OVER (), 2) END MEDIA_DIAS_GERAL,
       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND(SUM(T2.PESO_DIAS_PRODUCAO) OVER (PARTITION BY T2.SEQUENCIAL_LINHA) * 1.0
                                                    / SUM(T2.TOTAL_PESO) OVER (PARTITION BY T2.SEQUENCIAL_LINHA), 2) END MEDIA_DIAS_LINHA
  FROM (SELECT T.SEQUENCIAL_LINHA, T.CODIGO_LINHA, T.DESCRICAO_LINHA, T.SEQUENCIAL_PRODUTO, T.CODIGO_PRODUTO, T.DESCRICAO_PRODUTO,
       {BAND_COLUMNS},
       SUM(CASE WHEN T.COLUNA_DIAS IN (1,2,3,4,5,6) THEN T.CAIXAS ELSE 0 END) - CASE WHEN :vencidas = 1 THEN 0 ELSE SUM(T.CAIXAS_VENCIDAS) END TOTAL_CAIXAS,
       SUM(CASE WHEN T.COLUNA_DIAS IN (1,2,3,4,5,6) THEN T.PESO ELSE 0 END) - CASE WHEN :vencidas = 1 THEN 0 ELSE SUM(T.PESO_VENCIDAS) END TOTAL_PESO,
       CASE WHEN :vencidas = 0 THEN 0 ELSE SUM(T.CAIXAS_VENCIDAS) END CAIXAS_VENCIDAS,
       CASE WHEN :vencidas = 0 THEN 0 ELSE SUM(T.PESO_VENCIDAS) END PESO_VENCIDAS,
       SUM(T.CAIXAS_A_VENCER) CAIXAS_A_VENCER,
       SUM(T.PESO_A_VENCER) PESO_A_VENCER,
       SUM(T.PESO_DIAS_PRODUCAO) PESO_DIAS_PRODUCAO,
       CASE WHEN :empresa = 0 THEN '<Todas>' ELSE (SELECT '(' || printf('%3s', printf('%02d', CODIGO_EMPRESA)) || ') - ' || RAZAO_SOCIAL
                                                     FROM velso_fis.EMPRESA WHERE CODIGO_EMPRESA = :empresa) END P_EMPRESA,
       CASE WHEN :linha = 0 THEN '<Todas>' ELSE DESCRICAO_LINHA END P_LINHA,
       CASE WHEN :almoxarifado = 0 THEN '<Todos>' ELSE (SELECT CODIGO_ALMOXARIFADO || ' - ' || NOME
                                                          FROM velso_mat.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :almoxarifado) END P_ALMOXARIFADO,
       :agora P_DATA_ESTOQUE, 'VELSO' USUARIO, 'A ' || :dias || ' dias de Vencer' P_DIAS_VENCER
  FROM (SELECT SEQUENCIAL_LINHA, CODIGO_LINHA, CODIGO_LINHA || '- ' || DESCRICAO_LINHA DESCRICAO_LINHA,
               SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_PRODUTO, COLUNA_DIAS, DIAS_PRODUCAO,
               DIAS_PRODUCAO * SUM(IFNULL(PESO, 0)) PESO_DIAS_PRODUCAO, COUNT(1) CAIXAS, SUM(IFNULL(PESO, 0)) PESO,
               SUM(PESO_VENCIDAS) PESO_VENCIDAS, SUM(CAIXAS_VENCIDAS) CAIXAS_VENCIDAS,
               SUM(CAIXAS_A_VENCER) CAIXAS_A_VENCER, SUM(PESO_A_VENCER) PESO_A_VENCER
          FROM (SELECT V.SEQUENCIAL_LINHA, V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO, V.PESO,
                       LI.CODIGO_LINHA CODIGO_LINHA, LI.DESCRICAO DESCRICAO_LINHA,
                       CASE {BAND_OF_BOX} END COLUNA_DIAS,
                       {AGE} DIAS_PRODUCAO,
                       CASE WHEN V.DATA_VALIDADE < :hoje THEN 1 ELSE 0 END CAIXAS_VENCIDAS,
                       CASE WHEN V.DATA_VALIDADE < :hoje THEN V.PESO ELSE 0 END PESO_VENCIDAS,
                       CASE WHEN V.DATA_VALIDADE >= :hoje AND V.DATA_VALIDADE <= :hoje + :dias THEN 1 ELSE 0 END CAIXAS_A_VENCER,
                       CASE WHEN V.DATA_VALIDADE >= :hoje AND V.DATA_VALIDADE <= :hoje + :dias THEN V.PESO ELSE 0 END PESO_A_VENCER
                  FROM velso.V_POSICAO_ETIQUETA V, velso_mat.ALMOXARIFADO A, velso_ven.LINHA LI
                 WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
                   AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA
                   AND V.CANCELADO = 0
                   AND V.EXPEDIDO = 0
                   AND A.CODIGO_EMPRESA = CASE WHEN :empresa = 0 THEN A.CODIGO_EMPRESA ELSE :empresa END
                   AND V.SEQUENCIAL_LINHA = CASE WHEN :linha = 0 THEN V.SEQUENCIAL_LINHA ELSE :linha END
                   AND V.CODIGO_ALMOXARIFADO = CASE WHEN :almoxarifado = 0 THEN V.CODIGO_ALMOXARIFADO ELSE :almoxarifado END
                   AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :tendal = 1) OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :desossa = 1)
                        OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :miudo = 1) OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :subproduto = 1))
                   AND ((V.TIPO <> 'G') OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))
                   AND V.CODIGO_PRODUTO = CASE WHEN :produto = 0 THEN CAST(V.CODIGO_PRODUTO AS REAL) ELSE :produto END) TM
         GROUP BY SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO_LINHA, SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_PRODUTO,
                  COLUNA_DIAS, DIAS_PRODUCAO) T
 GROUP BY T.SEQUENCIAL_LINHA, T.CODIGO_LINHA, T.DESCRICAO_LINHA, T.SEQUENCIAL_PRODUTO, T.CODIGO_PRODUTO, T.DESCRICAO_PRODUTO) T2
 ORDER BY T2.CODIGO_LINHA, CAST(T2.CODIGO_PRODUTO AS REAL)
)")
        .replace(QLatin1String("{BAND_OF_BOX}"), bandOfBox.join(QLatin1Char(' ')))
        .replace(QLatin1String("{BAND_COLUMNS}"), pivots.join(QStringLiteral(",\n       ")))
        .replace(QLatin1String("{AGE}"), age);
}

QString rewrittenSql() {
    QStringList bands, columns;
    for (int n = 1; n <= 6; ++n) {
        bands << bandColumns(n);
        columns << QStringLiteral("WHEN IDADE >= :i%1 AND IDADE <= :f%1 THEN %1").arg(n);
    }
    return QStringLiteral(R"(
WITH G AS (
  SELECT V.SEQUENCIAL_LINHA, V.SEQUENCIAL_PRODUTO, :hoje - CAST(V.DATA_PRODUCAO AS INTEGER) IDADE,
         V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO,
         COUNT(*) CAIXAS,
         TOTAL(V.PESO) PESO,
         TOTAL(V.DATA_VALIDADE < :hoje) CAIXAS_VENCIDAS,
         TOTAL(CASE WHEN V.DATA_VALIDADE < :hoje THEN V.PESO END) PESO_VENCIDAS,
         TOTAL(V.DATA_VALIDADE >= :hoje AND V.DATA_VALIDADE <= :hoje + :dias) CAIXAS_A_VENCER,
         TOTAL(CASE WHEN V.DATA_VALIDADE >= :hoje AND V.DATA_VALIDADE <= :hoje + :dias THEN V.PESO END) PESO_A_VENCER
    FROM velso.V_POSICAO_ETIQUETA V
    JOIN velso_mat.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO
   WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0
     AND A.CODIGO_EMPRESA = CASE WHEN :empresa = 0 THEN A.CODIGO_EMPRESA ELSE :empresa END
     AND V.SEQUENCIAL_LINHA = CASE WHEN :linha = 0 THEN V.SEQUENCIAL_LINHA ELSE :linha END
     AND V.CODIGO_ALMOXARIFADO = CASE WHEN :almoxarifado = 0 THEN V.CODIGO_ALMOXARIFADO ELSE :almoxarifado END
     AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :tendal = 1) OR (V.TIPO_CLASSIFICACAO = 'CSO' AND :desossa = 1)
          OR (V.TIPO_CLASSIFICACAO = 'MIU' AND :miudo = 1) OR (V.TIPO_CLASSIFICACAO = 'SUB' AND :subproduto = 1))
     AND (V.TIPO <> 'G' OR V.LIBERADO_SAIDA = 0)
     AND (:produto = 0 OR V.CODIGO_PRODUTO = :produto)
   GROUP BY V.SEQUENCIAL_LINHA, V.SEQUENCIAL_PRODUTO, IDADE, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO),
B AS (
  SELECT G.*, CASE {BAND_OF_AGE} END COLUNA_DIAS FROM G),
T2 AS (
  SELECT B.SEQUENCIAL_LINHA, LI.CODIGO_LINHA, LI.CODIGO_LINHA || '- ' || LI.DESCRICAO DESCRICAO_LINHA,
         B.SEQUENCIAL_PRODUTO, B.CODIGO_PRODUTO, B.DESCRICAO_PRODUTO,
         {BAND_COLUMNS},
         TOTAL(CASE WHEN COLUNA_DIAS IS NOT NULL THEN CAIXAS ELSE 0 END) - CASE WHEN :vencidas = 1 THEN 0 ELSE TOTAL(CAIXAS_VENCIDAS) END TOTAL_CAIXAS,
         TOTAL(CASE WHEN COLUNA_DIAS IS NOT NULL THEN PESO ELSE 0 END) - CASE WHEN :vencidas = 1 THEN 0 ELSE TOTAL(PESO_VENCIDAS) END TOTAL_PESO,
         CASE WHEN :vencidas = 0 THEN 0 ELSE TOTAL(CAIXAS_VENCIDAS) END CAIXAS_VENCIDAS,
         CASE WHEN :vencidas = 0 THEN 0 ELSE TOTAL(PESO_VENCIDAS) END PESO_VENCIDAS,
         TOTAL(CAIXAS_A_VENCER) CAIXAS_A_VENCER,
         TOTAL(PESO_A_VENCER) PESO_A_VENCER,
         TOTAL(IDADE * PESO) PESO_DIAS_PRODUCAO
    FROM B JOIN velso_ven.LINHA LI ON LI.SEQUENCIAL_LINHA = B.SEQUENCIAL_LINHA
   GROUP BY B.SEQUENCIAL_LINHA, B.SEQUENCIAL_PRODUTO, B.CODIGO_PRODUTO, B.DESCRICAO_PRODUTO)
SELECT T2.*,
       CASE WHEN :empresa = 0 THEN '<Todas>' ELSE (SELECT '(' || printf('%3s', printf('%02d', CODIGO_EMPRESA)) || ') - ' || RAZAO_SOCIAL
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
)")
        .replace(QLatin1String("{BAND_OF_AGE}"), columns.join(QLatin1Char(' ')))
        .replace(QLatin1String("{BAND_COLUMNS}"), bands.join(QStringLiteral(",\n         ")));
}

} // namespace

QString nativeStockAgeSql(NativeForm form) { return form == NativeForm::SameShape ? sameShapeSql() : rewrittenSql(); }

std::vector<ProductTotals> runNativeStockAge(sqlite3* db, NativeForm form, const reports::FiltrosIdadeEstoque& f,
                                             double today) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = nativeStockAgeSql(form).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)));
    // Whole numbers as integers, as the driver binds them.
    const auto bind = [stmt](const char* name, double v) {
        const int index = sqlite3_bind_parameter_index(stmt, name);
        if (index <= 0) return;
        if (v == std::trunc(v) && std::fabs(v) < 9e15) sqlite3_bind_int64(stmt, index, sqlite3_int64(v));
        else sqlite3_bind_double(stmt, index, v);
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
    QHash<QString, int> column;
    for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
        column.insert(QString::fromUtf8(sqlite3_column_name(stmt, c)), c);
    const auto num = [&](const QString& name) { return sqlite3_column_double(stmt, column.value(name)); };
    std::vector<ProductTotals> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Read every column, as a client fetching the rows does.
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) (void)sqlite3_column_text(stmt, c);
        rows.push_back(totalsOf(num));
    }
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (!error.isEmpty()) throw db::Error(error);
    return rows;
}

} // namespace bench
