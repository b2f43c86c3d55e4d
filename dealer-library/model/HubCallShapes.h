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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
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
// ---- Templates family ----
// A list handed in: "null" passes a null array, "\"\"" an empty one, any
// other text its items split at "," (empty items kept).
std::vector<std::string> SplitItems(const std::string& text);
struct InCodes
{
    using Param = const MDL_Array<char*>*;
    struct Slot
    {
        std::vector<std::string> texts;
        std::vector<char*> pointers;
        MDL_Array<char*> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (!slot.null && text != "\"\"")
            slot.texts = SplitItems(text);
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        for (std::string& item : slot.texts)
            slot.pointers.push_back(item.data());
        slot.array.count = slot.pointers.size();
        slot.array.items = slot.pointers.empty() ? nullptr : slot.pointers.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of numbers handed in, read as InCodes reads its items; false when
// an item is not a number.
template <class Number>
struct InNumbers
{
    using Param = const MDL_Array<Number>*;
    struct Slot
    {
        std::vector<Number> values;
        MDL_Array<Number> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        for (const std::string& item : SplitItems(text))
        {
            Number value{};
            if (!ReadNumber(item, value))
                return false;
            slot.values.push_back(value);
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.array.count = slot.values.size();
        slot.array.items = slot.values.empty() ? nullptr : slot.values.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }

private:
    static bool ReadNumber(const std::string& text, double& value) { return ReadDouble(text, value); }
    static bool ReadNumber(const std::string& text, int& value) { return ReadInt(text, value); }
};
using InDoubles = InNumbers<double>;
using InInts = InNumbers<int>;

// A list of numbers handed out: written joined by ",".
template <class Number>
struct OutNumbers
{
    using Param = MDL_Array<Number>**;
    struct Slot
    {
        MDL_Array<Number>* values = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.values; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        if (slot.values == nullptr)
            return text;
        for (uint64_t i = 0; i < slot.values->count; ++i)
            text += (i == 0 ? "" : ",") + WriteNumber(slot.values->items[i]);
        return text;
    }

private:
    static std::string WriteNumber(double value) { return WriteDouble(value); }
    static std::string WriteNumber(int value) { return WriteInt(value); }
};
using OutDoubles = OutNumbers<double>;
using OutInts = OutNumbers<int>;

// A text the call allocates and hands out through a char**.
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
    static std::string Write(const Slot& slot) { return slot.text == nullptr ? std::string() : slot.text; }
};

// Lists of codes by limit kind handed out: "kind=codes" per record, joined
// by ";".
template <class Record, MDL_Array<char*> Record::*Codes>
struct OutKindLists
{
    using Param = MDL_Array<Record>**;
    struct Slot
    {
        MDL_Array<Record>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.records != nullptr && i < slot.records->count; ++i)
            text += (i == 0 ? "" : ";") + WriteInt(slot.records->items[i].limitKind) + "=" +
                    WriteCodes(slot.records->items[i].*Codes);
        return text;
    }
};
using OutClassToLimitKinds = OutKindLists<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>;
using OutSecToLimitKinds = OutKindLists<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>;
// Base discount coefficients handed in as "c1,c2,c3" (false for another
// shape), and handed out in the same form.
bool ReadBaseDiscCoeff(const std::string& text, MDL_BaseDiscCoeff& value);
std::string WriteBaseDiscCoeff(const MDL_BaseDiscCoeff& value);
struct InBaseDiscCoeff
{
    using Param = MDL_BaseDiscCoeff;
    using Slot = MDL_BaseDiscCoeff;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadBaseDiscCoeff(text, slot); }
    static Param Pass(Slot& slot) { return slot; }
    static std::string Write(const Slot&) { return std::string(); }
};
struct OutBaseDiscCoeff
{
    using Param = MDL_BaseDiscCoeff*;
    struct Slot
    {
        MDL_BaseDiscCoeff value{};
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteBaseDiscCoeff(slot.value); }
};
// Lists of codes by code handed in as "code=a,b;code=c" ("\"\"" for none,
// "code=" for a code without items), and handed out in the same form.
template <class Record, char (Record::*Code)[13]>
struct InCodeLists
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        std::vector<std::string> codes;
        std::vector<std::vector<std::string>> items;
        std::vector<std::vector<char*>> pointers;
        std::vector<Record> records;
        MDL_Array<Record> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (from <= text.size())
        {
            const std::size_t end = std::min(text.find(';', from), text.size());
            const std::string entry = text.substr(from, end - from);
            const std::size_t equals = entry.find('=');
            if (equals == std::string::npos || equals > 13)
                return false;
            slot.codes.push_back(entry.substr(0, equals));
            const std::string list = entry.substr(equals + 1);
            slot.items.push_back(list.empty() ? std::vector<std::string>() : SplitItems(list));
            from = end + 1;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.records.assign(slot.codes.size(), Record{});
        slot.pointers.assign(slot.codes.size(), {});
        for (std::size_t i = 0; i < slot.codes.size(); ++i)
        {
            std::memset(slot.records[i].*Code, 0, 13);
            std::memcpy(slot.records[i].*Code, slot.codes[i].c_str(), slot.codes[i].size());
            for (std::string& item : slot.items[i])
                slot.pointers[i].push_back(item.data());
            slot.records[i].list.count = slot.pointers[i].size();
            slot.records[i].list.items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
        }
        slot.array.count = slot.records.size();
        slot.array.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
template <class Record, char (Record::*Code)[13]>
struct OutCodeLists
{
    using Param = MDL_Array<Record>**;
    struct Slot
    {
        MDL_Array<Record>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.records != nullptr && i < slot.records->count; ++i)
            text += (i == 0 ? "" : ";") + std::string(slot.records->items[i].*Code) + "=" +
                    WriteCodes(slot.records->items[i].list);
        return text;
    }
};
using InClassLists = InCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using InSecLists = InCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
using OutClassLists = OutCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using OutSecLists = OutCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
// Security records of a code and numbers, handed in and out as
// "code=n,n,..." joined by ";" (one record for the single-record shapes).
template <class Record>
struct SecurityFields;
template <>
struct SecurityFields<MDL_SecWithWeightAndRestrictions>
{
    static constexpr double MDL_SecWithWeightAndRestrictions::*kFields[] = {
        &MDL_SecWithWeightAndRestrictions::longCoeff, &MDL_SecWithWeightAndRestrictions::shortCoeff,
        &MDL_SecWithWeightAndRestrictions::longRestriction, &MDL_SecWithWeightAndRestrictions::shortRestriction,
        &MDL_SecWithWeightAndRestrictions::maxVariancePerscent};
};
template <>
struct SecurityFields<MDL_SecWithCoeffs>
{
    static constexpr double MDL_SecWithCoeffs::*kFields[] = {&MDL_SecWithCoeffs::longCoeff,
                                                             &MDL_SecWithCoeffs::shortCoeff};
};
template <class Record>
bool ReadSecurityRecord(const std::string& text, Record& record)
{
    const std::size_t equals = text.find('=');
    // A code fills the 13-byte field, without its terminator when it has
    // 13 characters (the call refuses it then).
    if (equals == std::string::npos || equals > sizeof record.secCode)
        return false;
    std::memset(record.secCode, 0, sizeof record.secCode);
    std::memcpy(record.secCode, text.c_str(), equals);
    const std::vector<std::string> numbers = SplitItems(text.substr(equals + 1));
    if (numbers.size() != std::size(SecurityFields<Record>::kFields))
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!ReadDouble(numbers[i], record.*SecurityFields<Record>::kFields[i]))
            return false;
    return true;
}
template <class Record>
std::string WriteSecurityRecord(const Record& record)
{
    std::string text = std::string(record.secCode) + "=";
    for (std::size_t i = 0; i < std::size(SecurityFields<Record>::kFields); ++i)
        text += (i == 0 ? "" : ",") + WriteDouble(record.*SecurityFields<Record>::kFields[i]);
    return text;
}
template <class Record>
struct InSecurityRecord
{
    using Param = const Record*;
    struct Slot
    {
        Record record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return slot.null || ReadSecurityRecord(text, slot.record);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot&) { return std::string(); }
};
template <class Record>
struct InSecurityRecords
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        std::vector<Record> records;
        MDL_Array<Record> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (from <= text.size())
        {
            const std::size_t end = std::min(text.find(';', from), text.size());
            Record record{};
            if (!ReadSecurityRecord(text.substr(from, end - from), record))
                return false;
            slot.records.push_back(record);
            from = end + 1;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.array.count = slot.records.size();
        slot.array.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
template <class Record>
struct OutSecurityRecords
{
    using Param = MDL_Array<Record>**;
    struct Slot
    {
        MDL_Array<Record>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.records != nullptr && i < slot.records->count; ++i)
            text += (i == 0 ? "" : ";") + WriteSecurityRecord(slot.records->items[i]);
        return text;
    }
};
using InWeights = InSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using OutWeights = OutSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using InCoeffs = InSecurityRecord<MDL_SecWithCoeffs>;
using InCoeffsList = InSecurityRecords<MDL_SecWithCoeffs>;
using OutCoeffsList = OutSecurityRecords<MDL_SecWithCoeffs>;
// Client margin schemes handed in and out as "code=scheme" joined by ";".
struct InClientLags
{
    using Param = const MDL_Array<MDL_ClientLag>*;
    struct Slot
    {
        std::vector<MDL_ClientLag> records;
        MDL_Array<MDL_ClientLag> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (from <= text.size())
        {
            const std::size_t end = std::min(text.find(';', from), text.size());
            const std::string entry = text.substr(from, end - from);
            const std::size_t equals = entry.find('=');
            MDL_ClientLag record{};
            if (equals == std::string::npos || equals > sizeof record.clientCode ||
                !ReadInt(entry.substr(equals + 1), record.lagType))
                return false;
            std::memcpy(record.clientCode, entry.c_str(), equals);
            slot.records.push_back(record);
            from = end + 1;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.array.count = slot.records.size();
        slot.array.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
struct OutClientLags
{
    using Param = MDL_Array<MDL_ClientLag>**;
    struct Slot
    {
        MDL_Array<MDL_ClientLag>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.records != nullptr && i < slot.records->count; ++i)
            text += (i == 0 ? "" : ";") + std::string(slot.records->items[i].clientCode) + "=" +
                    WriteInt(slot.records->items[i].lagType);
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
