// The grid model over a query: cells through the fields' display text, a check-box
// column, edits posted to the cached rows, a refused post, and the current row kept in
// step with the query's cursor.
#include "LayerFixture.h"
#include "core/SilentAbort.h"

#include "db/QueryModel.h"

#include <QItemSelectionModel>
#include <QSize>

using db::QueryColumn;
using db::QueryModel;
using layertest::LayerFixture;

namespace {

class ModelGrid : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        insertItems();
        m_q = openItems();
        m_q->setCachedUpdates(true);
        m_q->setFieldDisplayFormat("PRECO", "#,0.00");
        m_model = std::make_unique<QueryModel>(*m_q);
        m_model->setColumns({
            {"NOME", "Descrição", 166, true, false},
            {"PRECO", "Preço", 0, false, false},
            {"ATIVO", std::nullopt, 41, false, true},
        });
    }
    // The model and its query go before the database: closing the database closes the
    // query, and the model's signals must not reach handlers of a finished test.
    void TearDown() override {
        m_model.reset();
        m_q.reset();
        LayerFixture::TearDown();
    }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) {
        return m_model->data(m_model->index(row, column), role);
    }
    bool write(int row, int column, const QVariant& value, int role = Qt::EditRole) {
        return m_model->setData(m_model->index(row, column), value, role);
    }
    std::unique_ptr<db::Query> m_q;
    std::unique_ptr<QueryModel> m_model;
};

TEST_F(ModelGrid, ShowsRowsThroughTheFieldsDisplayText) {
    EXPECT_EQ(m_model->rowCount(), 3);
    EXPECT_EQ(m_model->columnCount(), 3);
    EXPECT_EQ(cell(0, 0).toString(), "Picanha");
    EXPECT_EQ(cell(1, 1).toString(), "1.234,50");
    EXPECT_EQ(cell(2, 1).toString(), "");
    EXPECT_EQ(cell(1, 1, Qt::EditRole).toString(), "1234,5");
    EXPECT_EQ(cell(1, 1, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST_F(ModelGrid, HeaderCarriesTitlesAndWidths) {
    EXPECT_EQ(m_model->headerData(0, Qt::Horizontal).toString(), "Descrição");
    EXPECT_EQ(m_model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), 166);
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal).toString(), "ATIVO");
    m_q->fieldByName("ATIVO").setDisplayLabel("Ativo");
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal).toString(), "Ativo");
    m_model->setColumns({{"ATIVO", "", 41, false, true}});
    EXPECT_TRUE(m_model->headerData(0, Qt::Horizontal).toString().isEmpty());
}

