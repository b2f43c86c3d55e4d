// The engine queries asked with text arguments: each row of
// EngineQueries.def becomes an invoker that reads its arguments by the
// parameter types of the storage member the row declares, asks that member
// and writes its answer and outputs by their types.
#include "EngineQueryInvoker.h"

#include "BoardTariffs.h"
#include "CodeLists.h"
#include "FirmManager.h"
#include "HubCallShapes.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheMargin.h"
#include "TIniSettingCacheRepo.h"
#include "VolumeBasedCommission.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace DL
{
namespace
{
const char kEmpty[] = "\"\"";

// ---- Reading arguments ----

std::vector<std::string> Items(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, from);
        items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return items;
        from = at + 1;
    }
}

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <Scalar T>
bool ReadScalar(const std::string& text, T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return HubCallShapes::ReadBool(text, value);
    else if constexpr (std::is_same_v<T, char>)
    {
        if (text.size() != 1)
            return false;
        value = text[0];
        return true;
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        double number = 0;
        if (!HubCallShapes::ReadDouble(text, number))
            return false;
        value = static_cast<T>(number);
        return true;
    }
    else
    {
        using TNumber = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        int64_t number = 0;
        if (!HubCallShapes::ReadInt64(text, number) || !std::in_range<TNumber>(number))
            return false;
        value = static_cast<T>(number);
        return true;
    }
}

std::string ReadText(const std::string& text)
{
    return text == kEmpty ? std::string() : text;
}

// client[/leverage[/limit kind]]; "null" for a null client code.
bool ReadContext(TInfoStorage& storage, const std::string& text, std::optional<TClientSettingsData>& context)
{
    const std::vector<std::string> items = Items(text, '/');
    if (items.size() > 3)
        return false;
    double leverage = -1;
    int limitKind = 0;
    if (items.size() > 1 && !ReadScalar(items[1], leverage))
        return false;
    if (items.size() > 2 && !ReadScalar(items[2], limitKind))
        return false;
    const std::string client = ReadText(items[0]);
    context.emplace(storage.GetClientSettingsData(items[0] == "null" ? nullptr : client.c_str(), leverage, std::nullopt,
                                                  limitKind));
    return true;
}

// ---- Writing answers ----

std::string Render(bool value);
template <Scalar T>
requires(!std::is_same_v<T, bool> && !std::is_floating_point_v<T>) std::string Render(T value);
std::string Render(double value);
std::string Render(const char* value);
std::string Render(const std::string& value);
template <class A, class B>
std::string Render(const std::pair<A, B>& pair);
template <class T, class Allocator>
std::string Render(const std::vector<T, Allocator>& items);
template <class T, class Compare, class Allocator>
std::string Render(const std::set<T, Compare, Allocator>& items);
template <class T, class Hash, class Equal, class Allocator>
std::string Render(const std::unordered_set<T, Hash, Equal, Allocator>& items);
template <class K, class V, class Compare, class Allocator>
std::string Render(const std::map<K, V, Compare, Allocator>& items);
template <class T>
std::string Render(const std::optional<T>& value);
template <class T>
std::string Render(const TDataWrapper<T>& wrapper);
template <class T>
std::string Render(const T* value);
std::string Render(const TClientTemplateIds& ids);
std::string Render(const TClientSettingsData& context);
std::string Render(const MDL_VolatilityChangeScenarios& value);
std::string Render(const MDL_PriceTypeAndPercent& value);
std::string Render(const TEffectiveDiscounts& value);
std::string Render(const TMaxOrderValue& value);
std::string Render(const TStorageHub::TUserCommRates& value);
std::string Render(const TRateWithSide& value);
std::string Render(const TThreeRatesWithSide& value);
std::string Render(const TSubBrokerData& value);
std::string Render(const TPortfolioSpread& value);
std::string Render(const TFloodControlSettings& value);
std::string Render(const TPreTradeSettings& value);
std::string Render(const TMarketToLimitOrderPricePercent& value);
std::string Render(const TRepoCommRates& value);
std::string Render(const TSecurityMarginParams& value);
std::string Render(const TypeAndRate& value);
std::string Render(const TCommWriteOffCurrencyFlags& value);
std::string Render(const TClientTemplateNames& value);
std::string Render(const TTimeInterval& value);
std::string Render(const TCounterpartyLimit& value);
std::string Render(const TTranoutTag& value);
std::string Render(const TAddMarketMarginalZadolg& value);
std::string Render(const TCorrelationLine& value);
std::string Render(const TMarginSecurityCoef& value);
std::string Render(const TQtyToClassListAndSecList& value);
std::string Render(const TQtyToClassListAndSecListAndInterval& value);
std::string Render(const TRestOrdVolumeValues& value);
std::string Render(const TRestOrdVolumeByAvgTurnover& value);
std::string Render(const TUserIdSettings& value);
std::string Render(const TRiskConfig& value);

