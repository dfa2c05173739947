// The boxes of a stock age cell; see Q_EtiquetasFaixa.h. The inner level repeats the
// stock age statement's box level condition for condition (band CASE, expiry flags,
// joins, filters); the outer level keeps the boxes of the cell asked for.
#include "reports/Q_EtiquetasFaixa.h"

#include "db/Query.h"

#include <QHash>
#include <stdexcept>

namespace reports {
namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

const QString kPrefixo = QStringLiteral("etiquetas:");

// The cell kinds as the link and the statement's :CELULA name them.
struct TipoCelula {
    CelulaIdadeEstoque::Tipo tipo;
    const char* nome;
    double codigo;
};
constexpr TipoCelula kTipos[] = {{CelulaIdadeEstoque::Tipo::Faixa, "faixa", 1},
                                 {CelulaIdadeEstoque::Tipo::Vencidas, "vencidas", 2},
                                 {CelulaIdadeEstoque::Tipo::AVencer, "avencer", 3}};

const TipoCelula& tipoDe(CelulaIdadeEstoque::Tipo tipo) {
    for (const TipoCelula& t : kTipos)
        if (t.tipo == tipo) return t;
    throw std::invalid_argument("Unknown stock age cell kind");
}

QString numero(double v) { return QString::number(v, 'g', 17); }

} // namespace

QString CelulaIdadeEstoque::link() const {
    const TipoCelula& t = tipoDe(tipo);
    return kPrefixo + QLatin1String(t.nome) + QLatin1Char('=') + (tipo == Tipo::Faixa ? QString::number(faixa) : QStringLiteral("1")) +
           QStringLiteral(";linha=") + numero(linha) + QStringLiteral(";produto=") + numero(produto) +
           QStringLiteral(";seqproduto=") + numero(sequencialProduto);
}

std::optional<CelulaIdadeEstoque> CelulaIdadeEstoque::fromLink(const QString& link) {
    if (!link.startsWith(kPrefixo)) return std::nullopt;
    QHash<QString, double> partes;
    for (const QString& parte : link.mid(kPrefixo.size()).split(QLatin1Char(';'))) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        bool ok = false;
        const double valor = igual < 0 ? 0 : parte.mid(igual + 1).toDouble(&ok);
        if (!ok) return std::nullopt;   // "{FIELD}" of an empty value, or no value at all
        partes.insert(parte.left(igual), valor);
    }
    CelulaIdadeEstoque celula;
    bool achou = false;
    for (const TipoCelula& t : kTipos)
        if (partes.contains(QLatin1String(t.nome))) {
            celula.tipo = t.tipo;
            achou = true;
            if (t.tipo == Tipo::Faixa) celula.faixa = int(partes.value(QLatin1String(t.nome)));
        }
    if (!achou || !partes.contains(QStringLiteral("linha"))) return std::nullopt;
    celula.linha = partes.value(QStringLiteral("linha"));
    celula.produto = partes.value(QStringLiteral("produto"));
    celula.sequencialProduto = partes.value(QStringLiteral("seqproduto"));
    return celula;
}

QString ModeloLinkColuna(const QString& field, bool doProduto) {
    QString celula;
    for (int n = 1; n <= 6; ++n) {
        const QString sufixo = QLatin1String(SufixosFaixas[n - 1]);
        if (field == QStringLiteral("CAIXAS_") + sufixo || field == QStringLiteral("PESO_") + sufixo)
            celula = QStringLiteral("faixa=%1").arg(n);
    }
    if (field == QStringLiteral("CAIXAS_VENCIDAS") || field == QStringLiteral("PESO_VENCIDAS"))
        celula = QStringLiteral("vencidas=1");
    if (field == QStringLiteral("CAIXAS_A_VENCER") || field == QStringLiteral("PESO_A_VENCER"))
        celula = QStringLiteral("avencer=1");
    if (celula.isEmpty()) return {};
    return kPrefixo + celula + QStringLiteral(";linha={SEQUENCIAL_LINHA}") +
           (doProduto ? QStringLiteral(";produto={CODIGO_PRODUTO};seqproduto={SEQUENCIAL_PRODUTO}")
                      : QStringLiteral(";produto=0;seqproduto=0"));
}

