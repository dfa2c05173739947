// The ERP database stand-in on disk: a folder with one SQLite file per schema
// (velso.db, velso_fis.db, velso_mat.db, velso_ven.db), holding the tables, views and
// indexes that the library's statements read and write. The embedded driver attaches
// each file under its schema name.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace erp {

// Schema names, lower case, in attach order: velso, velso_fis, velso_mat, velso_ven.
const QStringList& schemaNames();

// File of a schema inside the database folder: "<schema>.db".
QString schemaFileName(const QString& schema);

// Creates `folder` (and its parents) and every schema file with its objects and the
// seed rows (known error messages), then lets `fill` write its data into the folder it
// is given (the files before they are moved into place). The band table stays empty.
// Only a whole database ever appears in `folder`: if the process dies on the way, the
// folder holds no complete set of schema files, and a later call replaces what was left.
// Refuses, with db::Error, a folder that holds anything else.
void createDatabase(const QString& folder, const std::function<void(const QString&)>& fill = {});

// True when `folder` holds every schema file.
bool isDatabaseFolder(const QString& folder);

} // namespace erp
