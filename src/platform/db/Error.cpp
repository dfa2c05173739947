// Categories of the Oracle error numbers: see Error.h.
#include "db/Error.h"

namespace db {

ErrorCategory categoryOf(int code) {
    switch (code) {
    case 1017: case 1034: case 3113: case 3114: case 12154: case 12541: case 28000:
        return ErrorCategory::Connection;
    case 1: case 1400: case 1407: case 2290: case 2291: case 2292: case 12899:
        return ErrorCategory::Constraint;
    case 54: case 30006: case 4021: case 60:
        return ErrorCategory::Busy;
    case 1031: case 1045: case 1919: case 1979: case 1924: case 16000:
        return ErrorCategory::Denied;
    default:
        break;
    }
    if (code >= 20000 && code <= 20999) return ErrorCategory::Other;   // raised by a routine
    return code == 0 ? ErrorCategory::Other : ErrorCategory::Statement;
}

} // namespace db
