// The converters with which a command row hands its request record to the
// function layer: each turns one field into the argument the call takes
// and, for an out argument, the call's result back into the field.
//
//   Str(t)            a text as its C string (an empty text as "")
//   Opt(t)            a text as its C string, null when it is empty
//   Code<W, kind>(t)  a code into a W-byte field with its NUL; a code the
//                     field cannot hold whole is refused with the kind's
//                     too-long code before the call, never cut
//   Arr(list)         a list as an MDL_Array the row owns while the call
//                     runs (texts each in a buffer of their own); an empty
//                     list as an array of count 0
//   ArrOrNull(list)   the same, but an empty list as a null array
//   Arr<L>(list, New, Free) a list of records through the module's New_ and
//                     Free_ converters (RecordConverters.h); their too-long
//                     code refuses the request
//   Steps(list)       scale steps; an empty list is refused as invalid
//   BaseAssets(list)  pairs of codes as base assets in 13-byte buffers
//   AssetRates(list)  base-asset commission rates, each code in its 13-byte
//                     field; a longer code is refused as a too-long security
//                     code
//   ClientLags(list)  client margin schemes, each client code in its 13-byte
//                     field; a longer code is refused as a too-long client code
//   TextPair(a, b)    two texts as the pointers of one MDL_StringToString
//   Scope(n)          an int as the settings scope, unchanged
//   PriceType(n)      an int as the price type, unchanged
//   Out(x)            a number, flag or char the call fills
//   Out(text, firm)   a text the call hands out: copied into the field and
//                     handed back to the firm's function layer
//   Out<M>(copy)      a record the call fills, copied into the fields
//   OutFlag(n)        a flag the call fills, into an int field as 1 or 0
//   OutPriceType(n)   a price type the call fills, into an int field
//   OutList(list, firm) a list the call hands out: its items appended to
//                     the list field as loaded, the list handed back
//   OutListOf<Item>(list, firm) the same for a list field whose items the
//                     function layer hands out in another shape
//
// What a converter owns lives until the end of the row's call expression;
// the out converters copy and hand back when it ends, before the frame
// writes the reply. The function layer hands nothing out when it fails.
// A refusal leaves by the exception Refusal while the arguments are being
// made, so the call itself never runs.
#pragma once

