// The result grid of the single-value search dialogs.
#include "search/SearchGrid.h"

#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"

#include <QHeaderView>
#include <QPointer>

namespace search {

QTableView* createResultGrid(QWidget* parent, db::QueryModel* model, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setFixedWidth(12);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->horizontalHeader()->setFont(ui::msSansSerif(11, true));
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The model may go before the grid when the window is freed.
    const QPointer<db::QueryModel> source(model);
    ui::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid, [source](const QModelIndex& current) {
        if (source) source->setCurrentRow(current.row());
    });
    ui::connect(model, &db::QueryModel::currentRowChanged, grid, [grid, model](int row) {
        const QModelIndex current = grid->currentIndex();
        if (row >= 0 && current.row() != row) grid->setCurrentIndex(model->index(row, current.isValid() ? current.column() : 0));
    });
    return grid;
}

} // namespace search
