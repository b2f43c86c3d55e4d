// The argument shapes of the hub calls listed in HubCalls.def: the type a
// call takes after the firm code, and how a caller that has only text (the
// case runner, the probe) reads an argument and writes what a call hands
// out.
//
// A call takes one or more shapes. Each shape reads one text argument:
// an "In" shape its value, an "Out" shape "null" for a null pointer and any
// other text (by custom "-") for a real one. Trailing "Out" arguments may be
// left out and are then real pointers, so a call with a single "Out" shape
// takes no argument at all. What the "Out" shapes hand out is written only
// when the call answers 0, joined by " / " when there are several.
//
// A shape is a struct with:
//   Param                     the parameter type of the call;
//   Slot                      what the runner keeps while the call runs;
//   kOut                      whether the call fills it;
//   Read(text, slot)          false when the text does not read;
//   Pass(slot)                the parameter handed to the call;
//   Write(slot)               the text of what the call handed out (kOut).
// A family that needs a shape of its own adds it here beside the others.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MdlTypes.h"

namespace DL::HubCallShapes
{
// One text argument as the shape's value; false when it does not read.
bool ReadBool(const std::string& text, bool& value);
bool ReadInt(const std::string& text, int& value);
bool ReadChar(const std::string& text, char& value);
bool ReadDouble(const std::string& text, double& value);
std::string WriteBool(bool value);
std::string WriteInt(int value);
std::string WriteChar(char value);
std::string WriteDouble(double value);
std::string WriteCodes(const MDL_Array<char*>& codes);

#define HUB_CALL_SHAPE(Name, Type, Reader, Writer)                                                                     \
    struct In##Name                                                                                                    \
    {                                                                                                                  \
        using Param = Type;                                                                                            \
        using Slot = Type;                                                                                             \
        static constexpr bool kOut = false;                                                                            \
        static bool Read(const std::string& text, Slot& slot) { return Reader(text, slot); }                           \
        static Param Pass(Slot& slot) { return slot; }                                                                 \
        static std::string Write(const Slot&) { return std::string(); }                                                \
    };                                                                                                                 \
    struct Out##Name                                                                                                   \
    {                                                                                                                  \
        using Param = Type*;                                                                                           \
        struct Slot                                                                                                    \
        {                                                                                                              \
            Type value{};                                                                                              \
            bool null = false;                                                                                         \
        };                                                                                                             \
        static constexpr bool kOut = true;                                                                             \
        static bool Read(const std::string& text, Slot& slot)                                                          \
        {                                                                                                              \
            slot.null = text == "null";                                                                                \
            return true;                                                                                               \
        }                                                                                                              \
        static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }                                    \
        static std::string Write(const Slot& slot) { return Writer(slot.value); }                                      \
    };
HUB_CALL_SHAPE(Bool, bool, ReadBool, WriteBool)
HUB_CALL_SHAPE(Int, int, ReadInt, WriteInt)
HUB_CALL_SHAPE(Char, char, ReadChar, WriteChar)
HUB_CALL_SHAPE(Double, double, ReadDouble, WriteDouble)
#undef HUB_CALL_SHAPE

