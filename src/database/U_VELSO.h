// U_VELSO: the small queries that several windows share (company name and logo, a single
// value looked up by key, the session's current company, the server clock) and the
// session hand-over routine that DBSync calls. Every function creates its own query on
// the database name "Data_Base", runs one fixed statement and frees the query; nothing
// is cached.
#pragma once

#include "db/DateTime.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

// Upper-cased name of a company ("<Todas>" for 0 and below, without any statement;
// empty text for an unknown code). Only the ASCII letters are raised. Database errors
// pass on to the caller.
QString NomeEmpresa(double codigo_empresa);

// The logo of the session's current company as a new image owned by the caller, or null
// when there is none. Never fails: any problem (statement, unreadable picture) gives null.
std::unique_ptr<QImage> LogotipoEmpresa();

// The first row's first column of
//   SELECT <coluna_resultado> FROM <tabela> WHERE <coluna_chave> = :1
//   AND (<condicao>)                     -- only when condicao is not empty
// with the key bound as text (a whole number written without decimals); null when no row
// matches or the value is null. Table, column names and condition are written into the
// statement: callers pass program constants only (the condition composed of numbers); a
// table or column that is not a plain name is refused with db::Error. Database errors
// pass on to the caller.
QVariant BuscarValor(const QString& tabela, const QString& coluna_resultado, const QString& coluna_chave,
                     const QString& condicao, const QVariant& chave);

// The session's current company (VELSO.PKG_VELSO.GET_EMPRESA); null gives 0.
int EmpresaAtual();

// The database server's clock, to the second. Database errors pass on to the caller.
db::DateTime DataServidor();

// The database user of the session (the author of the files that the windows print).
// Database errors pass on to the caller.
QString UsuarioSessao();

// Reads the host's hand-over rows of velso.velso_session (names beginning with "*BDE*",
// in n_value order) and deletes them; returns one "name=value" line per row, each ended
// by CR LF, the marker removed from the name and a null value read as empty. Runs on
// "Data_Base", which must be attached to the host's connection. An error of the read or
// the delete passes on; nothing is returned then.
QString LerParametrosSessao();

// The language number of the parameter "LANGUAGE" of such a text: empty, missing or not
// a whole number gives 1.
int sessionLanguage(const QString& parameterText);
