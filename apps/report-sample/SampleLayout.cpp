// The sample stock report layout and its generated rows.
#include "SampleLayout.h"

#include <QPainter>

using namespace report;

namespace sample {

namespace {

const QString kArial = QStringLiteral("Arial");
constexpr double kPitch = 24.34;
constexpr double kWidth = 284.3;   // printable width of A4 landscape with 6.35 mm margins
const QColor kGrey(230, 230, 230);

QStringList numberFields() {
    QStringList f;
    for (int n = 1; n <= 6; ++n) f << QStringLiteral("CAIXAS_%1").arg(n) << QStringLiteral("PESO_%1").arg(n);
    return f << "TOTAL_CAIXAS" << "TOTAL_PESO";
}

// Left and width of each number column, in the order of numberFields().
std::vector<QRectF> numberColumns(double top, double height) {
    std::vector<QRectF> cols;
    for (int n = 0; n < 6; ++n) {
        cols.emplace_back(55.6 + kPitch * n, top, 7.9, height);
        cols.emplace_back(63.8 + kPitch * n, top, 14.8, height);
    }
    cols.emplace_back(201.6, top, 7.9, height);
    cols.emplace_back(210.1, top, 14.8, height);
    return cols;
}

template <class T>
T& text(Band&, T& element, double sizePt, bool bold = false, Qt::Alignment align = Qt::AlignLeft) {
    element.setFont({kArial, sizePt, bold});
    element.setAlignment(align);
    return element;
}

void verticalRules(Band& band, const QString& prefix) {
    const double xs[] = {0, 54.8, 79.1, 103.5, 127.8, 152.1, 176.5, 200.8, 234.4};
    int i = 0;
    for (double x : xs)
        band.add<Line>(prefix + QString::number(i++), QRectF(x, 0, 0, band.height()), Line::Position::Left).setStretchWithBand(true);
}

void pageHeader(Report& r, const QStringList& captions) {
    Band& h = r.pageHeader();
    h.setHeight(46.3);
    h.add<Image>("ppImage1", QRectF(5.0, 0.5, 31.0, 16.4)).setPicture(sampleLogo());
    text(h, h.add<Label>("lblTitulo", QRectF(233.6, 11.9, 49.7, 6), "Idade do Estoque"), 14, true, Qt::AlignRight);
    h.add<Line>("linTopo", QRectF(0, 17.7, kWidth, 0));
    text(h, h.add<Label>("lblEstoqueEm", QRectF(226.5, 18.5, 28.0, 4), "Estoque em:"), 8, false, Qt::AlignRight).font().italic = true;
    text(h, h.add<SystemVariable>("varEstoque", QRectF(256.4, 18.5, 26.2, 4), SystemVariable::Kind::PrintDateTime), 8);
    const char* filters[][2] = {{"Empresa:", "1 - VELSO ALIMENTOS"}, {"Almoxarifado:", "<Todos>"}, {"Linha Produto:", "<Todas>"}, {"Produto:", "<Todos>"}};
    const double tops[] = {18.5, 22.5, 26.2, 30.2};
    for (int i = 0; i < 4; ++i) {
        text(h, h.add<Label>(QStringLiteral("lblFiltro%1").arg(i), QRectF(0, tops[i], 27.8, 4), filters[i][0]), 8, false, Qt::AlignRight).font().italic = true;
        text(h, h.add<Label>(QStringLiteral("lblValor%1").arg(i), QRectF(28.8, tops[i], 90.5, 4), filters[i][1]), 8);
    }
    h.add<CheckBox>("ppChkListaVencidos", QRectF(222.9, 29.8, 6.3, 5.0)).setChecked(true);
    text(h, h.add<Label>("lblVencidas", QRectF(227.5, 30.3, 40, 4), "Listar Etiquetas Vencidas"), 8).font().italic = true;
    h.add<Shape>("shpCodigo", QRectF(269.6, 30.2, 14.6, 5.0), QColor(215, 215, 215), false);
    text(h, h.add<Label>("lblCodigo", QRectF(269.6, 30.6, 14.6, 4.4), "EST04"), 10, true, Qt::AlignHCenter);
    h.add<Line>("linFiltros", QRectF(0, 34.5, kWidth, 0));
    text(h, h.add<Label>("lblProduto", QRectF(0.8, 41.4, 10.1, 4), "Produto"), 8, false, Qt::AlignRight);
    text(h, h.add<Label>("lblDescricao", QRectF(11.1, 41.4, 43.1, 4), "Descrição"), 8);
    for (int n = 0; n < 6; ++n) {
        const double left = 54.5 + kPitch * n;
        const QString id = QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        h.add<Shape>("shpDias" + id, QRectF(left, 36.3, 24.6, 9.0));
        text(h, h.add<Label>("pplblDiasColuna" + id, QRectF(left, 37.1, 24.6, 4), captions.value(n)), 7, true, Qt::AlignHCenter);
        text(h, h.add<Label>("pplblDiasColuna" + id + "CX", QRectF(left + 1.1, 41.9, 7.9, 3.5), "Cx"), 7, true, Qt::AlignRight);
        text(h, h.add<Label>("pplblDiasColuna" + id + "KG", QRectF(left + 9.3, 41.9, 14.8, 3.5), "Kg"), 7, true, Qt::AlignRight);
    }
    h.add<Shape>("shpTotal", QRectF(200.6, 36.3, 33.6, 9.0), kGrey, true);
    text(h, h.add<Label>("lblTotal", QRectF(200.6, 37.1, 33.6, 4), "Total"), 7, true, Qt::AlignHCenter);
    text(h, h.add<Label>("lblTotalCx", QRectF(201.6, 41.9, 7.9, 3.5), "Cx"), 7, true, Qt::AlignRight);
    text(h, h.add<Label>("lblTotalKg", QRectF(210.1, 41.9, 14.8, 3.5), "Kg"), 7, true, Qt::AlignRight);
    h.add<Line>("linColunas", QRectF(0, 40.8, 234.2, 0));
    // The captions come from the band descriptions, set before each page header.
    h.setBeforePrint([&r, captions] {
        for (int n = 0; n < 6; ++n) {
            const QString id = QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
            const QString caption = n < captions.size() ? captions[n] : QStringLiteral("-");
            r.element<Label>("pplblDiasColuna" + id).setCaption(caption);
            r.element<Label>("pplblDiasColuna" + id + "CX").setCaption(caption.isEmpty() ? QString() : QStringLiteral("Cx"));
            r.element<Label>("pplblDiasColuna" + id + "KG").setCaption(caption.isEmpty() ? QString() : QStringLiteral("Kg"));
        }
    });
}

void numbers(Band& band, const QString& prefix, double top, bool bold, const Group* reset, bool sums) {
    const QStringList fields = numberFields();
    const auto cols = numberColumns(top, 3.0);
    for (int i = 0; i < fields.size(); ++i) {
        const QString format = fields[i].contains("CAIXAS") ? QStringLiteral("#,0;-#,0") : QStringLiteral("#,0.0;-#,0.0");
        if (sums) {
            auto& s = band.add<SumField>(prefix + fields[i], cols[size_t(i)], fields[i], reset);
            text(band, s, 7, bold, Qt::AlignRight);
            s.setDisplayFormat(format);
            s.setBlankWhenZero(true);
        } else {
            auto& d = band.add<DataField>(prefix + fields[i], cols[size_t(i)], fields[i]);
            text(band, d, 7, bold, Qt::AlignRight);
            d.setDisplayFormat(format);
            d.setBlankWhenZero(true);
        }
    }
}

void groups(Report& r, bool kindGroups) {
    Group& line = r.addGroup("ppGroup1", "CODIGO_LINHA");
    line.setOutline(true, "DESCRICAO_LINHA");
    Band& lh = line.header();
    lh.setHeight(7.1);
    text(lh, lh.add<Label>("lblLinha", QRectF(0, 2.6, 35.6, 4), "Linha Produto:"), 9, false, Qt::AlignRight);
    text(lh, lh.add<DataField>("fldLinha", QRectF(38.4, 2.6, 129.6, 4), "DESCRICAO_LINHA"), 9, true);
    lh.add<Line>("linLinha", QRectF(0, 6.9, 234.4, 0));

    Band& lf = line.footer();
    lf.setHeight(8.2);
    lf.add<Line>("linLinhaFim", QRectF(0, 0, 234.4, 0));
    lf.add<Shape>("shpLinhaTotal", QRectF(201.1, 0, 33.6, 3.7), kGrey, false);
    text(lf, lf.add<Label>("lblLinhaTotal", QRectF(11.4, 0.8, 43.1, 3.5), "Total da linha"), 7, true);
    numbers(lf, "sumLinha", 0.8, true, &line, true);
    if (!kindGroups) return;

    Group& kind = r.addGroup("ppGroup2", "TIPO");
    kind.setOutline(true);
    Band& kh = kind.header();
    kh.setHeight(4.5);
    text(kh, kh.add<Label>("lblTipo", QRectF(0, 0.6, 35.6, 3.5), "Tipo:"), 8, false, Qt::AlignRight);
    text(kh, kh.add<DataField>("fldTipo", QRectF(38.4, 0.6, 80, 3.5), "TIPO"), 8, true);

    Band& kf = kind.footer();
    kf.setHeight(4.5);
    kf.add<Line>("linTipo", QRectF(54.8, 0, 179.6, 0)).setWeightPt(0.5);
    text(kf, kf.add<DataField>("fldTipoTotal", QRectF(11.4, 0.6, 43.1, 3.5), "TIPO"), 7, true).font().italic = true;
    numbers(kf, "sumTipo", 0.6, true, &kind, true);
}

} // namespace

void buildStockReport(Report& r, DataPipeline* rows, const QStringList& bandCaptions, bool kindGroups) {
    r.setDocumentName("Report");
    r.pageSetup().orientation = Orientation::Landscape;
    r.pageSetup().marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.setPipeline(rows);
    pageHeader(r, bandCaptions);
    groups(r, kindGroups);

    Band& d = r.detail();
    d.setHeight(3.2);
    d.add<Shape>("shpTotalDetalhe", QRectF(201.1, 0, 33.6, 3.2), kGrey, false).setStretchWithBand(true);
    text(d, d.add<DataField>("fldProduto", QRectF(0.3, 0.1, 10.8, 3.0), "CODIGO_PRODUTO"), 7, false, Qt::AlignRight);
    auto& memo = d.add<Memo>("memDescricao", QRectF(11.4, 0.1, 43.1, 3.0), "DESCRICAO_PRODUTO");
    memo.setFont({kArial, 7});
    numbers(d, "fld", 0.1, false, nullptr, false);
    verticalRules(d, "linDetalhe");

    Band& s = r.summary();
    s.setHeight(6.1);
    s.add<Line>("linTotalTopo", QRectF(0, 0, kWidth, 0));
    s.add<Shape>("shpTotalGeral", QRectF(201.1, 0, 33.6, 5.0), kGrey, false);
    text(s, s.add<Label>("lblTotalGeral", QRectF(1.9, 1.0, 20, 3.5), "Total"), 7, true);
    numbers(s, "sumGeral", 1.0, true, nullptr, true);
    s.add<Line>("linTotalFim", QRectF(0, 4.2, kWidth, 0));

    Band& f = r.pageFooter();
    f.setHeight(5.0);
    f.add<Line>("linRodape", QRectF(0, 0, kWidth, 0));
    text(f, f.add<Label>("lblSistema", QRectF(0, 0.8, 43.9, 4), "VELSO ERP"), 9);
    text(f, f.add<Label>("lblEmissao", QRectF(224.6, 0.8, 15, 4), "Emissão:"), 9);
    text(f, f.add<SystemVariable>("varData", QRectF(240.0, 0.8, 20, 4), SystemVariable::Kind::PrintDate), 9);
    text(f, f.add<Label>("lblPag", QRectF(265.1, 0.8, 8, 4), "Pag.:"), 9);
    text(f, f.add<SystemVariable>("varPagina", QRectF(273.2, 0.8, 10, 4), SystemVariable::Kind::PageNumber), 9, false, Qt::AlignRight);
}

std::unique_ptr<TablePipeline> stockRows(int lines, int perKind, int memoEvery) {
    QStringList fields{"CODIGO_LINHA", "DESCRICAO_LINHA", "TIPO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO"};
    fields += numberFields();
    auto rows = std::make_unique<TablePipeline>(fields);
    const char* kinds[] = {"Desossa", "Tendal"};
    quint32 seed = 12345;
    auto random = [&seed](int n) { seed = seed * 1103515245u + 12345u; return int((seed >> 16) % quint32(n)); };
    int product = 0;
    for (int l = 0; l < lines; ++l)
        for (int k = 0; k < 2; ++k)
            for (int p = 0; p < perKind; ++p) {
                ++product;
                QString description = QStringLiteral("Produto %1").arg(product);
                if (memoEvery > 0 && product % memoEvery == 0)
                    description += QStringLiteral(" congelado em caixa de papelão com etiqueta de rastreabilidade");
                TablePipeline::Row row{double(l + 1), QStringLiteral("Linha %1").arg(l + 1), QString::fromLatin1(kinds[k]),
                                       double(1000 + product), description};
                double boxes = 0, weight = 0;
                for (int n = 0; n < 6; ++n) {
                    const int c = random(4) == 0 ? 0 : random(400);
                    const double w = c * (18.0 + random(80) / 10.0);
                    row.push_back(double(c));
                    row.push_back(w);
                    boxes += c;
                    weight += w;
                }
                row.push_back(boxes);
                row.push_back(weight);
                rows->addRow(std::move(row));
            }
    return rows;
}

QImage sampleLogo() {
    QImage logo(310, 164, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(150, 20, 30));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 302, 156), 24, 24);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(84);
    font.setBold(true);
    p.setFont(font);
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("VELSO"));
    return logo;
}

} // namespace sample
