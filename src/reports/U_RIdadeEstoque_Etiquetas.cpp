// TF_RIdadeEstoque: from a cell of the report's preview to the list of its boxes. The
// list takes the filters of the run that made the preview and the cell's line, product
// and band, and names the cell with the texts of that run's rows and bands.
#include "reports/U_RIdadeEstoque.h"

#include "db/Query.h"
#include "db/Values.h"
#include "reports/U_EtiquetasFaixa.h"
#include "ui/Form.h"

#include <algorithm>
#include <memory>

namespace {

// The first row of the open report whose `field` holds `value` (-1 when none).
int linhaCom(const db::Query& relatorio, const QString& field, double value) {
    if (!relatorio.active()) return -1;
    const int column = int(relatorio.fieldNames().indexOf(field));
    if (column < 0) return -1;
    for (int row = 0; row < relatorio.recordCount(); ++row)
        if (db::values::toFloat(relatorio.valueAt(row, column)) == value) return row;
    return -1;
}

QString texto(const db::Query& relatorio, int row, const char* field) {
    const int column = int(relatorio.fieldNames().indexOf(QLatin1String(field)));
    return row < 0 || column < 0 ? QString() : db::values::toText(relatorio.valueAt(row, column));
}

QString dias(double v) { return QString::number(v, 'f', 0); }

} // namespace

void TF_RIdadeEstoque::AbrirEtiquetas(QWidget* preview, const QString& link) {
    const std::optional<reports::CelulaIdadeEstoque> celula = reports::CelulaIdadeEstoque::fromLink(link);
    if (!celula) return;

    using Tipo = reports::CelulaIdadeEstoque::Tipo;
    const int linhaLinha = linhaCom(*Q_Relatorio, QStringLiteral("SEQUENCIAL_LINHA"), celula->linha);
    QStringList partes{QStringLiteral("Linha: ") + texto(*Q_Relatorio, linhaLinha, "DESCRICAO_LINHA")};
    if (celula->produto != 0) {
        const int linhaProduto = linhaCom(*Q_Relatorio, QStringLiteral("SEQUENCIAL_PRODUTO"), celula->sequencialProduto);
        partes << QStringLiteral("Produto: ") + texto(*Q_Relatorio, linhaProduto, "CODIGO_PRODUTO") + QStringLiteral(" - ") +
                      texto(*Q_Relatorio, linhaProduto, "DESCRICAO_PRODUTO");
    }
    switch (celula->tipo) {
    case Tipo::Faixa: {
        const auto& faixa = m_filtrosExecucao.faixas[size_t(std::clamp(celula->faixa, 1, 6) - 1)];
        QString nome = DescricaoFaixa(celula->faixa).value_or(QStringLiteral("Faixa %1").arg(celula->faixa));
        if (faixa) nome += QStringLiteral(" (%1 a %2 dias)").arg(dias(faixa->valorInicial), dias(faixa->valorFinal));
        partes << nome;
        break;
    }
    case Tipo::Vencidas: partes << QStringLiteral("Vencidas"); break;
    case Tipo::AVencer: partes << QStringLiteral("A %1 dias de Vencer").arg(dias(m_filtrosExecucao.diasVencer)); break;
    }

    std::unique_ptr<TF_EtiquetasFaixa> lista(ui::createForm<TF_EtiquetasFaixa>(preview));
    lista->Abrir(m_filtrosExecucao, *celula, partes.join(QStringLiteral("  |  ")));
    lista->ShowModal();
}
