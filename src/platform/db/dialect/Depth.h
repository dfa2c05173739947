// The nesting of a statement (brackets and CASE ... END) bounds the recursion of the
// front end and of a back end's emitter. A statement nested deeper than maxNesting is
// refused with an Oracle error; one nested deeper than a thread's usual stack can take
// is translated on a thread whose stack is sized for it, so no input can exhaust the
// caller's stack.
#pragma once

#include "db/dialect/Tokenizer.h"

#include <functional>

namespace db::dialect {

inline constexpr int maxNesting = 10000;

// The deepest nesting of the tokens; throws db::Error beyond maxNesting.
int nestingDepth(const std::vector<Token>& tokens);

// Runs `work` with a stack large enough for `depth` levels, on this thread when its
// stack is, and rethrows what `work` throws.
void runWithStackFor(int depth, const std::function<void()>& work);

} // namespace db::dialect
