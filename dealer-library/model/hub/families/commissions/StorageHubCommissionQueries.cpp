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
// The null test must come first, because comparing a std::string with a null pointer is undefined.
// Equality is exact, so case and blanks count.
bool Holds(const std::vector<std::string>& codes, const char* code)
{
    return code != nullptr && std::find(codes.begin(), codes.end(), code) != codes.end();
}

// For containers with a count() of their own, whose comparer decides which codes are equal; Holds
// compares strings exactly instead.
template <class Set>
bool In(const Set& codes, const char* code)
{
    return code != nullptr && codes.count(code) != 0;
}

// Each HUB_FIXED_CLASS line of the .def file becomes one pair. #list turns the list name into
// text, so that name must match the literal passed to InFixedList letter for letter.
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
    // The ignore list wins over the general flag. A null class is in no list, so here it gets the
    // value of the flag.
    return !Holds(m_ignoreTSCommForTradeClasses, classCode) && m_useTSCommForTrade;
}

bool TStorageHub::IsBoardInMinTSCommClasses(const char* board) const
{
    // A board named in both lists answers false: the ignore list takes precedence.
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
    // The added commas let only whole items match: in "AB,CD" the board "B" is sought as ",B," and
    // is not found. The empty board is refused above because it would become ",,", which is what
    // an empty list looks like here.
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
    // The empty code is refused before the set is asked, so an empty entry in the set changes
    // nothing.
    return classCode != nullptr && *classCode != '\0' && In(m_ignoreDelayedUSTradesClasses, classCode);
}

bool TStorageHub::IsIncludeAccruedInt(const char* classCode) const
{
    // isAll covers any non-null class, whatever the rows hold.
    return classCode != nullptr && (m_includeAccruedIntClasses.isAll || In(m_includeAccruedIntClasses.rows, classCode));
}

bool TStorageHub::IsClassWithMultiCurrInstruments(const char* classCode) const
{
    return classCode != nullptr &&
           (m_classesWithMultiCurrInstruments.isAll || In(m_classesWithMultiCurrInstruments.rows, classCode));
}

// A question whether a class is in a firm-wide class set, by test (In or
// Holds).
#define HUB_CLASS_SET_QUESTION(question, test, member)                                                                 \
    bool TStorageHub::question(const char* classCode) const                                                            \
    {                                                                                                                  \
        return test(member, classCode);                                                                                \
    }
// The test follows the type of the member: Holds takes a vector of strings, In needs a container
// with count().
HUB_CLASS_SET_QUESTION(IsAuctionClass, In, m_auctionClasses)
HUB_CLASS_SET_QUESTION(IsClassWithTradeCurrency, In, m_classesWithTradeCurrency)
HUB_CLASS_SET_QUESTION(IsClassWithIncreasedFundBlockingForOrders, In, m_classesWithIncreasedFundBlockingForOrders)
HUB_CLASS_SET_QUESTION(IsClassWithPriceExportForMarketOrders, In, m_classesWithPriceExportForMarketOrders)
HUB_CLASS_SET_QUESTION(IsQuantityNotInLotsClasses, Holds, m_quantityNotInLotsClasses)
HUB_CLASS_SET_QUESTION(IsClassInUseOpenFXRateClasses, In, m_useOpenFXRateClasses)
#undef HUB_CLASS_SET_QUESTION
} // namespace DL
