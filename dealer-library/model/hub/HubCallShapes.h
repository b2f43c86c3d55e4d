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
#include <deque>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "MdlTypes.h"
#include "StringUtils.h"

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

// What every shape of a list the call allocates and hands out shares: a
// pointer the call fills ("null" passes a null one). A shape adds only how
// it writes the list.
template <class List>
struct OutHandedList
{
    using Param = List**;
    struct Slot
    {
        List* list = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.list; }
};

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
struct OutCodes : OutHandedList<MDL_Array<char*>>
{
    using Slot = typename OutHandedList<MDL_Array<char*>>::Slot;
    static std::string Write(const Slot& slot) { return slot.list == nullptr ? std::string() : WriteCodes(*slot.list); }
};

// Reads the text arguments into the shapes' slots, runs the call and writes
// what it handed out; false when the arguments do not fit the shapes.
template <class... Shapes>
struct Call
{
    // handed, when given, receives every block the call stored behind an
    // out pointer (whatever it answered), for the caller to hand back.
    template <class Function>
    static bool Invoke(Function function, const std::vector<std::string>& args, int32_t& code, std::string& out,
                       std::vector<void*>* handed = nullptr)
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
        if (handed != nullptr)
            CollectAll(slots, *handed, std::index_sequence_for<Shapes...>{});
        return true;
    }

private:
    // A shape whose parameter is a pointer to a pointer hands out a block:
    // the pointer it passed is where the call stored it.
    template <class Shape>
    static void Collect(typename Shape::Slot& slot, std::vector<void*>& handed)
    {
        using Param = typename Shape::Param;
        if constexpr (Shape::kOut && std::is_pointer_v<Param> && std::is_pointer_v<std::remove_pointer_t<Param>>)
        {
            const Param where = Shape::Pass(slot);
            if (where != nullptr && *where != nullptr)
                handed.push_back(const_cast<void*>(static_cast<const void*>(*where)));
        }
        // A record filled in the caller's place may hold blocks of its own.
        if constexpr (requires { Shape::Collect(slot, handed); })
            Shape::Collect(slot, handed);
    }
    template <std::size_t... I>
    static void CollectAll(std::tuple<typename Shapes::Slot...>& slots, std::vector<void*>& handed,
                           std::index_sequence<I...>)
    {
        (Collect<Shapes>(std::get<I>(slots), handed), ...);
    }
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
        [[maybe_unused]] const auto add = [&out, &first](bool isOut, const std::string& text)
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
// ---- Shapes several families share ----
// A list handed in: "null" passes a null array, "\"\"" or "{}" an empty
// one, any other text its items split at "," (empty items kept).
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
        slot.texts.clear();
        if (!slot.null && text != "\"\"" && text != "{}")
            slot.texts = GetAllSubStrings(text);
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

// ---- Templates family ----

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
        for (const std::string& item : GetAllSubStrings(text))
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
struct OutNumbers : OutHandedList<MDL_Array<Number>>
{
    using Slot = typename OutHandedList<MDL_Array<Number>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        if (slot.list == nullptr)
            return text;
        for (uint64_t i = 0; i < slot.list->count; ++i)
            text += (i == 0 ? "" : ",") + WriteNumber(slot.list->items[i]);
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
struct OutKindLists : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteInt(slot.list->items[i].limitKind) + "=" +
                    WriteCodes(slot.list->items[i].*Codes);
        return text;
    }
};
// Lists of codes by limit kind handed in in the same form ("\"\"" for no
// record, "kind=" for a kind without codes).
template <class Record, MDL_Array<char*> Record::*Codes>
struct InKindLists
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        std::vector<int> kinds;
        std::vector<std::vector<std::string>> codes;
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
        for (const std::string& entry : GetAllSubStrings(text, ';'))
        {
            const std::size_t equals = entry.find('=');
            int kind = 0;
            if (equals == std::string::npos || !ReadInt(entry.substr(0, equals), kind))
                return false;
            slot.kinds.push_back(kind);
            const std::string codes = entry.substr(equals + 1);
            slot.codes.push_back(codes.empty() ? std::vector<std::string>() : GetAllSubStrings(codes, ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        slot.records.assign(slot.kinds.size(), Record{});
        for (std::size_t i = 0; i < slot.kinds.size(); ++i)
        {
            std::vector<char*>& pointers = slot.pointers.emplace_back();
            for (std::string& code : slot.codes[i])
                pointers.push_back(code.data());
        }
        for (std::size_t i = 0; i < slot.kinds.size(); ++i)
        {
            slot.records[i].limitKind = slot.kinds[i];
            (slot.records[i].*Codes).count = slot.pointers[i].size();
            (slot.records[i].*Codes).items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
        }
        slot.array.count = slot.records.size();
        slot.array.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
using InClassToLimitKinds = InKindLists<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>;
using InSecToLimitKinds = InKindLists<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>;
using OutClassToLimitKinds = OutKindLists<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>;
using OutSecToLimitKinds = OutKindLists<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>;
// A small record handed in by value, or filled by the call (null for
// "null"), read from and written as text by the given functions.
template <class Record, bool (*ReadText)(const std::string&, Record&), std::string (*WriteText)(const Record&)>
struct InRecordValue
{
    using Param = Record;
    using Slot = Record;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadText(text, slot); }
    static Param Pass(Slot& slot) { return slot; }
    static std::string Write(const Slot&) { return std::string(); }
};
template <class Record, std::string (*WriteText)(const Record&)>
struct OutRecordValue
{
    using Param = Record*;
    struct Slot
    {
        Record value{};
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteText(slot.value); }
};
// Base discount coefficients handed in as "c1,c2,c3" (false for another
// shape), and handed out in the same form.
bool ReadBaseDiscCoeff(const std::string& text, MDL_BaseDiscCoeff& value);
std::string WriteBaseDiscCoeff(const MDL_BaseDiscCoeff& value);
using InBaseDiscCoeff = InRecordValue<MDL_BaseDiscCoeff, ReadBaseDiscCoeff, WriteBaseDiscCoeff>;
using OutBaseDiscCoeff = OutRecordValue<MDL_BaseDiscCoeff, WriteBaseDiscCoeff>;
// Lists of codes by code handed in as "code=a,b;code=c" ("\"\"" for none,
// "code=" for a code without items), and handed out in the same form.
template <class Record, char (Record::*Code)[13]>
struct InKeyedCodeLists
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
            slot.items.push_back(list.empty() ? std::vector<std::string>() : GetAllSubStrings(list));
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
struct OutKeyedCodeLists : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + std::string(slot.list->items[i].*Code) + "=" +
                    WriteCodes(slot.list->items[i].list);
        return text;
    }
};
using InClassCodeLists = InKeyedCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using InSecCodeLists = InKeyedCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
using OutClassCodeLists = OutKeyedCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using OutSecCodeLists = OutKeyedCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
using InCurrencyCodeLists = InKeyedCodeLists<MDL_StringListToCurrency, &MDL_StringListToCurrency::currency>;
using OutCurrencyCodeLists = OutKeyedCodeLists<MDL_StringListToCurrency, &MDL_StringListToCurrency::currency>;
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
template <>
struct SecurityFields<MDL_SecWithRestrictions>
{
    static constexpr double MDL_SecWithRestrictions::*kFields[] = {&MDL_SecWithRestrictions::longRestriction,
                                                                   &MDL_SecWithRestrictions::shortRestriction};
};
template <>
struct SecurityFields<MDL_SecWithVariance>
{
    static constexpr double MDL_SecWithVariance::*kFields[] = {&MDL_SecWithVariance::maxVariancePerscent};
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
    const std::vector<std::string> numbers = GetAllSubStrings(text.substr(equals + 1));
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
struct OutSecurityRecords : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteSecurityRecord(slot.list->items[i]);
        return text;
    }
};
using InWeights = InSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using OutWeights = OutSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using InCoeffs = InSecurityRecord<MDL_SecWithCoeffs>;
using InCoeffsList = InSecurityRecords<MDL_SecWithCoeffs>;
using OutCoeffsList = OutSecurityRecords<MDL_SecWithCoeffs>;
using OutRestrictionsList = OutSecurityRecords<MDL_SecWithRestrictions>;
using OutVarianceList = OutSecurityRecords<MDL_SecWithVariance>;
using InRestrictions = InSecurityRecord<MDL_SecWithRestrictions>;
using InRestrictionsList = InSecurityRecords<MDL_SecWithRestrictions>;
using InVariance = InSecurityRecord<MDL_SecWithVariance>;
using InVarianceList = InSecurityRecords<MDL_SecWithVariance>;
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
struct OutClientLags : OutHandedList<MDL_Array<MDL_ClientLag>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_ClientLag>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + std::string(slot.list->items[i].clientCode) + "=" +
                    WriteInt(slot.list->items[i].lagType);
        return text;
    }
};
// A security's discounts handed in as "KLong,KShort,DLong,DShort,DLong_min,
// DShort_min" with an optional ":currency:collateral:short" ("null" for a
// null record; a record without the tail has a null risk currency), and
// handed out in the same form with the tail always written.
struct DiscountsSlot
{
    MDL_Discounts value{};
    std::string currency;
    bool withCurrency = false;
    bool null = false;
};
bool ReadDiscounts(const std::string& text, DiscountsSlot& slot);
std::string WriteDiscounts(const MDL_Discounts& value);
struct InDiscounts
{
    using Param = const MDL_Discounts*;
    using Slot = DiscountsSlot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadDiscounts(text, slot); }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        // The text is pointed at only now: the slot may have moved since it was read.
        slot.value.riskCurrency = slot.withCurrency ? slot.currency.data() : nullptr;
        return &slot.value;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
