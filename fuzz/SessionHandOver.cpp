// The session hand-over: whatever rows the host left in velso.velso_session (any storage
// class in any column, markers in any case, line breaks and '=' inside names and values),
// the library reads them into its parameter list and its language as DBSync does, and
// consumes the marked rows. The list written out and read again is the same list.
//
// The embedded database is made once; each input writes its own rows. Input: per row a
// name, an order and a value.
#include "FuzzInput.h"

#include "database/U_VELSO.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/ParamList.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/NativeDb.h"

#include <cmath>

namespace {

struct HostDatabase {
    QString folder = fuzzing::scratchFolder() + QStringLiteral("/db");
    std::unique_ptr<db::Database> database;
    std::unique_ptr<erp::native::Connection> host;

    HostDatabase() {
        erp::createDatabase(folder);
        erp::install();
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        database->params().setValue(QStringLiteral("SERVER NAME"), folder);
        host = std::make_unique<erp::native::Connection>(folder);
    }
};

HostDatabase& hostDatabase() {
    static HostDatabase h;
    return h;
}

QVariant anyValue(fuzzing::FuzzInput& in) {
    switch (in.choice(5)) {
    case 0: return QVariant();
    case 1: {
        const double x = in.number();
        return QVariant(std::isfinite(x) && std::fabs(x) < 9e18 ? qlonglong(x) : qlonglong(0));
    }
    case 2: return QVariant(in.number());
    case 3: return QVariant(in.shortText(40).toUtf8());   // a blob
    default: return QVariant(in.shortText(40));
    }
}

QVariant rowName(fuzzing::FuzzInput& in) {
    static const char* const markers[] = {"*BDE*", "*bde*", "*BDE", "BDE*", "**BDE**"};
    static const char* const names[] = {"LANGUAGE", "USER NAME", "PASSWORD", "SERVER NAME", "ROLE NAME", "DEFAULT COMPANY", ""};
    switch (in.choice(4)) {
    case 0: return anyValue(in);
    case 1: return QString::fromLatin1(markers[in.choice(5)]) + in.shortText(20);
    default: return QString::fromLatin1(markers[in.choice(2)]) + QString::fromLatin1(names[in.choice(7)]);
    }
}

void writeRows(fuzzing::FuzzInput& in, sqlite3* db) {
    erp::native::Transaction transaction(db);
    erp::native::exec(db, QStringLiteral("DELETE FROM velso.velso_session"));
    erp::native::Statement insert(db, QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES (?1, ?2, ?3)"));
    for (int rows = 0; !in.empty() && rows < 16; ++rows) {
        insert.bind(1, rowName(in));
        insert.bind(2, in.choice(3) ? QVariant(double(in.choice(20))) : anyValue(in));
        insert.bind(3, anyValue(in));
        insert.run();
    }
    transaction.commit();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)hostDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    HostDatabase& h = hostDatabase();
    writeRows(in, h.host->handle());
    QString text;
    try {
        text = LerParametrosSessao();
    } catch (const db::Error&) {
        return 0;
    }
    (void)sessionLanguage(text);
    db::ParamList list;
    list.setText(text);
    const db::ParamList again = db::ParamList::fromText(list.text());
    FUZZ_CHECK(again.lines() == list.lines(), text);
    for (const QString& line : list.lines()) (void)list.value(db::ParamList::nameOf(line));
    (void)list.secretValues();
    return 0;
}
