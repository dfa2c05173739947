// The stock age statement and its parameters; see Q_Relatorio.h.
//
// Four levels, from the inside out:
//   TM  one row per box taken (warehouse, line, kind, product and release filters), with
//       its age in whole days, its band, and whether it is expired or about to expire;
//   T   one row per line, product, band and age;
//   T2  one row per line and product: band columns, totals, expired and about-to-expire
//       columns, and the header texts;
//   the result adds the weighted average ages of the product, the report and the line.
#include "reports/Q_Relatorio.h"

#include "db/Query.h"

namespace reports {
namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Level 1: one row per box.
QStringList levelBoxes() {
    const QString age = QStringLiteral("(TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO))");
    QStringList lines;
    lines << QStringLiteral("                  FROM (SELECT V.SEQUENCIAL_LINHA,")
          << QStringLiteral("                               V.SEQUENCIAL_PRODUTO,")
          << QStringLiteral("                               V.CODIGO_PRODUTO,")
          << QStringLiteral("                               V.DESCRICAO_PRODUTO,")
          << QStringLiteral("                               V.PESO,")
          << QStringLiteral("                               LI.CODIGO_LINHA CODIGO_LINHA,")
          << QStringLiteral("                               LI.DESCRICAO DESCRICAO_LINHA,");
    for (int n = 1; n <= 6; ++n)
        lines << QStringLiteral("                               %1 WHEN %2 >= :DIAS_INCIAL_%3 AND %2 <= :DIAS_FINAL_%3 THEN %4")
                     .arg(n == 1 ? QStringLiteral("CASE") : QStringLiteral("    "), age, twoDigits(n)).arg(n);
    lines << QStringLiteral("                               END COLUNA_DIAS,")
          << QStringLiteral("                               %1 DIAS_PRODUCAO,").arg(age)
          << QStringLiteral("                               CASE WHEN V.DATA_VALIDADE < TRUNC(SYSDATE) THEN 1 ELSE 0 END CAIXAS_VENCIDAS,")
          << QStringLiteral("                               CASE WHEN V.DATA_VALIDADE < TRUNC(SYSDATE) THEN V.PESO ELSE 0 END PESO_VENCIDAS,")
          << QStringLiteral("                               CASE WHEN (V.DATA_VALIDADE >= TRUNC(SYSDATE)) AND (V.DATA_VALIDADE <= (TRUNC(SYSDATE) + :DIAS_VENCER) ) THEN 1 ELSE 0 END CAIXAS_A_VENCER,")
          << QStringLiteral("                               CASE WHEN (V.DATA_VALIDADE >= TRUNC(SYSDATE)) AND (V.DATA_VALIDADE <= (TRUNC(SYSDATE) + :DIAS_VENCER) ) THEN V.PESO ELSE 0 END PESO_A_VENCER")
          << QStringLiteral("                          FROM VELSO.V_POSICAO_ETIQUETA V,")
          << QStringLiteral("                               VELSO_MAT.ALMOXARIFADO A,")
          << QStringLiteral("                               VELSO_VEN.LINHA LI")
          << QStringLiteral("                         WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO")
          << QStringLiteral("                           AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA")
          << QStringLiteral("                           AND V.CANCELADO = 0")
          << QStringLiteral("                           AND V.EXPEDIDO = 0")
          << QStringLiteral("                           AND A.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0,A.CODIGO_EMPRESA , :CODIGO_EMPRESA)")
          << QStringLiteral("                           AND V.SEQUENCIAL_LINHA = DECODE(:LINHA, 0,V.SEQUENCIAL_LINHA, :LINHA)")
          << QStringLiteral("                           AND V.CODIGO_ALMOXARIFADO = DECODE(:ALMOXARIFADO, 0, V.CODIGO_ALMOXARIFADO, :ALMOXARIFADO)")
          << QStringLiteral("                           AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :TENDAL = 1) OR")
          << QStringLiteral("                                (V.TIPO_CLASSIFICACAO = 'CSO' AND :DESOSSA = 1) OR")
          << QStringLiteral("                                (V.TIPO_CLASSIFICACAO = 'MIU' AND :MIUDO = 1) OR")
          << QStringLiteral("                                (V.TIPO_CLASSIFICACAO = 'SUB' AND :SUBPRODUTO = 1))")
          << QStringLiteral("                           AND ((V.TIPO <> 'G') OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))")
          << QStringLiteral("                           AND V.CODIGO_PRODUTO = DECODE(:P_CODIGO_PRODUTO,0,TO_NUMBER(V.CODIGO_PRODUTO), :P_CODIGO_PRODUTO)) TM");
    return lines;
}

// Level 2: one row per line, product, band and age.
QStringList levelAges() {
    QStringList lines;
    lines << QStringLiteral("          FROM (SELECT SEQUENCIAL_LINHA,")
          << QStringLiteral("                       CODIGO_LINHA,")
          << QStringLiteral("                       CODIGO_LINHA||'- '||DESCRICAO_LINHA DESCRICAO_LINHA,")
          << QStringLiteral("                       SEQUENCIAL_PRODUTO,")
          << QStringLiteral("                       CODIGO_PRODUTO,")
          << QStringLiteral("                       DESCRICAO_PRODUTO,")
          << QStringLiteral("                       COLUNA_DIAS,")
          << QStringLiteral("                       DIAS_PRODUCAO,")
          << QStringLiteral("                       DIAS_PRODUCAO * SUM(NVL(PESO,0)) PESO_DIAS_PRODUCAO,")
          << QStringLiteral("                       COUNT(1) CAIXAS,")
          << QStringLiteral("                       SUM(NVL(PESO,0)) PESO,")
          << QStringLiteral("                       SUM(PESO_VENCIDAS) PESO_VENCIDAS,")
          << QStringLiteral("                       SUM(CAIXAS_VENCIDAS) CAIXAS_VENCIDAS,")
          << QStringLiteral("                       SUM(CAIXAS_A_VENCER) CAIXAS_A_VENCER,")
          << QStringLiteral("                       SUM(PESO_A_VENCER) PESO_A_VENCER");
    lines << levelBoxes();
    lines << QStringLiteral("                 GROUP BY SEQUENCIAL_LINHA,")
          << QStringLiteral("                          CODIGO_LINHA,")
          << QStringLiteral("                          DESCRICAO_LINHA,")
          << QStringLiteral("                          SEQUENCIAL_PRODUTO,")
          << QStringLiteral("                          CODIGO_PRODUTO,")
          << QStringLiteral("                          DESCRICAO_PRODUTO,")
          << QStringLiteral("                          COLUNA_DIAS,")
          << QStringLiteral("                          DIAS_PRODUCAO) T");
    return lines;
}

// Level 3: one row per line and product.
QStringList levelProducts() {
    QStringList lines;
    lines << QStringLiteral("  FROM (SELECT T.SEQUENCIAL_LINHA,")
          << QStringLiteral("               T.CODIGO_LINHA,")
          << QStringLiteral("               T.DESCRICAO_LINHA,")
          << QStringLiteral("               T.SEQUENCIAL_PRODUTO,")
          << QStringLiteral("               T.CODIGO_PRODUTO,")
          << QStringLiteral("               T.DESCRICAO_PRODUTO,");
    for (int n = 1; n <= 6; ++n) {
        const QString suffix = QLatin1String(SufixosFaixas[n - 1]);
        lines << QStringLiteral("               SUM(DECODE(T.COLUNA_DIAS,%1, T.CAIXAS - DECODE(:IMPRIMI_ETIQUETA_VENCIDA,1,0,T.CAIXAS_VENCIDAS) , 0)) CAIXAS_%2,")
                     .arg(n).arg(suffix)
              << QStringLiteral("               SUM(DECODE(T.COLUNA_DIAS,%1, T.PESO - DECODE(:IMPRIMI_ETIQUETA_VENCIDA,1,0,T.PESO_VENCIDAS), 0)) PESO_%2,")
                     .arg(n).arg(suffix);
    }
    lines << QStringLiteral("               SUM(CASE WHEN T.COLUNA_DIAS IN (1,2,3,4,5,6) THEN T.CAIXAS ELSE 0 END) - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, SUM(T.CAIXAS_VENCIDAS)) TOTAL_CAIXAS,")
          << QStringLiteral("               SUM(CASE WHEN T.COLUNA_DIAS IN (1,2,3,4,5,6) THEN T.PESO ELSE 0 END) - DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 1, 0, SUM(T.PESO_VENCIDAS)) TOTAL_PESO,")
          << QStringLiteral("               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0, SUM(T.CAIXAS_VENCIDAS)) CAIXAS_VENCIDAS,")
          << QStringLiteral("               DECODE(:IMPRIMI_ETIQUETA_VENCIDA, 0, 0, SUM(T.PESO_VENCIDAS)) PESO_VENCIDAS,")
          << QStringLiteral("               SUM(T.CAIXAS_A_VENCER) CAIXAS_A_VENCER,")
          << QStringLiteral("               SUM(T.PESO_A_VENCER) PESO_A_VENCER,")
          << QStringLiteral("               SUM(T.PESO_DIAS_PRODUCAO) PESO_DIAS_PRODUCAO,")
          << QStringLiteral("               dECODE(:CODIGO_EMPRESA, 0, '<Todas>', (SELECT '(' || TO_CHAR(CODIGO_EMPRESA,'09') || ') - ' || RAZAO_SOCIAL  FROM VELSO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA) ) P_EMPRESA,")
          << QStringLiteral("               DECODE(:LINHA,0, '<Todas>',DESCRICAO_LINHA  ) P_LINHA,")
          << QStringLiteral("               DECODE(:ALMOXARIFADO, 0, '<Todos>', (SELECT CODIGO_ALMOXARIFADO || ' - ' || NOME FROM VELSO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :ALMOXARIFADO)) P_ALMOXARIFADO,")
          << QStringLiteral("               SYSDATE P_DATA_ESTOQUE,")
          << QStringLiteral("               USER USUARIO,")
          << QStringLiteral("               'A ' || :DIAS_VENCER  || ' dias de Vencer' P_DIAS_VENCER");
    lines << levelAges();
    lines << QStringLiteral("         GROUP BY T.SEQUENCIAL_LINHA,")
          << QStringLiteral("                  T.CODIGO_LINHA,")
          << QStringLiteral("                  T.DESCRICAO_LINHA,")
          << QStringLiteral("                  T.SEQUENCIAL_PRODUTO,")
          << QStringLiteral("                  T.CODIGO_PRODUTO,")
          << QStringLiteral("                  T.DESCRICAO_PRODUTO) T2");
    return lines;
}

} // namespace

