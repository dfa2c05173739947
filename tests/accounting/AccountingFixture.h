// A fresh stand-in database reached as "Data_Base", with two companies, the server's
// clock at 2024-03-15 12:00, the pt_BR number format, and helpers that write recorded
// inconsistencies and pending accounting items.
#pragma once

#include "db/Database.h"
#include "db/ServerClock.h"
#include "db/DateTime.h"
#include "db/Query.h"
#include "db/sqlite/SqliteExtension.h"
#include "erp/DataWriter.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"
#include "erp/NativeDb.h"
#include "format/FormatSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace accounting::testing {

constexpr double kSysdate = 45366.5;   // 2024-03-15 12:00
constexpr double kToday = 45366;

struct Inconsistencia {
    int empresa;
    double data;
    int chave;
    QString especie;
    QString documento;
    QString descricao;
};

class AccountingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_folder = m_dir.filePath(QStringLiteral("db"));
        erp::createDatabase(m_folder);
        erp::install();
        erp::DataWriter writer(m_folder);
        writer.addCompany({1, QString::fromUtf8("Frigorífico São João Ltda."), {}});
        writer.addCompany({2, QStringLiteral("Outra Empresa S.A."), {}});
        writer.commit();
        db::setFixedClockDays(kSysdate);
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
        m_database->params().setValue(QStringLiteral("SERVER NAME"), m_folder);
    }
    void TearDown() override {
        m_database.reset();
        db::setFixedClockDays(std::nullopt);
        formatting::pinLocale(std::nullopt);
    }

    // Runs a statement on "Data_Base" (the library's session).
    static void execute(const QString& statement) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().add(statement);
        query.execSQL();
    }
    static void setCompany(int company) {
        execute(QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(%1); END;").arg(company));
    }

    // Records rows as the library's session does: each session lists only its own.
    void record(const std::vector<Inconsistencia>& rows) {
        for (const Inconsistencia& r : rows) {
            db::Query insert(QStringLiteral("Data_Base"));
            insert.sql().add(QStringLiteral("INSERT INTO velso_fis.INCONSISTENCIA_CONTABILIZACAO "
                                            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                            "VALUES (:E, :D, :C, :ES, :DO, :DE)"));
            insert.paramByName(QStringLiteral("E")).setAsFloat(r.empresa);
            insert.paramByName(QStringLiteral("D")).setAsFloat(r.data);
            insert.paramByName(QStringLiteral("C")).setAsFloat(r.chave);
            insert.paramByName(QStringLiteral("ES")).setAsString(r.especie);
            insert.paramByName(QStringLiteral("DO")).setAsString(r.documento);
            insert.paramByName(QStringLiteral("DE")).setAsString(r.descricao);
            insert.execSQL();
        }
    }
    // The rows the library's session has recorded.
    int recorded() {
        db::Query count(QStringLiteral("Data_Base"));
        count.sql().add(QStringLiteral("SELECT COUNT(*) FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO"));
        count.open();
        return int(count.valueAt(0, 0).toDouble());
    }
    // Pending items of company 1: `faulty` with a missing debit account, one sound.
    void addPendingItems(int faulty) {
        erp::DataWriter writer(m_folder);
        for (int i = 0; i < faulty; ++i)
            writer.addPendingAccountingItem({10 + i, 1, kToday - 1, QStringLiteral("NFE"),
                                             QString::number(500 + i), {}, QStringLiteral("2.1.1"), 100.0});
        writer.addPendingAccountingItem({99, 1, kToday - 1, QStringLiteral("NFE"), QStringLiteral("599"),
                                         QStringLiteral("1.1.1"), QStringLiteral("2.1.1"), 100.0});
        writer.commit();
    }

    const QString& folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<db::Database> m_database;
};

} // namespace accounting::testing