QStringList StatementEtiquetasFaixa() {
    const QString age = QStringLiteral("(TRUNC(SYSDATE) - TRUNC(V.DATA_PRODUCAO))");
    QStringList lines;
    lines << QStringLiteral("SELECT TM.SEQUENCIAL_ETIQUETA,")
          << QStringLiteral("       TM.CODIGO_ALMOXARIFADO,")
          << QStringLiteral("       TM.DATA_PRODUCAO,")
          << QStringLiteral("       TM.DATA_VALIDADE,")
          << QStringLiteral("       TM.DIAS_PRODUCAO,")
          << QStringLiteral("       TM.PESO")
          << QStringLiteral("  FROM (SELECT V.SEQUENCIAL_ETIQUETA,")
          << QStringLiteral("               V.CODIGO_ALMOXARIFADO,")
          << QStringLiteral("               V.DATA_PRODUCAO,")
          << QStringLiteral("               V.DATA_VALIDADE,")
          << QStringLiteral("               NVL(V.PESO,0) PESO,");
    for (int n = 1; n <= 6; ++n)
        lines << QStringLiteral("               %1 WHEN %2 >= :DIAS_INCIAL_%3 AND %2 <= :DIAS_FINAL_%3 THEN %4")
                     .arg(n == 1 ? QStringLiteral("CASE") : QStringLiteral("    "), age, twoDigits(n)).arg(n);
    lines << QStringLiteral("               END COLUNA_DIAS,")
          << QStringLiteral("               %1 DIAS_PRODUCAO,").arg(age)
          << QStringLiteral("               CASE WHEN V.DATA_VALIDADE < TRUNC(SYSDATE) THEN 1 ELSE 0 END VENCIDA,")
          << QStringLiteral("               CASE WHEN (V.DATA_VALIDADE >= TRUNC(SYSDATE)) AND (V.DATA_VALIDADE <= (TRUNC(SYSDATE) + :DIAS_VENCER) ) THEN 1 ELSE 0 END A_VENCER")
          << QStringLiteral("          FROM VELSO.V_POSICAO_ETIQUETA V,")
          << QStringLiteral("               VELSO_MAT.ALMOXARIFADO A,")
          << QStringLiteral("               VELSO_VEN.LINHA LI")
          << QStringLiteral("         WHERE V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO")
          << QStringLiteral("           AND V.SEQUENCIAL_LINHA = LI.SEQUENCIAL_LINHA")
          << QStringLiteral("           AND V.CANCELADO = 0")
          << QStringLiteral("           AND V.EXPEDIDO = 0")
          << QStringLiteral("           AND A.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0,A.CODIGO_EMPRESA , :CODIGO_EMPRESA)")
          << QStringLiteral("           AND V.SEQUENCIAL_LINHA = DECODE(:LINHA, 0,V.SEQUENCIAL_LINHA, :LINHA)")
          << QStringLiteral("           AND V.CODIGO_ALMOXARIFADO = DECODE(:ALMOXARIFADO, 0, V.CODIGO_ALMOXARIFADO, :ALMOXARIFADO)")
          << QStringLiteral("           AND ((V.TIPO_CLASSIFICACAO = 'CCO' AND :TENDAL = 1) OR")
          << QStringLiteral("                (V.TIPO_CLASSIFICACAO = 'CSO' AND :DESOSSA = 1) OR")
          << QStringLiteral("                (V.TIPO_CLASSIFICACAO = 'MIU' AND :MIUDO = 1) OR")
          << QStringLiteral("                (V.TIPO_CLASSIFICACAO = 'SUB' AND :SUBPRODUTO = 1))")
          << QStringLiteral("           AND ((V.TIPO <> 'G') OR (V.TIPO = 'G' AND V.LIBERADO_SAIDA = 0))")
          << QStringLiteral("           AND V.CODIGO_PRODUTO = DECODE(:P_CODIGO_PRODUTO,0,TO_NUMBER(V.CODIGO_PRODUTO), :P_CODIGO_PRODUTO)")
          << QStringLiteral("           AND V.SEQUENCIAL_PRODUTO = DECODE(:SEQUENCIAL_PRODUTO,0,V.SEQUENCIAL_PRODUTO, :SEQUENCIAL_PRODUTO)) TM")
          << QStringLiteral(" WHERE (:CELULA = 1 AND TM.COLUNA_DIAS = :FAIXA AND (TM.VENCIDA = 0 OR :IMPRIMI_ETIQUETA_VENCIDA = 1))")
          << QStringLiteral("    OR (:CELULA = 2 AND TM.VENCIDA = 1 AND :IMPRIMI_ETIQUETA_VENCIDA = 1)")
          << QStringLiteral("    OR (:CELULA = 3 AND TM.A_VENCER = 1)")
          << QStringLiteral(" ORDER BY TM.DATA_PRODUCAO, TM.SEQUENCIAL_ETIQUETA");
    return lines;
}

const QStringList& ColunasEtiquetasFaixa() {
    static const QStringList names = {QStringLiteral("SEQUENCIAL_ETIQUETA"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                                      QStringLiteral("DATA_PRODUCAO"),       QStringLiteral("DATA_VALIDADE"),
                                      QStringLiteral("DIAS_PRODUCAO"),       QStringLiteral("PESO")};
    return names;
}

void BindEtiquetasFaixa(db::Query& query, const FiltrosIdadeEstoque& filtros, const CelulaIdadeEstoque& celula) {
    if (celula.tipo == CelulaIdadeEstoque::Tipo::Faixa &&
        (celula.faixa < 1 || celula.faixa > 6 || !filtros.faixas[size_t(celula.faixa - 1)]))
        throw std::invalid_argument(QStringLiteral("band %1 is not stored").arg(celula.faixa).toStdString());
    FiltrosIdadeEstoque daCelula = filtros;
    daCelula.linha = celula.linha;
    if (celula.produto != 0) daCelula.produto = celula.produto;
    BindRelatorioIdadeEstoque(query, daCelula);
    query.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsFloat(celula.produto != 0 ? celula.sequencialProduto : 0);
    query.paramByName(QStringLiteral("CELULA")).setAsFloat(tipoDe(celula.tipo).codigo);
    query.paramByName(QStringLiteral("FAIXA")).setAsFloat(celula.tipo == CelulaIdadeEstoque::Tipo::Faixa ? celula.faixa : 0);
}

} // namespace reports
