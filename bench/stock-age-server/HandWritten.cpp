// The hand-written PostgreSQL form of the stock age statement: see HandWritten.h.
#include "HandWritten.h"

#include <QStringList>

namespace bench {

QString handWrittenStockAge() {
    const char* const suffixes[6] = {"01a15", "16a25", "26a35", "36a45", "46a65", "66a"};
    const int first[6] = {1, 16, 26, 36, 46, 66}, last[6] = {15, 25, 35, 45, 65, 9999};
    QString columns;
    for (int n = 0; n < 6; ++n)
        columns += QStringLiteral("coalesce(sum(caixas - caixas_vencidas) FILTER (WHERE dias BETWEEN %1 AND %2), 0) AS caixas_%3, "
                                  "coalesce(sum(peso - peso_vencidas) FILTER (WHERE dias BETWEEN %1 AND %2), 0) AS peso_%3, ")
                       .arg(first[n]).arg(last[n]).arg(QLatin1String(suffixes[n]));
    // boxes grouped by product and age first, then the ages summed into bands
    return QStringLiteral(
        "WITH r AS ("
        " SELECT v.sequencial_linha, li.codigo_linha, li.descricao AS linha, v.sequencial_produto, v.codigo_produto,"
        "  v.descricao_produto, h.d - v.data_producao::date AS dias, count(*) AS caixas, sum(coalesce(v.peso, 0)) AS peso,"
        "  count(*) FILTER (WHERE v.data_validade < h.d) AS caixas_vencidas,"
        "  coalesce(sum(v.peso) FILTER (WHERE v.data_validade < h.d), 0) AS peso_vencidas,"
        "  count(*) FILTER (WHERE v.data_validade >= h.d AND v.data_validade <= h.d + 5) AS caixas_a_vencer,"
        "  coalesce(sum(v.peso) FILTER (WHERE v.data_validade >= h.d AND v.data_validade <= h.d + 5), 0) AS peso_a_vencer"
        " FROM velso.v_posicao_etiqueta v"
        " JOIN velso_mat.almoxarifado a ON a.codigo_almoxarifado = v.codigo_almoxarifado"
        " JOIN velso_ven.linha li ON li.sequencial_linha = v.sequencial_linha"
        " CROSS JOIN (SELECT localtimestamp::date AS d) h"
        " WHERE v.cancelado = 0 AND v.expedido = 0 AND v.tipo_classificacao IN ('CCO', 'CSO', 'MIU', 'SUB')"
        "  AND (v.tipo <> 'G' OR v.liberado_saida = 0)"
        " GROUP BY 1, 2, 3, 4, 5, 6, 7),"
        " t AS ("
        " SELECT sequencial_linha, codigo_linha, codigo_linha || '- ' || linha AS descricao_linha, sequencial_produto,"
        "  codigo_produto, descricao_produto, %1"
        "  coalesce(sum(caixas - caixas_vencidas) FILTER (WHERE dias BETWEEN 1 AND 9999), 0) AS total_caixas,"
        "  coalesce(sum(peso - peso_vencidas) FILTER (WHERE dias BETWEEN 1 AND 9999), 0) AS total_peso,"
        "  0 AS caixas_vencidas, 0 AS peso_vencidas, sum(caixas_a_vencer) AS caixas_a_vencer,"
        "  sum(peso_a_vencer) AS peso_a_vencer, sum(dias * peso) AS peso_dias_producao"
        " FROM r GROUP BY 1, 2, 3, 4, 5, 6)"
        " SELECT t.*,"
        "  CASE WHEN total_peso <= 0 THEN 0 ELSE round(peso_dias_producao / total_peso, 2) END AS media_dias,"
        "  CASE WHEN total_peso <= 0 THEN 0 ELSE round(sum(peso_dias_producao) OVER () / sum(total_peso) OVER (), 2) END AS media_dias_geral,"
        "  CASE WHEN total_peso <= 0 THEN 0 ELSE round(sum(peso_dias_producao) OVER (PARTITION BY sequencial_linha)"
        "   / sum(total_peso) OVER (PARTITION BY sequencial_linha), 2) END AS media_dias_linha"
        " FROM t ORDER BY codigo_linha, codigo_produto")
        .arg(columns);
}

} // namespace bench