template <class T>
concept Renderable = requires(const T& value)
{
    Render(value);
};

template <class Iterator>
std::string Sequence(Iterator first, Iterator last, const char* open, const char* close)
{
    std::string text = open;
    for (Iterator at = first; at != last; ++at)
    {
        if (at != first)
            text += ',';
        text += Render(*at);
    }
    return text + close;
}

template <class... T>
std::string Fields(const T&... values)
{
    std::string text;
    ((text += (text.empty() ? "(" : ",") + Render(values)), ...);
    return text + ")";
}

// A fixed code field, read up to its terminator or its end.
template <std::size_t N>
std::string Code(const char (&field)[N])
{
    return Render(std::string(field, strnlen(field, N)).c_str());
}

std::string Render(bool value)
{
    return HubCallShapes::WriteBool(value);
}

template <Scalar T>
requires(!std::is_same_v<T, bool> && !std::is_floating_point_v<T>) std::string Render(T value)
{
    if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(value);
}

std::string Render(double value)
{
    return HubCallShapes::WriteDouble(value);
}

// "|", CR and LF of a text are written "%7C", "%0D" and "%0A", so that the
// answer fits one field of the case table, whose fields are split at "|".
std::string Render(const std::string& value)
{
    if (value.empty())
        return kEmpty;
    std::string text;
    for (const char c : value)
    {
        if (c == '|')
            text += "%7C";
        else if (c == '\r')
            text += "%0D";
        else if (c == '\n')
            text += "%0A";
        else
            text += c;
    }
    return text;
}

std::string Render(const char* value)
{
    return value == nullptr ? "null" : Render(std::string(value));
}

template <class A, class B>
std::string Render(const std::pair<A, B>& pair)
{
    return "(" + Render(pair.first) + "," + Render(pair.second) + ")";
}

template <class T, class Allocator>
std::string Render(const std::vector<T, Allocator>& items)
{
    return Sequence(items.begin(), items.end(), "[", "]");
}

template <class T, class Compare, class Allocator>
std::string Render(const std::set<T, Compare, Allocator>& items)
{
    return Sequence(items.begin(), items.end(), "{", "}");
}

template <class T, class Hash, class Equal, class Allocator>
std::string Render(const std::unordered_set<T, Hash, Equal, Allocator>& items)
{
    const std::set<T> ordered(items.begin(), items.end());
    return Render(ordered);
}

template <class K, class V, class Compare, class Allocator>
std::string Render(const std::map<K, V, Compare, Allocator>& items)
{
    std::string text = "{";
    for (const auto& [key, value] : items)
        text += (text.size() == 1 ? "" : ",") + Render(key) + "=" + Render(value);
    return text + "}";
}

template <class T>
std::string Render(const std::optional<T>& value)
{
    return value ? Render(*value) : "none";
}

template <class T>
std::string Render(const TDataWrapper<T>& wrapper)
{
    return wrapper.data ? Render(*wrapper.data) : "null";
}

