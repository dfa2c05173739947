// The manufacturing-day bands of the stock age window: the default fill of an empty
// table (once, whoever else fills it at the same time), the checks of an edited band
// against the others, the grid on a refused row, the refused insert and delete, the save
// with its confirmation, and the save's atomicity: a fault inside it or another session
// saving at the same time never leaves a mix of two sets, and never silently undoes
// another user's save.
#include "StockAgeWindowFixture.h"

#include "core/SilentAbort.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "erp/NativeDb.h"
#include "ui/Form.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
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
        if (!expected[i].numeroColuna.isNull()) {
            EXPECT_EQ(actual[i].numeroColuna.toDouble(), expected[i].numeroColuna.toDouble());
        }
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
    EXPECT_EQ(m_messages->texts(), QStringList{kOverlap});   // refused first: nothing is asked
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
    void beginOtherSave(erp::native::Connection& other, const std::vector<StoredBand>& rows) {
        erp::native::exec(other.handle(), QStringLiteral("BEGIN IMMEDIATE"));
        erp::native::exec(other.handle(), QStringLiteral("DELETE FROM velso_ven.PARAM_REL_IDADE_ESTOQUE"));
        erp::native::Statement insert(other.handle(), QStringLiteral(
            "INSERT INTO velso_ven.PARAM_REL_IDADE_ESTOQUE (NUMERO_COLUNA, DESCRICAO, VALOR_INICIAL, VALOR_FINAL) "
            "VALUES (?1, ?2, ?3, ?4)"));
        for (const StoredBand& b : rows)
            insert.bind(1, b.numeroColuna).bindText(2, b.descricao).bind(3, b.valorInicial).bind(4, b.valorFinal).run();
    }
};

// The later save waits for the earlier one, then compares: over the set it loaded (the
// other session stored the same bands again) it writes its own whole set; over another
// set it writes nothing and says so.
TEST_F(StockAgeConcurrentSave, TheLaterSaveWaitsForTheEarlierThenWritesOnlyOverTheSetItLoaded) {
    std::vector<StoredBand> mine = numbered(defaultsStored());
    mine[1] = {qlonglong(2), "16 - 24", qlonglong(16), qlonglong(24)};
    const struct { const char* name; std::vector<StoredBand> others, expected; bool written; } cases[] = {
        {"the same set stored again", numbered(defaultsStored()), mine, true},
        {"another set", otherSet(), otherSet(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBands({});
        window().CarregarFaixas();
        ASSERT_TRUE(editBand(2, "16", "24"));
        m_messages->shown.clear();
        m_messages->next = {ui::MessageResult::Yes, ui::MessageResult::No};
        erp::native::Connection other(folder());
        beginOtherSave(other, c.others);
        std::thread finisher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            erp::native::exec(other.handle(), QStringLiteral("COMMIT"));
        });
        if (c.written) EXPECT_NO_THROW(window().btnAlterar->Click());
        else EXPECT_THROW(window().btnAlterar->Click(), core::SilentAbort);
        finisher.join();
        expectStored(storedBands(), c.expected);
        EXPECT_EQ(m_messages->shown.size(), c.written ? 1u : 2u);
        EXPECT_EQ(description(2), "16 - 24");
    }
}

TEST_F(StockAgeConcurrentSave, ASaveThatCannotGetTheTableIsToldAndWritesNothing) {
    window().CarregarFaixas();
    ASSERT_TRUE(editBand(2, "16", "24"));
    erp::native::Connection other(folder());
    beginOtherSave(other, otherSet());
    EXPECT_THROW(save(), core::SilentAbort);   // after the connection's lock wait, not a hang
    erp::native::exec(other.handle(), QStringLiteral("COMMIT"));
    ASSERT_EQ(m_messages->shown.size(), 2u);
    EXPECT_EQ(m_messages->shown[1].icon, ui::MessageIcon::Error);
    EXPECT_TRUE(m_messages->shown[1].text.contains("outro usuário"));
    expectStored(storedBands(), otherSet());
    EXPECT_EQ(description(2), "16 - 24");   // the edits stay for another try
}

// Another session fills the empty table while this window loads: the window read it empty,
// but its fill finds the other session's rows once that one commits, and adds none.
TEST_F(StockAgeConcurrentSave, AFirstLoadRacingAnotherFillStoresTheDefaultsOnce) {
    erp::native::Connection other(folder());
    beginOtherSave(other, defaultsStored());
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        erp::native::exec(other.handle(), QStringLiteral("COMMIT"));
    });
    window().CarregarFaixas();
    finisher.join();
    expectStored(storedBands(), defaultsStored());
    EXPECT_EQ(bands().recordCount(), 6);
}

