// Shared empty values: a lookup that finds nothing answers a reference to
// one of these instead of building an empty container, and new map entries
// start as copies of them. Nothing writes into them.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CodeLists.h"
#include "ValueTypes.h"
#include "VolumeBasedCommission.h"

namespace DL
{
inline const std::set<std::string> emptySgSet;
inline const TClassListWithAll emptyClassListWithALL_;
inline const TRowListWithAll emptyRowListWithAll_;
inline const std::set<std::string> emptyRowList_;
inline const std::vector<std::string> emptyStringVect_;
inline const std::unordered_map<std::string, std::string> emptyUnordered_mapStrStr;
inline const std::unordered_map<std::string, std::pair<std::string, char>> emptyUnordered_mapStrToPairStrChar;
inline const std::set<TVolumeBasedCommission> emptyVolumeBasedCommissionSettings;

namespace Utils
{
inline const TIntervalAndQtyList emptyIntervalAndQtyList;
inline const TIntervalAndQtyToSecCode emptyIntervalAndQtyToSecCode;
} // namespace Utils
} // namespace DL