template <class T>
std::string Render(const T* value)
{
    if (value == nullptr)
        return "null";
    if constexpr (Renderable<T>)
        return Render(*value);
    else
        return "set";
}

std::string Render(const TClientTemplateIds& ids)
{
    return Fields(ids.ids[0], ids.ids[1], ids.ids[2]);
}

std::string Render(const TClientSettingsData& context)
{
    return Fields(context.clientCode, context.leverage, context.limitKind, context.templateIds);
}

std::string Render(const MDL_VolatilityChangeScenarios& value)
{
    return Fields(value.scenario1, value.scenario2);
}

std::string Render(const MDL_PriceTypeAndPercent& value)
{
    return Fields(value.priceType, value.percent);
}

std::string Render(const TEffectiveDiscounts& value)
{
    return Fields(value.queryCode, value.secCode, value.currency, value.limitKind, value.KLong, value.KShort,
                  value.DLong, value.DShort, value.DLong_min, value.DShort_min, value.discountType);
}

std::string Render(const TMaxOrderValue& value)
{
    return Fields(value.m_amount, value.m_currency);
}

std::string Render(const TStorageHub::TUserCommRates& value)
{
    return Fields(value.commission, value.oblCommission, value.tradeCommission, value.tradeOblCommission);
}

std::string Render(const TRateWithSide& value)
{
    return Fields(value.allRate, value.buyRate, value.sellRate);
}

std::string Render(const TThreeRatesWithSide& value)
{
    return Fields(value.rates[0], value.rates[1], value.rates[2]);
}

std::string Render(const TSubBrokerData& value)
{
    return "(" + Code(value.subBroker) + "," + Code(value.globalLimit) + "," + Render(value.flag1) + "," +
           Render(value.flag2) + ")";
}

std::string Render(const TPortfolioSpread& value)
{
    return Fields(value.firstBaseAsset, value.secondBaseAsset, value.seqNumber);
}

std::string Render(const TFloodControlSettings& value)
{
    return Fields(value.values[0], value.values[1], value.values[2]);
}

std::string Render(const TPreTradeSettings& value)
{
    return "(" + Render(value.text) + "," + Render(value.value) + "," + Code(value.code) + "," + Render(value.enabled) +
           ")";
}

std::string Render(const TMarketToLimitOrderPricePercent& value)
{
    return Fields(value.first, value.second);
}

std::string Render(const TRepoCommRates& value)
{
    return Fields(value.m_type.code, value.m_first, value.m_second);
}

std::string Render(const TSecurityMarginParams& value)
{
    return Fields(value.m_values[0], value.m_values[1], value.m_values[2], value.m_values[3]);
}

std::string Render(const TypeAndRate& value)
{
    return Fields(value.commType, value.rate, value.value);
}

std::string Render(const TCommWriteOffCurrencyFlags& value)
{
    return Fields(value.flag1, value.flag2, value.withinAvailableCurrencyBalance, value.allowPositionClosing,
                  value.doNotCheckForDiffSettlCurr);
}

std::string Render(const TClientTemplateNames& value)
{
    return Fields(value.clientCode, value.templateName);
}

std::string Render(const TTimeInterval& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d-%02d:%02d", value.from.hour, value.from.minute, value.to.hour,
                  value.to.minute);
    return text;
}

std::string Render(const TCounterpartyLimit& value)
{
    return Fields(value.key, value.first, value.second);
}

std::string Render(const TTranoutTag& value)
{
    return Fields(value.key, value.code, value.currency);
}

std::string Render(const TAddMarketMarginalZadolg& value)
{
    return Fields(value.items[0], value.items[1], value.items[2]);
}

std::string Render(const TCorrelationLine& value)
{
    return Fields(value.m_shortSecurity, value.m_longSecurity, value.m_thirdCode, value.m_secondCoef, value.m_firstCoef,
                  value.m_flag);
}

