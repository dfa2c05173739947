// Q_EtiquetasFaixa: the boxes behind one cell of the stock age report, one row per box,
// oldest first (production date, then label). Its conditions are the stock age
// statement's own (Q_Relatorio.cpp), so a cell's boxes count and weigh what the cell
// shows: a band cell holds the boxes whose age falls first in that band, less the expired
// ones unless "Listar Etiquetas Vencidas" is ticked; the expired cell holds the expired
// boxes when that box is ticked (none otherwise); the about-to-expire cell the boxes
// expiring from today to "Dias a Vencer" days on. A product's cell names its line and
// product; a line subtotal's cell its line and the report's product filter.
#pragma once

#include "reports/Q_Relatorio.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Query; }

namespace reports {

struct CelulaIdadeEstoque {
    enum class Tipo { Faixa, Vencidas, AVencer };
    Tipo tipo = Tipo::Faixa;
    int faixa = 1;                 // band 1..6, for Tipo::Faixa
    double linha = 0;              // SEQUENCIAL_LINHA
    double produto = 0;            // CODIGO_PRODUTO; 0: the line's subtotal
    double sequencialProduto = 0;  // SEQUENCIAL_PRODUTO of the product's row; 0: any

    // The cell as a display item's link ("etiquetas:faixa=2;linha=..."), and back; a text
    // that is not such a link gives none.
    QString link() const;
    static std::optional<CelulaIdadeEstoque> fromLink(const QString& link);
    bool operator==(const CelulaIdadeEstoque&) const = default;
};

// The link pattern (report::TextElement::setLink) of the report column `field`'s cells:
// a product's cell reads its row's line and product, a line subtotal's its row's line.
// Empty for a column whose cells list nothing (totals, averages).
QString ModeloLinkColuna(const QString& field, bool doProduto);

// The statement, line by line; its result columns, in order.
QStringList StatementEtiquetasFaixa();
const QStringList& ColunasEtiquetasFaixa();

// Binds the report's filters with the cell's line (and product) in place of the filters'
// own, and which cell. Throws std::invalid_argument for a band outside 1..6 or one the
// filters do not hold.
void BindEtiquetasFaixa(db::Query& query, const FiltrosIdadeEstoque& filtros, const CelulaIdadeEstoque& celula);

} // namespace reports