// Several first runs of velso-report at once on a table that is empty.
TEST_F(StockAgeBands, FirstRunsOfSeveralProcessesAtOnceStoreTheDefaultsOnce) {
    QTemporaryDir outputs;
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        writeBands({});
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 4; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessChannelMode(QProcess::MergedChannels);
            runs.back()->start(QStringLiteral(VELSO_REPORT_PATH),
                               {"--db", folder(), "--csv", outputs.filePath(QStringLiteral("r%1.csv").arg(i))});
        }
        for (auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            EXPECT_EQ(run->exitCode(), 0) << run->readAll().toStdString();
        }
        expectStored(storedBands(), defaultsStored());
    }
}

// Two windows on one database save in turn: the second finds the first one's save and
// writes nothing; it keeps its edits (No) or takes the stored bands (Yes).
TEST_F(StockAgeBands, ASaveOverAnotherWindowsSaveWritesNothingAndOffersTheStoredBands) {
    const QString changed = QStringLiteral(
        "Os parâmetros de Dias Fabricação foram alterados por outro usuário depois que esta janela os carregou. "
        "Nada foi gravado.\n\nDeseja carregar os parâmetros gravados? As alterações desta janela serão descartadas.");
    const struct { const char* name; ui::MessageResult reload; const char* band2, *band3; } cases[] = {
        {"No keeps the edits", ui::MessageResult::No, "16 - 25", "26 - 30"},
        {"Yes takes the stored bands", ui::MessageResult::Yes, "16 - 24", "26 - 35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBands({});
        window().CarregarFaixas();
        std::unique_ptr<TF_RIdadeEstoque> other(ui::createForm<TF_RIdadeEstoque>());
        other->CarregarFaixas();
        ASSERT_TRUE(other->Q_DiasFabricacao->locate(QStringLiteral("LINHA"), 2));
        other->Q_DiasFabricacao->edit();
        other->Q_DiasFabricacao->fieldByName(QStringLiteral("VALOR_FINAL")).setAsFloat(24);
        other->Q_DiasFabricacao->post();
        m_messages->answer = ui::MessageResult::Yes;
        other->btnAlterar->Click();
        std::vector<StoredBand> others = numbered(defaultsStored());
        others[1] = {qlonglong(2), "16 - 24", qlonglong(16), qlonglong(24)};
        expectStored(storedBands(), others);

        ASSERT_TRUE(editBand(3, "26", "30"));
        m_messages->shown.clear();
        m_messages->next = {ui::MessageResult::Yes, c.reload};
        EXPECT_THROW(window().btnAlterar->Click(), core::SilentAbort);
        EXPECT_EQ(m_messages->texts(), QStringList({kSaveQuestion, changed}));
        EXPECT_EQ(m_messages->shown.at(1).icon, ui::MessageIcon::Warning);
        EXPECT_EQ(m_messages->shown.at(1).buttons, ui::MessageButtons::YesNo);
        expectStored(storedBands(), others);
        EXPECT_EQ(description(2), QString::fromLatin1(c.band2));
        EXPECT_EQ(description(3), QString::fromLatin1(c.band3));

        // The window saves once it holds the stored set it writes over.
        if (c.reload == ui::MessageResult::Yes) {
            ASSERT_TRUE(editBand(3, "26", "30"));
            m_messages->answer = ui::MessageResult::Yes;
            window().btnAlterar->Click();
            others[2] = {qlonglong(3), "26 - 30", qlonglong(26), qlonglong(30)};
            expectStored(storedBands(), others);
        }
    }
}

// The grid of the shown window, driven by keys: a refused row keeps the cursor and the
// editor, Esc puts the row back, and the other rows are edited as usual once it is.
class StockAgeBandGrid : public StockAgeBands {
protected:
    void SetUp() override {
        StockAgeBands::SetUp();
        ASSERT_TRUE(testsupport::showActive(window()));
        m_messages->shown.clear();
    }
    void TearDown() override {
        window().close();
        StockAgeBands::TearDown();
    }
    QTableView& grid() { return *window().gridDiasFabricacao; }
    QString shown(int row, int column) {
        return grid().model()->data(grid().model()->index(row, column)).toString();
    }
};

// One step of what the user does: type a value into a cell (row and column of the grid;
// a click on the cell, Ctrl+A, the digits), press a key, click the save button, click the
// company field (the grid loses the focus) or give the grid the focus back.
struct GridStep {
    enum Kind { Type, Key, Save, LeaveGrid, EnterGrid } kind;
    int row = 0, column = 0;
    const char* text = "";
    Qt::Key key = Qt::Key_unknown;
};
GridStep type(int row, int column, const char* text) { return {GridStep::Type, row, column, text}; }
GridStep press(Qt::Key key) { return {GridStep::Key, 0, 0, "", key}; }
GridStep clickSave() { return {GridStep::Save}; }
GridStep leaveGrid() { return {GridStep::LeaveGrid}; }
GridStep enterGrid() { return {GridStep::EnterGrid}; }

TEST_F(StockAgeBandGrid, ARefusedRowKeepsTheCursorUntilMendedOrCancelled) {
    const struct {
        const char* name;
        std::vector<GridStep> steps;
        QStringList messages;
        int row;                    // the grid's current row afterwards
        bool inEdit;
        const char* band1, *band2;  // the descriptions shown
        const char* band2Start;     // band 2's first day shown
    } cases[] = {
        {"refused edit then Down", {type(1, 1, "10"), press(Qt::Key_Down)}, {kOverlap}, 1, true, "1 - 15", "16 - 25", "10"},
        {"refused edit then Tab", {type(1, 1, "10"), press(Qt::Key_Tab)}, {kOverlap}, 1, true, "1 - 15", "16 - 25", "10"},
        {"Down again: told again", {type(1, 1, "10"), press(Qt::Key_Down), press(Qt::Key_Down)}, {kOverlap, kOverlap},
         1, true, "1 - 15", "16 - 25", "10"},
        {"Up to band 1: told, stays", {type(1, 1, "10"), press(Qt::Key_Tab), press(Qt::Key_Up)}, {kOverlap, kOverlap},
         1, true, "1 - 15", "16 - 25", "10"},
        {"Esc after the refusal", {type(1, 1, "10"), press(Qt::Key_Down), press(Qt::Key_Escape)}, {kOverlap}, 1, false,
         "1 - 15", "16 - 25", "16"},
        {"Esc, then band 1 edited", {type(1, 1, "10"), press(Qt::Key_Down), press(Qt::Key_Escape), type(0, 2, "14"),
         press(Qt::Key_Tab)}, {kOverlap}, 1, false, "1 - 14", "16 - 25", "16"},
        {"mended, then band 1 edited", {type(1, 1, "10"), press(Qt::Key_Down), type(1, 1, "17"), press(Qt::Key_Down),
         type(0, 2, "14"), press(Qt::Key_Tab)}, {kOverlap}, 1, false, "1 - 14", "17 - 25", "17"},
        {"refused on leaving the grid", {type(1, 1, "10"), leaveGrid()}, {kOverlap}, 1, true, "1 - 15", "16 - 25", "10"},
        {"back in the grid, Esc", {type(1, 1, "10"), leaveGrid(), enterGrid(), press(Qt::Key_Escape)}, {kOverlap}, 1, false,
         "1 - 15", "16 - 25", "16"},
        {"save with a refused value in the editor", {type(1, 1, "10"), clickSave()}, {kOverlap}, 1, true, "1 - 15",
         "16 - 25", "10"},
        {"save after the refusal", {type(1, 1, "10"), press(Qt::Key_Down), clickSave()}, {kOverlap, kOverlap}, 1, true,
         "1 - 15", "16 - 25", "10"},
        {"save with an accepted value in the editor", {type(1, 1, "17"), clickSave()}, {kSaveQuestion}, 1, false,
         "1 - 15", "17 - 25", "17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBands({});
        window().close();
        ASSERT_TRUE(testsupport::showActive(window()));
        m_messages->shown.clear();
        m_messages->answer = ui::MessageResult::No;   // OK to the warnings; No to the save
        for (const GridStep& step : c.steps) {
            switch (step.kind) {
            case GridStep::Type: {
                // A click on a cell whose editor is open lands in the editor.
                const QModelIndex cell = grid().model()->index(step.row, step.column);
                if (grid().currentIndex() != cell || !qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    grid().setFocus();
                    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(cell).center());
                }
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr) << "no editor on row " << step.row;
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, QString::fromLatin1(step.text));
                break;
            }
            case GridStep::Key: QTest::keyClick(QApplication::focusWidget(), step.key); break;
            case GridStep::Save: QTest::mouseClick(window().btnAlterar, Qt::LeftButton); break;
            case GridStep::LeaveGrid: QTest::mouseClick(window().edtEmpresa, Qt::LeftButton); break;
            case GridStep::EnterGrid: grid().setFocus(); break;
            }
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(m_messages->texts(), c.messages);
        EXPECT_EQ(grid().currentIndex().row(), c.row);
        const QModelIndexList selected = grid().selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0], grid().currentIndex());
        EXPECT_EQ(bands().currentRow(), c.row);
        EXPECT_EQ(bands().state() == db::DataSetState::Edit, c.inEdit);
        EXPECT_EQ(shown(0, 0), QString::fromLatin1(c.band1));
        EXPECT_EQ(shown(1, 0), QString::fromLatin1(c.band2));
        EXPECT_EQ(shown(1, 1), QString::fromLatin1(c.band2Start));
        expectStored(storedBands(), defaultsStored());   // nothing of this is saved
    }
}

} // namespace
} // namespace reports::testing