std::string Render(const TMarginSecurityCoef& value)
{
    return Sequence(std::begin(value.m_coef), std::end(value.m_coef), "(", ")");
}

std::string Render(const TQtyToClassListAndSecList& value)
{
    return Fields(value.all, value.qtyForAll, value.qtyByClass, value.qtyBySec, value.qtyByClassAndSec);
}

std::string Render(const TQtyToClassListAndSecListAndInterval& value)
{
    return Fields(value.interval, value.allWithoutInterval, value.qtyForAll, value.allWithIntervals,
                  value.intervalsForAll, value.qtyByClass, value.qtyBySec, value.qtyByClassAndSec,
                  value.intervalsByClass, value.intervalsBySec, value.intervalsByClassAndSec);
}

std::string Render(const TRestOrdVolumeValues& value)
{
    return Fields(value.m_restPercent, value.m_alertPercent, value.m_valuationClass);
}

std::string Render(const TRestOrdVolumeByAvgTurnover& value)
{
    return Fields(value.m_byClassAndSecurity, value.m_byClass);
}

std::string Render(const TUserIdSettings& value)
{
    return Fields(value.commission, value.oblCommission, value.tradeCommission, value.tradeOblCommission,
                  value.orderMaxValue, value.ignoreNegDealCheck, value.prohibedTrdAcc, value.allowedTrdAcc,
                  value.securitiesByClass);
}

// The identity of a risk configuration: what names it and what the
// engine reads first.
std::string Render(const TRiskConfig& value)
{
    return "(" + Code(value.baseAsset) + "," + Code(value.boardTag) + "," + Code(value.currency) + "," +
           Render(value.mainSec) + "," + Render(value.mainAsset) + "," + Render(value.limitKind) + ")";
}

// ---- The slots of the arguments ----
// Read takes the argument's text, Pass hands the parameter to the query,
// and Write, for an output, gives its text after the query ran.

template <class P>
struct Arg;

struct InputArg
{
    static constexpr bool kOut = false;
    std::string Write() const { return std::string(); }
};

template <Scalar T>
struct Arg<T> : InputArg
{
    T value{};
    bool Read(TInfoStorage&, const std::string& text) { return ReadScalar(text, value); }
    T Pass() const { return value; }
};

template <Scalar T>
struct Arg<const T&> : Arg<T>
{
};

// A number the query writes, and may read first.
template <Scalar T>
struct Arg<T&>
{
    static constexpr bool kOut = true;
    T value{};
    bool Read(TInfoStorage&, const std::string& text) { return text == "out" || ReadScalar(text, value); }
    T& Pass() { return value; }
    std::string Write() const { return Render(value); }
};

template <Scalar T>
requires(!std::is_same_v<T, char> && !std::is_same_v<T, unsigned short>) struct Arg<T*>
{
    static constexpr bool kOut = true;
    T value{};
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        return null || text == "out" || ReadScalar(text, value);
    }
    T* Pass() { return null ? nullptr : &value; }
    std::string Write() const { return null ? "null" : Render(value); }
};

// An identifier buffer of the argument's length.
template <>
struct Arg<unsigned short*>
{
    static constexpr bool kOut = true;
    std::vector<unsigned short> buffer;
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        std::size_t length = 0;
        if (!null && (!ReadScalar(text, length) || length > 64))
            return false;
        buffer.assign(length, 0);
        return true;
    }
    unsigned short* Pass() { return null ? nullptr : buffer.data(); }
    std::string Write() const { return null ? "null" : Render(buffer); }
};

// A code buffer, wider than any code the hub writes.
template <>
struct Arg<char*>
{
    static constexpr bool kOut = true;
    char buffer[64] = {};
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        return true;
    }
    char* Pass() { return null ? nullptr : buffer; }
    std::string Write() const { return null ? "null" : Code(buffer); }
};

