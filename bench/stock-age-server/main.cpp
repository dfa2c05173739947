// bench-stock-age-server [--uri postgresql://USER@HOST:PORT/DB] [--boxes 1000000] [--seed 5]
//                        [--runs 5] [--embedded DIR]
//
// On the server database named by --uri (its password in PGPASSWORD), or without --uri on
// a throwaway server of its own (scripts/test-server, stopped at the end): creates the ERP
// stand-in with --boxes boxes in stock when the database is empty, then measures in turns,
// as medians over the runs:
//   back end    the stock age statement through db::Query on the PostgreSQL back end,
//               as the report window builds and binds it (every row read);
//   psql        the same statement hand-written for PostgreSQL, run by psql;
//   orafce      the report's own statement run by psql with the Oracle compatibility
//               functions (the orafce extension, when the server has it), its binds as
//               literals (see OrafceForm.h);
//   embedded    with --embedded DIR: the statement on a cached embedded database of the
//               same size (built in DIR when missing).
// Wall time, this process's CPU time, and the CPU time of the session's server process
// side by side (psql's session: its whole life, connection included); then the ratios.
#include "BenchSupport.h"
#include "HandWritten.h"
#include "OrafceForm.h"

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
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

// CPU seconds (utime + stime) in a process's /proc/PID/stat line.
double cpuSecondsOfStat(const QByteArray& stat) {
    const QByteArray line = stat.trimmed();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : 0;
}

// CPU seconds of one server process (a session's backend), from /proc.
double processCpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) ? cpuSecondsOfStat(stat.readAll()) : 0;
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
    if (args.boxes <= 0 || args.runs <= 0) {
        std::fprintf(stderr, "usage: bench-stock-age-server [--uri postgresql://USER@HOST:PORT/DB] [--boxes N] [--seed S] [--runs N] [--embedded DIR]\n");
        std::exit(1);
    }
    return args;
}

// Binds the statement as the report window does, with its default filters.
void prepareStatement(db::Query& query) {
    query.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(query, {});
}

// Opens the statement with the window's default filters and reads every row.
double runStatement(const QString& database) {
    db::Query query(database);
    prepareStatement(query);
    query.open();
    double caixas = 0;
    for (query.first(); !query.eof(); query.next()) caixas += query.fieldByName(QStringLiteral("CAIXAS_01A15")).asFloat();
    return caixas;
}

// A throwaway server of our own for the run, when no --uri names one.
class OwnServer {
public:
    OwnServer() {
        if (!m_dir.isValid()) throw std::runtime_error("no temporary folder for the server");
        m_folder = m_dir.filePath(QStringLiteral("server"));
        std::printf("starting a throwaway server...\n");
        std::fflush(stdout);
        if (!script(QStringLiteral("start"))) throw std::runtime_error("the throwaway server did not start (scripts/setup installs PostgreSQL)");
        m_started = true;
    }
    ~OwnServer() {
        if (m_started) script(QStringLiteral("stop"));
    }
    QString uri() const { return read(QStringLiteral("uri")); }
    QString password() const { return read(QStringLiteral("password")); }

private:
    bool script(const QString& action) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(VELSO_SOURCE_DIR "/scripts/test-server"), {action, m_folder});
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString read(const QString& name) const {
        QFile f(m_folder + u'/' + name);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("the throwaway server left no " + name.toStdString());
        return QString::fromUtf8(f.readAll()).trimmed();
    }
    QTemporaryDir m_dir;
    QString m_folder;
    bool m_started = false;
};