// A text handed in as a C string: "null" passes a null pointer, "\"\"" an
// empty text, anything else the text as written.
struct InText
{
    using Param = const char*;
    struct Slot
    {
        std::string text;
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.text = text == "\"\"" ? std::string() : text;
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : slot.text.c_str(); }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of codes handed out: written as the codes joined by ",".
struct OutCodes
{
    using Param = MDL_Array<char*>**;
    struct Slot
    {
        MDL_Array<char*>* codes = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.codes; }
    static std::string Write(const Slot& slot)
    {
        return slot.codes == nullptr ? std::string() : WriteCodes(*slot.codes);
    }
};

// Reads the text arguments into the shapes' slots, runs the call and writes
// what it handed out; false when the arguments do not fit the shapes.
template <class... Shapes>
struct Call
{
    template <class Function>
    static bool Invoke(Function function, const std::vector<std::string>& args, int32_t& code, std::string& out)
    {
        if (args.size() > sizeof...(Shapes))
            return false;
        std::tuple<typename Shapes::Slot...> slots;
        if (!ReadAll(args, slots, std::index_sequence_for<Shapes...>{}))
            return false;
        code = std::apply([&function](auto&... slot) { return function(Shapes::Pass(slot)...); }, slots);
        out.clear();
        if (code == 0)
            WriteAll(slots, out, std::index_sequence_for<Shapes...>{});
        return true;
    }

private:
    template <std::size_t... I>
    static bool ReadAll(const std::vector<std::string>& args, std::tuple<typename Shapes::Slot...>& slots,
                        std::index_sequence<I...>)
    {
        // A missing argument is allowed only for an "Out" shape.
        return (... && (I < args.size() ? Shapes::Read(args[I], std::get<I>(slots)) : Shapes::kOut));
    }
    template <std::size_t... I>
    static void WriteAll(const std::tuple<typename Shapes::Slot...>& slots, std::string& out, std::index_sequence<I...>)
    {
        bool first = true;
        const auto add = [&out, &first](bool isOut, const std::string& text)
        {
            if (!isOut)
                return;
            if (!first)
                out += " / ";
            out += text;
            first = false;
        };
        (add(Shapes::kOut, Shapes::Write(std::get<I>(slots))), ...);
    }
};
// ---- Commissions family ----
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
std::vector<std::string> SplitText(const std::string& text, char separator);

template <class R>
struct InRecordOf
{
    using Param = R*;
    struct Slot
    {
        R value{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return slot.null || ReadRecord(text, slot.value);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot&) { return std::string(); }
};

template <class R>
struct OutRecordOf
{
    using Param = R**;
    struct Slot
    {
        R* value = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot)
    {
        return slot.value == nullptr ? std::string() : WriteRecord(*slot.value);
    }
};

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
        for (const std::string& item : SplitText(text, ';'))
        {
            slot.items.emplace_back();
            if (!ReadRecord(item, slot.items.back()))
                return false;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.items.size();
        slot.list.items = slot.items.empty() ? nullptr : slot.items.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

template <class List, class R>
struct OutListOf
{
    using Param = List**;
    struct Slot
    {
        List* value = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot)
    {
        if (slot.value == nullptr)
            return std::string();
        if (slot.value->count == 0)
            return "{}";
        std::string text;
        for (uint64_t i = 0; i < slot.value->count; ++i)
            text += (i == 0 ? "" : ";") + WriteRecord(slot.value->items[i]);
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
        for (const std::string& item : SplitText(text, ';'))
        {
            const std::size_t colon = item.find(':');
            if (colon == std::string::npos || colon >= 5)
                return false;
            slot.items.emplace_back();
            MdlInit(slot.items.back());
            item.copy(slot.items.back().tag, colon);
            slot.items.back().tag[colon] = '\0';
            slot.codes.push_back(SplitText(item.substr(colon + 1), ','));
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
        slot.list.count = slot.items.size();
        slot.list.items = slot.items.empty() ? nullptr : slot.items.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

using OutClassLists = OutListOf<MDL_Array<MDL_ClassListForCurrency>, MDL_ClassListForCurrency>;
using OutClassGroups = OutListOf<MDL_Array<MDL_ClassGroupWithScale>, MDL_ClassGroupWithScale>;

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
        for (const std::string& item : SplitText(text, ';'))
        {
            const std::size_t colon = item.find(':');
            if (colon == std::string::npos || colon >= 255)
                return false;
            slot.items.emplace_back();
            MdlInit(slot.items.back());
            item.copy(slot.items.back().currency, colon);
            slot.items.back().currency[colon] = '\0';
            const std::string rest = item.substr(colon + 1);
            slot.codes.push_back(rest.empty() ? std::vector<std::string>() : SplitText(rest, ','));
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
        slot.list.count = slot.items.size();
        slot.list.items = slot.items.empty() ? nullptr : slot.items.data();
        return &slot.list;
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

// A list of codes handed in: "null", "{}" for an empty list, else the
// codes split at ",".
struct InCodes
{
    using Param = MDL_Array<char*>*;
    struct Slot
    {
        std::vector<std::string> codes;
        std::vector<char*> pointers;
        MDL_Array<char*> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (!slot.null && text != "{}")
            slot.codes = SplitText(text, ',');
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        for (std::string& code : slot.codes)
            slot.pointers.push_back(code.data());
        slot.list.count = slot.pointers.size();
        slot.list.items = slot.pointers.empty() ? nullptr : slot.pointers.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A text the call allocates.
struct OutText
{
    using Param = char**;
    struct Slot
    {
        char* text = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.text; }
    static std::string Write(const Slot& slot) { return slot.text == nullptr ? std::string() : std::string(slot.text); }
};

// Lists of code lists handed out: the lists split by ";", "{}" for none.
struct OutCodeLists
{
    using Param = MDL_Array<MDL_Array<char*>>**;
    struct Slot
    {
        MDL_Array<MDL_Array<char*>>* lists = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.lists; }
    static std::string Write(const Slot& slot)
    {
        if (slot.lists == nullptr)
            return std::string();
        if (slot.lists->count == 0)
            return "{}";
        std::string text;
        for (uint64_t i = 0; i < slot.lists->count; ++i)
            text += (i == 0 ? "" : ";") + WriteCodes(slot.lists->items[i]);
        return text;
    }
};

} // namespace DL::HubCallShapes

// The parameter list, the argument list and the shape list of a row of
// HubCalls.def: HUB_CALL_PARAMS(InText, OutInt) gives
// "DL::HubCallShapes::InText::Param a1, DL::HubCallShapes::OutInt::Param a2",
// HUB_CALL_ARGS(InText, OutInt) "a1, a2" and HUB_CALL_TYPES(InText, OutInt)
// "DL::HubCallShapes::InText, DL::HubCallShapes::OutInt".
#define HUB_CALL_COUNT(...) HUB_CALL_COUNT_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define HUB_CALL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N
#define HUB_CALL_CAT(a, b) HUB_CALL_CAT_(a, b)
#define HUB_CALL_CAT_(a, b) a##b
#define HUB_CALL_MAP(M, ...) HUB_CALL_CAT(HUB_CALL_MAP_, HUB_CALL_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
#define HUB_CALL_MAP_1(M, s1) M(s1, 1)
#define HUB_CALL_MAP_2(M, s1, s2) HUB_CALL_MAP_1(M, s1), M(s2, 2)
#define HUB_CALL_MAP_3(M, s1, s2, s3) HUB_CALL_MAP_2(M, s1, s2), M(s3, 3)
#define HUB_CALL_MAP_4(M, s1, s2, s3, s4) HUB_CALL_MAP_3(M, s1, s2, s3), M(s4, 4)
#define HUB_CALL_MAP_5(M, s1, s2, s3, s4, s5) HUB_CALL_MAP_4(M, s1, s2, s3, s4), M(s5, 5)
#define HUB_CALL_MAP_6(M, s1, s2, s3, s4, s5, s6) HUB_CALL_MAP_5(M, s1, s2, s3, s4, s5), M(s6, 6)
#define HUB_CALL_MAP_7(M, s1, s2, s3, s4, s5, s6, s7) HUB_CALL_MAP_6(M, s1, s2, s3, s4, s5, s6), M(s7, 7)
#define HUB_CALL_MAP_8(M, s1, s2, s3, s4, s5, s6, s7, s8) HUB_CALL_MAP_7(M, s1, s2, s3, s4, s5, s6, s7), M(s8, 8)
#define HUB_CALL_PARAM_(shape, n) DL::HubCallShapes::shape::Param a##n
#define HUB_CALL_ARG_(shape, n) a##n
#define HUB_CALL_TYPE_(shape, n) DL::HubCallShapes::shape
#define HUB_CALL_PARAMS(...) HUB_CALL_MAP(HUB_CALL_PARAM_, __VA_ARGS__)
#define HUB_CALL_ARGS(...) HUB_CALL_MAP(HUB_CALL_ARG_, __VA_ARGS__)
#define HUB_CALL_TYPES(...) HUB_CALL_MAP(HUB_CALL_TYPE_, __VA_ARGS__)