template <std::size_t N>
struct Arg<char (&)[N]>
{
    static constexpr bool kOut = true;
    char buffer[N] = {};
    bool Read(TInfoStorage&, const std::string&) { return true; }
    auto Pass() -> char (&)[N] { return buffer; }
    std::string Write() const { return Code(buffer); }
};

template <>
struct Arg<const char*> : InputArg
{
    std::string text;
    bool null = false;
    bool Read(TInfoStorage&, const std::string& argument)
    {
        null = argument == "null";
        text = ReadText(argument);
        return true;
    }
    const char* Pass() const { return null ? nullptr : text.c_str(); }
};

template <>
struct Arg<const std::string&> : InputArg
{
    std::string text;
    bool Read(TInfoStorage&, const std::string& argument)
    {
        text = ReadText(argument);
        return true;
    }
    const std::string& Pass() const { return text; }
};

template <>
struct Arg<std::string&>
{
    static constexpr bool kOut = true;
    std::string text;
    bool Read(TInfoStorage&, const std::string& argument)
    {
        text = argument == "out" ? std::string() : ReadText(argument);
        return true;
    }
    std::string& Pass() { return text; }
    std::string Write() const { return Render(text); }
};

template <>
struct Arg<std::string*>
{
    static constexpr bool kOut = true;
    std::string text;
    bool null = false;
    bool Read(TInfoStorage&, const std::string& argument)
    {
        null = argument == "null";
        text = argument == "out" || null ? std::string() : ReadText(argument);
        return true;
    }
    std::string* Pass() { return null ? nullptr : &text; }
    std::string Write() const { return null ? "null" : Render(text); }
};

template <>
struct Arg<TClientSettingsData&> : InputArg
{
    std::optional<TClientSettingsData> context;
    bool Read(TInfoStorage& storage, const std::string& text) { return ReadContext(storage, text, context); }
    TClientSettingsData& Pass() { return *context; }
};

template <>
struct Arg<TClientSettingsData*> : InputArg
{
    std::optional<TClientSettingsData> context;
    bool Read(TInfoStorage& storage, const std::string& text)
    {
        return text == "null" || ReadContext(storage, text, context);
    }
    TClientSettingsData* Pass() { return context ? &*context : nullptr; }
};

// An input whose text "none" leaves its value empty; Parse reads any other
// text into the value, false for a text it cannot take.
template <class Value, bool (*Parse)(const std::string&, Value&)>
struct NoneOrArg : InputArg
{
    Value value;
    bool Read(TInfoStorage&, const std::string& text) { return text == "none" || Parse(text, value); }
    const Value& Pass() const { return value; }
};

bool ParseTemplateIds(const std::string& text, std::optional<TClientTemplateIds>& ids)
{
    const std::vector<std::string> items = Items(text, ',');
    TClientTemplateIds read{};
    if (items.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (!ReadScalar(items[i], read.ids[i]))
            return false;
    ids = read;
    return true;
}
template <>
struct Arg<const std::optional<TClientTemplateIds>&> : NoneOrArg<std::optional<TClientTemplateIds>, ParseTemplateIds>
{
};

// A time of day on a fixed working day (Wednesday, 5 March 2025).
template <>
struct Arg<const std::tm*> : InputArg
{
    std::tm time{};
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        if (null)
            return true;
        const std::vector<std::string> items = Items(text, ':');
        if (items.size() != 2 || !ReadScalar(items[0], time.tm_hour) || !ReadScalar(items[1], time.tm_min))
            return false;
        time.tm_year = 125;
        time.tm_mon = 2;
        time.tm_mday = 5;
        time.tm_wday = 3;
        time.tm_yday = 63;
        return time.tm_hour >= 0 && time.tm_hour < 24 && time.tm_min >= 0 && time.tm_min < 60;
    }
    const std::tm* Pass() const { return null ? nullptr : &time; }
};

template <>
struct Arg<const std::function<bool(const char*)>&>
{
    static constexpr bool kOut = true;
    bool answer = false;
    std::vector<std::string> handed;
    bool Read(TInfoStorage&, const std::string& text) { return ReadScalar(text, answer); }
    std::function<bool(const char*)> Pass()
    {
        return [this](const char* code)
        {
            handed.emplace_back(code == nullptr ? "null" : code);
            return answer;
        };
    }
    std::string Write() const { return Render(handed); }
};

template <>
struct Arg<const std::function<void()>&>
{
    static constexpr bool kOut = true;
    int runs = 0;
    bool Read(TInfoStorage&, const std::string&) { return true; }
    std::function<void()> Pass()
    {
        return [this] { ++runs; };
    }
    std::string Write() const { return Render(runs); }
};

bool ParseIds(const std::string& text, std::unordered_map<std::string, int>& ids)
{
    for (const std::string& item : Items(text, ','))
    {
        const std::size_t at = item.find('=');
        int id = 0;
        if (at == std::string::npos || !ReadScalar(item.substr(at + 1), id))
            return false;
        ids[item.substr(0, at)] = id;
    }
    return true;
}
template <>
struct Arg<const std::unordered_map<std::string, int>&> : NoneOrArg<std::unordered_map<std::string, int>, ParseIds>
{
};

bool ParseVolumeCommissions(const std::string& text, std::set<TVolumeBasedCommission>& entries)
{
    for (const std::string& entry : Items(text, '+'))
    {
        const std::vector<std::string> items = Items(entry, ':');
        double volume = 0;
        ESide side = esBoth;
        ECommType type = ectUndefined;
        double rate = 0;
        double value = 0;
        if (items.size() != 6 || !ReadScalar(items[1], volume) || !ReadScalar(items[2], side) ||
            !ReadScalar(items[3], type) || !ReadScalar(items[4], rate) || !ReadScalar(items[5], value))
            return false;
        const std::vector<std::string> codes = Items(items[0], ',');
        TVolumeBasedCommission commission(std::set<std::string>(codes.begin(), codes.end()));
        if (commission.AddSetting(volume, side, type, rate, value) != MDL_OK)
            return false;
        entries.insert(commission);
    }
    return true;
}
template <>
struct Arg<const std::set<TVolumeBasedCommission>&>
    : NoneOrArg<std::set<TVolumeBasedCommission>, ParseVolumeCommissions>
{
};

template <>
struct Arg<const TClientCommSettings&> : InputArg
{
    std::optional<TClientCommSettings> settings;
    bool Read(TInfoStorage& storage, const std::string& text)
    {
        if (text == "none")
        {
            settings.emplace();
            return true;
        }
        std::optional<TClientSettingsData> context;
        if (!ReadContext(storage, text, context))
            return false;
        settings.emplace(storage.ClientCommSettings(*context, context->clientCode.c_str(), "", {}, false));
        return true;
    }
    const TClientCommSettings& Pass() const { return *settings; }
};

template <>
struct Arg<const TSecurityMarginParams&> : InputArg
{
    TSecurityMarginParams params;
    bool Read(TInfoStorage&, const std::string& text)
    {
        const std::vector<std::string> items = Items(text, ',');
        if (items.size() != 4)
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (!ReadScalar(items[i], params.m_values[i]))
                return false;
        return true;
    }
    const TSecurityMarginParams& Pass() const { return params; }
};

// A record or list the query fills.
template <class T>
requires std::is_class_v<T>
struct Arg<T&>
{
    static constexpr bool kOut = true;
    T value{};
    bool Read(TInfoStorage&, const std::string&) { return true; }
    T& Pass() { return value; }
    std::string Write() const { return Render(value); }
};

template <class T>
requires std::is_class_v<T>
struct Arg<T*>
{
    static constexpr bool kOut = true;
    T value{};
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        return true;
    }
    T* Pass() { return null ? nullptr : &value; }
    std::string Write() const { return null ? "null" : Render(value); }
};

