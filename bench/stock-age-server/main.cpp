// bench-stock-age-server --uri postgresql://USER@HOST:PORT/DB [--boxes 1000000] [--seed 5] [--runs 5]
//                        [--embedded DIR]
//
// On the server database named by --uri (its password in PGPASSWORD): creates the ERP
// stand-in with --boxes boxes in stock when the database is empty, then measures in turns,
// as medians over the runs:
//   back end    the stock age statement through db::Query on the PostgreSQL back end,
//               as the report window builds and binds it (every row read);
//   psql        the same statement hand-written for PostgreSQL, run by psql;
//   embedded    with --embedded DIR: the statement on a cached embedded database of the
//               same size (built in DIR when missing).
// Wall time, this process's CPU time, and the CPU time of the session's server process
// side by side (psql's session: its whole life, connection included); then the ratio
// back end / psql.
#include "BenchSupport.h"
#include "HandWritten.h"

#include "reports/Q_Relatorio.h"
#include "erp/DemoData.h"
#include "erp/ErpExtension.h"
#include "erp/RowWriter.h"
#include "erp/server/PgConnection.h"
#include "erp/server/ServerDatabase.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

// CPU seconds of one server process (a session's backend), from /proc.
double processCpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : 0;   // utime, stime
}

struct Args {
    QString uri, embedded;
    qint64 boxes = 1000000;
    quint64 seed = 5;
    int runs = 5;
};

Args parse(const QStringList& a) {
    Args args;
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--uri")) args.uri = a[i + 1];
        else if (a[i] == QLatin1String("--boxes")) args.boxes = a[i + 1].toLongLong();
        else if (a[i] == QLatin1String("--seed")) args.seed = a[i + 1].toULongLong();
        else if (a[i] == QLatin1String("--runs")) args.runs = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--embedded")) args.embedded = a[i + 1];
    }
    if (args.uri.isEmpty() || args.boxes <= 0 || args.runs <= 0) {
        std::fprintf(stderr, "usage: bench-stock-age-server --uri postgresql://USER@HOST:PORT/DB [--boxes N] [--seed S] [--runs N] [--embedded DIR]\n");
        std::exit(1);
    }
    return args;
}

// Opens the statement with the window's default filters and reads every row.
double runStatement(const QString& database) {
    db::Query query(database);
    query.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(query, {});
    query.open();
    double caixas = 0;
    for (query.first(); !query.eof(); query.next()) caixas += query.fieldByName(QStringLiteral("CAIXAS_01A15")).asFloat();
    return caixas;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Args args = parse(app.arguments());
    const QString password = qEnvironmentVariable("PGPASSWORD");
    try {
        {
            erp::server::Connection probe(args.uri, password);
            const bool empty = probe.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'velso'")).rows() == 0;
            if (empty) {
                std::printf("creating the stand-in with %lld boxes in stock...\n", static_cast<long long>(args.boxes));
                std::fflush(stdout);
                QElapsedTimer t;
                t.start();
                erp::server::createDatabase(args.uri, [&](erp::RowWriter& w) { erp::writeDemoData(w, {args.boxes, args.seed, {}}); }, password);
                probe.exec(QStringLiteral("VACUUM ANALYZE"));
                std::printf("  made in %.1f s\n", double(t.elapsed()) / 1000);
            }
        }
        erp::install();
        db::Database server(QStringLiteral("server"), QStringLiteral("POSTGRESQL"));
        server.params().setValue(QStringLiteral("SERVER NAME"), args.uri);
        server.params().setValue(QStringLiteral("USER NAME"), QUrl(args.uri).userName());
        server.params().setValue(QStringLiteral("PASSWORD"), password);
        server.open();

        std::unique_ptr<db::Database> embedded;
        if (!args.embedded.isEmpty()) {
            // the server's data: same size, same seed
            const QString folder = bench::sizeFolder(args.embedded, args.boxes, args.seed);
            bench::setServerDay(bench::cachedDatabase(folder, args.boxes, args.seed));
            embedded = std::make_unique<db::Database>(QStringLiteral("embedded"), QStringLiteral("SQLITE"));
            embedded->params().setValue(QStringLiteral("SERVER NAME"), folder);
            embedded->open();
        }

        // psql prints its session's server process's CPU times once the statement is done
        QTemporaryFile script;
        if (!script.open()) throw std::runtime_error("no temporary file for psql's script");
        script.write("SELECT pg_backend_pid() AS pid \\gset\n");
        script.write(bench::handWrittenStockAge().toUtf8() + ";\n");
        script.write("\\setenv VELSO_BENCH_PID :pid\n\\! cat /proc/$VELSO_BENCH_PID/stat\n");
        script.close();
        double psqlServerCpu = 0;
        const auto psql = [&] {
            QProcess p;
            p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                                             QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-v"),
                                             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), args.uri,
                                             QStringLiteral("-f"), script.fileName()});
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                throw std::runtime_error("psql failed: " + p.readAllStandardError().toStdString());
            const QByteArray line = p.readAllStandardOutput().trimmed();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 12) psqlServerCpu = (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
        };
        qint64 backendPid = 0;
        {
            db::Query pid(QStringLiteral("server"));
            pid.sql().setText(QStringLiteral("SELECT PG_BACKEND_PID() FROM DUAL"));
            pid.open();
            backendPid = qint64(pid.field(0).asFloat());
        }
        std::printf("band 1 boxes: back end %.0f", runStatement(QStringLiteral("server")));
        if (embedded) std::printf(", embedded %.0f", runStatement(QStringLiteral("embedded")));
        std::printf("\n");

        std::vector<std::function<void()>> works = {[&] { runStatement(QStringLiteral("server")); }, psql};
        if (embedded) works.push_back([&] { runStatement(QStringLiteral("embedded")); });
        // the server's CPU per work, measured around each run in the same turns
        std::vector<std::vector<double>> serverCpu(works.size());
        std::vector<std::function<void()>> measured;
        for (size_t i = 0; i < works.size(); ++i)
            measured.push_back([&, i] {
                const double before = processCpuSeconds(backendPid);
                works[i]();
                const double used = i == 1 ? psqlServerCpu : i == 0 ? processCpuSeconds(backendPid) - before : 0;
                serverCpu[i].push_back(used * 1000);
            });
        const std::vector<bench::Timing> t = bench::interleaved(args.runs, measured);
        const char* names[] = {"back end", "psql", "embedded"};
        std::printf("%lld boxes in stock, medians of %d runs:\n", static_cast<long long>(args.boxes), args.runs);
        std::printf("  %-10s %10s %12s %12s\n", "", "wall ms", "client CPU", "server CPU");
        for (size_t i = 0; i < t.size(); ++i)
            std::printf("  %-10s %10.0f %12.0f %12.0f\n", names[i], t[i].wallMs, t[i].cpuMs, bench::median(serverCpu[i]));
        std::printf("back end / psql: %.2f (wall)\n", t[0].wallMs / t[1].wallMs);
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench-stock-age-server: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-stock-age-server: %s\n", e.what());
    }
    return 1;
}
