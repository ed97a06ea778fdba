// Each cursor's exactness of '=' between texts (AdsSetExact22, AdsGetExact22): exact (the
// default) or "begins with" (text_compare.h). Filters and AdsEvalLogicalExpr on a cursor pass
// its exactness to every evaluation, so a change applies to filters already set.
//
// Kept by cursor handle (handles are never reused, so a closed cursor's setting cannot reach
// another one); only non-default settings are stored, and those of handles no longer live are
// dropped whenever a setting is stored. Threads: called under the API lock.
#pragma once

#include "client_engine.h"

namespace engine {

// The exactness of `cursor` (true unless set otherwise).
bool CursorExactness(AdsHandle cursor);

// Sets the exactness of `cursor`. REQUIRES: cursor is a live cursor handle.
void SetCursorExactness(AdsHandle cursor, bool exact);

}  // namespace engine
