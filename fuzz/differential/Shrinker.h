// The differential fuzzer's shrinker and findings: a query on which the back ends
// disagree is made as small as it goes while they still disagree the same way (clauses,
// result columns and operands dropped, subtrees replaced by their operands or by plain
// literals of their type, rows of the fixture dropped), then written out.
#pragma once

#include "Compare.h"
#include "Fixture.h"
#include "Query.h"

#include <cstdint>
#include <string>

namespace difffuzz {

// Runs a query on both back ends and compares their answers.
Difference check(BackEnds& backEnds, const Query& query, Answer* embedded = nullptr, Answer* server = nullptr);

struct Finding {
    std::string original;
    Query minimal;
    RowMask rows;
    Difference difference;
    Answer embedded, server;
};

// Shrinks `query`, which disagrees as `difference` says; leaves the fixture whole again.
Finding shrink(BackEnds& backEnds, const Query& query, const Difference& difference);

// Writes the finding to `folder` (made if missing) as one text file; returns its path.
std::string writeFinding(const std::string& folder, const Finding& finding, std::uint64_t seed, long index);

} // namespace difffuzz
