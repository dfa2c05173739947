// The manufacturing-day bands of the stock age window: the default fill of an empty
// table, the checks of an edited band against the others, the refused insert and
// delete, the save with its confirmation, and the save's atomicity: a fault inside it or
// another session saving at the same time never leaves a mix of two sets.
#include "StockAgeWindowFixture.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "erp/NativeDb.h"

#include <QLineEdit>
#include <QTest>
#include <QValidator>
#include <chrono>
#include <thread>

namespace reports::testing {
namespace {

const QString kOverlap = QStringLiteral("Operação não Permitida! Faixa Cadastrada.");
const QString kSaveQuestion =
    QStringLiteral("Deseja atualizar os parâmetros de Dias Fabricação para o Relatório de Idade do Estoque ?");

class StockAgeBands : public StockAgeWindowFixture {
protected:
    db::Query& bands() { return *window().Q_DiasFabricacao; }

    // Edits band n's two days (an empty text clears a day) and posts; false if refused.
    bool editBand(int n, const QString& inicial, const QString& final) {
        gotoBand(n);
        bands().edit();
        bands().fieldByName(QStringLiteral("VALOR_INICIAL")).setAsString(inicial);
        bands().fieldByName(QStringLiteral("VALOR_FINAL")).setAsString(final);
        try {
            bands().post();
            return true;
        } catch (const core::SilentAbort&) {
            return false;
        }
    }
    QString description(int n) {
        gotoBand(n);
        return bands().fieldByName(QStringLiteral("DESCRICAO")).asString();
    }
    std::vector<StoredBand> defaultsStored() {
        std::vector<StoredBand> rows;
        for (const auto& [d, i, f] : {std::tuple{"1 - 15", 1, 15}, {"16 - 25", 16, 25}, {"26 - 35", 26, 35},
                                      {"36 - 45", 36, 45}, {"46 - 65", 46, 65}, {"Acima de 65 Dias", 66, 9999}})
            rows.push_back({QVariant(), QString::fromLatin1(d), qlonglong(i), qlonglong(f)});
        return rows;
    }
    void save(ui::MessageResult answer = ui::MessageResult::Yes) {
        m_messages->answer = answer;
        window().btnAlterar->Click();
    }
};

void expectStored(const std::vector<StoredBand>& actual, const std::vector<StoredBand>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("stored row " + std::to_string(i));
        EXPECT_EQ(actual[i].numeroColuna.isNull(), expected[i].numeroColuna.isNull());
        if (!expected[i].numeroColuna.isNull()) EXPECT_EQ(actual[i].numeroColuna.toDouble(), expected[i].numeroColuna.toDouble());
        EXPECT_EQ(actual[i].descricao, expected[i].descricao);
        EXPECT_EQ(actual[i].valorInicial, expected[i].valorInicial);   // whole numbers, never text
        EXPECT_EQ(actual[i].valorFinal, expected[i].valorFinal);
    }
}

std::vector<StoredBand> numbered(std::vector<StoredBand> rows) {
    for (size_t i = 0; i < rows.size(); ++i) rows[i].numeroColuna = qlonglong(i + 1);
    return rows;
}

TEST_F(StockAgeBands, EmptyTableGetsTheSixDefaultBandsNumberedByTheirFirstDay) {
    ASSERT_TRUE(storedBands().empty());
    window().CarregarFaixas();
    expectStored(storedBands(), defaultsStored());   // NUMERO_COLUNA stays empty
    ASSERT_EQ(bands().recordCount(), 6);
    const TListaValores* list = window().listaValores();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Strings, QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(list->Objects[5]->ValorInicial, 66);
    EXPECT_EQ(list->Objects[5]->ValorFinal, 9999);
    EXPECT_EQ(window().valoresDiasFabricacao(), list->Objects[5].get());
    EXPECT_EQ(description(6), "Acima de 65 Dias");
}

TEST_F(StockAgeBands, StoredBandNumbersWinOverTheOrderOfTheFirstDays) {
    writeBands({{qlonglong(2), "Novos", qlonglong(1), qlonglong(10)}, {qlonglong(1), "Velhos", qlonglong(11), qlonglong(99)}});
    window().CarregarFaixas();
    EXPECT_EQ(description(1), "Velhos");
    EXPECT_EQ(description(2), "Novos");
    EXPECT_EQ(storedBands().size(), 2u);   // a table with rows is never filled
}

TEST_F(StockAgeBands, AnEditedBandIsCheckedAtBothEndsAgainstTheOtherBands) {
    struct Case { const char* name; int band; const char* inicial; const char* final; bool accepted; const char* descricao; };
    const Case cases[] = {
        {"first day inside band 1", 2, "10", "20", false, "16 - 25"},
        {"last day inside band 3", 2, "16", "30", false, "16 - 25"},
        {"first day on band 1's last", 2, "15", "25", false, "16 - 25"},
        {"whole range over band 1", 2, "1", "100", false, "16 - 25"},
        {"last band starting inside band 5", 6, "60", "9999", false, "Acima de 65 Dias"},
        {"narrowed band", 2, "16", "24", true, "16 - 24"},
        {"first day after the last is not checked", 2, "20", "17", true, "20 - 17"},
        {"both days cleared", 3, "", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBands({});
        window().CarregarFaixas();
        m_messages->shown.clear();
        const bool accepted = editBand(c.band, QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
        EXPECT_EQ(accepted, c.accepted);
        if (accepted) {
            EXPECT_TRUE(m_messages->shown.empty());
            EXPECT_EQ(description(c.band), QString::fromLatin1(c.descricao));
        } else {
            EXPECT_EQ(m_messages->texts(), QStringList{kOverlap});
            EXPECT_EQ(m_messages->shown.at(0).icon, ui::MessageIcon::Warning);
            EXPECT_EQ(bands().state(), db::DataSetState::Edit);   // the row stays in edit
            bands().cancel();
            EXPECT_EQ(description(c.band), QString::fromLatin1(c.descricao));
        }
        window().Q_DiasFabricacao->close();
    }
}

TEST_F(StockAgeBands, APostedBandIsWhatTheNextCheckComparesWith) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(2, "16", "20"));
    EXPECT_EQ(window().listaValores()->Objects[1]->ValorFinal, 20);   // list rebuilt after the post
    EXPECT_TRUE(editBand(3, "21", "35"));                            // 21 is free now
    EXPECT_FALSE(editBand(4, "20", "45"));                           // 20 belongs to band 2
}

TEST_F(StockAgeBands, TheGridEditsCellByCellAndKeepsARefusedRowInEdit) {
    window().CarregarFaixas();
    db::QueryModel& model = *window().DS_DiasFabricacao;
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Descrição");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Valor Inicial");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Valor Final");
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);   // the description is read-only
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);

    // Band limits are whole days: the grid's editor takes digits only.
    QTableView& grid = *window().gridDiasFabricacao;
    std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), model.index(1, 1)));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->validator(), nullptr);
    for (const char* typed : {"15,5", "1.000", "-3", "x"}) {
        QString text = QString::fromLatin1(typed);
        int pos = 0;
        EXPECT_EQ(line->validator()->validate(text, pos), QValidator::Invalid) << typed;
    }

    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("24")));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "16 - 24");
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("5")));
    EXPECT_EQ(m_messages->texts(), QStringList{kOverlap});
    EXPECT_EQ(bands().state(), db::DataSetState::Edit);
}

