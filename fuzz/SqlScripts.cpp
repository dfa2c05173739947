// velso-sql's script splitter on any script: it never refuses one, and every statement
// it gives is text of the script, never blank.
#include "FuzzInput.h"

#include "ScriptSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList statements = velsosql::splitScript(script);
    qsizetype length = 0;
    for (const QString& statement : statements) {
        FUZZ_CHECK(!statement.trimmed().isEmpty(), script);
        length += statement.size();
    }
    FUZZ_CHECK(length <= script.size() + statements.size(), script);
    return 0;
}
