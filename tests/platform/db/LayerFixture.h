// Fixture of the data access layer tests: a database folder in a temp directory with
// schema files made through SQLite itself, the database "Data_Base" on the embedded
// driver ("ORACLE") pointed at it, and the number format pinned to pt_BR.
#pragma once

#include "db/Database.h"
#include "format/FormatSettings.h"
#include "db/Query.h"

#include <QDir>
#include <QTemporaryDir>
#include "SchemaFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>


namespace layertest {

// The schema files the embedded driver attaches; the tests keep their tables in "velso".
inline const QStringList& schemaNames() {
    static const QStringList names{"velso", "velso_fis", "velso_mat", "velso_ven"};
    return names;
}

using dbtest::createSchemaFile;

// Items of the tests: numbers, text, a date, a 0/1 flag and a blob.
inline const char* itemsDdl() {
    return "CREATE TABLE ITENS (ID NUMBER, NOME VARCHAR2(40), PRECO NUMBER, CRIADO DATE,"
           " ATIVO NUMBER, FOTO BLOB);";
}

class LayerFixture : public testing::Test {
protected:
    void SetUp() override {
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ASSERT_TRUE(m_dir.isValid());
        for (const QString& schema : schemaNames())
            createSchemaFile(m_dir.path(), schema, schema == "velso" ? itemsDdl() : "");
        m_db = std::make_unique<db::Database>("Data_Base", "ORACLE");
        m_db->setParams(connectionParams());
    }

    void TearDown() override {
        m_db.reset();
        formatting::pinLocale(std::nullopt);
    }

    QString folder() const { return m_dir.path(); }
    db::ParamList connectionParams() const { return db::ParamList({"SERVER NAME=" + folder()}); }
    db::Database& database() { return *m_db; }

    // A query on Data_Base with the statement `sql` (lines separated by '\n').
    static std::unique_ptr<db::Query> makeQuery(const QString& sql, const QString& databaseName = "Data_Base") {
        auto q = std::make_unique<db::Query>(databaseName);
        q->sql().setText(sql);
        return q;
    }

    static qint64 exec(const QString& sql) { return makeQuery(sql)->execSQL(); }

    // Three items: whole and fractional prices, a date with and without time, a null row.
    static void insertItems() {
        auto q = makeQuery("INSERT INTO velso.itens (ID, NOME, PRECO, CRIADO, ATIVO, FOTO)"
                           " VALUES (:id, :nome, :preco, :criado, :ativo, :foto)");
        const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0));
        const QDateTime midnight(QDate(2024, 3, 6), QTime(0, 0));
        struct Row { int id; QString nome; QVariant preco; QVariant criado; int ativo; QVariant foto; };
        const Row rows[] = {
            {1, "Picanha", 59.9, noon, 1, QVariant()},
            {2, "Alcatra", 1234.5, midnight, 0, QByteArray("\x01\x02", 2)},
            {3, "Cupim", QVariant(), QVariant(), 1, QVariant()},
        };
        for (const Row& r : rows) {
            q->paramByName("id").setAsFloat(r.id);
            q->paramByName("nome").setAsString(r.nome);
            q->paramByName("preco").setDataType(db::FieldType::Float);
            q->paramByName("preco").setValue(r.preco);
            q->paramByName("criado").setDataType(db::FieldType::DateTime);
            q->paramByName("criado").setValue(r.criado);
            q->paramByName("ativo").setAsFloat(r.ativo);
            q->paramByName("foto").setDataType(db::FieldType::Blob);
            q->paramByName("foto").setValue(r.foto);
            q->execSQL();
        }
    }

    static std::unique_ptr<db::Query> openItems() {
        auto q = makeQuery("SELECT ID, NOME, PRECO, CRIADO, ATIVO, FOTO FROM velso.itens ORDER BY ID");
        q->open();
        return q;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

} // namespace layertest