// Runs a psql script on `uri`; returns what it printed.
QByteArray psql(const QString& uri, const QString& scriptText) {
    QTemporaryFile script;
    if (!script.open()) throw std::runtime_error("no temporary file for psql's script");
    script.write(scriptText.toUtf8());
    script.close();
    QProcess p;
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), uri,
                                     QStringLiteral("-f"), script.fileName()});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("psql failed: " + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

// The script that runs `statement` with its rows thrown away, then prints the CPU times
// of its session's server process (from /proc: the server runs on this machine).
QString timedScript(const QString& prelude, const QString& statement) {
    return prelude + QStringLiteral("SELECT pg_backend_pid() AS pid \\gset\n\\o /dev/null\n") + statement +
           QStringLiteral(";\n\\o\n\\setenv VELSO_BENCH_PID :pid\n\\! cat /proc/$VELSO_BENCH_PID/stat\n");
}

// Band 1's boxes of a form run by psql: the forms must agree with the statement.
double bandOneBoxes(const QString& uri, const QString& prelude, const QString& statement) {
    return psql(uri, prelude + QStringLiteral("SELECT sum(caixas_01a15) FROM (") + statement + QStringLiteral(") x;\n")).trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Args args = parse(app.arguments());
    try {
        std::unique_ptr<OwnServer> own;
        if (args.uri.isEmpty()) {
            own = std::make_unique<OwnServer>();
            erp::server::Connection admin(own->uri(), own->password());
            admin.exec(QStringLiteral("CREATE DATABASE velso_bench"));
            args.uri = own->uri().left(own->uri().lastIndexOf(u'/')) + QStringLiteral("/velso_bench");
            qputenv("PGPASSWORD", own->password().toUtf8());
        }
        const QString password = qEnvironmentVariable("PGPASSWORD");
        bool orafce = false;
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
            try {
                probe.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS orafce"));
                orafce = true;
            } catch (const std::exception& e) {
                std::printf("no orafce run: the server has no Oracle compatibility functions (%s)\n", e.what());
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

        const QString handWritten = bench::handWrittenStockAge();
        QString orafceStatement;
        if (orafce) {
            db::Query bound(QStringLiteral("server"));
            prepareStatement(bound);
            orafceStatement = bench::orafceForm(bound.sql().text(), bound.params());
        }

        std::printf("band 1 boxes: back end %.0f, psql %.0f", runStatement(QStringLiteral("server")),
                    bandOneBoxes(args.uri, {}, handWritten));
        if (orafce) std::printf(", orafce %.0f", bandOneBoxes(args.uri, bench::orafceSearchPath(), orafceStatement));
        if (embedded) std::printf(", embedded %.0f", runStatement(QStringLiteral("embedded")));
        std::printf("\n");
        std::fflush(stdout);

        qint64 backendPid = 0;
        {
            db::Query pid(QStringLiteral("server"));
            pid.sql().setText(QStringLiteral("SELECT PG_BACKEND_PID() FROM DUAL"));
            pid.open();
            backendPid = qint64(pid.field(0).asFloat());
        }
        // each work returns its server CPU seconds (none for the embedded database)
        std::vector<const char*> names = {"back end", "psql"};
        std::vector<std::function<double()>> works = {
            [&] {
                const double before = processCpuSeconds(backendPid);
                runStatement(QStringLiteral("server"));
                return processCpuSeconds(backendPid) - before;
            },
            [&] { return cpuSecondsOfStat(psql(args.uri, timedScript({}, handWritten))); }};
        if (orafce) {
            names.push_back("orafce");
            works.push_back([&] { return cpuSecondsOfStat(psql(args.uri, timedScript(bench::orafceSearchPath(), orafceStatement))); });
        }
        if (embedded) {
            names.push_back("embedded");
            works.push_back([&] {
                runStatement(QStringLiteral("embedded"));
                return 0.0;
            });
        }
        std::vector<std::vector<double>> serverCpu(works.size());
        std::vector<std::function<void()>> measured;
        for (size_t i = 0; i < works.size(); ++i) measured.push_back([&, i] { serverCpu[i].push_back(works[i]() * 1000); });
        const std::vector<bench::Timing> t = bench::interleaved(args.runs, measured);
        std::printf("%lld boxes in stock, medians of %d runs:\n", static_cast<long long>(args.boxes), args.runs);
        std::printf("  %-10s %10s %12s %12s\n", "", "wall ms", "client CPU", "server CPU");
        for (size_t i = 0; i < t.size(); ++i)
            std::printf("  %-10s %10.0f %12.0f %12.0f\n", names[i], t[i].wallMs, t[i].cpuMs, bench::median(serverCpu[i]));
        std::printf("back end / psql: %.2f (wall)\n", t[0].wallMs / t[1].wallMs);
        if (embedded) {
            const bench::Timing& e = t.back();
            std::printf("psql / embedded: %.2f (wall)\n", t[1].wallMs / e.wallMs);
            if (orafce) std::printf("orafce / embedded: %.2f (wall)\n", t[2].wallMs / e.wallMs);
        }
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench-stock-age-server: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-stock-age-server: %s\n", e.what());
    }
    return 1;
}
