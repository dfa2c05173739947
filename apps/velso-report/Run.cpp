// One run of velso-report; see Run.h.
#include "Run.h"

#include "CsvExport.h"
#include "XlsxExport.h"

#include "reports/Q_EtiquetasFaixa.h"
#include "reports/U_RIdadeEstoque.h"

#include "database/U_Datamodule_Library.h"
#include "erp/ErpExtension.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/Driver.h"
#include "report/PdfFileDevice.h"
#include "report/Report.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>

namespace velsoreport {

// What the host does before it opens the window: its own connection, the data module
// adopting it, the session's company.
struct ReportRun::Host {
    std::unique_ptr<db::Connection> connection;
    db::ConnectionHandle handle = nullptr;
    std::unique_ptr<TDataModule_Library> module;
    std::unique_ptr<TF_RIdadeEstoque> window;

    ~Host() {
        window.reset();
        if (DataModule_Library == module.get()) DataModule_Library = nullptr;
        module.reset();
        if (handle) db::Session::instance().unregisterConnection(handle);
    }
};

namespace {

std::unique_ptr<db::Connection> connect(const Options& o) {
    const bool server = db::isServerLocation(o.folder);
    if (!server && !QFileInfo(QDir(o.folder).filePath(QStringLiteral("velso.db"))).isFile())
        throw std::runtime_error(("no database in " + o.folder + " (make one with velso-sql --init)").toStdString());
    erp::install();
    if (!o.user.isEmpty() && !qEnvironmentVariableIsSet("VELSO_PASSWORD"))
        throw std::runtime_error("--user needs the password in the environment variable VELSO_PASSWORD");
    // a server's login may also come from libpq's own sources (PGPASSWORD, ~/.pgpass)
    const QString user = o.user, password = o.user.isEmpty() ? QString() : qEnvironmentVariable("VELSO_PASSWORD");
    return db::createDriver(db::backEndFor(o.folder))->connect([&](const QString& name) {
        if (name == QLatin1String("SERVER NAME")) return o.folder;
        if (name == QLatin1String("USER NAME")) return user;
        if (name == QLatin1String("PASSWORD")) return password;
        return QString();
    });
}

} // namespace

ReportRun::ReportRun(const Options& options) : m_options(options), m_host(std::make_unique<Host>()) {
    m_host->connection = connect(options);
    m_host->handle = db::Session::instance().registerConnection(m_host->connection.get());
    m_host->module = std::make_unique<TDataModule_Library>(nullptr, QString());
    DataModule_Library = m_host->module.get();
    m_host->module->Database1->attach(m_host->handle);
    // The session's company, as a host's login leaves it: the company asked for, else 1.
    m_host->module->SetEmpresa(options.empresa > 0 ? options.empresa : 1.0);
    m_host->window.reset(ui::createForm<TF_RIdadeEstoque>());
    m_window = m_host->window.get();
}

ReportRun::~ReportRun() = default;

void ReportRun::setFilters(QTextStream& messages) {
    // The window's messages go to the caller; each is answered with OK, as a user would.
    ui::MessageResponderScope responder([&messages](const ui::MessageRequest& request) {
        messages << request.text << "\n";
        messages.flush();
        return ui::MessageResult::Ok;
    });
    m_window->CarregarFaixas();
    m_window->DefinirEmpresa(m_options.empresa);
    m_window->DefinirAlmoxarifado(m_options.almoxarifado);
    m_window->DefinirLinhaProduto(m_options.linha);
    m_window->DefinirProduto(m_options.produto);
    m_window->DefinirDiasVencer(m_options.diasVencer);
    m_window->DefinirTipos(m_options.tendal, m_options.desossa, m_options.miudos, m_options.subProduto);
    m_window->DefinirListarVencidas(m_options.vencidas);
    m_window->DefinirGrafico(m_options.grafico);
}

void ReportRun::openQuery() { m_window->AbrirRelatorio(); }

db::Query& ReportRun::openBoxes() {
    using Tipo = reports::CelulaIdadeEstoque::Tipo;
    const reports::FiltrosIdadeEstoque& filtros = m_window->FiltrosExecucao();
    reports::CelulaIdadeEstoque celula;
    celula.tipo = m_options.vencidasApenas ? Tipo::Vencidas : m_options.aVencerApenas ? Tipo::AVencer : Tipo::Faixa;
    celula.faixa = m_options.faixa;
    celula.linha = filtros.linha;       // the line's key, as the run read it from its code
    celula.produto = filtros.produto;   // 0: the line's subtotal
    m_boxes = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    m_boxes->sql().setLines(reports::StatementEtiquetasFaixa());
    reports::BindEtiquetasFaixa(*m_boxes, filtros, celula);
    m_boxes->open();
    return *m_boxes;
}
db::Query& ReportRun::query() { return *m_window->Q_Relatorio; }
report::Report& ReportRun::report() { return *m_window->ppRelatorio; }
reports::CabecalhoIdadeEstoque ReportRun::header() const { return m_window->Cabecalho(); }

RunOutputs::RunOutputs(const Options& options) : m_grafico(options.grafico) {
    const auto add = [this](const QString& path) { return path.isEmpty() ? nullptr : &m_set.add(path); };
    m_csv = add(options.csv == QLatin1String("-") ? QStringLiteral("/dev/stdout") : options.csv);
    m_xlsx = add(options.xlsx);
    m_pdf = add(options.pdf);
    m_boxes = add(options.boxes == QLatin1String("-") ? QStringLiteral("/dev/stdout") : options.boxes);
}

void RunOutputs::write(ReportRun& run) {
    if (m_csv) m_csv->fill([&run](QIODevice& device) { writeCsv(run.query(), device); });
    if (m_xlsx) writeXlsx(run.query(), XlsxContext{run.header(), {}, run.report().now(), m_grafico}, *m_xlsx);
    if (m_pdf) m_pdf->fill([&run](QIODevice& device) { report::PdfFileDevice::write(run.report().generate(), device); });
    if (m_boxes)
        m_boxes->fill([&run](QIODevice& device) { writeCsv(run.openBoxes(), device, reports::ColunasEtiquetasFaixa()); });
    m_set.commit();
}

int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        const Options options = parseOptions(arguments);
        if (options.help) {
            out << helpText();
            return 0;
        }
        RunOutputs outputs(options);
        ReportRun run(options);
        run.setFilters(err);
        run.openQuery();
        outputs.write(run);
        return 0;
    } catch (const UsageError& e) {
        err << "velso-report: " << e.what() << " (see --help)\n";
    } catch (const core::SilentAbort&) {
        err << "velso-report: the window refused the filters; nothing was written\n";
    } catch (const db::Error& e) {
        err << "velso-report: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "velso-report: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}

} // namespace velsoreport
