// The result grid of the single-value search dialogs: read-only, one row current, bold
// clickable titles, kept in step with the query's current row in both directions.
#pragma once

#include "db/QueryModel.h"

#include <QTableView>

namespace search {

QTableView* createResultGrid(QWidget* parent, db::QueryModel* model, const QString& name);

} // namespace search
