// Partners and settle codes as the hub's readers see them: one flattened
// row of a setting, and the check of one deal against the side map of a
// class.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "TIniSettingCache.h"

namespace DL
{
struct PartnersAndSettleCodes_Data
{
    std::string classCode;
    int64_t maxTerm = -1;
    // 1 either side, 2 buy, 3 sell.
    int32_t side = 1;
    std::set<std::string> settleCodes;
    std::set<std::string> partners;
};

// Whether an entry of the side map (the either-side entries, then those of
// side) holds the deal: a term entry applies when terms are ignored, has
// no term, or (reverseTerm: lies below the deal's term) reaches it; the
// first settle-code set that holds the code decides for its term. The map
// is only read.
bool PartnersAndSettleCodes_CheckRestriction(const char* settleCode, char side, int64_t term, const char* partner,
                                             bool ignoreTerm, bool reverseTerm, const m_fromSideToMaxTerm* sides);
} // namespace DL
