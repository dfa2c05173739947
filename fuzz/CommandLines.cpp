// The command-line parsers of velso-report, velso-sql and velso-host on any arguments:
// each either refuses them with its usage error or gives settings within the ranges its
// help promises. Only the parsers run: no report, no database, no window.
//
// Input: the arguments, separated by NUL bytes.
#include "FuzzInput.h"

#include "CommandLine.h"
#include "HostOptions.h"
#include "Options.h"

namespace {

void velsoReport(const QStringList& arguments) {
    try {
        const velsoreport::Options o = velsoreport::parseOptions(arguments);
        if (o.help) return;
        FUZZ_CHECK(!o.folder.isEmpty(), arguments.join(u' '));
        FUZZ_CHECK(o.faixa >= 0 && o.faixa <= 6, QString::number(o.faixa));
        FUZZ_CHECK(o.empresa >= 0 && o.almoxarifado >= 0 && o.linha >= 0 && o.diasVencer >= 0, arguments.join(u' '));
        FUZZ_CHECK(o.boxes.isEmpty() || o.linha != 0, arguments.join(u' '));
    } catch (const velsoreport::UsageError&) {
    }
}

void velsoSql(const QStringList& arguments) {
    try {
        const velsosql::CommandLine c = velsosql::parseCommandLine(arguments);
        for (const int company : c.companies) FUZZ_CHECK(company >= 0, QString::number(company));
        for (const velsosql::ParamSetting& p : c.params) FUZZ_CHECK(!p.name.isEmpty(), arguments.join(u' '));
        FUZZ_CHECK(!c.demoBoxes || *c.demoBoxes >= 0, arguments.join(u' '));
    } catch (const velsosql::UsageError&) {
    }
}

void velsoHost(const QStringList& arguments) {
    try {
        const velsohost::HostOptions o = velsohost::parseOptions(arguments);
        if (o.help) return;
        FUZZ_CHECK(o.language >= 1 && o.language <= 3, QString::number(o.language));
        FUZZ_CHECK(o.company >= 1 && o.company <= 999999, QString::number(o.company));
        for (const QString& p : o.params) FUZZ_CHECK(p.indexOf(u'=') > 0, p);
    } catch (const velsohost::UsageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // velso-host falls back to these; the fuzzer's own environment must not steer it.
    for (const char* name : {"VELSO_DEMO_DB", "VELSO_USER_NAME", "VELSO_PASSWORD", "VELSO_EST04_LIBRARY"}) qunsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    QStringList arguments;
    while (!in.empty()) arguments << in.textUntil('\0');
    velsoReport(arguments);
    velsoSql(arguments);
    velsoHost(arguments);
    return 0;
}