QStringList StatementRelatorioIdadeEstoque() {
    QStringList lines;
    // Each average is 0 for a row whose own total weight is not positive.
    lines << QStringLiteral("SELECT T2.*,")
          << QStringLiteral("       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND(T2.PESO_DIAS_PRODUCAO /(T2.TOTAL_PESO) ,2) END MEDIA_DIAS,")
          << QStringLiteral("       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND( SUM(T2.PESO_DIAS_PRODUCAO) OVER() / SUM(T2.TOTAL_PESO) OVER() ,2) END MEDIA_DIAS_GERAL,")
          << QStringLiteral("       CASE WHEN T2.TOTAL_PESO <= 0 THEN 0 ELSE ROUND( SUM(T2.PESO_DIAS_PRODUCAO) OVER(PARTITION BY T2.SEQUENCIAL_LINHA) / SUM(T2.TOTAL_PESO) OVER(PARTITION BY T2.SEQUENCIAL_LINHA) ,2) END MEDIA_DIAS_LINHA");
    lines << levelProducts();
    lines << QStringLiteral(" ORDER BY T2.CODIGO_LINHA, to_number(T2.CODIGO_PRODUTO)");
    return lines;
}

const QStringList& ParametrosRelatorioIdadeEstoque() {
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("ALMOXARIFADO"), QStringLiteral("LINHA"),
                            QStringLiteral("P_CODIGO_PRODUTO"), QStringLiteral("DIAS_VENCER"), QStringLiteral("TENDAL"),
                            QStringLiteral("DESOSSA"), QStringLiteral("MIUDO"), QStringLiteral("SUBPRODUTO"),
                            QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA")};
        for (int n = 1; n <= 6; ++n) list << QStringLiteral("DIAS_INCIAL_") + twoDigits(n);
        for (int n = 1; n <= 6; ++n) list << QStringLiteral("DIAS_FINAL_") + twoDigits(n);
        return list;
    }();
    return names;
}

const QStringList& ColunasRelatorioIdadeEstoque() {
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("SEQUENCIAL_LINHA"), QStringLiteral("CODIGO_LINHA"),
                            QStringLiteral("DESCRICAO_LINHA"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                            QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO")};
        for (const char* suffix : SufixosFaixas)
            list << QStringLiteral("CAIXAS_") + QLatin1String(suffix) << QStringLiteral("PESO_") + QLatin1String(suffix);
        list << QStringLiteral("TOTAL_CAIXAS") << QStringLiteral("TOTAL_PESO") << QStringLiteral("CAIXAS_VENCIDAS")
             << QStringLiteral("PESO_VENCIDAS") << QStringLiteral("CAIXAS_A_VENCER") << QStringLiteral("PESO_A_VENCER")
             << QStringLiteral("PESO_DIAS_PRODUCAO") << QStringLiteral("P_EMPRESA") << QStringLiteral("P_LINHA")
             << QStringLiteral("P_ALMOXARIFADO") << QStringLiteral("P_DATA_ESTOQUE") << QStringLiteral("USUARIO")
             << QStringLiteral("P_DIAS_VENCER") << QStringLiteral("MEDIA_DIAS") << QStringLiteral("MEDIA_DIAS_GERAL")
             << QStringLiteral("MEDIA_DIAS_LINHA");
        return list;
    }();
    return names;
}

