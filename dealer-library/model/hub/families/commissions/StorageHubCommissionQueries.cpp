// The plain questions the commission engine and the order checks ask of a
// storage hub about classes, boards and tags; a null code is named by no
// setting and answers false.
#include "StorageHub.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace DL
{
namespace
{
bool Holds(const std::vector<std::string>& codes, const char* code)
{
    return code != nullptr && std::find(codes.begin(), codes.end(), code) != codes.end();
}

template <class Set>
bool In(const Set& codes, const char* code)
{
    return code != nullptr && codes.count(code) != 0;
}

#define HUB_FIXED_CLASS(list, code) {#list, code},
const std::pair<const char*, const char*> kFixedClasses[] = {
#include "HubCommissionFixedClasses.def"
};
#undef HUB_FIXED_CLASS

bool InFixedList(const char* list, const char* classCode)
{
    return classCode != nullptr &&
           std::any_of(std::begin(kFixedClasses), std::end(kFixedClasses),
                       [&](const auto& entry)
                       { return std::strcmp(entry.first, list) == 0 && std::strcmp(entry.second, classCode) == 0; });
}
} // namespace

bool TStorageHub::IsUseTSCommForTrade(const char* classCode) const
{
    return !Holds(m_ignoreTSCommForTradeClasses, classCode) && m_useTSCommForTrade;
}

bool TStorageHub::IsBoardInMinTSCommClasses(const char* board) const
{
    return Holds(m_minTSCommClasses, board) && !Holds(m_ignoreMinTSCommForClasses, board);
}

bool TStorageHub::IsIgnoreMinTSCommClasses(const char* classCode) const
{
    return Holds(m_ignoreMinTSCommForClasses, classCode);
}

bool TStorageHub::IsBoardInBuySellREPOTSCommClasses(const char* board) const
{
    if (board == nullptr || *board == '\0')
        return false;
    return ("," + m_buySellRepoTSCommClassesText + ",").find("," + std::string(board) + ",") != std::string::npos;
}

bool TStorageHub::DoReservePerevorotGO(const char* classCode) const
{
    return Holds(m_reservePerevorotGoClasses, classCode);
}

bool TStorageHub::IsClassWithTSCommConvertedInSUR(const char* classCode)
{
    return InFixedList("TSCommInSUR", classCode);
}

bool TStorageHub::IsClassWithMinTSCommConvertedFromSUR(const char* classCode)
{
    return InFixedList("MinTSCommFromSUR", classCode);
}

bool TStorageHub::IsDerivativesClassesUsingCommRatesFromTS(const char* classCode) const
{
    return classCode != nullptr && m_derivativesClassesUsingCommRatesFromTS.IsStringInList(classCode);
}

bool TStorageHub::IsBrokerCommissionTag(const char* tag) const
{
    return In(m_brokerCommissionTags, tag);
}

bool TStorageHub::IsClassInBrokerCommissionTag(const char* tag, const char* classCode) const
{
    return tag != nullptr && classCode != nullptr && m_commissionTags.IsInSettings(tag, classCode);
}

bool TStorageHub::IsClassInIgnoreDelayedUSTrades(const char* classCode) const
{
    return classCode != nullptr && *classCode != '\0' && In(m_ignoreDelayedUSTradesClasses, classCode);
}

bool TStorageHub::IsIncludeAccruedInt(const char* classCode) const
{
    return classCode != nullptr && (m_includeAccruedIntClasses.isAll || In(m_includeAccruedIntClasses.rows, classCode));
}

bool TStorageHub::IsClassWithMultiCurrInstruments(const char* classCode) const
{
    return classCode != nullptr &&
           (m_classesWithMultiCurrInstruments.isAll || In(m_classesWithMultiCurrInstruments.rows, classCode));
}

bool TStorageHub::IsAuctionClass(const char* classCode) const
{
    return In(m_auctionClasses, classCode);
}

bool TStorageHub::IsClassWithTradeCurrency(const char* classCode) const
{
    return In(m_classesWithTradeCurrency, classCode);
}

bool TStorageHub::IsClassWithIncreasedFundBlockingForOrders(const char* classCode) const
{
    return In(m_classesWithIncreasedFundBlockingForOrders, classCode);
}

bool TStorageHub::IsClassWithPriceExportForMarketOrders(const char* classCode) const
{
    return In(m_classesWithPriceExportForMarketOrders, classCode);
}

bool TStorageHub::IsQuantityNotInLotsClasses(const char* classCode) const
{
    return Holds(m_quantityNotInLotsClasses, classCode);
}

bool TStorageHub::IsClassInUseOpenFXRateClasses(const char* classCode) const
{
    return In(m_useOpenFXRateClasses, classCode);
}
} // namespace DL