struct OutDiscounts
{
    using Param = MDL_Discounts*;
    struct Slot
    {
        MDL_Discounts value{};
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteDiscounts(slot.value); }
    // The risk currency is a registered buffer the caller hands back.
    static void Collect(Slot& slot, std::vector<void*>& handed)
    {
        if (slot.value.riskCurrency != nullptr)
            handed.push_back(slot.value.riskCurrency);
    }
};
// Settle codes of classes assigned to limit kinds, in the form the
// library stores them: "kind,class,class=settle,settle" per record, joined
// by ";" ("\"\"" for no record; "kind=" for a record without classes).
struct OutSettleKindRows : OutHandedList<MDL_Array<MDL_LimitKindToSettleCodeListToClassList>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_LimitKindToSettleCodeListToClassList>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
        {
            const MDL_LimitKindToSettleCodeListToClassList& row = slot.list->items[i];
            const std::string classes = WriteCodes(row.lsClasses);
            text += (i == 0 ? "" : ";") + WriteInt(row.limitKind) + (classes.empty() ? "" : ",") + classes + "=" +
                    WriteCodes(row.lsSettleCodes);
        }
        return text;
    }
};
struct InSettleKindRows
{
    using Param = const MDL_Array<MDL_LimitKindToSettleCodeListToClassList>*;
    struct Slot
    {
        std::vector<int> kinds;
        std::vector<std::vector<std::string>> classes;
        std::vector<std::vector<std::string>> settleCodes;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_LimitKindToSettleCodeListToClassList> records;
        MDL_Array<MDL_LimitKindToSettleCodeListToClassList> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        for (const std::string& entry : GetAllSubStrings(text, ';'))
        {
            const std::size_t equals = entry.find('=');
            if (equals == std::string::npos)
                return false;
            const std::vector<std::string> key = GetAllSubStrings(entry.substr(0, equals), ',');
            int kind = 0;
            if (key.empty() || !ReadInt(key.front(), kind))
                return false;
            slot.kinds.push_back(kind);
            slot.classes.emplace_back(key.begin() + 1, key.end());
            const std::string settleCodes = entry.substr(equals + 1);
            slot.settleCodes.push_back(settleCodes.empty() ? std::vector<std::string>()
                                                           : GetAllSubStrings(settleCodes, ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        slot.records.assign(slot.kinds.size(), MDL_LimitKindToSettleCodeListToClassList{});
        for (std::size_t i = 0; i < slot.kinds.size(); ++i)
        {
            for (std::vector<std::string>* codes : {&slot.classes[i], &slot.settleCodes[i]})
            {
                std::vector<char*>& pointers = slot.pointers.emplace_back();
                for (std::string& code : *codes)
                    pointers.push_back(code.data());
            }
        }
        for (std::size_t i = 0; i < slot.kinds.size(); ++i)
        {
            MDL_LimitKindToSettleCodeListToClassList& record = slot.records[i];
            record.limitKind = slot.kinds[i];
            std::vector<char*>& classes = slot.pointers[2 * i];
            std::vector<char*>& settleCodes = slot.pointers[2 * i + 1];
            record.lsClasses.count = classes.size();
            record.lsClasses.items = classes.empty() ? nullptr : classes.data();
            record.lsSettleCodes.count = settleCodes.size();
            record.lsSettleCodes.items = settleCodes.empty() ? nullptr : settleCodes.data();
        }
        slot.array.count = slot.records.size();
        slot.array.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.array;
    }
    static std::string Write(const Slot&) { return std::string(); }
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
        for (const std::string& item : GetAllSubStrings(text, ';'))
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
        slot.list.count = slot.items.size();
        slot.list.items = slot.items.empty() ? nullptr : slot.items.data();
        return &slot.list;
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
        slot.list.count = slot.items.size();
        slot.list.items = slot.items.empty() ? nullptr : slot.items.data();
        return &slot.list;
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

// ---- Clients family ----
// A client and its trade-account list handed in as "client=list"; "null"
// passes a null record, a side written "null" a null text.
struct InStringToString
{
    using Param = const MDL_StringToString*;
    struct Slot
    {
        std::string client;
        std::string list;
        bool nullClient = false;
        bool nullList = false;
        bool null = false;
        MDL_StringToString record{};
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null)
            return true;
        const std::size_t at = text.find('=');
        if (at == std::string::npos)
            return false;
        slot.client = text.substr(0, at);
        slot.list = text.substr(at + 1);
        slot.nullClient = slot.client == "null";
        slot.nullList = slot.list == "null";
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.clientCode = slot.nullClient ? nullptr : slot.client.data();
        slot.record.trdAccList = slot.nullList ? nullptr : slot.list.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of records the call allocates: written as the records' texts
// joined by ";".
template <class Record, std::string (*WriteRecord)(const Record&)>
struct OutWrittenRecords : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteRecord(slot.list->items[i]);
        return text;
    }
};

inline std::string WriteClientCodeToTrdAcc(const MDL_ClientCodeToTrdAcc& record)
{
    return std::string(record.clientCode) + "=" + record.trdAcc;
}
inline std::string WriteClientCodeToTrdAccList(const MDL_ClientCodeToTrdAccList& record)
{
    return std::string(record.clientCode) + "=" + WriteCodes(record.lsTrdAccs);
}
// As a line of the replacement section: old code[,account]=new code[,account].
inline std::string WriteCodeToCode(const MDL_CodeToCodeTrdaccToTrdacc& record)
{
    const auto side = [](const char* code, const char* account)
    { return std::string(code) + (*account == '\0' ? "" : ",") + account; };
    return side(record.clientCode, record.trdAcc) + "=" + side(record.newClientCode, record.newTrdAcc);
}
inline std::string WriteSpreadTier(const MDL_SpreadTier& record)
{
    return std::string(record.tierName) + "=" + WriteInt(record.tierTerm);
}
// The scalar parameters the record marks present, "Key=value" joined by ","
// in the order of the section's keys.
inline std::string WriteRiskSettings(const MDL_PortfolioRiskConfigSettings& record)
{
    std::string text;
    const auto add = [&text](const char* key, const std::string& value)
    { text += (text.empty() ? "" : ",") + std::string(key) + "=" + value; };
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    if (record.flag)                                                                                                   \
        add(key, kind == 'D' ? WriteDouble(record.value) : WriteInt(static_cast<int>(record.value)));
#define DOUBLE 'D'
#define INT 'I'
#include "PortfolioRiskKeys.def"
#undef INT
#undef DOUBLE
#undef RISK_SCALAR
    return text;
}
using OutClientCodeToTrdAccs = OutWrittenRecords<MDL_ClientCodeToTrdAcc, WriteClientCodeToTrdAcc>;
using OutClientCodeToTrdAccLists = OutWrittenRecords<MDL_ClientCodeToTrdAccList, WriteClientCodeToTrdAccList>;
using OutCodeToCodes = OutWrittenRecords<MDL_CodeToCodeTrdaccToTrdacc, WriteCodeToCode>;
using OutSpreadTiers = OutWrittenRecords<MDL_SpreadTier, WriteSpreadTier>;
inline std::string WriteSpot(const MDL_AdditionalSpotActive& record)
{
    return std::string(record.spotCode) + "=" + WriteDouble(record.lotRatio);
}
using OutSpots = OutWrittenRecords<MDL_AdditionalSpotActive, WriteSpot>;
inline std::string WriteSpreadOrder(const MDL_BaseAssetsSpreadOrder& record)
{
    return std::string(record.firstBaseAsset) + "," + record.secondBaseAsset + "=" + WriteInt(record.seqNumber);
}
using OutSpreadOrders = OutWrittenRecords<MDL_BaseAssetsSpreadOrder, WriteSpreadOrder>;

// One pair of the spread order handed in as "first,second=order"; "null"
// a null record.
struct InSpreadOrder
{
    using Param = const MDL_BaseAssetsSpreadOrder*;
    struct Slot
    {
        MDL_BaseAssetsSpreadOrder record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null)
            return true;
        const std::size_t comma = text.find(',');
        const std::size_t equal = text.find('=', comma == std::string::npos ? 0 : comma);
        if (comma == std::string::npos || equal == std::string::npos)
            return false;
        const std::string first = text.substr(0, comma);
        const std::string second = text.substr(comma + 1, equal - comma - 1);
        if (first.size() >= sizeof slot.record.firstBaseAsset || second.size() >= sizeof slot.record.secondBaseAsset)
            return false;
        first.copy(slot.record.firstBaseAsset, first.size());
        second.copy(slot.record.secondBaseAsset, second.size());
        return ReadInt(text.substr(equal + 1), slot.record.seqNumber);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot&) { return std::string(); }
};

// A record of portfolio-risk settings the call allocates: written as its
// present scalar parameters.
struct OutRiskSettings
{
    using Param = MDL_PortfolioRiskConfigSettings**;
    struct Slot
    {
        MDL_PortfolioRiskConfigSettings* record = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot& slot)
    {
        return slot.record == nullptr ? std::string() : WriteRiskSettings(*slot.record);
    }
};

// Items "a=b" joined by ","; false for an item without "=".
inline bool ReadPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs)
{
    pairs.clear();
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t at = text.find(',', from);
        const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        const std::size_t equal = item.find('=');
        if (equal == std::string::npos)
            return false;
        pairs.emplace_back(item.substr(0, equal), item.substr(equal + 1));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return true;
}

// A record of portfolio-risk settings handed in: "null" a null record,
// "\"\"" one with nothing present, else scalar parameters "Key=value"
// joined by ",", keys as the section writes them.
struct InRiskSettings
{
    using Param = const MDL_PortfolioRiskConfigSettings*;
    struct Slot
    {
        MDL_PortfolioRiskConfigSettings record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        MdlInit(slot.record);
        if (slot.null || text == "\"\"")
            return true;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!ReadPairs(text, pairs))
            return false;
        for (const auto& [key, value] : pairs)
        {
            double number = 0;
            if (!ReadDouble(value, number))
                return false;
            bool known = false;
#define RISK_SCALAR(name, field, flag, kind, older)                                                                    \
    if (key == name)                                                                                                   \
    {                                                                                                                  \
        slot.record.field = static_cast<decltype(slot.record.field)>(number);                                          \
        slot.record.flag = true;                                                                                       \
        known = true;                                                                                                  \
    }
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
            if (!known)
                return false;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        return slot.null ? nullptr : &slot.record;
    }
    static std::string Write(const Slot&)
    {
        return std::string();
    }
};

// Spot assets handed in: "null" a null list, "\"\"" an empty one, else
// "code=lot ratio" joined by ",".
struct InSpots
{
    using Param = const MDL_Array<MDL_AdditionalSpotActive>*;
    struct Slot
    {
        std::vector<MDL_AdditionalSpotActive> spots;
        MDL_Array<MDL_AdditionalSpotActive> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.spots.clear();
        if (slot.null || text == "\"\"")
            return true;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!ReadPairs(text, pairs))
            return false;
        for (const auto& [code, ratio] : pairs)
        {
            MDL_AdditionalSpotActive spot{};
            if (code.size() >= sizeof spot.spotCode || !ReadDouble(ratio, spot.lotRatio))
                return false;
            code.copy(spot.spotCode, code.size());
            slot.spots.push_back(spot);
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.spots.size();
        slot.list.items = slot.spots.empty() ? nullptr : slot.spots.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// Named records of two code lists (complexity categories, instrument
// groups): "name=codes/codes" joined by ";", codes joined by ","; "null" a
// null list, "\"\"" an empty one. Handed out in the same form.
template <class Record, std::size_t N, char (Record::*Name)[N], MDL_Array<char*> Record::*First,
          MDL_Array<char*> Record::*Second>
struct NamedLists
{
    static std::string WriteRecord(const Record& record)
    {
        return std::string(record.*Name) + "=" + WriteCodes(record.*First) + "/" + WriteCodes(record.*Second);
    }
    struct In
    {
        using Param = const MDL_Array<Record>*;
        struct Slot
        {
            std::vector<std::string> names;
            std::vector<std::vector<std::string>> codes;
            std::vector<std::vector<char*>> pointers;
            std::vector<Record> records;
            MDL_Array<Record> list{};
            bool null = false;
        };
        static constexpr bool kOut = false;
        static std::vector<std::string> Split(const std::string& text, char delimiter)
        {
            std::vector<std::string> items;
            if (text.empty())
                return items;
            std::size_t from = 0;
            while (true)
            {
                const std::size_t at = text.find(delimiter, from);
                items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
                if (at == std::string::npos)
                    return items;
                from = at + 1;
            }
        }
        static bool Read(const std::string& text, Slot& slot)
        {
            slot.null = text == "null";
            if (slot.null || text == "\"\"")
                return true;
            for (const std::string& item : Split(text, ';'))
            {
                const std::size_t equal = item.find('=');
                const std::size_t slash = item.find('/', equal == std::string::npos ? 0 : equal);
                if (equal == std::string::npos || slash == std::string::npos || equal >= N)
                    return false;
                slot.names.push_back(item.substr(0, equal));
                slot.codes.push_back(Split(item.substr(equal + 1, slash - equal - 1), ','));
                slot.codes.push_back(Split(item.substr(slash + 1), ','));
            }
            return true;
        }
        static Param Pass(Slot& slot)
        {
            if (slot.null)
                return nullptr;
            slot.pointers.clear();
            for (std::vector<std::string>& codes : slot.codes)
            {
                std::vector<char*> pointers;
                for (std::string& code : codes)
                    pointers.push_back(code.data());
                slot.pointers.push_back(std::move(pointers));
            }
            slot.records.assign(slot.names.size(), Record{});
            for (std::size_t i = 0; i < slot.names.size(); ++i)
            {
                Record& record = slot.records[i];
                slot.names[i].copy(record.*Name, slot.names[i].size());
                for (int side = 0; side < 2; ++side)
                {
                    std::vector<char*>& pointers = slot.pointers[2 * i + side];
                    MDL_Array<char*>& list = side == 0 ? record.*First : record.*Second;
                    list.count = pointers.size();
                    list.items = pointers.empty() ? nullptr : pointers.data();
                }
            }
            slot.list.count = slot.records.size();
            slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
            return &slot.list;
        }
        static std::string Write(const Slot&) { return std::string(); }
    };
    using Out = OutWrittenRecords<Record, WriteRecord>;
};
using ComplexInstrumentsLists = NamedLists<MDL_ComplexInstruments, 13, &MDL_ComplexInstruments::complexityType,
                                           &MDL_ComplexInstruments::lsClasses, &MDL_ComplexInstruments::lsInstruments>;
using GroupsLists =
    NamedLists<MDL_GroupOfInstrumentsAndClasses, 13, &MDL_GroupOfInstrumentsAndClasses::groupName,
               &MDL_GroupOfInstrumentsAndClasses::lsClassCodes, &MDL_GroupOfInstrumentsAndClasses::lsInstrumentCodes>;
using InComplexInstruments = ComplexInstrumentsLists::In;
using OutComplexInstruments = ComplexInstrumentsLists::Out;
using InGroupsOfInstrumentsAndClasses = GroupsLists::In;
using OutGroupsOfInstrumentsAndClasses = GroupsLists::Out;
// Approvals: "client=categories" joined by ";"; the second list of the
// shared form stays empty.
struct ClientFIApprovesLists
{
    static std::string WriteRecord(const MDL_ClientFIApproves& record)
    {
        return std::string(record.complexityType) + "=" + WriteCodes(record.lsClients);
    }
    using Out = OutWrittenRecords<MDL_ClientFIApproves, WriteRecord>;
};
using OutClientFIApproves = ClientFIApprovesLists::Out;
// Approvals handed in: "client=categories" joined by ";", categories
// joined by ","; "null" a null list, "\"\"" an empty one.
struct InClientFIApproves
{
    using Param = const MDL_Array<MDL_ClientFIApproves>*;
    struct Slot
    {
        std::vector<std::string> clients;
        std::vector<std::vector<std::string>> codes;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_ClientFIApproves> records;
        MDL_Array<MDL_ClientFIApproves> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        for (const std::string& item : ComplexInstrumentsLists::In::Split(text, ';'))
        {
            const std::size_t equal = item.find('=');
            if (equal == std::string::npos || equal >= sizeof(MDL_ClientFIApproves::complexityType))
                return false;
            slot.clients.push_back(item.substr(0, equal));
            slot.codes.push_back(ComplexInstrumentsLists::In::Split(item.substr(equal + 1), ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        slot.records.assign(slot.clients.size(), MDL_ClientFIApproves{});
        for (std::size_t i = 0; i < slot.clients.size(); ++i)
        {
            std::vector<char*> pointers;
            for (std::string& code : slot.codes[i])
                pointers.push_back(code.data());
            slot.pointers.push_back(std::move(pointers));
        }
        for (std::size_t i = 0; i < slot.clients.size(); ++i)
        {
            slot.clients[i].copy(slot.records[i].complexityType, slot.clients[i].size());
            slot.records[i].lsClients.count = slot.pointers[i].size();
            slot.records[i].lsClients.items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
        }
        slot.list.count = slot.records.size();
        slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

inline std::string WriteDerivativesBaseAsset(const MDL_DerivativesBaseAsset& record)
{
    return std::string(record.code == nullptr ? "" : record.code) + "=" +
           (record.mappedCode == nullptr ? "" : record.mappedCode);
}
using OutDerivativesBaseAssets = OutWrittenRecords<MDL_DerivativesBaseAsset, WriteDerivativesBaseAsset>;

// Derivatives base assets handed in: "code=base asset" joined by ";";
// "null" a null list, "\"\"" an empty one.
struct InDerivativesBaseAssets
{
    using Param = const MDL_Array<MDL_DerivativesBaseAsset>*;
    struct Slot
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<MDL_DerivativesBaseAsset> records;
        MDL_Array<MDL_DerivativesBaseAsset> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (true)
        {
            const std::size_t at = text.find(';', from);
            const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            const std::size_t equal = item.find('=');
            if (equal == std::string::npos)
                return false;
            slot.pairs.emplace_back(item.substr(0, equal), item.substr(equal + 1));
            if (at == std::string::npos)
                return true;
            from = at + 1;
        }
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.records.clear();
        for (auto& [code, mapped] : slot.pairs)
            slot.records.push_back(MDL_DerivativesBaseAsset{code.data(), mapped.data()});
        slot.list.count = slot.records.size();
        slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// The main settings of the global configuration handed in: "null" a null
// record, "\"\"" one with nothing set, else "Key=value" joined by ",",
// keys as the section writes them; LimitKind and PortfolioValueMode mark
// their value present.
struct InMainRiskSettings
{
    using Param = const MDL_MainSettingsOfPortfolioRiskConfigGlobal*;
    struct Slot
    {
        MDL_MainSettingsOfPortfolioRiskConfigGlobal record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        MdlInit(slot.record);
        if (slot.null || text == "\"\"")
            return true;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!ReadPairs(text, pairs))
            return false;
        MDL_MainSettingsOfPortfolioRiskConfigGlobal& r = slot.record;
        for (const auto& pair : pairs)
        {
            const std::string& key = pair.first;
            const std::string& value = pair.second;
            // A text as long as its field stays unterminated, so that the
            // call meets what a caller may hand it.
            const auto copy = [&value](char* field, std::size_t size)
            {
                if (value.size() > size)
                    return false;
                value.copy(field, value.size());
                return true;
            };
            bool read = true;
            if (key == "BoardTag")
                read = copy(r.boardTag, sizeof r.boardTag);
            else if (key == "Currency")
                read = copy(r.currency, sizeof r.currency);
            else if (key == "LimitKind")
                read = r.isLimitKind = ReadInt(value, r.limitKind);
            else if (key == "OptionLiquidationValueByTheoreticalPrice")
                read = ReadInt(value, r.optionLiquidationValueByTheoreticalPrice);
            else if (key == "PortfolioValueMode")
                read = r.isPortfolioValueMode = ReadInt(value, r.portfolioValueMode);
            else if (key == "UseFullPortfolioValue")
                read = ReadInt(value, r.useFullPortfolioValue);
            else
                read = false;
            if (!read)
                return false;
        }
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot&) { return std::string(); }
};

// Spread tiers handed in: "null" a null list, "\"\"" an empty one, else
// "name=term" joined by ",".
struct InSpreadTiers
{
    using Param = const MDL_Array<MDL_SpreadTier>*;
    struct Slot
    {
        std::vector<MDL_SpreadTier> tiers;
        MDL_Array<MDL_SpreadTier> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.tiers.clear();
        if (slot.null || text == "\"\"")
            return true;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!ReadPairs(text, pairs))
            return false;
        for (const auto& [name, term] : pairs)
        {
            MDL_SpreadTier tier{};
            if (name.size() >= sizeof tier.tierName || !ReadInt(term, tier.tierTerm))
                return false;
            name.copy(tier.tierName, name.size());
            slot.tiers.push_back(tier);
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.tiers.size();
        slot.list.items = slot.tiers.empty() ? nullptr : slot.tiers.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// The main settings of the global configuration the call allocates:
// written as InMainRiskSettings reads them, the fields it marks present.
struct OutMainRiskSettings
{
    using Param = MDL_MainSettingsOfPortfolioRiskConfigGlobal**;
    struct Slot
    {
        MDL_MainSettingsOfPortfolioRiskConfigGlobal* record = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot& slot)
    {
        if (slot.record == nullptr)
            return std::string();
        const MDL_MainSettingsOfPortfolioRiskConfigGlobal& r = *slot.record;
        std::string text;
        const auto add = [&text](const char* key, const std::string& value)
        { text += (text.empty() ? "" : ",") + std::string(key) + "=" + value; };
        if (r.boardTag[0] != '\0')
            add("BoardTag", std::string(r.boardTag, ::strnlen(r.boardTag, sizeof r.boardTag)));
        if (r.currency[0] != '\0')
            add("Currency", std::string(r.currency, ::strnlen(r.currency, sizeof r.currency)));
        if (r.isLimitKind)
            add("LimitKind", WriteInt(r.limitKind));
        if (r.optionLiquidationValueByTheoreticalPrice != 0)
            add("OptionLiquidationValueByTheoreticalPrice", WriteInt(r.optionLiquidationValueByTheoreticalPrice));
        if (r.isPortfolioValueMode)
            add("PortfolioValueMode", WriteInt(r.portfolioValueMode));
        if (r.useFullPortfolioValue != 0)
            add("UseFullPortfolioValue", WriteInt(r.useFullPortfolioValue));
        return text;
    }
};

// Portfolio-risk templates handed out as "template=main asset" joined by
// ";".
inline std::string WriteRiskTemplate(const MDL_PortfolioRiskConfigTemplateIdentifier& record)
{
    return std::string(record.templateCode == nullptr ? "" : record.templateCode) + "=" + record.mainAsset;
}
using OutRiskTemplates = OutWrittenRecords<MDL_PortfolioRiskConfigTemplateIdentifier, WriteRiskTemplate>;

// A template handed in as "template=main asset"; "null" a null record, a
// template written "null" a null code. A main asset as long as its field
// stays unterminated, as a caller may hand it.
struct InRiskTemplate
{
    using Param = const MDL_PortfolioRiskConfigTemplateIdentifier*;
    struct Slot
    {
        std::string code;
        MDL_PortfolioRiskConfigTemplateIdentifier record{};
        bool nullCode = false;
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null)
            return true;
        const std::size_t at = text.find('=');
        if (at == std::string::npos)
            return false;
        slot.code = text.substr(0, at);
        slot.nullCode = slot.code == "null";
        const std::string asset = text.substr(at + 1);
        if (asset.size() > sizeof slot.record.mainAsset)
            return false;
        asset.copy(slot.record.mainAsset, asset.size());
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.templateCode = slot.nullCode ? nullptr : slot.code.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
} // namespace DL::HubCallShapes

// The parameter list, the argument list and the shape list of a row of
// HubCalls.def: HUB_CALL_PARAMS(InText, OutInt) gives
// "DL::HubCallShapes::InText::Param a1, DL::HubCallShapes::OutInt::Param a2",
// HUB_CALL_ARGS(InText, OutInt) "a1, a2" and HUB_CALL_TYPES(InText, OutInt)
// "DL::HubCallShapes::InText, DL::HubCallShapes::OutInt".
#define HUB_CALL_COUNT(...) HUB_CALL_COUNT_(__VA_ARGS__, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define HUB_CALL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, N, ...) N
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
#define HUB_CALL_MAP_9(M, s1, s2, s3, s4, s5, s6, s7, s8, s9)                                                          \
    HUB_CALL_MAP_8(M, s1, s2, s3, s4, s5, s6, s7, s8), M(s9, 9)
#define HUB_CALL_MAP_10(M, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10)                                                    \
    HUB_CALL_MAP_9(M, s1, s2, s3, s4, s5, s6, s7, s8, s9), M(s10, 10)
#define HUB_CALL_PARAM_(shape, n) DL::HubCallShapes::shape::Param a##n
#define HUB_CALL_ARG_(shape, n) a##n
#define HUB_CALL_TYPE_(shape, n) DL::HubCallShapes::shape
#define HUB_CALL_PARAMS(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_PARAM_, __VA_ARGS__))
#define HUB_CALL_ARGS(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_ARG_, __VA_ARGS__))
#define HUB_CALL_TYPES(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_TYPE_, __VA_ARGS__))
// The same lists behind the firm code of the MDL_ calls; a call without
// shapes takes the firm code alone.
#define HUB_CALL_FIRM_PARAMS(...) const char* firm __VA_OPT__(, HUB_CALL_PARAMS(__VA_ARGS__))
#define HUB_CALL_FIRM_ARGS(...) firm __VA_OPT__(, HUB_CALL_ARGS(__VA_ARGS__))

// ---- Restrictions family ----
namespace DL::HubCallShapes
{
// (security, side) records handed out: written as "code:side" joined by ",".
struct OutSecuritiesBySide : OutHandedList<MDL_Array<MDL_SecurityBySide>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_SecurityBySide>>::Slot;
    static std::string Write(const Slot& slot);
};

// Records handed out, written by Writer joined by Join.
template <class Record, std::string (*Writer)(const Record&), char Join>
struct OutRecords : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : std::string(1, Join)) + Writer(slot.list->items[i]);
        return text;
    }
};
// "class:side".
std::string WriteClassBySide(const MDL_ClassBySide& record);
// "code{A=terms;B=terms;S=terms}" with the sides in use only, the terms
// joined by "," (-1: any term).
std::string WriteProhibitRepoTerms(const MDL_ProhibitREPOByFirstPartSideAndTerm& record);
// "accounts@hh:mm-hh:mm" ("-" for no accounts; the times only with a period).
std::string WriteRestrictSecurityRow(const MDL_RestrictSecurityByClass& record);
using OutRestrictSecurityRows = OutRecords<MDL_RestrictSecurityByClass, WriteRestrictSecurityRow, ' '>;
using OutClassesBySide = OutRecords<MDL_ClassBySide, WriteClassBySide, ','>;

// Partners-and-settle-codes records handed in and out, each written
// "class/settle codes/side/maximum term/partners" (codes joined by ",").
// In: "null" passes null; records are joined by "+", "\"\"" is no record.
struct InPartnersRecords
{
    using Param = const MDL_Array<MDL_PartnersAndSettleCodesRestrictions>*;
    struct Slot
    {
        std::vector<std::vector<std::string>> settles;
        std::vector<std::vector<std::string>> partners;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_PartnersAndSettleCodesRestrictions> records;
        MDL_Array<MDL_PartnersAndSettleCodesRestrictions> list{0, nullptr};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot);
    static Param Pass(Slot& slot);
    static std::string Write(const Slot&) { return std::string(); }
};
struct InPartnersRecord
{
    using Param = const MDL_PartnersAndSettleCodesRestrictions*;
    using Slot = InPartnersRecords::Slot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        return InPartnersRecords::Read(text, slot) && (slot.null || slot.records.size() == 1);
    }
    static Param Pass(Slot& slot)
    {
        const auto* list = InPartnersRecords::Pass(slot);
        return list == nullptr ? nullptr : list->items;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
// "asset=day.month.year,deviation,minimum term,maximum term".
std::string WriteOptionOrderRestriction(const MDL_RestrictOptionOrders& record);
using OutOptionOrderRestrictions = OutRecords<MDL_RestrictOptionOrders, WriteOptionOrderRestriction, ' '>;
// Texts a record handed in points into, kept where they do not move.
struct TTextStore
{
    // The codes of text split at "," (none for an empty text) as a list.
    MDL_Array<char*> List(const std::string& text);
    std::deque<std::vector<std::string>> texts;
    std::deque<std::vector<char*>> pointers;
};
// Records handed in: "null" passes null, "\"\"" no record; records are
// joined by "+" and their fields by "/", read by Fill.
template <class Record, bool (*Fill)(const std::vector<std::string>& fields, Record& record, TTextStore& store)>
struct InRecordArray
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        TTextStore store;
        std::vector<Record> records;
        MDL_Array<Record> list{0, nullptr};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (true)
        {
            const std::size_t plus = text.find('+', from);
            const std::string item = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            std::vector<std::string> fields;
            std::size_t at = 0;
            while (true)
            {
                const std::size_t slash = item.find('/', at);
                fields.push_back(item.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
                if (slash == std::string::npos)
                    break;
                at = slash + 1;
            }
            Record record{};
            if (!Fill(fields, record, slot.store))
                return false;
            slot.records.push_back(record);
            if (plus == std::string::npos)
                return true;
            from = plus + 1;
        }
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.records.size();
        slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
// "cp/currency/classes/instruments", "currency/classes/instruments",
// "cp/currency/face value currency/classes/term",
// "currency/face value currency/classes/term", "currency/classes/side/value"
// and "classes/side/value".
bool FillProhibitedCP(const std::vector<std::string>& fields, MDL_ProhibitedCPAndSettlementCurrency& record,
                      TTextStore& store);
bool FillProhibitedSC(const std::vector<std::string>& fields, MDL_ProhibitedSettlementCurrency& record,
                      TTextStore& store);
bool FillRepoWithCP(const std::vector<std::string>& fields, MDL_RestrictREPOWithCPBasedOnTerm& record,
                    TTextStore& store);
bool FillRepoByTerm(const std::vector<std::string>& fields, MDL_RestrictREPOBasedOnTerm& record, TTextStore& store);
bool FillMaxValueSC(const std::vector<std::string>& fields, MDL_RestrictMaxValueForSettlementCurrency& record,
                    TTextStore& store);
bool FillMaxValue(const std::vector<std::string>& fields, MDL_RestrictMaxValue& record, TTextStore& store);
using InProhibitedCPRecords = InRecordArray<MDL_ProhibitedCPAndSettlementCurrency, FillProhibitedCP>;
using InProhibitedSCRecords = InRecordArray<MDL_ProhibitedSettlementCurrency, FillProhibitedSC>;
using InRepoWithCPRecords = InRecordArray<MDL_RestrictREPOWithCPBasedOnTerm, FillRepoWithCP>;
using InRepoByTermRecords = InRecordArray<MDL_RestrictREPOBasedOnTerm, FillRepoByTerm>;
using InMaxValueSCRecords = InRecordArray<MDL_RestrictMaxValueForSettlementCurrency, FillMaxValueSC>;
using InMaxValueRecords = InRecordArray<MDL_RestrictMaxValue, FillMaxValue>;
// "classes/asset type/side/maximum settle date" and "classes/asset type/side".
bool FillMaxSettleDate(const std::vector<std::string>& fields, MDL_MaxSettleDateByAssetType& record, TTextStore& store);
bool FillAssetTypeAndClasses(const std::vector<std::string>& fields, MDL_AssetTypeAndClasses& record,
                             TTextStore& store);
using InMaxSettleDateRecords = InRecordArray<MDL_MaxSettleDateByAssetType, FillMaxSettleDate>;
struct InAssetTypeAndClasses
{
    using Records = InRecordArray<MDL_AssetTypeAndClasses, FillAssetTypeAndClasses>;
    using Param = const MDL_AssetTypeAndClasses*;
    using Slot = Records::Slot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        return Records::Read(text, slot) && (slot.null || slot.records.size() == 1);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : slot.records.data(); }
    static std::string Write(const Slot&) { return std::string(); }
};
std::string WriteMaxSettleDate(const MDL_MaxSettleDateByAssetType& record);
using OutMaxSettleDateRecords = OutRecords<MDL_MaxSettleDateByAssetType, WriteMaxSettleDate, ' '>;
std::string WritePartnersRecord(const MDL_PartnersAndSettleCodesRestrictions& record);
using OutPartnersRecords = OutRecords<MDL_PartnersAndSettleCodesRestrictions, WritePartnersRecord, ' '>;
using OutProhibitRepoTerms = OutRecords<MDL_ProhibitREPOByFirstPartSideAndTerm, WriteProhibitRepoTerms, ' '>;
// The counterparty, settlement-currency and maximum-value records handed
// out, each written in the form its "In" shape reads.
std::string WriteProhibitedCP(const MDL_ProhibitedCPAndSettlementCurrency& record);
std::string WriteProhibitedSC(const MDL_ProhibitedSettlementCurrency& record);
std::string WriteRepoWithCP(const MDL_RestrictREPOWithCPBasedOnTerm& record);
std::string WriteRepoByTerm(const MDL_RestrictREPOBasedOnTerm& record);
std::string WriteMaxValueSC(const MDL_RestrictMaxValueForSettlementCurrency& record);
std::string WriteMaxValue(const MDL_RestrictMaxValue& record);
using OutProhibitedCPRecords = OutRecords<MDL_ProhibitedCPAndSettlementCurrency, WriteProhibitedCP, ' '>;
using OutProhibitedSCRecords = OutRecords<MDL_ProhibitedSettlementCurrency, WriteProhibitedSC, ' '>;
using OutRepoWithCPRecords = OutRecords<MDL_RestrictREPOWithCPBasedOnTerm, WriteRepoWithCP, ' '>;
using OutRepoByTermRecords = OutRecords<MDL_RestrictREPOBasedOnTerm, WriteRepoByTerm, ' '>;
using OutMaxValueSCRecords = OutRecords<MDL_RestrictMaxValueForSettlementCurrency, WriteMaxValueSC, ' '>;
using OutMaxValueRecords = OutRecords<MDL_RestrictMaxValue, WriteMaxValue, ' '>;
// One option-order restriction handed in, read in the form its writer
// gives ("asset=day.month.year,deviation,minimum term,maximum term"), and
// the body of one handed out ("day.month.year,deviation,minimum,maximum").
struct InOptionOrderRecord
{
    using Param = const MDL_RestrictOptionOrders*;
    struct Slot
    {
        std::string asset;
        MDL_RestrictOptionOrders record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot);
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.base_asset = slot.asset.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
std::string WriteOptionOrderBody(const MDL_RestrictOptionOrdersBody& body);
struct OutOptionOrderBody
{
    using Param = MDL_RestrictOptionOrdersBody**;
    struct Slot
    {
        MDL_RestrictOptionOrdersBody* body = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.body; }
    static std::string Write(const Slot& slot)
    {
        return slot.body == nullptr ? std::string() : WriteOptionOrderBody(*slot.body);
    }
};
} // namespace DL::HubCallShapes

// ---- Orders family ----
#include <memory>

namespace DL::HubCallShapes
{
// A value of one of the function layer's enumerations, as its number.
template <class Enum>
struct InEnum
{
    using Param = Enum;
    using Slot = int;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadInt(text, slot); }
    static Param Pass(Slot& slot) { return static_cast<Enum>(slot); }
    static std::string Write(const Slot&) { return std::string(); }
};
using InScope = InEnum<MDL_SettingsScope>;
using InClientLagType = InEnum<MDL_ClientLagType>;

// The texts that records read from an argument point into; they stay put
// while the call runs.
struct TRecordStore
{
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<std::unique_ptr<std::vector<char*>>> lists;
};

// Codes joined by "," into a list whose items point into store; the empty
// text gives the empty list (count 0, no items).
void ReadCodeList(const std::string& text, TRecordStore& store, MDL_Array<char*>& list);
bool ReadInt64(const std::string& text, int64_t& value);
void CopyCode(const std::string& text, char* field, std::size_t size);

// Record codecs: fields joined by ":", code lists inside a field by ",".
//   MDL_MinOrderQty         classes:instruments:qty
//   MDL_MinOrderValue       classes:instruments:value:currency
//   MDL_ClassMinOrderQty    class:qty
//   MDL_ClassMinOrderValue  class:value:currency
struct MinOrderQtyCodec
{
    using Record = MDL_MinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct MinOrderValueCodec
{
    using Record = MDL_MinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderQtyCodec
{
    using Record = MDL_ClassMinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderValueCodec
{
    using Record = MDL_ClassMinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_MaxPositionLimit    instruments:long:short (an empty limit: not set)
struct MaxPositionLimitCodec
{
    using Record = MDL_MaxPositionLimit;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_VolumeRestrictionByAvgTurnover  classes:instruments:rest:alert:valuation
//   MDL_VolumeRestriction               class:rest:alert:valuation
struct VolumeByAvgTurnoverCodec
{
    using Record = MDL_VolumeRestrictionByAvgTurnover;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct VolumeRestrictionCodec
{
    using Record = MDL_VolumeRestriction;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_TranoutTag          instrument:class:currency
struct TranoutTagCodec
{
    using Record = MDL_TranoutTag;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_TwoStringsAndArrayStrings  first:second:codes ("null" in a text
//   field passes a null text)
struct TwoStringsAndCodesCodec
{
    using Record = MDL_TwoStringsAndArrayStrings;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
// Handed out only:
//   MDL_ClassToSettleCodeToSecListElem  class:settle=codes/settle=codes
//   MDL_ClassCodeToSettleCodeList       class:settle,settle
struct ClassToSettleCodeToSecsCodec
{
    using Record = MDL_ClassToSettleCodeToSecListElem;
    static std::string Write(const Record& record);
};
struct ClassToSettleCodesCodec
{
    using Record = MDL_ClassCodeToSettleCodeList;
    static std::string Write(const Record& record);
};

//   MDL_CodeToCodeTrdaccToTrdacc  client:new client:account:new account
//   ("null" in a field passes a null code)
struct CodeToCodeCodec
{
    using Record = MDL_CodeToCodeTrdaccToTrdacc;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

// One record handed in: "null" passes a null pointer.
template <class Codec>
struct InCodecRecord
{
    using Param = typename Codec::Record*;
    struct Slot
    {
        TRecordStore store;
        typename Codec::Record record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return slot.null || Codec::Read(text, slot.record, slot.store);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of records handed in: "null" passes a null list, "{}" the empty
// list, anything else records joined by ";".
template <class Codec>
struct InCodecRecords
{
    using Param = MDL_Array<typename Codec::Record>*;
    struct Slot
    {
        TRecordStore store;
        std::vector<typename Codec::Record> records;
        MDL_Array<typename Codec::Record> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& part : GetAllSubStrings(text, ';'))
        {
            slot.records.emplace_back();
            if (!Codec::Read(part, slot.records.back(), slot.store))
                return false;
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.records.size();
        slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of records handed out: written as the records joined by ";".
template <class Codec>
struct OutCodecRecords : OutHandedList<MDL_Array<typename Codec::Record>>
{
    using Slot = typename OutHandedList<MDL_Array<typename Codec::Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + Codec::Write(slot.list->items[i]);
        return text;
    }
};

using InMinOrderQty = InCodecRecord<MinOrderQtyCodec>;
using InMinOrderValue = InCodecRecord<MinOrderValueCodec>;
using InMinOrderQtys = InCodecRecords<MinOrderQtyCodec>;
using InMinOrderValues = InCodecRecords<MinOrderValueCodec>;
using OutMinOrderQtys = OutCodecRecords<MinOrderQtyCodec>;
using OutMinOrderValues = OutCodecRecords<MinOrderValueCodec>;
using InClassMinOrderQty = InCodecRecord<ClassMinOrderQtyCodec>;
using InClassMinOrderValue = InCodecRecord<ClassMinOrderValueCodec>;
using InClassMinOrderQtys = InCodecRecords<ClassMinOrderQtyCodec>;
using InClassMinOrderValues = InCodecRecords<ClassMinOrderValueCodec>;
using OutClassMinOrderQtys = OutCodecRecords<ClassMinOrderQtyCodec>;
using OutClassMinOrderValues = OutCodecRecords<ClassMinOrderValueCodec>;
using InMaxPositionLimits = InCodecRecords<MaxPositionLimitCodec>;
using OutMaxPositionLimits = OutCodecRecords<MaxPositionLimitCodec>;
using InVolumesByAvgTurnover = InCodecRecords<VolumeByAvgTurnoverCodec>;
using OutVolumesByAvgTurnover = OutCodecRecords<VolumeByAvgTurnoverCodec>;
using InVolumeRestrictions = InCodecRecords<VolumeRestrictionCodec>;
using OutVolumeRestrictions = OutCodecRecords<VolumeRestrictionCodec>;
using InTranoutTags = InCodecRecords<TranoutTagCodec>;
using InCodeToCodes = InCodecRecords<CodeToCodeCodec>;
using InTwoStringsAndCodes = InCodecRecord<TwoStringsAndCodesCodec>;
using InTwoStringsAndCodesList = InCodecRecords<TwoStringsAndCodesCodec>;
using OutClassToSettleCodeToSecs = OutCodecRecords<ClassToSettleCodeToSecsCodec>;
using OutClassToSettleCodes = OutCodecRecords<ClassToSettleCodesCodec>;
using OutTranoutTags = OutCodecRecords<TranoutTagCodec>;
} // namespace DL::HubCallShapes

// ---- Sets family ----
namespace DL::HubCallShapes
{
// Record codecs: fields joined by ":"; a text as long as its field fills
// it without a terminating zero.
//   MDL_SetOfDependentInstruments  name:baseAsset
//   MDL_InstrumentOfDependentSet   name:risk:trend
struct SetOfDependentCodec
{
    using Record = MDL_SetOfDependentInstruments;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct DependentInstrumentCodec
{
    using Record = MDL_InstrumentOfDependentSet;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
using InSetOfDependent = InCodecRecord<SetOfDependentCodec>;
using OutSetsOfDependent = OutCodecRecords<SetOfDependentCodec>;
using InDependentInstrument = InCodecRecord<DependentInstrumentCodec>;
using InDependentInstruments = InCodecRecords<DependentInstrumentCodec>;
using OutDependentInstruments = OutCodecRecords<DependentInstrumentCodec>;

// The pair of volatility change scenarios "first,second", handed in by
// value or filled by the call.
bool ReadScenarios(const std::string& text, MDL_VolatilityChangeScenarios& value);
std::string WriteScenarios(const MDL_VolatilityChangeScenarios& value);
using InScenarios = InRecordValue<MDL_VolatilityChangeScenarios, ReadScenarios, WriteScenarios>;
using OutScenarios = OutRecordValue<MDL_VolatilityChangeScenarios, WriteScenarios>;
} // namespace DL::HubCallShapes
