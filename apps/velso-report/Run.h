// One run of velso-report: the host's side (a connection on the database folder, handed
// to the library's data module as DBSync does), the stock age window created but never
// shown, its filters set through the window's own checks, the report query opened by the
// window's run, and the outputs written from the open query and the window's layout.
#pragma once

#include "Options.h"

#include "reports/StockAgeLayout.h"

#include "files/Output.h"

#include <QTextStream>
#include <memory>

namespace db { class Query; }
namespace report { class Report; struct Document; }
class TF_RIdadeEstoque;

namespace velsoreport {

class ReportRun {
public:
    // Connects and creates the window; throws db::Error, std::runtime_error.
    explicit ReportRun(const Options& options);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Loads the bands and sets the filters; a refused code has its message written to
    // `messages` and throws core::SilentAbort.
    void setFilters(QTextStream& messages);
    // Opens the report query (the window's run up to the preview).
    void openQuery();
    // Opens the list of the boxes of the options' cell, under the run's filters.
    db::Query& openBoxes();

    db::Query& query();
    report::Report& report();
    reports::CabecalhoIdadeEstoque header() const;

private:
    struct Host;
    const Options m_options;
    std::unique_ptr<Host> m_host;
    TF_RIdadeEstoque* m_window = nullptr;   // owned by m_host
    std::unique_ptr<db::Query> m_boxes;
};

// The files a run writes, made ready before the query runs (paths checked, temporary
// files made beside them, pipes and devices opened), so that a path that cannot be
// written is refused at once. "-" for the CSV is standard output.
class RunOutputs {
public:
    explicit RunOutputs(const Options& options);   // throws files::WriteError
    // Writes every output asked for and puts them all in place, or none (a pipe or a
    // device has its bytes as they come); throws files::WriteError.
    void write(ReportRun& run);

private:
    files::OutputSet m_set;
    files::Output* m_csv = nullptr;
    files::Output* m_xlsx = nullptr;
    files::Output* m_pdf = nullptr;
    bool m_grafico = true;
    files::Output* m_boxes = nullptr;
};

// The whole command: returns the exit status, messages on `err`.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace velsoreport
