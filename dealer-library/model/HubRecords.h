// Small records in which the storage hub keeps the entries of global
// sections it reads when a library is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DL
{
// A client's credit lag.
struct TCreditType
{
    int32_t lag = 1;
};

// One entry of "CounterpartyLimits": its key and the two items of its value.
struct TCounterpartyLimit
{
    std::string key;
    std::string first;
    std::string second;
};

// One entry pair of "TRANOUTTAG": the entry key, a code and a currency.
struct TTranoutTag
{
    std::string key;
    std::string code;
    std::string currency;
};

// The first three items of an "ADDMARKETMARGINALZADOLG" value.
struct TAddMarketMarginalZadolg
{
    std::string items[3];
};

// The two percentages of a "MarketToLimitOrderPricePercent" entry; -1 when
// missing, negative or no number.
struct TMarketToLimitOrderPricePercent
{
    double first = -1;
    double second = -1;
};

struct TAdditionalSecTrdaccRec;

// A common security of "ADDCOMMONSECTRDACC" and the entries that name it.
struct TCommonSecRec
{
    std::string m_mainSecurity;
    std::vector<TAdditionalSecTrdaccRec*> m_entries;
};

// One entry of "ADDCOMMONSECTRDACC": the two items of its key and its value.
struct TAdditionalSecTrdaccRec
{
    TCommonSecRec* m_common = nullptr;
    std::string m_first;
    std::string m_second;
    std::string m_value;
};
} // namespace DL
