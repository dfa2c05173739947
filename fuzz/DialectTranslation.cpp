// The dialect's front end and both back ends' emitters: a statement's text read into the
// typed tree (over the demo schema's catalogue and the ERP's package routines) and
// written as SQLite text and as the server's text, with binds of NUMBER, VARCHAR2, DATE
// or NULL. The SQLite text is prepared on the demo schema and its binds bound, never run.
// A db::Error is an answer; a crash, a sanitizer report, a hang or a blow-up is not.
//
// Input: the statement's text, then, after the last NUL byte, the binds' types and values
// in the order the binds first appear (without a NUL, every bind is the number 0).
#include "FuzzInput.h"

#include "db/DateTime.h"
#include "db/Error.h"
#include "db/dialect/Tokenizer.h"
#include "db/postgres/PgTranslator.h"
#include "db/sqlite/Binder.h"
#include "db/sqlite/Functions.h"
#include "db/sqlite/SchemaCatalog.h"
#include "db/sqlite/Translator.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"
#include "erp/PackageRoutines.h"

#include <memory>

namespace {

using db::dialect::Type;

// The demo schema's database, created once, with the embedded connection's functions.
struct DemoSchema {
    std::unique_ptr<erp::native::Connection> connection;
    db::dialect::RoutineSet routines;
    db::sqlite::SessionState session;
    std::unique_ptr<db::sqlite::SchemaCatalog> catalog;

    DemoSchema() {
        const QString folder = fuzzing::scratchFolder() + QStringLiteral("/db");
        erp::createDatabase(folder);
        connection = std::make_unique<erp::native::Connection>(folder);
        sqlite3* db = connection->handle();
        erp::native::exec(db, QStringLiteral("CREATE TABLE main.DUAL(DUMMY VARCHAR2(1)); INSERT INTO main.DUAL VALUES('X')"));
        db::sqlite::registerDialectFunctions(db, &session);
        erp::registerPackageRoutines(db, std::make_shared<erp::session::State>(), routines);
        catalog = std::make_unique<db::sqlite::SchemaCatalog>(db);
    }
};

DemoSchema& demo() {
    static DemoSchema schema;
    return schema;
}

struct Binds {
    std::vector<db::BoundParam> values;
    QHash<QString, Type> types;
};

Binds bindsOf(const std::vector<db::dialect::Token>& tokens, fuzzing::FuzzInput& in) {
    Binds binds;
    for (const db::dialect::Token& t : tokens) {
        if (t.kind != db::dialect::TokenKind::Bind) continue;
        const QString name = t.text.toUpper();
        if (binds.types.contains(name)) continue;
        db::BoundParam p{name, db::FieldType::Unknown, QVariant()};
        Type type = Type::Null;
        switch (in.choice(4)) {
        case 0:
            p.type = db::FieldType::Float;
            p.value = in.number();
            type = Type::Number;
            break;
        case 1:
            p.type = db::FieldType::String;
            p.value = in.shortText(24);
            type = Type::Text;
            break;
        case 2:
            p.type = db::FieldType::DateTime;
            p.value = in.choice(2) ? QVariant(db::DateTime{in.number()}.toQDateTime()) : QVariant(in.shortText(24));
            type = Type::Date;
            break;
        default: break;
        }
        binds.values.push_back(p);
        binds.types.insert(name, type);
    }
    return binds;
}

void prepareAndBind(const QString& sql, const Binds& binds) {
    DemoSchema& schema = demo();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(schema.connection->handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK && stmt)
        db::sqlite::Binder(binds.values, schema.session).bind(stmt);
    sqlite3_finalize(stmt);
}

void translateForSqlite(const QString& text, const Binds& binds) {
    DemoSchema& schema = demo();
    try {
        const db::sqlite::Translation tr = db::sqlite::translateStatement(text, schema.routines, *schema.catalog);
        if (tr.kind == db::sqlite::Translation::Kind::Sql) prepareAndBind(tr.sql, binds);
        for (const db::sqlite::Step& step : tr.steps)
            if (step.kind == db::sqlite::StepKind::Sql) prepareAndBind(step.sql, binds);
    } catch (const db::Error&) {
    }
}

void translateForServer(const QString& text, const Binds& binds) {
    DemoSchema& schema = demo();
    try {
        const db::postgres::BindTypedCatalog catalog(*schema.catalog, binds.types);
        (void)db::postgres::translateStatement(text, schema.routines, catalog);
    } catch (const db::Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const uint8_t*>(memrchr(data, 0, size));
    const size_t textSize = nul ? size_t(nul - data) : size;
    const QString text = QString::fromUtf8(bytes, qsizetype(textSize));
    fuzzing::FuzzInput bindBytes(data + textSize + (nul ? 1 : 0), nul ? size - textSize - 1 : 0);

    std::vector<db::dialect::Token> tokens;
    try {
        tokens = db::dialect::tokenize(text, {.tolerant = true});
    } catch (const db::Error&) {
    }
    const Binds binds = bindsOf(tokens, bindBytes);
    translateForSqlite(text, binds);
    translateForServer(text, binds);
    return 0;
}
