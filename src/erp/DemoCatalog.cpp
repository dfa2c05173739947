// The demo plant's master data; see DemoCatalog.h. Products are built from cut names
// per line, chilled ("Resf.") and frozen ("Cong.") where both are sold.
#include "erp/DemoCatalog.h"

namespace erp::demo {
namespace {

struct LineSpec {
    int sequencial;
    int codigo;
    const char* descricao;
    const char* classificacao;
    const char* sufixo;              // appended to every cut name
    bool variantes;                  // chilled and frozen versions
    int validadeResfriado, validadeCongelado;
    double pesoMinimo, pesoMaximo;
    int idadeMaxima;
    std::vector<const char*> cortes;
};

// Line keys (SEQUENCIAL_LINHA) deliberately do not follow the codes' order.
const std::vector<LineSpec>& lineSpecs() {
    static const std::vector<LineSpec> specs = {
        {3, 10, "Bovinos Traseiro", "CSO", " Bov.", true, 60, 365, 12, 30, 75,
         {"Picanha", "Alcatra", "Contrafilé", "Filé Mignon", "Maminha", "Fraldinha", "Coxão Mole", "Coxão Duro",
          "Patinho", "Lagarto", "Capa de Filé", "Músculo Traseiro", "Aba de Filé", "Miolo da Alcatra"}},
        {1, 20, "Bovinos Dianteiro", "CSO", " Bov.", true, 60, 365, 15, 30, 75,
         {"Acém", "Paleta", "Peito", "Cupim", "Músculo Dianteiro", "Costela Ripa", "Pescoço", "Miolo da Paleta",
          "Raquete"}},
        {5, 30, "Bovinos Tendal", "CCO", "", false, 12, 12, 45, 120, 14,
         {"Quarto Traseiro", "Quarto Dianteiro", "Ponta de Agulha", "Traseiro Serrote", "Meia Carcaça"}},
        {2, 40, "Suínos", "CSO", " Suíno", true, 30, 365, 10, 25, 40,
         {"Lombo", "Pernil", "Paleta", "Costela", "Barriga", "Filé Mignon", "Copa Lombo", "Toucinho", "Panceta",
          "Bisteca"}},
        {4, 50, "Miúdos Bovinos", "MIU", " Bov.", true, 20, 180, 10, 25, 25,
         {"Fígado", "Coração", "Língua", "Rabo", "Bucho", "Rim", "Mocotó", "Dobradinha"}},
        {8, 60, "Miúdos Suínos", "MIU", "", true, 20, 180, 10, 20, 25,
         {"Pé Suíno", "Orelha Suína", "Fígado Suíno", "Coração Suíno", "Máscara Suína", "Rabo Suíno"}},
        {6, 70, "Sub-Produtos", "SUB", "", false, 180, 180, 20, 40, 150,
         {"Sebo Industrial", "Osso Bovino", "Farinha de Carne e Ossos", "Couro Salgado", "Sangue em Pó",
          "Gordura Suína"}},
        {7, 80, "Embutidos", "EMB", "", false, 60, 60, 5, 15, 45,
         {"Linguiça Toscana", "Linguiça Calabresa", "Salsicha Hot Dog", "Mortadela Defumada"}},
    };
    return specs;
}

Catalog build() {
    Catalog c;
    c.companies = {
        {{1, QStringLiteral("Frigorífico São João Ltda."), {}}, QStringLiteral("SJ"), 0x2E7D32, 0.45},
        {{2, QStringLiteral("Frigorífico Boi Dourado S.A."), {}}, QStringLiteral("BD"), 0xB71C1C, 0.30},
        {{3, QStringLiteral("Cooperativa Agroindustrial Vale do Paraná"), {}}, QString(), 0, 0.15},
        {{4, QStringLiteral("Indústria de Carnes Araguaia Ltda."), {}}, QStringLiteral("CA"), 0x1565C0, 0.10},
    };
    c.warehouses = {
        {1, 1, QStringLiteral("Câmara Fria 01 - Resfriados"), true},
        {2, 1, QStringLiteral("Câmara Fria 02 - Congelados"), true},
        {3, 1, QStringLiteral("Túnel de Congelamento"), true},
        {4, 1, QStringLiteral("Câmara de Miúdos"), true},
        {5, 1, QStringLiteral("Câmara Fria 03 (desativada)"), false},
        {11, 2, QStringLiteral("Câmara de Resfriados"), true},
        {12, 2, QStringLiteral("Câmara de Congelados"), true},
        {13, 2, QStringLiteral("Depósito de Sub-Produtos"), true},
        {14, 2, QStringLiteral("Câmara Antiga"), false},
        {21, 3, QStringLiteral("Câmara Fria Principal"), true},
        {22, 3, QStringLiteral("Expedição"), true},
        {31, 4, QStringLiteral("Câmara Fria Única"), true},
        {32, 4, QStringLiteral("Câmara de Estocagem (desativada)"), false},
    };
    int sequencial = 0;
    for (const LineSpec& line : lineSpecs()) {
        c.lines.push_back({line.sequencial, line.codigo, QString::fromUtf8(line.descricao)});
        int index = 0;
        for (const char* corte : line.cortes) {
            const QString base = QString::fromUtf8(corte) + QString::fromUtf8(line.sufixo);
            const int variants = line.variantes ? 2 : 1;
            for (int v = 0; v < variants; ++v) {
                const bool frozen = line.variantes && v == 1;
                const QString name = line.variantes ? base + (frozen ? QStringLiteral(" Cong.") : QStringLiteral(" Resf."))
                                                    : base;
                CatalogProduct p;
                p.product = {++sequencial, line.codigo * 100 + (++index), name, line.sequencial,
                             QString::fromLatin1(line.classificacao),
                             frozen ? line.validadeCongelado : line.validadeResfriado};
                p.pesoMinimo = line.pesoMinimo;
                p.pesoMaximo = line.pesoMaximo;
                p.idadeMaxima = frozen ? line.validadeCongelado * 4 / 5 : line.idadeMaxima;
                p.congelado = frozen;
                c.products.push_back(p);
            }
        }
    }
    return c;
}

} // namespace

const Catalog& catalog() {
    static const Catalog c = build();
    return c;
}

} // namespace erp::demo