TEST_F(ModelGrid, WithoutConfiguredColumnsEveryFieldIsAReadOnlyColumn) {
    QueryModel plain(*m_q);
    EXPECT_EQ(plain.columnCount(), 6);
    EXPECT_EQ(plain.headerData(3, Qt::Horizontal).toString(), "CRIADO");
    EXPECT_FALSE(plain.flags(plain.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ModelGrid, CheckBoxColumnFollowsTheZeroOneField) {
    EXPECT_EQ(cell(0, 2, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(cell(1, 2, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(cell(0, 2).isValid());
    EXPECT_TRUE(m_model->flags(m_model->index(1, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(write(1, 2, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(cell(1, 2, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_DOUBLE_EQ(m_q->fieldByName("ATIVO").asFloat(), 1.0);
    EXPECT_TRUE(write(0, 2, int(Qt::Unchecked), Qt::CheckStateRole));
    m_q->setRecNo(1);
    EXPECT_DOUBLE_EQ(m_q->fieldByName("ATIVO").asFloat(), 0.0);
}

TEST_F(ModelGrid, EditPostsToTheCachedRowAndNotToTheDatabase) {
    int changed = 0;
    QObject::connect(m_model.get(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
    EXPECT_TRUE(write(2, 1, "7,5"));
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
    EXPECT_EQ(m_q->recNo(), 3);
    EXPECT_EQ(cell(2, 1).toString(), "7,50");
    EXPECT_GT(changed, 0);
    auto stored = openItems();
    stored->last();
    EXPECT_TRUE(stored->fieldByName("PRECO").isNull());
}

TEST_F(ModelGrid, ReadOnlyColumnRefusesEdits) {
    EXPECT_FALSE(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(write(0, 0, "Outro"));
    EXPECT_EQ(cell(0, 0).toString(), "Picanha");
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
}

TEST_F(ModelGrid, RefusedPostLeavesTheRowInEditAndReturnsFalse) {
    m_q->events().beforePost = [](db::Query& q) {
        if (q.fieldByName("PRECO").asFloat() > 1000) throw core::SilentAbort();
    };
    EXPECT_FALSE(write(0, 1, "2000"));
    EXPECT_EQ(m_q->state(), db::DataSetState::Edit);
    EXPECT_EQ(m_q->recNo(), 1);
    EXPECT_EQ(cell(0, 1).toString(), "2.000,00");
    EXPECT_FALSE(m_model->setCurrentRow(2));
    EXPECT_EQ(m_q->recNo(), 1);
    EXPECT_TRUE(write(0, 1, "20"));
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
}

TEST_F(ModelGrid, OtherErrorsGoToTheErrorHandlerOrPropagate) {
    EXPECT_THROW(write(0, 1, "vinte"), db::Error);
    m_q->cancel();
    std::vector<QString> routed;
    m_model->setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const db::Error& error) {
            routed.push_back(error.message());
        }
    });
    EXPECT_FALSE(write(0, 1, "vinte"));
    EXPECT_EQ(routed, std::vector<QString>{"'vinte' is not a valid floating point value"});
}

TEST_F(ModelGrid, CurrentRowFollowsTheQueryBothWays) {
    std::vector<int> signalled;
    QObject::connect(m_model.get(), &QueryModel::currentRowChanged, [&](int row) { signalled.push_back(row); });
    m_q->last();
    EXPECT_EQ(m_model->currentRow(), 2);
    EXPECT_TRUE(m_model->setCurrentRow(1));
    EXPECT_EQ(m_q->recNo(), 2);
    EXPECT_EQ(signalled, (std::vector<int>{2, 1}));
}

// A grid's selection: moving it moves the query; a refused row brings it back, told once
// by the commit that was refused and once more by every later try to leave.
TEST_F(ModelGrid, ASelectionLeavesARefusedRowOnlyOnceItIsMendedOrCancelled) {
    int refusals = 0;
    m_q->events().beforePost = [&](db::Query& q) {
        if (q.fieldByName("PRECO").asFloat() > 1000) {
            ++refusals;
            throw core::SilentAbort();
        }
    };
    QItemSelectionModel selection(m_model.get());
    m_model->followSelection(&selection);
    const auto moveTo = [&](int row, int column) {
        selection.setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    };
    moveTo(1, 1);
    EXPECT_EQ(m_q->recNo(), 2);

    EXPECT_FALSE(write(1, 1, "2000"));   // the commit of a grid leaving the cell ...
    moveTo(2, 1);                          // ... and its move
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(selection.currentIndex(), m_model->index(1, 1));
    EXPECT_EQ(m_q->recNo(), 2);
    moveTo(0, 0);                          // a later try posts again
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(selection.currentIndex(), m_model->index(1, 1));

    m_model->revert();                     // Esc
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
    EXPECT_EQ(cell(1, 1).toString(), "1.234,50");
    moveTo(0, 1);
    EXPECT_EQ(m_q->recNo(), 1);
    EXPECT_EQ(refusals, 2);
}

// A grid commits every editor it closes: an unchanged cell writes nothing.
TEST_F(ModelGrid, AnUnchangedCellWritesNothing) {
    int posts = 0;
    m_q->events().beforePost = [&](db::Query&) { ++posts; };
    m_q->last();
    EXPECT_TRUE(write(1, 1, cell(1, 1, Qt::EditRole)));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(m_q->recNo(), 3);   // the cursor stays where it was
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
    EXPECT_TRUE(write(1, 1, "5"));
    EXPECT_EQ(posts, 1);
}

TEST_F(ModelGrid, FollowsRowsInsertedDeletedAndTheQueryClosing) {
    int resets = 0;
    QObject::connect(m_model.get(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    m_q->append();
    EXPECT_EQ(m_model->rowCount(), 4);
    m_q->cancel();
    EXPECT_EQ(m_model->rowCount(), 3);
    m_q->first();
    m_q->deleteRecord();
    EXPECT_EQ(m_model->rowCount(), 2);
    EXPECT_EQ(cell(0, 0).toString(), "Alcatra");
    m_q->close();
    EXPECT_EQ(m_model->rowCount(), 0);
    m_q->open();
    EXPECT_EQ(m_model->rowCount(), 3);
    EXPECT_EQ(cell(1, 1).toString(), "1.234,50");
    EXPECT_EQ(resets, 2);
}

TEST_F(ModelGrid, ModelOutlivingItsQueryIsEmpty) {
    m_q.reset();
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_EQ(m_model->columnCount(), 0);
    EXPECT_EQ(m_model->query(), nullptr);
}

} // namespace