TEST_F(StockAgeBands, NoBandCanBeAddedOrRemoved) {
    window().CarregarFaixas();
    EXPECT_THROW(bands().insert(), core::SilentAbort);
    EXPECT_THROW(bands().append(), core::SilentAbort);
    EXPECT_TRUE(m_messages->shown.empty());   // adding is refused without a word
    EXPECT_THROW(bands().deleteRecord(), core::SilentAbort);
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text,
              "Atenção! Não é possível excluir os registros existentes, somente será possível alterá-los.");
    EXPECT_EQ(m_messages->shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(bands().recordCount(), 6);
}

TEST_F(StockAgeBands, TheGridKeysThatAddOrRemoveRowsReachTheRefusals) {
    window().CarregarFaixas();
    QTableView& grid = *window().gridDiasFabricacao;
    bands().last();
    QTest::keyClick(&grid, Qt::Key_Insert);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(m_messages->shown.size(), 1u);   // only the delete speaks
    EXPECT_EQ(bands().recordCount(), 6);
    EXPECT_EQ(bands().state(), db::DataSetState::Browse);
}

TEST_F(StockAgeBands, SaveAsksFirstThenWritesEveryRowWithItsBandNumber) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(2, "16", "24"));
    save(ui::MessageResult::No);
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text, kSaveQuestion);
    EXPECT_EQ(m_messages->shown[0].icon, ui::MessageIcon::Confirmation);
    EXPECT_EQ(m_messages->shown[0].buttons, ui::MessageButtons::YesNo);
    expectStored(storedBands(), defaultsStored());   // No: nothing written
    EXPECT_EQ(description(2), "16 - 24");             // the edit stays in memory

    save();
    std::vector<StoredBand> expected = numbered(defaultsStored());
    expected[1] = {qlonglong(2), "16 - 24", qlonglong(16), qlonglong(24)};
    expectStored(storedBands(), expected);
    EXPECT_EQ(bands().state(), db::DataSetState::Browse);
    EXPECT_EQ(description(2), "16 - 24");   // reopened from the table

    save();   // a second save writes the same rows
    expectStored(storedBands(), expected);
}

