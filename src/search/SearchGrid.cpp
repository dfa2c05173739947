// The result grid of the single-value search dialogs.
#include "search/SearchGrid.h"

#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QPointer>

namespace search {

namespace {
// The indicator column: a narrow row header that marks the current row with a triangle.
class Indicator : public QHeaderView {
public:
    explicit Indicator(QTableView* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {
        setFixedWidth(12);
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultSectionSize(18);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        if (logicalIndex != m_grid->currentIndex().row()) return;
        const QPointF centre = QRectF(rect).center();
        const QPointF arrow[] = {centre + QPointF(-2, -4), centre + QPointF(3, 0), centre + QPointF(-2, 4)};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }

private:
    QTableView* m_grid;
};
} // namespace

QTableView* createResultGrid(QWidget* parent, db::QueryModel* model, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setVerticalHeader(new Indicator(grid));
    grid->horizontalHeader()->setFont(ui::msSansSerif(11, true));
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setResizeContentsPrecision(100);   // fit the first rows only: a lookup may hold 100,000
    // The model may go before the grid when the window is freed.
    const QPointer<db::QueryModel> source(model);
    ui::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid, [source](const QModelIndex& current) {
        if (source) source->setCurrentRow(current.row());
    });
    ui::connect(model, &db::QueryModel::currentRowChanged, grid, [grid, model](int row) {
        const QModelIndex current = grid->currentIndex();
        if (row >= 0 && current.row() != row) grid->setCurrentIndex(model->index(row, current.isValid() ? current.column() : 0));
    });
    // Columns fit their titles and the rows in sight after every opening.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid] { grid->resizeColumnsToContents(); });
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid->verticalHeader(),
                     [grid] { grid->verticalHeader()->viewport()->update(); });
    return grid;
}

} // namespace search
