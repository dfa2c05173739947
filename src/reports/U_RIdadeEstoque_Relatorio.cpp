// TF_RIdadeEstoque: the run. B_VisualizaClick binds the filters and the bands into
// Q_Relatorio, opens it (the statement aggregates everything in the database) and shows
// the layout ppRelatorio in a preview window owned by this window, or prints it. The
// query stays open after the run, until the next run or the window's end.
#include "reports/U_RIdadeEstoque.h"

#include "core/SilentAbort.h"
#include "database/U_VELSO.h"
#include "db/Query.h"
#include "db/StatementWatch.h"
#include "db/ZeroDivisor.h"
#include "db/Values.h"
#include "forms/ScreenPreviewDevice.h"
#include "printer/PrinterDevice.h"
#include "reports/EcoFiltros.h"
#include "reports/Q_Relatorio.h"
#include "reports/StockAgeLayout.h"
#include "ui/Application.h"
#include "ui/InputGate.h"

#include <QApplication>
#include <QCursor>
#include <stdexcept>
#include <utility>

namespace {

// The busy cursor while the statement runs; the window repaints first, so a long run
// never shows a half-drawn window behind the cursor.
class BusyCursor {
public:
    BusyCursor() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A column of the band query by name (-1 when absent).
int coluna(const db::Query& query, const char* name) {
    const QStringList names = query.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

void TF_RIdadeEstoque::buildReport() {
    Q_Relatorio->sql().setLines(reports::StatementRelatorioIdadeEstoque());
    m_layout = std::make_unique<reports::StockAgeLayout>(*Q_Relatorio);
    ppRelatorio = &m_layout->ppRelatorio();
    m_layout->setFonteCabecalho([this] { return Cabecalho(); });
    m_layout->setFonteLogotipo([] {
        const std::unique_ptr<QImage> logo = LogotipoEmpresa();
        return logo ? *logo : QImage();
    });
    m_layout->setFonteEco([this] { return reports::EcoFiltrosIdadeEstoque(*Q_Relatorio); });
}

void TF_RIdadeEstoque::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    // The guard took the focus off the product field and its check refused the code:
    // the user asked for a product, not for all of them.
    if (std::exchange(m_produtoRecusado, false)) throw core::SilentAbort();
    AbrirRelatorio();
    if (Sender == B_Visualiza) Visualizar();
    else Imprimir();
}

void TF_RIdadeEstoque::AbrirRelatorio() {
    double linha = 0;
    if (edtLinhaProduto->Value() != 0) {
        const QVariant sequencial = BuscarValor(QStringLiteral("VELSO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                                QStringLiteral("CODIGO_LINHA"), QString(), edtLinhaProduto->Value());
        // A line that vanished since its check must not widen the report to every line.
        if (sequencial.isNull()) throw std::invalid_argument("Could not convert variant of type (Null) into type (Double)");
        linha = sequencial.toDouble();
    }
    Q_Relatorio->close();

    reports::FiltrosIdadeEstoque filtros;
    filtros.diasVencer = edtDiasVencer->Value();
    filtros.almoxarifado = edtAlmoxarifado->Value();
    filtros.codigoEmpresa = edtEmpresa->Value();
    filtros.linha = linha;
    filtros.tendal = chkTendal->isChecked();
    filtros.desossa = chkDesossa->isChecked();
    filtros.miudo = chkMiudos->isChecked();
    filtros.subProduto = chkSubProduto->isChecked();
    filtros.listarVencidas = ckbEtiquetasVencidas->isChecked();
    filtros.produto = CodigoProduto(EdtProduto->text()).value_or(0.0);   // read as its check reads it
    filtros.faixas = FaixasAtuais();
    reports::BindRelatorioIdadeEstoque(*Q_Relatorio, filtros);
    m_filtrosExecucao = filtros;
    ppRelatorio->setAuthor(UsuarioSessao());   // every output of this run names its user
    m_layout->setGrafico(chkGrafico->isChecked());

    AbrirCancelavel();
}

// Opens Q_Relatorio with the window alive: it repaints, and closing it (the exit button,
// Esc, the title bar) cancels the statement in the database; once the statement has
// stopped, the window closes without a word. Other input to the window is dropped.
void TF_RIdadeEstoque::AbrirCancelavel() {
    m_fechamentoPedido = false;
    m_executando = true;
    {
        struct Fim { bool& executando; ~Fim() { executando = false; } } fim{m_executando};
        const ui::InputGate gate(this, B_Sair);
        BusyCursor busy;
        const db::ZeroDivisorGivesNull blankAverages;   // a line whose weights sum to zero
        const db::StatementWatch watch([this] {
            QApplication::processEvents();
            return m_fechamentoPedido;
        });
        try {
            Q_Relatorio->open();
        } catch (const std::exception&) {
            if (!m_fechamentoPedido) throw;
        }
    }
    if (!m_fechamentoPedido) return;
    Q_Relatorio->close();
    close();
    throw core::SilentAbort();
}

// Band n is the band query's row whose LINHA is n, unsaved edits included; an edit still
// open is posted first (its check applies: a refused band stops the run).
reports::FaixasDias TF_RIdadeEstoque::FaixasAtuais() {
    db::Query& bands = *Q_DiasFabricacao;
    if (bands.editing()) bands.post();
    reports::FaixasDias faixas;
    if (!bands.active()) return faixas;
    const int linha = coluna(bands, "LINHA"), inicial = coluna(bands, "VALOR_INICIAL"), final = coluna(bands, "VALOR_FINAL");
    for (int n = 1; n <= 6; ++n)
        for (int row = 0; row < bands.recordCount(); ++row) {
            if (db::values::toFloat(bands.valueAt(row, linha)) != n) continue;
            faixas[size_t(n - 1)] = reports::FaixaDias{db::values::toFloat(bands.valueAt(row, inicial)),
                                                       db::values::toFloat(bands.valueAt(row, final))};
            break;
        }
    return faixas;
}

std::optional<QString> TF_RIdadeEstoque::DescricaoFaixa(int n) const {
    const db::Query& bands = *Q_DiasFabricacao;
    if (!bands.active()) return std::nullopt;
    const int linha = coluna(bands, "LINHA"), descricao = coluna(bands, "DESCRICAO");
    for (int row = 0; row < bands.recordCount(); ++row)
        if (db::values::toFloat(bands.valueAt(row, linha)) == n) return db::values::toText(bands.valueAt(row, descricao));
    return std::nullopt;
}

reports::CabecalhoIdadeEstoque TF_RIdadeEstoque::Cabecalho() const {
    reports::CabecalhoIdadeEstoque cabecalho;
    for (int n = 1; n <= 6; ++n) cabecalho.descricoesFaixas[size_t(n - 1)] = DescricaoFaixa(n);
    cabecalho.listarVencidas = ckbEtiquetasVencidas->isChecked();
    cabecalho.produto = EdtProduto->text();
    cabecalho.produtoDescricao = lblProdutoSel->text();
    return cabecalho;
}

// On screen: a preview window owned by this window, freed on every path, with every side
// panel; its print button prints as Imprimir does (the printer devices' default options:
// the print dialog, printing to a file offered). A click on a cell lists its boxes.
void TF_RIdadeEstoque::Visualizar() {
    TScreenPreviewDevice preview(this);
    preview.setLinkHandler([this](QWidget* shown, const QString& link) { AbrirEtiquetas(shown, link); },
                           QStringLiteral("Etiquetas desta faixa"));
    preview.print(ppRelatorio->generate());
}

// On paper: the printer device shows its print dialog first.
void TF_RIdadeEstoque::Imprimir() { report::PrinterDevice().print(ppRelatorio->generate()); }
