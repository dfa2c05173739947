// The grid controls' translation file, as a host folder may hold it: any bytes (sections,
// name=value lines, comments, stray brackets, invalid UTF-8, Latin-1, CR LF). Reading it
// never fails for a readable file; reading it again gives the same languages and texts; a
// file read replaces what an earlier one held; and a text is only ever the selected,
// active language's, else the fallback given.
#include "FuzzInput.h"

#include "database/Localizer.h"

#include <QFile>
#include <stdexcept>

namespace {

QString writeFile(const QByteArray& bytes) {
    const QString path = fuzzing::scratchFolder() + QStringLiteral("/traducaodevexpress.ini");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzzing::fail("the scratch file could not be written", path);
    return path;
}

TcxLocalizer load(const QString& path) {
    TcxLocalizer localizer;
    try {
        localizer.LoadFromFile(path);
    } catch (const std::exception& e) {
        fuzzing::fail("a readable translation file was refused", QString::fromUtf8(e.what()));
    }
    return localizer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    const QString name = in.textUntil('\n');   // the resource name asked for
    const QByteArray bytes = in.rest();
    const QString path = writeFile(bytes);

    TcxLocalizer first = load(path);
    const QStringList languages = first.Languages();
    const TcxLocalizer second = load(path);
    FUZZ_CHECK(second.Languages() == languages, languages.join(u'|'));

    // a file read after another holds only its own languages
    TcxLocalizer replaced;
    writeFile("[Before]\nx=y\n[Other]\n");
    replaced.LoadFromFile(path);
    writeFile(bytes);
    replaced.LoadFromFile(path);
    FUZZ_CHECK(replaced.Languages() == languages, replaced.Languages().join(u'|'));

    const QString fallback = QStringLiteral("\x01fallback");
    for (int index = -2; index <= int(languages.size()) + 1; ++index) {
        first.setLanguageIndex(index);
        replaced.setLanguageIndex(index);
        first.setActive(false);
        FUZZ_CHECK(first.text(name, fallback) == fallback, QString::number(index));
        first.setActive(true);
        replaced.setActive(true);
        const QString text = first.text(name, fallback);
        if (index < 0 || index >= int(languages.size())) FUZZ_CHECK(text == fallback, QString::number(index));
        FUZZ_CHECK(replaced.text(name, fallback) == text, name + u'|' + text);
    }
    return 0;
}
