// The argument shapes of the commission calls: records and lists of records as text, tag lists, class groups and
// lists, price types and code lists (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// Records as text: fields split at ":" in the record's order, the records
// of a list split at ";", "{}" an empty list and "null" a null pointer.
// Codes in a list of codes split at ","; lists of code lists at ";".
bool ReadRecord(const std::string& text, MDL_ScaleCommExParams& record);
bool ReadRecord(const std::string& text, MDL_ScaleRate& record);
bool ReadRecord(const std::string& text, MDL_CommissionTypeAndRate& record);
bool ReadRecord(const std::string& text, MDL_ClassCommissionType& record);
bool ReadRecord(const std::string& text, MDL_BaseAssetCommissionRate& record);
bool ReadRecord(const std::string& text, MDL_VolumeBasedCommissionRates& record);
bool ReadRecord(const std::string& text, MDL_PriceLimit& record);
bool ReadRecord(const std::string& text, MDL_CurrencyWithDiscount& record);
std::string WriteRecord(const MDL_ScaleCommExParams& record);
std::string WriteRecord(const MDL_ScaleRate& record);
std::string WriteRecord(const MDL_CommissionTypeAndRate& record);
std::string WriteRecord(const MDL_ClassCommissionType& record);
std::string WriteRecord(const MDL_BaseAssetCommissionRate& record);
std::string WriteRecord(const MDL_VolumeBasedCommissionRates& record);
std::string WriteRecord(const MDL_PriceLimit& record);
std::string WriteRecord(const MDL_PriceTypeAndPercent& record);
std::string WriteRecord(const MDL_CurrencyWithDiscount& record);
std::string WriteRecord(const MDL_StringListToTag& record);
std::string WriteRecord(const MDL_ClassListForCurrency& record);
// "classes/minValue:maxValue:minTurnover/volume:rate,volume:rate".
std::string WriteRecord(const MDL_ClassGroupWithScale& record);

// One record handed in and one the call allocates, as text.
template <class R>
using InRecordOf = InRecordAt<R, ReadRecord, R*>;
template <class R>
using OutRecordOf = OutHandedRecord<R, WriteRecord>;

