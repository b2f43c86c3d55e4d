// The settings of one user of the trading system, read from the user's
// section "u" + user number of a dealer library.
#pragma once

#include "CodeLists.h"
#include "TIniLogicParser.h"
#include "ValueTypes.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace DL
{
struct TUserIdSettings
{
    double commission = 0;
    double oblCommission = 0;
    double tradeCommission = 0;
    double tradeOblCommission = 0;
    TQtyToClassListAndSecListAndInterval floodControlByInstrument;
    TMaxOrderValue orderMaxValue;
    bool ignoreNegDealCheck = false;
    std::set<std::string> prohibedTrdAcc;
    std::set<std::string> allowedTrdAcc;
    TRowListWithAll classesWithoutOrderCheck;
    // Class to its securities ("_SECURITY" keys).
    std::map<std::string, std::set<std::string>> securitiesByClass;
    // Class to settle code (empty without one) to securities, and the
    // pairs, of the "_RESTSECURITY" keys.
    std::map<std::string, std::map<std::string, std::set<std::string>>> restSecurities;
    std::set<std::pair<std::string, std::string>> restSecurityKeys;
};
} // namespace DL
