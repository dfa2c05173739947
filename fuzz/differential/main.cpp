// velso-difffuzz: differential fuzzing of the data layer's two back ends. Generated
// Oracle-dialect queries run on the embedded database and on a PostgreSQL server, each
// over its own copy of a small fixture; every disagreement is shrunk and written out.
#include "Generator.h"
#include "Shrinker.h"

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

using namespace difffuzz;

namespace {

const char* const kUsage =
    "usage: velso-difffuzz [--seed N] [--count N | --seconds S] [--out DIR]\n"
    "                      [--db-uri URI | --server-dir DIR]\n"
    "Runs generated queries on the embedded back end and on a PostgreSQL server and compares\n"
    "their answers. The server is reached by URI (the password from PGPASSWORD) or through the\n"
    "folder of scripts/test-server (its uri and password files; by default the build's own\n"
    "test server). Its user must be able to create databases: a throwaway one is made and\n"
    "dropped. Disagreements are shrunk and written to DIR (default fuzz/findings/differential).\n"
    "  --seed N       the generator's seed (default 1)\n"
    "  --count N      queries to run (default 1000)\n"
    "  --seconds S    run for S seconds instead of a count\n"
    "  --verbose      print every query before it runs\n";

std::string readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
    return QString::fromUtf8(f.readAll()).trimmed().toStdString();
}

struct Options {
    std::uint64_t seed = 1;
    long count = 1000;
    double seconds = 0;
    std::string out = "fuzz/findings/differential";
    std::string uri;
    std::string serverDir = VELSO_TEST_SERVER_DIR;
    bool verbose = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
        const std::string v = argv[++i];
        if (a == "--seed") o.seed = std::stoull(v);
        else if (a == "--count") o.count = std::stol(v);
        else if (a == "--seconds") o.seconds = std::stod(v);
        else if (a == "--out") o.out = v;
        else if (a == "--db-uri") o.uri = v;
        else if (a == "--server-dir") o.serverDir = v;
        else throw std::runtime_error("unknown option " + a);
    }
    return o;
}

ServerAccess serverAccess(const Options& o) {
    if (!o.uri.empty()) {
        const char* pw = std::getenv("PGPASSWORD");
        return {QString::fromStdString(o.uri), QString::fromUtf8(pw ? pw : "")};
    }
    return {QString::fromStdString(readFile(o.serverDir + "/uri")), QString::fromStdString(readFile(o.serverDir + "/password"))};
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        BackEnds backEnds(serverAccess(o));
        Generator generator(o.seed);
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        long queries = 0, refused = 0, disagreements = 0, precision = 0;
        double shrinking = 0;
        std::set<std::string> distinct;
        for (;; ++queries) {
            if (o.seconds > 0 ? elapsed() >= o.seconds : queries >= o.count) break;
            const Query q = generator.next();
            if (o.verbose) std::cout << queries << ": " << render(q) << std::endl;
            Answer e, s;
            const Difference d = check(backEnds, q, &e, &s);
            if (d.agree()) {
                refused += e.refused;
                precision += d.precision;
                continue;
            }
            ++disagreements;
            const auto shrinkStart = Clock::now();
            const Finding f = shrink(backEnds, q, d);
            shrinking += std::chrono::duration<double>(Clock::now() - shrinkStart).count();
            if (!distinct.insert(f.difference.kind + render(f.minimal)).second) continue;
            const std::string path = writeFinding(o.out, f, o.seed, queries);
            std::cout << f.difference.kind << ": " << render(f.minimal) << "\n    " << f.difference.detail << "\n    -> " << path << "\n";
        }
        const double fuzzing = elapsed() - shrinking;
        std::printf("queries run: %ld\nqueries per second: %.1f\ndisagreements: %ld (%zu distinct after shrinking)\n"
                    "both refused: %ld (%.1f%%)\nnumbers that differ beyond 15 significant digits only: %ld\n",
                    queries, fuzzing > 0 ? queries / fuzzing : 0.0, disagreements, distinct.size(), refused,
                    queries ? 100.0 * refused / queries : 0.0, precision);
        return disagreements ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "velso-difffuzz: " << e.what() << "\n";
        return 2;
    }
}