#include "FirmManager.h"
#include "MdlTypes.h"
#include "RecordConverters.h"
#include "Records.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace DLHandlers
{
// A request the frame refuses before calling the function layer, with the
// function layer's code of the reason.
struct Refusal
{
    int32_t code;
};

// The kinds of codes with their too-long codes.
enum CodeKind : int32_t
{
    Class = MDL_CLASS_CODE_TOO_LONG,
    Client = MDL_CLIENT_CODE_TOO_LONG,
    Currency = MDL_CURRENCY_CODE_TOO_LONG,
    Security = MDL_SECURITY_CODE_TOO_LONG,
    TradeAccount = MDL_TRADE_ACCOUNT_TOO_LONG,
};

inline const char* Str(const std::string& text)
{
    return text.c_str();
}

inline const char* Opt(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

inline MDL_SettingsScope Scope(int scope)
{
    return static_cast<MDL_SettingsScope>(scope);
}

// A price type as its number, unchanged: a negative one reaches the call as
// a number above every type, which the call refuses.
inline MDL_PriceType PriceType(int type)
{
    return static_cast<MDL_PriceType>(type);
}

// Two texts the call reads through one record; it lives while the call runs.
class TextPairArg
{
public:
    TextPairArg(std::string& first, std::string& second) : m_pair{first.data(), second.data()} {}
    TextPairArg(const TextPairArg&) = delete;
    TextPairArg& operator=(const TextPairArg&) = delete;
    operator const MDL_StringToString*() const { return &m_pair; }

private:
    MDL_StringToString m_pair;
};
inline TextPairArg TextPair(std::string& first, std::string& second)
{
    return TextPairArg(first, second);
}

// Copies a code into a fixed field; refuses one that does not fit whole.
template <std::size_t Width>
void CopyCode(char (&field)[Width], const std::string& text, CodeKind kind)
{
    if (text.size() + 1 > Width)
        throw Refusal{kind};
    std::memcpy(field, text.c_str(), text.size() + 1);
}

template <std::size_t Width, CodeKind Kind>
class Code
{
public:
    explicit Code(const std::string& text) { CopyCode(m_field, text, Kind); }
    operator const char*() const { return m_field; }

private:
    char m_field[Width];
};

using TextBuffers = std::vector<std::unique_ptr<char[]>>;

// An array built for one call and released with it, with the buffers of the
// texts its items point into.
template <class T>
class ArrayArg
{
public:
    ArrayArg(std::vector<T> items, TextBuffers texts, bool nullWhenEmpty)
        : m_items(std::move(items)), m_texts(std::move(texts)), m_null(nullWhenEmpty)
    {
        m_array.count = m_items.size();
        m_array.items = m_items.data();
    }
    ArrayArg(const ArrayArg&) = delete;
    ArrayArg& operator=(const ArrayArg&) = delete;

    operator MDL_Array<T>*() { return m_null && m_items.empty() ? nullptr : &m_array; }
    operator const MDL_Array<T>*() { return m_null && m_items.empty() ? nullptr : &m_array; }
    operator const MDL_Array<T>&() const { return m_array; }

private:
    std::vector<T> m_items;
    TextBuffers m_texts;
    bool m_null;
    MDL_Array<T> m_array{};
};

// A copy of the text in a cleared buffer of size bytes (at least its
// length and its NUL).
inline char* KeepText(TextBuffers& texts, std::string_view text, std::size_t size)
{
    texts.emplace_back(new char[size]());
    std::memcpy(texts.back().get(), text.data(), text.size());
    return texts.back().get();
}

inline ArrayArg<int> Arr(const std::vector<int>& list)
{
    return ArrayArg<int>(list, {}, false);
}
inline ArrayArg<double> Arr(const std::vector<double>& list)
{
    return ArrayArg<double>(list, {}, false);
}
inline ArrayArg<int> ArrOrNull(const std::vector<int>& list)
{
    return ArrayArg<int>(list, {}, true);
}
inline ArrayArg<double> ArrOrNull(const std::vector<double>& list)
{
    return ArrayArg<double>(list, {}, true);
}

// A list of texts: each text in a buffer of its length and its NUL.
template <class List>
ArrayArg<char*> Texts(const List& list, bool nullWhenEmpty)
{
    TextBuffers texts;
    std::vector<char*> items;
    items.reserve(list.size());
    for (std::string_view text : list)
        items.push_back(KeepText(texts, text, text.size() + 1));
    return ArrayArg<char*>(std::move(items), std::move(texts), nullWhenEmpty);
}
inline ArrayArg<char*> Arr(const TextList& list)
{
    return Texts(list, false);
}
inline ArrayArg<char*> ArrOrNull(const TextList& list)
{
    return Texts(list, true);
}
inline ArrayArg<char*> Arr(const std::vector<std::string>& list)
{
    return Texts(list, false);
}

// Pairs of codes as base assets, each code in a 13-byte buffer; a code
// longer than 12 characters is refused as a too-long security code.
inline ArrayArg<MDL_DerivativesBaseAsset> BaseAssets(const std::vector<TDL_StringsPair>& list)
{
    TextBuffers texts;
    std::vector<MDL_DerivativesBaseAsset> items(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        for (const std::string* code : {&list[i].str1, &list[i].str2})
            if (code->size() > 12)
                throw Refusal{Security};
        items[i].code = KeepText(texts, list[i].str1, 13);
        items[i].mappedCode = KeepText(texts, list[i].str2, 13);
    }
    return ArrayArg<MDL_DerivativesBaseAsset>(std::move(items), std::move(texts), false);
}

// The items of a list of records of one code and one number, each code in
// its own cleared field; a code the field cannot hold whole refuses the
// request with kind's code.
template <class M, class T, std::size_t Width, class Number, class Value>
std::vector<M> CodeAndNumberItems(const std::vector<T>& list, char (M::*code)[Width], const std::string T::*text,
                                  CodeKind kind, Number M::*number, const Value T::*value)
{
    std::vector<M> items(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::memset(items[i].*code, 0, Width);
        CopyCode(items[i].*code, list[i].*text, kind);
        items[i].*number = list[i].*value;
    }
    return items;
}

// Base-asset commission rates.
inline ArrayArg<MDL_BaseAssetCommissionRate> AssetRates(const std::vector<TDL_BaseAssetCommissionRate>& list)
{
    return ArrayArg<MDL_BaseAssetCommissionRate>(
        CodeAndNumberItems(list, &MDL_BaseAssetCommissionRate::baseAsset, &TDL_BaseAssetCommissionRate::baseAsse,
                           Security, &MDL_BaseAssetCommissionRate::rate, &TDL_BaseAssetCommissionRate::rate),
        {}, false);
}

// Client margin schemes.
inline ArrayArg<MDL_ClientLag> ClientLags(const std::vector<TDL_ClientLag>& list)
{
    return ArrayArg<MDL_ClientLag>(CodeAndNumberItems(list, &MDL_ClientLag::clientCode, &TDL_ClientLag::clientCode,
                                                      Client, &MDL_ClientLag::lagType, &TDL_ClientLag::clientLag),
                                   {}, false);
}

// A list built by one of the module's New_ converters and released by its
// Free_ converter when the call is over.
template <class List, class Free>
class ConvertedArg
{
public:
    template <class Source, class New>
    ConvertedArg(const Source& source, New make, Free free) : m_free(free)
    {
        // A converter that refuses has released what it built.
        const int32_t code = make(m_list, source);
        if (code != MDL_OK)
            throw Refusal{code};
    }
    ConvertedArg(const ConvertedArg&) = delete;
    ConvertedArg& operator=(const ConvertedArg&) = delete;
    ~ConvertedArg() { m_free(m_list); }

    operator List*() { return &m_list; }
    operator const List*() { return &m_list; }
    operator const List&() const { return m_list; }

private:
    List m_list{};
    Free m_free;
};
template <class List, class Source, class New, class Free>
ConvertedArg<List, Free> Arr(const Source& source, New make, Free free)
{
    return ConvertedArg<List, Free>(source, make, free);
}

// The steps of a commission scale; a scale needs at least one.
template <class P>
auto Steps(const std::vector<P>& steps)
{
    if (steps.empty())
        throw Refusal{MDL_INVALID_ARGUMENT};
    return Arr<MDL_ArrayOfScaleRates>(steps, New_MDL_ArrayOfScaleRates<P>, Free_MDL_ArrayOfScaleRates);
}

// ---- out arguments

template <class T>
requires std::is_arithmetic_v<T> T* Out(T& field)
{
    return &field;
}

// A text handed out by the firm's function layer.
class TextOut
{
public:
    TextOut(std::string& field, const std::string& firm) : m_field(field), m_firm(firm) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut()
    {
        if (m_text == nullptr)
            return;
        m_field = m_text;
        MDL_FreeMemory(m_firm.c_str(), reinterpret_cast<void**>(&m_text));
    }
    operator char**() { return &m_text; }

private:
    std::string& m_field;
    const std::string& m_firm;
    char* m_text = nullptr;
};
inline TextOut Out(std::string& field, const std::string& firm)
{
    return TextOut(field, firm);
}

// A record the call fills, copied into the request record's fields.
template <class M, class Copy>
class RecordOut
{
public:
    explicit RecordOut(Copy copy) : m_copy(std::move(copy)) {}
    RecordOut(const RecordOut&) = delete;
    RecordOut& operator=(const RecordOut&) = delete;
    ~RecordOut() { m_copy(m_value); }
    operator M*() { return &m_value; }

private:
    Copy m_copy;
    M m_value{};
};
template <class M, class Copy>
RecordOut<M, Copy> Out(Copy copy)
{
    return RecordOut<M, Copy>(std::move(copy));
}

// A flag the call fills, kept in an int field as 1 or 0.
inline auto OutFlag(int& field)
{
    return Out<bool>([&field](const bool& value) { field = value ? 1 : 0; });
}

// A price type the call fills, kept in an int field as its number.
inline auto OutPriceType(int& field)
{
    return Out<MDL_PriceType>([&field](const MDL_PriceType& value) { field = static_cast<int>(value); });
}

// How the items of a list handed out go into a list field.
inline void AppendItem(std::vector<int>& list, int item)
{
    list.push_back(item);
}
inline void AppendItem(std::vector<double>& list, double item)
{
    list.push_back(item);
}
inline void AppendItem(TextList& list, const char* item)
{
    list.emplace_back(item != nullptr ? item : "");
}
inline void AppendItem(std::vector<std::string>& list, const char* item)
{
    list.emplace_back(item != nullptr ? item : "");
}
inline void AppendItem(std::vector<TDL_StringsPair>& list, const MDL_DerivativesBaseAsset& item)
{
    TDL_StringsPair pair;
    pair.str1 = item.code != nullptr ? item.code : "";
    pair.str2 = item.mappedCode != nullptr ? item.mappedCode : "";
    list.push_back(std::move(pair));
}

// A code field of the function layer as its text up to its NUL.
template <std::size_t Width>
std::string FieldText(const char (&field)[Width])
{
    return std::string(field, strnlen(field, Width));
}
// One field of a record the function layer hands out, and the field of
// the payload record it goes into.
template <class T, class To, class M, class From>
struct OutField
{
    To T::*to;
    From M::*from;
};
// A handed-out field into its payload field: a code field as its text, any
// other as it is.
template <class To, class From>
void CopyOutField(To& to, const From& from)
{
    if constexpr (std::is_array_v<From>)
        to = FieldText(from);
    else
        to = from;
}
// Appends the payload record of a handed-out record, field by field.
template <class T, class M, class... To, class... From>
void AppendFields(std::vector<T>& list, const M& item, OutField<T, To, M, From>... fields)
{
    T entry;
    (CopyOutField(entry.*fields.to, item.*fields.from), ...);
    list.push_back(std::move(entry));
}
// An appender name(list, item) of the records M the function layer hands
// out into a list of payload records T, a row a record shape: each
// DL_OUT(to, from) names a payload field and the field it comes from.
#define DL_OUT(to, from)                                                                                               \
    , OutField                                                                                                         \
    {                                                                                                                  \
        &To::to, &From::from                                                                                           \
    }
#define DL_OUT_ITEM(name, T, M, fields)                                                                                \
    inline void name(std::vector<T>& list, const M& item)                                                              \
    {                                                                                                                  \
        using To = T;                                                                                                  \
        using From = M;                                                                                                \
        AppendFields(list, item fields);                                                                               \
    }
DL_OUT_ITEM(AppendItem, TDL_StringsPair, MDL_ClientCodeToTrdAcc, DL_OUT(str1, clientCode) DL_OUT(str2, trdAcc))
DL_OUT_ITEM(AppendItem, TDL_ScaleRate, MDL_ScaleRate, DL_OUT(volume, volume) DL_OUT(rate, rate))
DL_OUT_ITEM(AppendItem, TDL_BaseAssetCommissionRate, MDL_BaseAssetCommissionRate,
            DL_OUT(baseAsse, baseAsset) DL_OUT(rate, rate))
DL_OUT_ITEM(AppendItem, TDL_ClientLag, MDL_ClientLag, DL_OUT(clientCode, clientCode) DL_OUT(clientLag, lagType))

// The list shape in which the function layer hands out a list field's
// items.
template <class Field>
struct ItemOf;
#define HANDLER_ITEM_OF(Item, Handed)                                                                                  \
    template <>                                                                                                        \
    struct ItemOf<std::vector<Item>>                                                                                   \
    {                                                                                                                  \
        using Type = Handed;                                                                                           \
    };
HANDLER_ITEM_OF(int, int)
HANDLER_ITEM_OF(double, double)
HANDLER_ITEM_OF(std::string, char*)
template <>
struct ItemOf<TextList>
{
    using Type = char*;
};
HANDLER_ITEM_OF(TDL_StringsPair, MDL_DerivativesBaseAsset)
HANDLER_ITEM_OF(TDL_BaseAssetCommissionRate, MDL_BaseAssetCommissionRate)
HANDLER_ITEM_OF(TDL_ClientLag, MDL_ClientLag)
#undef HANDLER_ITEM_OF
template <class Field>
struct ListOf
{
    using Type = MDL_Array<typename ItemOf<Field>::Type>;
};
// Scale steps come in a list of their own shape.
template <>
struct ListOf<std::vector<TDL_ScaleRate>>
{
    using Type = MDL_ArrayOfScaleRates;
};

// How a handed-out item goes into its list field unless a list says
// otherwise: through the AppendItem above.
struct AppendEach
{
    template <class Field, class Item>
    void operator()(Field& field, const Item& item) const
    {
        AppendItem(field, item);
    }
};

// A list handed out by the firm's function layer, each item into the field
// through copy; handed back also when it holds no item.
template <class Field, class List = typename ListOf<Field>::Type, class Copy = AppendEach>
class ListOut
{
public:
    ListOut(Field& field, const std::string& firm, Copy copy = {}) : m_field(field), m_firm(firm), m_copy(copy) {}
    ListOut(const ListOut&) = delete;
    ListOut& operator=(const ListOut&) = delete;
    ~ListOut()
    {
        if (m_list == nullptr)
            return;
        m_field.reserve(m_field.size() + m_list->count);
        for (uint64_t i = 0; i < m_list->count; ++i)
            m_copy(m_field, m_list->items[i]);
        MDL_FreeMemory(m_firm.c_str(), reinterpret_cast<void**>(&m_list));
    }
    operator List**() { return &m_list; }

private:
    Field& m_field;
    const std::string& m_firm;
    Copy m_copy;
    List* m_list = nullptr;
};
template <class Field>
ListOut<Field> OutList(Field& field, const std::string& firm)
{
    return ListOut<Field>(field, firm);
}
template <class Item, class Field>
ListOut<Field, MDL_Array<Item>> OutListOf(Field& field, const std::string& firm)
{
    return ListOut<Field, MDL_Array<Item>>(field, firm);
}
} // namespace DLHandlers

namespace DLHandlers
{
// The three parts of a discount coefficient, and the two volatility change
// scenarios, that a getter fills.
inline auto OutCoeff(double& first, double& second, double& third)
{
    return Out<MDL_BaseDiscCoeff>(
        [&](const MDL_BaseDiscCoeff& coeff)
        {
            first = coeff.coeff1;
            second = coeff.coeff2;
            third = coeff.coeff3;
        });
}
inline auto OutScenarios(double& first, double& second)
{
    return Out<MDL_VolatilityChangeScenarios>(
        [&](const MDL_VolatilityChangeScenarios& scenarios)
        {
            first = scenarios.scenario1;
            second = scenarios.scenario2;
        });
}
} // namespace DLHandlers
