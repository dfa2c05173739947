// Oracle refuses to divide by zero (ORA-01476), and so does every back end. A report whose
// statement divides sums that can come to zero (a product line whose expired weight cancels
// the rest) runs it inside a ZeroDivisorGivesNull scope: on this thread, while the scope
// lives, a division by zero gives NULL instead, on every back end, so the run prints a
// blank figure rather than failing.
#pragma once

namespace db {

class ZeroDivisorGivesNull {
public:
    ZeroDivisorGivesNull();
    ~ZeroDivisorGivesNull();
    ZeroDivisorGivesNull(const ZeroDivisorGivesNull&) = delete;
    ZeroDivisorGivesNull& operator=(const ZeroDivisorGivesNull&) = delete;

private:
    bool m_outer;
};

// For back ends: whether a scope is active on this thread.
bool zeroDivisorGivesNull();

} // namespace db
