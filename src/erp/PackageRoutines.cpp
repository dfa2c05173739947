// The table of package routines and their registration on a connection; see
// PackageRoutines.h. Each entry maps a dotted routine name to a small SQL function.
#include "erp/PackageRoutines.h"
#include "erp/NativeDb.h"

#include "db/Error.h"
#include "db/dialect/Routines.h"

#include <sqlite3.h>

namespace erp {
namespace {

using StatePtr = std::shared_ptr<session::State>;

session::State& stateOf(sqlite3_context* ctx) {
    return **static_cast<StatePtr*>(sqlite3_user_data(ctx));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    if (text.isEmpty()) { sqlite3_result_null(ctx); return; }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

std::optional<double> numberArg(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_double(value);
}

QString textArg(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

// Runs a routine body; any failure becomes the function's error text.
template <typename Body>
void guarded(sqlite3_context* ctx, Body body) {
    try {
        body();
    } catch (const db::Error& e) {
        const QByteArray text = e.message().toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    stateOf(ctx).empresa = numberArg(argv[0]);
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto& empresa = stateOf(ctx).empresa;
    if (empresa) sqlite3_result_double(ctx, *empresa);
    else sqlite3_result_null(ctx);
}

// The server sets the session's date and number formats here; the embedded dialect
// has fixed formats, so the session only notes that the call was made.
void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
    stateOf(ctx).nlsSet = true;
    sqlite3_result_null(ctx);
}

// 1 when the session's user may see the company: the owner sees every company, a user
// those granted in VELSO.USUARIO_EMPRESA. NULL gives 0.
void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const auto company = numberArg(argv[0]);
        const QString& user = stateOf(ctx).user;
        int allowed = 0;
        if (company && user.isEmpty()) {
            allowed = 1;
        } else if (company) {
            native::Statement query(sqlite3_context_db_handle(ctx), QStringLiteral(
                "SELECT 1 FROM velso.USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2"));
            allowed = query.bindText(1, user).bindDouble(2, *company).step() ? 1 : 0;
        }
        sqlite3_result_int(ctx, allowed);
    });
}

void mensagemErro(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { resultText(ctx, errorMessageFor(sqlite3_context_db_handle(ctx), textArg(argv[0]))); });
}

void gravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        recordAccountingInconsistencies(sqlite3_context_db_handle(ctx), stateOf(ctx).empresa);
        sqlite3_result_null(ctx);
    });
}

void zeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        resetAccountingInconsistencies(sqlite3_context_db_handle(ctx), stateOf(ctx).empresa);
        sqlite3_result_null(ctx);
    });
}

// Posting check of the accounting: refuses with the CTB_ONLINE marker while pending
// items of the session's company have problems (the error window then lists them).
void verificaContabilizacao(sqlite3_context* ctx, int, sqlite3_value**) {
    guarded(ctx, [&] {
        const int problems = countAccountingInconsistencies(sqlite3_context_db_handle(ctx), stateOf(ctx).empresa);
        if (problems > 0)
            throw db::Error(accountingCheckMessage(QString::number(problems)), 20500);
        sqlite3_result_null(ctx);
    });
}

struct Routine {
    const char* name;
    int arguments;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

const Routine kRoutines[] = {
    {"VELSO.PKG_VELSO.SET_EMPRESA", 1, setEmpresa},
    {"VELSO.PKG_VELSO.GET_EMPRESA", 0, getEmpresa},
    {"VELSO.SET_NLS_PARAMETERS", 0, setNlsParameters},
    {"VELSO.PERMISSAO_EMPRESA", 1, permissaoEmpresa},
    {"VELSO.PKG_ERRO.MENSAGEM_ERRO", 1, mensagemErro},
    {"VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, gravaInconsistencia},
    {"VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, zeraInconsistencia},
    {"VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_CONTABILIZACAO", 0, verificaContabilizacao},
};

void releaseState(void* p) { delete static_cast<StatePtr*>(p); }

} // namespace

QStringList packageRoutineNames() {
    QStringList names;
    for (const Routine& routine : kRoutines) names << QString::fromLatin1(routine.name);
    return names;
}

void registerPackageRoutines(sqlite3* db, const StatePtr& state, db::dialect::RoutineSet& routines) {
    for (const Routine& routine : kRoutines) {
        const QString name = QString::fromLatin1(routine.name);
        routines.add(name);
        const QByteArray function = db::dialect::routineFunctionName(name).toUtf8();
        // Each registration owns a reference to the state; SQLite releases it with the connection.
        const int rc = sqlite3_create_function_v2(db, function.constData(), routine.arguments, SQLITE_UTF8,
                                                  new StatePtr(state), routine.function, nullptr, nullptr,
                                                  releaseState);
        if (rc != SQLITE_OK)
            throw db::Error(QStringLiteral("Cannot register %1: %2").arg(name, QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

} // namespace erp
