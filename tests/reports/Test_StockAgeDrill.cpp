// From the stock age preview to a cell's boxes: the preview's band cells are live (hand
// cursor, tool tip), a click or Enter on the focused cell opens the list of its boxes
// owned by the preview, and the list window shows, prints and exports them.
#include "StockAgeWindowFixture.h"

#include "db/Query.h"
#include "forms/C_Print_Form5.h"
#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "reports/U_EtiquetasFaixa.h"
#include "report/Report.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace reports::testing {
namespace {

class StockAgeDrill : public StockAgeWindowFixture {
protected:
    void SetUp() override {
        StockAgeWindowFixture::SetUp();
        addBoxes({
            {5, 1, 10.0, 3, 40},     // Alcatra, band 1
            {5, 3, 11.0, 9, 2},      // Alcatra, band 1, about to expire
            {5, 1, 12.5, 1, 40},     // Alcatra, band 1, the youngest
            {5, 1, 7.0, 20, -3},     // Alcatra, band 2, expired
            {6, 1, 8.0, 70, 30},     // Picanha, band 6
            {9, 1, 6.0, 50, 30},     // Sebo, other line, band 5
        });
        window().CarregarFaixas();
    }
};

const report::Page& shownPage(TF_Preview& preview) {
    const report::Document* doc = preview.ppViewer1->document();
    EXPECT_NE(doc, nullptr);
    return doc->pages[size_t(preview.ppViewer1->pageView()->pageIndex())];
}

// Index of the page's first text printed by `element` that reads `text` (-1: none).
int textIndex(const report::Page& page, const QString& element, const QString& text) {
    for (size_t i = 0; i < page.items.size(); ++i)
        if (page.items[i].name == element && page.items[i].text == text) return int(i);
    return -1;
}

void moveMouse(report::PageView& view, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

struct ListaVista {
    int caixas = -1;
    double peso = -1;
    QString celula, totais;
    QObject* dono = nullptr;
    QStringList etiquetas;
    QStringList titulos;
    int alturaTitulos = 0;
};

ListaVista olhar(TF_EtiquetasFaixa& lista) {
    ListaVista v{lista.Quantidade(), lista.PesoTotal(), lista.lblCelula->text(), lista.lblTotais->text(), lista.parent(), {}};
    for (int row = 0; row < lista.gridEtiquetas->model()->rowCount(); ++row)
        v.etiquetas << lista.gridEtiquetas->model()->index(row, 4).data().toString();   // age, oldest first
    for (int column = 0; column < lista.gridEtiquetas->model()->columnCount(); ++column)
        v.titulos << lista.gridEtiquetas->model()->headerData(column, Qt::Horizontal).toString();
    v.alturaTitulos = lista.gridEtiquetas->horizontalHeader()->height();
    return v;
}

TEST_F(StockAgeDrill, ACellOfThePreviewOpensItsBoxesByClickAndByEnter) {
    TF_RIdadeEstoque& w = window();
    w.DefinirListarVencidas(false);   // the expired Alcatra box leaves band 2
    ASSERT_TRUE(testsupport::showActive(w));
    std::vector<ListaVista> listas;
    TF_Preview* shown = nullptr;
    {
        ui::ModalResponderScope modals([&](QDialog& dialog) {
            if (auto* lista = qobject_cast<TF_EtiquetasFaixa*>(&dialog)) {
                listas.push_back(olhar(*lista));
                lista->close();
                return;
            }
            auto* preview = qobject_cast<TF_Preview*>(&dialog);
            ASSERT_NE(preview, nullptr);
            shown = preview;
            ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
            QApplication::processEvents();
            report::PageView& view = *preview->ppViewer1->pageView();
            const report::Page& page = shownPage(*preview);

            // Alcatra's band 1: 3 boxes, 33.5 kg; both cells stand for the same boxes.
            const int caixas = textIndex(page, QStringLiteral("ppDBTextCAIXAS_01A15"), QStringLiteral("3"));
            const int peso = textIndex(page, QStringLiteral("ppDBTextPESO_01A15"), QStringLiteral("33,5"));
            ASSERT_GE(caixas, 0);
            ASSERT_GE(peso, 0);
            EXPECT_FALSE(page.items[size_t(caixas)].link.isEmpty());
            EXPECT_EQ(page.items[size_t(caixas)].link, page.items[size_t(peso)].link);
            // Totals and averages list nothing.
            for (const report::DisplayItem& item : page.items) {
                if (item.name.contains(QStringLiteral("TOTAL_")) || item.name.contains(QStringLiteral("MEDIA"))) {
                    EXPECT_TRUE(item.link.isEmpty()) << item.name.toStdString();
                }
            }

            const QPoint sobre = view.viewportPosOf(page.items[size_t(peso)].rect);
            moveMouse(view, sobre);
            EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(view.viewport()->toolTip(), QStringLiteral("Etiquetas desta faixa"));
            moveMouse(view, QPoint(1, 1));   // the dead space around the page
            EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
            EXPECT_TRUE(view.viewport()->toolTip().isEmpty());

            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, sobre);
            EXPECT_EQ(view.focusedLink(), peso);
            EXPECT_EQ(listas.size(), 1u);

            QTest::keyClick(&view, Qt::Key_Return);   // the focused cell again
            EXPECT_EQ(listas.size(), 2u);

            // Right moves to the next live cell: band 2 is blank (its one box expired), the
            // expired cells too (not listed), so Alcatra's about-to-expire box count.
            QTest::keyClick(&view, Qt::Key_Right);
            ASSERT_GE(view.focusedLink(), 0);
            EXPECT_EQ(page.items[size_t(view.focusedLink())].name, QStringLiteral("ppDBTextCAIXAS_A_VENCER"));
            EXPECT_EQ(page.items[size_t(view.focusedLink())].text, QStringLiteral("1"));

            // The line's subtotal of band 1 lists the line's boxes in that band.
            const int subtotal = textIndex(page, QStringLiteral("ppDBCalcLinhaCAIXAS_01A15"), QStringLiteral("3"));
            ASSERT_GE(subtotal, 0);
            view.setFocusedLink(subtotal);
            QTest::keyClick(&view, Qt::Key_Enter);
            ASSERT_EQ(listas.size(), 3u);
            preview->close();
        });
        w.B_Visualiza->Click();
    }
    ASSERT_EQ(listas.size(), 3u);
    for (const ListaVista& v : listas) {
        EXPECT_EQ(v.caixas, 3);
        EXPECT_DOUBLE_EQ(v.peso, 33.5);
        EXPECT_EQ(v.dono, shown);   // owned by the preview
        EXPECT_EQ(v.etiquetas, (QStringList{"9", "3", "1"}));   // oldest first
    }
    EXPECT_EQ(listas[0].totais, QStringLiteral("3 etiqueta(s) - 33,500 kg"));
    EXPECT_EQ(listas[0].titulos, QStringList({"Etiqueta", "Almoxarifado", QString::fromUtf8("Produção"), "Validade",
                                              "Idade (dias)", "Peso (kg)"}));
    EXPECT_GT(listas[0].alturaTitulos, 10);   // the titles show
    EXPECT_TRUE(listas[0].celula.contains(QStringLiteral("Alcatra"))) << listas[0].celula.toStdString();
    EXPECT_TRUE(listas[0].celula.contains(QStringLiteral("Bovinos")));
    EXPECT_FALSE(listas[2].celula.contains(QStringLiteral("Alcatra")));   // the line's subtotal
    w.close();
}

// The list prints through the report engine and exports through the export services.
TEST_F(StockAgeDrill, TheListPrintsAndExportsToXlsxAndPdf) {
    TF_RIdadeEstoque& w = window();
    w.DefinirListarVencidas(true);
    w.AbrirRelatorio();
    std::unique_ptr<TF_EtiquetasFaixa> lista(ui::createForm<TF_EtiquetasFaixa>());
    CelulaIdadeEstoque celula{CelulaIdadeEstoque::Tipo::Faixa, 1, 2, 12, 5};
    lista->Abrir(w.FiltrosExecucao(), celula, QStringLiteral("Alcatra, faixa 1"));
    ASSERT_EQ(lista->Quantidade(), 3);

    const report::Document doc = lista->ppEtiquetas().generate();
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList textos;
    for (const report::DisplayItem& item : doc.pages[0].items) textos << item.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("Alcatra, faixa 1")));
    EXPECT_TRUE(textos.contains(QStringLiteral("3 etiqueta(s) - 33,500 kg")));
    EXPECT_TRUE(textos.contains(QStringLiteral("12,500")));

    // Excel and PDF through the export dialog that "Exportar" opens.
    QTemporaryDir dir;
    int dialogs = 0;
    for (const auto& [formato, nome] : {std::pair{0, "etiquetas.xlsx"}, std::pair{1, "etiquetas.pdf"}}) {
        const QString path = dir.filePath(QLatin1String(nome));
        ui::ModalResponderScope modals([&, formato = formato](QDialog& dialog) {
            auto* exportar = qobject_cast<TF_RelatorioExportar*>(&dialog);
            ASSERT_NE(exportar, nullptr);
            ++dialogs;
            EXPECT_EQ(exportar->Q_Registro, lista->Q_Etiquetas);
            EXPECT_EQ(exportar->ppRelatorio, &lista->ppEtiquetas());
            exportar->cxComboFormaExportar->setCurrentIndex(formato);
            exportar->caminho->setText(path);
            m_messages->answer = ui::MessageResult::No;   // do not open the spreadsheet
            exportar->B_Localiza->Click();
            exportar->close();
        });
        lista->B_Exportar->Click();
        EXPECT_GT(QFileInfo(path).size(), 0) << nome;
    }
    EXPECT_EQ(dialogs, 2);
}

} // namespace
} // namespace reports::testing