// A list record (count and items) of records R handed in.
template <class List, class R>
struct InListOf
{
    using Param = List*;
    struct Slot
    {
        std::vector<R> items;
        List list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& item : GetAllSubStrings(text, ';'))
        {
            slot.items.emplace_back();
            if (!ReadRecord(item, slot.items.back()))
                return false;
        }
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : ListOf(slot.list, slot.items); }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list record the call allocates: "{}" when it holds no record.
template <class List, class R>
struct OutListOf : OutHandedList<List>
{
    using Slot = typename OutHandedList<List>::Slot;
    static std::string Write(const Slot& slot)
    {
        if (slot.list == nullptr)
            return std::string();
        if (slot.list->count == 0)
            return "{}";
        std::string text;
        for (uint64_t i = 0; i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteRecord(slot.list->items[i]);
        return text;
    }
};

using InScaleParams = InRecordOf<MDL_ScaleCommExParams>;
using OutScaleParams = OutRecordOf<MDL_ScaleCommExParams>;
using InCommissionTypeAndRate = InRecordOf<MDL_CommissionTypeAndRate>;
using OutCommissionTypeAndRate = OutRecordOf<MDL_CommissionTypeAndRate>;
using InScaleRates = InListOf<MDL_ArrayOfScaleRates, MDL_ScaleRate>;
using OutScaleRates = OutListOf<MDL_ArrayOfScaleRates, MDL_ScaleRate>;
using InClassCommissions = InListOf<MDL_Array<MDL_ClassCommissionType>, MDL_ClassCommissionType>;
using OutClassCommissions = OutListOf<MDL_Array<MDL_ClassCommissionType>, MDL_ClassCommissionType>;
using InBaseAssetRates = InListOf<MDL_Array<MDL_BaseAssetCommissionRate>, MDL_BaseAssetCommissionRate>;
using OutBaseAssetRates = OutListOf<MDL_Array<MDL_BaseAssetCommissionRate>, MDL_BaseAssetCommissionRate>;
using InVolumeRates = InListOf<MDL_Array<MDL_VolumeBasedCommissionRates>, MDL_VolumeBasedCommissionRates>;
using OutVolumeRates = OutListOf<MDL_Array<MDL_VolumeBasedCommissionRates>, MDL_VolumeBasedCommissionRates>;

using InPriceLimits = InListOf<MDL_Array<MDL_PriceLimit>, MDL_PriceLimit>;
using OutPriceLimits = OutListOf<MDL_Array<MDL_PriceLimit>, MDL_PriceLimit>;

using InCurrencyDiscounts = InListOf<MDL_Array<MDL_CurrencyWithDiscount>, MDL_CurrencyWithDiscount>;
using OutCurrencyDiscounts = OutListOf<MDL_Array<MDL_CurrencyWithDiscount>, MDL_CurrencyWithDiscount>;
using OutTagLists = OutListOf<MDL_Array<MDL_StringListToTag>, MDL_StringListToTag>;

// Tags with their codes handed in: "tag:code,code;tag:code".
struct InTagLists
{
    using Param = MDL_Array<MDL_StringListToTag>*;
    struct Slot
    {
        std::vector<std::vector<std::string>> codes;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_StringListToTag> items;
        MDL_Array<MDL_StringListToTag> list{};
        bool null = false;
        bool readable = true;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& item : GetAllSubStrings(text, ';'))
        {
            const std::size_t colon = item.find(':');
            if (colon == std::string::npos || colon >= 5)
                return false;
            slot.items.emplace_back();
            MdlInit(slot.items.back());
            item.copy(slot.items.back().tag, colon);
            slot.items.back().tag[colon] = '\0';
            slot.codes.push_back(GetAllSubStrings(item.substr(colon + 1), ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.assign(slot.codes.size(), {});
        for (std::size_t i = 0; i < slot.codes.size(); ++i)
        {
            for (std::string& code : slot.codes[i])
                slot.pointers[i].push_back(code.data());
            slot.items[i].list.count = slot.pointers[i].size();
            slot.items[i].list.items = slot.pointers[i].data();
        }
        return ListOf(slot.list, slot.items);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

using OutClassLists = OutListOf<MDL_Array<MDL_ClassListForCurrency>, MDL_ClassListForCurrency>;
using OutClassGroups = OutListOf<MDL_Array<MDL_ClassGroupWithScale>, MDL_ClassGroupWithScale>;

// Class groups with their scales handed in, in the form they are written
// out: "classes/minValue:maxValue:minTurnover/volume:rate,volume:rate",
// groups split at ";" ("{}" none); empty classes or steps give empty lists.
struct InClassGroups
{
    using Param = const MDL_Array<MDL_ClassGroupWithScale>*;
    struct Slot
    {
        std::vector<std::vector<std::string>> codes;
        std::vector<std::vector<char*>> pointers;
        std::vector<std::vector<MDL_ScaleRate>> steps;
        std::vector<MDL_ClassGroupWithScale> items;
        MDL_Array<MDL_ClassGroupWithScale> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& item : GetAllSubStrings(text, ';'))
        {
            const std::vector<std::string> parts = GetAllSubStrings(item, '/');
            if (parts.size() != 3)
                return false;
            slot.items.emplace_back();
            MdlInit(slot.items.back());
            if (!ReadRecord(parts[1], slot.items.back().scaleParams))
                return false;
            slot.codes.push_back(parts[0].empty() ? std::vector<std::string>() : GetAllSubStrings(parts[0], ','));
            slot.steps.emplace_back();
            if (!parts[2].empty())
                for (const std::string& step : GetAllSubStrings(parts[2], ','))
                {
                    slot.steps.back().emplace_back();
                    if (!ReadRecord(step, slot.steps.back().back()))
                        return false;
                }
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.assign(slot.codes.size(), {});
        for (std::size_t i = 0; i < slot.codes.size(); ++i)
        {
            for (std::string& code : slot.codes[i])
                slot.pointers[i].push_back(code.data());
            slot.items[i].lsClassCodes.count = slot.pointers[i].size();
            slot.items[i].lsClassCodes.items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
            slot.items[i].scale.count = slot.steps[i].size();
            slot.items[i].scale.items = slot.steps[i].empty() ? nullptr : slot.steps[i].data();
        }
        return ListOf(slot.list, slot.items);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// Currencies with their classes handed in: "currency:class,class;...".
struct InClassLists
{
    using Param = MDL_Array<MDL_ClassListForCurrency>*;
    struct Slot
    {
        std::vector<std::vector<std::string>> codes;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_ClassListForCurrency> items;
        MDL_Array<MDL_ClassListForCurrency> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& item : GetAllSubStrings(text, ';'))
        {
            const std::size_t colon = item.find(':');
            if (colon == std::string::npos || colon >= 255)
                return false;
            slot.items.emplace_back();
            MdlInit(slot.items.back());
            item.copy(slot.items.back().currency, colon);
            slot.items.back().currency[colon] = '\0';
            const std::string rest = item.substr(colon + 1);
            slot.codes.push_back(rest.empty() ? std::vector<std::string>() : GetAllSubStrings(rest, ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.assign(slot.codes.size(), {});
        for (std::size_t i = 0; i < slot.codes.size(); ++i)
        {
            for (std::string& code : slot.codes[i])
                slot.pointers[i].push_back(code.data());
            slot.items[i].lsClasses.count = slot.pointers[i].size();
            slot.items[i].lsClasses.items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
        }
        return ListOf(slot.list, slot.items);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A price type as its number; any number reads, so that a call can refuse
// one out of range.
struct InPriceType
{
    using Param = MDL_PriceType;
    using Slot = MDL_PriceType;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        int value = 0;
        if (!ReadInt(text, value) || value < 0)
            return false;
        slot = static_cast<MDL_PriceType>(value);
        return true;
    }
    static Param Pass(Slot& slot) { return slot; }
    static std::string Write(const Slot&) { return std::string(); }
};

struct OutPriceType
{
    using Param = MDL_PriceType*;
    struct Slot
    {
        MDL_PriceType value = MDL_PRICE_NONE;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteInt(static_cast<int>(slot.value)); }
};

// Lists of code lists handed out: the lists split by ";", "{}" for none.
struct OutCodeLists : OutHandedList<MDL_Array<MDL_Array<char*>>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_Array<char*>>>::Slot;
    static std::string Write(const Slot& slot)
    {
        if (slot.list == nullptr)
            return std::string();
        if (slot.list->count == 0)
            return "{}";
        std::string text;
        for (uint64_t i = 0; i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteCodes(slot.list->items[i]);
        return text;
    }
};
} // namespace DL::HubCallShapes
