// An independent computation of the stock age report from the boxes themselves, one
// product at a time in plain C++, to check the statement's rows against.
#pragma once

#include "reports/Q_Relatorio.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace reports::testing {

// A box with everything the report looks at, master data already joined.
struct BoxFacts {
    int empresa = 0;
    int almoxarifado = 0;
    int sequencialLinha = 0;
    int codigoLinha = 0;
    QString descricaoLinha;
    int sequencialProduto = 0;
    int codigoProduto = 0;
    QString descricaoProduto;
    double peso = 0;
    double dataProducao = 0;
    std::optional<double> dataValidade;
    QString tipoClassificacao;
    QString tipo;
    bool liberadoSaida = false;
    bool cancelado = false;
    bool expedido = false;
};

struct ReferenceRow {
    int sequencialLinha = 0, codigoLinha = 0, sequencialProduto = 0, codigoProduto = 0;
    QString descricaoLinha, descricaoProduto;
    double caixas[6] = {}, peso[6] = {};
    double totalCaixas = 0, totalPeso = 0, caixasVencidas = 0, pesoVencidas = 0;
    double caixasAVencer = 0, pesoAVencer = 0, pesoDiasProducao = 0;
    double mediaDias = 0, mediaDiasGeral = 0, mediaDiasLinha = 0;
};

// Rows in the report's order (line code, then product code as a number). `today` is
// the whole day count of the server's date.
std::vector<ReferenceRow> computeReference(const std::vector<BoxFacts>& boxes, const FiltrosIdadeEstoque& filtros,
                                           double today);

} // namespace reports::testing
