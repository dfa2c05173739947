// What every fuzz target shares: the scratch folder and how a failed expectation ends
// the run.
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velso-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("no scratch folder");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

QString scratchFolder() {
    static const Scratch scratch;
    return QString::fromStdString(scratch.path.string());
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzzing
