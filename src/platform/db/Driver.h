// The narrow interface between the data access layer (Database, Query) and a database
// driver. A driver opens connections; a connection runs one statement text of the
// library's dialect (Oracle) with named parameters and returns the whole result.
// The layer above keeps results in memory (cached rows), so a result is materialised.
#pragma once

#include "db/Error.h"
#include "db/Owner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// Field and parameter types. Numbers of the database come back as Float.
enum class FieldType { Unknown, Float, Integer, String, DateTime, Blob };

// A value crossing the driver boundary, as a QVariant:
//   null     -> QVariant() (invalid);   Float -> double;   Integer -> qlonglong;
//   String   -> QString (never empty: '' is NULL);   DateTime -> QDateTime (local);
//   Blob     -> QByteArray.
struct BoundParam {
    QString name;        // without the colon; matched to the statement without regard to case
    FieldType type = FieldType::Unknown;
    QVariant value;      // null when invalid
};

struct ColumnInfo {
    QString name;        // as the database reports it: unquoted names upper case, quoted as written
    FieldType type = FieldType::Unknown;
};

struct ResultSet {
    std::vector<ColumnInfo> columns;            // empty for statements that return no rows
    std::vector<std::vector<QVariant>> rows;    // rows[r][c], values as described above
    qint64 rowsAffected = 0;                    // DML: rows changed
};

// An open connection (a database session). Not thread-safe; one statement at a time.
class Connection {
public:
    virtual ~Connection() = default;

    // Runs one statement text (a query, DML, DDL, or an anonymous block BEGIN ... END;).
    // Every parameter the statement names must be in params (ORA-01008 otherwise).
    // Throws db::Error with the database's message on any failure.
    virtual ResultSet execute(const QString& statement, const std::vector<BoundParam>& params) = 0;

    // The user that USER reports on this session.
    virtual QString userName() const = 0;
};

// Parameter list of a connection: name=value lines (see ParamList in Database.h).
// A driver reads what it needs: for the embedded SQLite driver "SERVER NAME" is the
// database folder, "USER NAME" and "PASSWORD" the login (empty user: open as owner).
using ParamLookup = std::function<QString(const QString& name)>;

class Driver {
public:
    virtual ~Driver() = default;
    // Opens a connection of its own and logs in. Throws db::Error (e.g. ORA-01017).
    virtual std::unique_ptr<Connection> connect(const ParamLookup& params) = 0;
};

// A back end built into the data layer registers itself when the library loads: the
// driver names it answers to (below the host's and a library's registrations), and how
// to forget the settings an owner gave it (db::shutdown forgets the library's).
struct BackEnd {
    QStringList names;
    std::function<std::unique_ptr<Driver>()> factory;
    std::function<void(Owner)> forgetSettings;
};
void registerBackEnd(BackEnd backEnd);
void forgetBackEndSettings(Owner owner);

// Process-wide driver registry; "ORACLE" (the name the library's database names) and
// "SQLITE" both resolve to the embedded SQLite back end unless another is registered.
// Names ignore case. A library's registration hides the host's of the same name until
// forgetDrivers(Owner::Library) (part of db::shutdown) drops the library's again;
// forgetDrivers(Owner::Host) returns the host's names to the built-in drivers.
void registerDriver(const QString& name, std::function<std::unique_ptr<Driver>()> factory, Owner owner = Owner::Host);
std::unique_ptr<Driver> createDriver(const QString& name);   // throws db::Error when unknown
void forgetDrivers(Owner owner);

// Where a database lives, as the tools and the host name it: a server's connection URI
// (postgresql://user@host:port/dbname, the back end "POSTGRESQL") or an embedded
// database's folder ("SQLITE").
bool isServerLocation(const QString& location);
QString backEndFor(const QString& location);
// The location without a password it may carry, to show or hand over.
QString shownLocation(const QString& location);

} // namespace db
