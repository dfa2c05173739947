// Guards of the dialogs' steps: the wait cursor, shown while a step runs and gone when it
// ends, also by an error; and the closing of a dialog's query when its lookup ends.
#pragma once

#include "db/Query.h"

namespace search {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

struct CloseOnExit {
    db::Query* query;
    ~CloseOnExit() { query->close(); }
};

} // namespace search
