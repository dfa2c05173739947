// What a query tells the code around it. Events are the handlers of the dataset's
// operations; a Before* handler may refuse its operation by throwing (core::SilentAbort for
// no message): the operation is not done and the exception reaches the caller. After*
// handlers run once the operation is done; their exceptions reach the caller too.
// Observers (a grid model) follow the rows; their methods must not throw.
#pragma once

#include "core/SilentAbort.h"
#include <functional>

namespace db {

class Query;

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct QueryEvents {
    using Handler = std::function<void(Query&)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, afterCancel, beforeDelete, afterDelete;
    Handler afterScroll;   // the current row moved, and after every open
};

class QueryObserver {
public:
    virtual ~QueryObserver() = default;
    // Opened, closed or refreshed: rows and columns may all have changed.
    virtual void queryAboutToReset(Query&) {}
    virtual void queryReset(Query&) {}
    virtual void rowAboutToBeInserted(Query&, int /*row*/) {}
    virtual void rowInserted(Query&, int /*row*/) {}
    virtual void rowAboutToBeRemoved(Query&, int /*row*/) {}
    virtual void rowRemoved(Query&, int /*row*/) {}
    virtual void rowChanged(Query&, int /*row*/) {}          // values of a row changed
    virtual void cursorMoved(Query&, int /*row*/) {}         // the current row, 0-based; -1 for none
    virtual void stateChanged(Query&, DataSetState) {}
    virtual void queryDestroyed(Query&) {}                    // detach: the query is going away
};

} // namespace db