TEST_F(StockAgeBands, ClearedDaysAreStoredEmpty) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(6, "", ""));
    save();
    std::vector<StoredBand> expected = numbered(defaultsStored());
    expected[5] = {qlonglong(6), "", QVariant(), QVariant()};
    expectStored(storedBands(), expected);
}

TEST_F(StockAgeBands, SaveWithAnUnpostedOverlappingEditWritesNothing) {
    window().CarregarFaixas();
    gotoBand(2);
    bands().edit();
    bands().fieldByName(QStringLiteral("VALOR_INICIAL")).setAsFloat(10);
    EXPECT_THROW(save(), core::SilentAbort);
    EXPECT_EQ(m_messages->texts(), QStringList({kSaveQuestion, kOverlap}));
    expectStored(storedBands(), defaultsStored());
}

// A fault between the delete and the commit: a trigger refuses one of the inserts.
TEST_F(StockAgeBands, AnInterruptedSaveLeavesTheStoredBandsAsTheyWere) {
    window().CarregarFaixas();
    {
        erp::native::Connection connection(folder());
        erp::native::exec(connection.handle(), QStringLiteral(
            "CREATE TRIGGER velso_ven.refuse_777 BEFORE INSERT ON PARAM_REL_IDADE_ESTOQUE "
            "WHEN NEW.VALOR_INICIAL = 777 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    ASSERT_TRUE(editBand(2, "16", "20"));
    ASSERT_TRUE(editBand(6, "777", "9999"));
    EXPECT_THROW(save(), db::Error);
    expectStored(storedBands(), defaultsStored());
    EXPECT_EQ(description(6), "777 - 9999");   // the edits stay for another try
}

// Another window on another connection is saving: its transaction holds the table.
class StockAgeConcurrentSave : public StockAgeBands {
protected:
    std::vector<StoredBand> otherSet() {
        return {{qlonglong(1), "0 - 9", qlonglong(0), qlonglong(9)}, {qlonglong(2), "10 - 99", qlonglong(10), qlonglong(99)}};
    }
    // Begins the other session's save: everything deleted, its rows written, no commit.
    void beginOtherSave(erp::native::Connection& other) {
        erp::native::exec(other.handle(), QStringLiteral("BEGIN IMMEDIATE"));
        erp::native::exec(other.handle(), QStringLiteral("DELETE FROM velso_ven.PARAM_REL_IDADE_ESTOQUE"));
        erp::native::Statement insert(other.handle(), QStringLiteral(
            "INSERT INTO velso_ven.PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
            "VALUES (?1, ?2, ?3, ?4)"));
        for (const StoredBand& b : otherSet())
            insert.bind(1, b.numeroColuna).bindText(2, b.descricao).bind(3, b.valorInicial).bind(4, b.valorFinal).run();
    }
};

TEST_F(StockAgeConcurrentSave, TheLaterSaveWaitsForTheEarlierAndLeavesItsOwnWholeSet) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(2, "16", "24"));
    erp::native::Connection other(folder());
    beginOtherSave(other);
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        erp::native::exec(other.handle(), QStringLiteral("COMMIT"));
    });
    save();
    finisher.join();
    std::vector<StoredBand> expected = numbered(defaultsStored());
    expected[1] = {qlonglong(2), "16 - 24", qlonglong(16), qlonglong(24)};
    expectStored(storedBands(), expected);
}

TEST_F(StockAgeConcurrentSave, ASaveThatCannotGetTheTableIsToldAndWritesNothing) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(2, "16", "24"));
    erp::native::Connection other(folder());
    beginOtherSave(other);
    EXPECT_THROW(save(), core::SilentAbort);   // after the connection's lock wait, not a hang
    erp::native::exec(other.handle(), QStringLiteral("COMMIT"));
    ASSERT_EQ(m_messages->shown.size(), 2u);
    EXPECT_EQ(m_messages->shown[1].icon, ui::MessageIcon::Error);
    EXPECT_TRUE(m_messages->shown[1].text.contains("outro usuário"));
    expectStored(storedBands(), otherSet());
    EXPECT_EQ(description(2), "16 - 24");   // the edits stay for another try
}

} // namespace
} // namespace reports::testing
