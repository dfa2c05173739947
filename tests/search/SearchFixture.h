// A small product table for the search dialogs: the database "Data_Base" on the embedded
// driver over schema files in a temporary folder, the number format pinned to pt_BR, and
// the errors that reach the application's exception handler collected for the test.
#pragma once

#include "db/Database.h"
#include "db/Query.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QDialog;

namespace searchtest {

// The table velso.produtos: CODIGO, DESCRICAO, GRUPO, ATIVO (1 active, 0 inactive).
//   1 PICANHA BOVINA        BOVINO  1      5 FÍGADO BOVINO       MIÚDOS 0
//   2 ALCATRA BOVINA        BOVINO  1      6 PERNIL SUÍNO 50%    SUINO  1
//   3 CORAÇÃO DE FRANGO     AVES    0      7 LOMBO_SUINO         SUINO  1
//   4 COXA DE FRANGO        AVES    1
inline const char* kProdutos = "SELECT CODIGO, DESCRICAO, GRUPO FROM velso.produtos ORDER BY CODIGO";

class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Errors handed to the application's exception handler, as their texts.
    const QStringList& errors() const { return m_errors; }
    // Number of rows of velso.produtos (an injection that dropped or emptied it shows here).
    static int productCount();
    // The first column of every row of an open query, as text.
    static QStringList column(db::Query& query, int index = 0);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
    QStringList m_errors;
};

} // namespace searchtest