FaixasDias FaixasPadrao() {
    return {FaixaDias{1, 15}, FaixaDias{16, 25}, FaixaDias{26, 35}, FaixaDias{36, 45}, FaixaDias{46, 65},
            FaixaDias{66, 9999}};
}

void BindRelatorioIdadeEstoque(db::Query& query, const FiltrosIdadeEstoque& filtros) {
    const auto flag = [](bool on) { return on ? 1.0 : 0.0; };
    query.paramByName(QStringLiteral("DIAS_VENCER")).setAsFloat(filtros.diasVencer);
    query.paramByName(QStringLiteral("ALMOXARIFADO")).setAsFloat(filtros.almoxarifado);
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(filtros.codigoEmpresa);
    query.paramByName(QStringLiteral("LINHA")).setAsFloat(filtros.linha);
    query.paramByName(QStringLiteral("TENDAL")).setAsFloat(flag(filtros.tendal));
    query.paramByName(QStringLiteral("DESOSSA")).setAsFloat(flag(filtros.desossa));
    query.paramByName(QStringLiteral("MIUDO")).setAsFloat(flag(filtros.miudo));
    query.paramByName(QStringLiteral("SUBPRODUTO")).setAsFloat(flag(filtros.subProduto));
    for (int n = 1; n <= 6; ++n) {
        query.paramByName(QStringLiteral("DIAS_INCIAL_") + twoDigits(n)).setAsFloat(0);
        query.paramByName(QStringLiteral("DIAS_FINAL_") + twoDigits(n)).setAsFloat(0);
    }
    query.paramByName(QStringLiteral("IMPRIMI_ETIQUETA_VENCIDA")).setAsFloat(flag(filtros.listarVencidas));
    db::Param& produto = query.paramByName(QStringLiteral("P_CODIGO_PRODUTO"));
    produto.setDataType(db::FieldType::Float);
    produto.setAsFloat(filtros.produto);
    for (int n = 1; n <= 6; ++n) {
        const auto& faixa = filtros.faixas[size_t(n - 1)];
        if (!faixa) continue;
        query.paramByName(QStringLiteral("DIAS_INCIAL_") + twoDigits(n)).setAsFloat(faixa->valorInicial);
        query.paramByName(QStringLiteral("DIAS_FINAL_") + twoDigits(n)).setAsFloat(faixa->valorFinal);
    }
}

} // namespace reports