// A pointer to the hub's own record, which the query sets.
template <class T>
struct Arg<const T**>
{
    static constexpr bool kOut = true;
    const T* value = nullptr;
    bool null = false;
    bool Read(TInfoStorage&, const std::string& text)
    {
        null = text == "null";
        return true;
    }
    const T** Pass() { return null ? nullptr : &value; }
    std::string Write() const { return null ? "null" : Render(value); }
};

// ---- Asking ----

template <class R, class... P, std::size_t... I>
bool AskWith(TInfoStorage& storage, R (TInfoStorage::*member)(P...), const std::vector<std::string>& args,
             std::string& answer, std::index_sequence<I...>)
{
    std::tuple<Arg<P>...> slots;
    if (!(std::get<I>(slots).Read(storage, args[I]) && ...))
        return false;
    std::vector<std::string> parts;
    if constexpr (std::is_void_v<R>)
        (storage.*member)(std::get<I>(slots).Pass()...);
    else
    {
        decltype(auto) result = (storage.*member)(std::get<I>(slots).Pass()...);
        parts.push_back(Render(result));
    }
    (
        [&]
        {
            if constexpr (std::tuple_element_t<I, std::tuple<Arg<P>...>>::kOut)
                parts.push_back(std::get<I>(slots).Write());
        }(),
        ...);
    answer.clear();
    for (const std::string& part : parts)
        answer += (answer.empty() ? "" : " / ") + part;
    return true;
}

template <class R, class... P>
constexpr std::size_t Arity(R (TInfoStorage::*)(P...))
{
    return sizeof...(P);
}

template <auto Member>
bool Ask(TInfoStorage& storage, const std::vector<std::string>& args, std::string& answer)
{
    constexpr std::size_t count = Arity(Member);
    if (args.size() != count)
        return false;
    return AskWith(storage, Member, args, answer, std::make_index_sequence<count>());
}

struct TRow
{
    const char* name;
    std::size_t arity;
    bool (*ask)(TInfoStorage&, const std::vector<std::string>&, std::string&);
};

const std::vector<TRow>& Rows()
{
#define ENGINE_QUERY_TYPE(...) __VA_ARGS__
#define ENGINE_QUERY_MEMBER(ret, name, params)                                                                         \
    static_cast<auto(TInfoStorage::*) params->ENGINE_QUERY_TYPE ret>(&TInfoStorage::name)
#define ENGINE_QUERY(ret, name, member, params, args)                                                                  \
    {#name, Arity(ENGINE_QUERY_MEMBER(ret, name, params)), &Ask<ENGINE_QUERY_MEMBER(ret, name, params)>},
#define ENGINE_QUERY_IF(ret, name, member, params, args, guard, refused) ENGINE_QUERY(ret, name, member, params, args)
    static const std::vector<TRow> rows = {
#include "EngineQueries.def"
    };
#undef ENGINE_QUERY_IF
#undef ENGINE_QUERY
#undef ENGINE_QUERY_MEMBER
#undef ENGINE_QUERY_TYPE
    return rows;
}
} // namespace

bool IsEngineQuery(const std::string& name)
{
    return std::any_of(Rows().begin(), Rows().end(), [&](const TRow& row) { return name == row.name; });
}

bool InvokeEngineQuery(const std::string& name, const char* firm, const std::vector<std::string>& args,
                       std::string& answer)
{
    TInfoStorage* storage = m_firmManager.GetInfoStorage(firm);
    if (storage == nullptr)
        return false;
    for (const TRow& row : Rows())
        if (name == row.name && args.size() == row.arity)
            return row.ask(*storage, args, answer);
    return false;
}

std::vector<std::pair<std::string, std::size_t>> EngineQueryRows()
{
    std::vector<std::pair<std::string, std::size_t>> rows;
    for (const TRow& row : Rows())
        rows.emplace_back(row.name, row.arity);
    return rows;
}
} // namespace DL
