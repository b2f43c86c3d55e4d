/*
 * Turns the texts of a settings library into values and back: section names into a client code and
 * limit kind, numbers and flags with their "not set" markers, comma texts into lists, and
 * commission and session names into display texts. Nearly all of it is free functions that hand
 * results back through reference parameters or return values; the one thing kept between calls is
 * the lower-case table. Parsing does not throw on bad text here: a fallback, -1, an empty text or
 * an untouched output tells the caller. Name lookups share small constant tables in which a row's
 * position can be its index.
 */
#include <array>
#include <cmath>

#include "text/DealerEditorDefs.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The code page's lower case, one table made once: section names are
// lowered by the hundred thousand as a library is read.
AnsiString Lower(const AnsiString& text)
{
    // Built on the first call and only read after that. It maps byte by byte, so the lowered text
    // has the same length as the original and positions found in one hold in the other.
    static const std::array<char, 256> lower = []
    {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
        {
            table[static_cast<std::size_t>(c)] = AnsiLowerCase(AnsiString(1, static_cast<char>(c)))[0];
        }
        return table;
    }();
    AnsiString result(text);
    for (char& c : result)
    {
        // A plain char may be signed; without the cast, letters above 127 would index outside the
        // table.
        c = lower[static_cast<unsigned char>(c)];
    }
    return result;
}

// The text from the third character up to the first occurrence of part.
AnsiString CodeBefore(const AnsiString& section, const AnsiString& lower, const AnsiString& part)
{
    const std::size_t at = lower.find(part);
    // The search runs on the lowered copy but the code is cut from the original, so it keeps its
    // case. For "clABC_margin" the part is found at 5 and substr(2, 3) gives "ABC". The test for
    // at < 2 keeps at - 2 from wrapping round to a huge length.
    return at == AnsiString::npos || at < 2 ? AnsiString() : section.substr(2, at - 2);
}

struct NamedRow
{
    const char* name;
    TextId display;
};

// The row's position is the index that CommissionTypeIndex and CommissionTypeName exchange, so
// moving or inserting a row changes what an index held elsewhere means.
constexpr NamedRow kCommissionTypes1[] = {
    {"FIXED", TextId::CommissionFixed1},        {"TRADE", TextId::CommissionTrade1},
    {"TRADE_MAX", TextId::CommissionTradeMax1}, {"TRADELOT", TextId::CommissionTradeLot1},
    {"1SEC", TextId::CommissionSecurity1},      {"TRADE_MAX_1SEC", TextId::CommissionTradeMaxSecurity1},
    {"FIXED_DAY", TextId::CommissionFixedDay1},
};
constexpr NamedRow kCommissionTypes2[] = {
    {"FIXED", TextId::CommissionFixed2},
    {"TRADE", TextId::CommissionTrade2},
    {"TRADE_MAX", TextId::CommissionTradeMax2},
};
constexpr NamedRow kSessions[] = {
    {"TRADING", TextId::SessionTrading},           {"OPENING", TextId::SessionOpening},
    {"CLOSING", TextId::SessionClosing},           {"CLOSINGAUCTION", TextId::SessionClosingAuction},
    {"AUCTIONPRICE", TextId::SessionAuctionPrice},
};

// An unknown version yields no rows, so callers that loop or test against the count never touch
// the null pointer.
std::pair<const NamedRow*, int> CommissionTable(int version)
{
    if (version == 1)
    {
        return {kCommissionTypes1, static_cast<int>(std::size(kCommissionTypes1))};
    }
    if (version == 2)
    {
        return {kCommissionTypes2, static_cast<int>(std::size(kCommissionTypes2))};
    }
    return {nullptr, 0};
}

} // namespace

// ------------------------------------------------------------ section names

void ParseClientSectionName(const AnsiString& section, AnsiString& code, int& limitKind)
{
    const AnsiString lower = Lower(section);
    if (lower.size() <= 2 || lower[0] != 'c')
    {
        code.clear();
        limitKind = 0;
        return;
    }
    const bool client = lower.starts_with("cl");
    const bool withKind = lower.find("_limitkind_") != AnsiString::npos;
    const bool scale = lower.ends_with("_commissionscale");
    const bool margin = lower.ends_with("_margin");
    const bool templated = lower.ends_with("_template");
    if (!client)
    {
        return;
    }
    // A bare "clABC" has no suffix: everything after the prefix, up to 200 characters, is the
    // code.
    if (!scale && !margin && !templated && !withKind)
    {
        code = section.substr(2, 200);
        limitKind = 0;
    }
    else if (scale && !withKind)
    {
        code = CodeBefore(section, lower, "_commissionscale");
        limitKind = 0;
    }
    else if (margin && !withKind)
    {
        code = CodeBefore(section, lower, "_margin");
        limitKind = 0;
    }
    else if (lower.find("_margin_limitkind_") != AnsiString::npos)
    {
        code = CodeBefore(section, lower, "_margin_limitkind_");
        limitKind = LimitKindFromKey(section);
    }
    else if (lower.ends_with("_client_template"))
    {
        code = CodeBefore(section, lower, "_client_template");
        limitKind = 0;
    }
    else if (lower.ends_with("_commissionscale_template"))
    {
        code = CodeBefore(section, lower, "_commissionscale_template");
        limitKind = 0;
    }
    else if (lower.ends_with("_margin_template"))
    {
        code = CodeBefore(section, lower, "_margin_template");
        limitKind = 0;
    }
    else if (lower.find("_margin_template_limitkind_") != AnsiString::npos)
    {
        code = CodeBefore(section, lower, "_margin_template_limitkind_");
        limitKind = LimitKindFromKey(section);
    }
}

// Reads the number behind the marker, whatever the case of the key: "clABC_margin_limitkind_2" has
// the marker at 12, and the 11 characters of it leave "2". No marker, or a tail that is no
// integer, gives -1.
int LimitKindFromKey(const AnsiString& key)
{
    const AnsiString marker = "_limitkind_";
    const std::size_t at = Lower(key).find(marker);
    if (at == AnsiString::npos)
    {
        return -1;
    }
    int kind = 0;
    return TryStrToInt(key.substr(at + marker.size(), 200), kind) ? kind : -1;
}

// -------------------------------------------------------- numbers and flags

bool SameFloat(double a, double b)
{
    return std::fabs(a - b) < 1e-13;
}

// An empty text stands for "same as the reference"; the caller's old text is replaced in either
// case.
void FloatToStrIfChanged(AnsiString& text, double value, double reference)
{
    text = SameFloat(value, reference) ? AnsiString() : FloatToStr(value, PointFormat());
}

bool IsValidFloatText(const AnsiString& text, bool allowNegative)
{
    double value = 0;
    return TryStrToFloat(text, value, PointFormat()) && (allowNegative || value >= 0);
}

double StrToFloatDef(const AnsiString& text, double fallback)
{
    double value = 0;
    return TryStrToFloat(text, value, PointFormat()) ? value : fallback;
}

namespace
{

// Text that is no integer and the marker number both mean "not stated" and give the fallback.
// Other numbers count as true unless they are 0.
bool BoolWithMarker(const AnsiString& text, bool fallback, int marker)
{
    int number = 0;
    if (!TryStrToInt(text, number) || number == marker)
    {
        return fallback;
    }
    return number != 0;
}

} // namespace

bool StrToBoolDef(const AnsiString& text, bool fallback)
{
    return BoolWithMarker(text, fallback, kAbsentInteger);
}

// Here "-1" is the marker: with fallback true, "-1" and "abc" give true, "0" gives false and "2"
// gives true.
bool StrToBoolDefMinusOne(const AnsiString& text, bool fallback)
{
    return BoolWithMarker(text, fallback, -1);
}

// -1 is accepted as a value of its own; -2 and below leave the variable as it was.
void SetIfNotBelowMinusOne(int& variable, int value)
{
    if (value >= -1)
    {
        variable = value;
    }
}

// Leaves the key out of the file when there is nothing to state. With skipNegative the fallback
// plays no part and 0 is still written. Without it a value equal to the fallback is skipped, and
// other negatives are written as -1: value -5 with fallback 0 writes -1.
void WriteIntegerIfSet(bool skipNegative, int value, int fallback, const AnsiString& section, const AnsiString& key,
                       TCustomIniFile& ini)
{
    if (skipNegative)
    {
        if (value >= 0)
        {
            ini.WriteInteger(section, key, value);
        }
        return;
    }
    if (value == fallback)
    {
        return;
    }
    ini.WriteInteger(section, key, value < 0 ? -1 : value);
}

// Besides zero and above, two negative values count as set: kNotSet and -200. The tolerance lets a
// zero that came out slightly negative through.
bool PricePercentSet(double value)
{
    constexpr double kTolerance = 1e-13;
    return value > -kTolerance || std::fabs(value - kNotSet) < kTolerance || std::fabs(value + 200) < kTolerance;
}

// Leaves -200 and values from 0 up unchanged and folds the other negatives into markers. -50
// becomes kNotSet; -250 becomes kNotSet when a person typed it and kAbsentPricePercent otherwise.
double NormalizePricePercent(bool userInput, double value)
{
    if (value < -200)
    {
        return userInput ? kNotSet : kAbsentPricePercent;
    }
    if (value > -200 && value < 0)
    {
        return kNotSet;
    }
    return value;
}

// -------------------------------------------------------------------- lists

std::unique_ptr<TStringListEx> NewSortedStringListEx(bool caseSensitive)
{
    auto list = std::make_unique<TStringListEx>();
    list->SetCaseSensitive(caseSensitive);
    list->SetSorted(true);
    // A string list heeds its duplicates setting only while it is sorted, so this setting depends
    // on the sorting above.
    list->SetDuplicates(dupIgnore);
    return list;
}

std::unique_ptr<TStringListEx> CommaTextToSortedList(const AnsiString& text, bool caseSensitive)
{
    auto list = NewSortedStringListEx(caseSensitive);
    CommaTextToStrings(text, *list, false);
    return list;
}

// Pieces that are no integers are passed over without a report, and repeats are added once:
// "3,x,3,1" adds 3 and 1. Without clear, the numbers join those already in the list.
void CommaTextToIntegerList(const AnsiString& text, TIntegerList& list, bool clear)
{
    if (clear)
    {
        list.Clear();
    }
    TStringList pieces;
    SplitTextToStrings(text, pieces, true, ',');
    for (int i = 0; i < pieces.Count(); ++i)
    {
        int value = 0;
        if (TryStrToInt(pieces.Strings(i), value))
        {
            list.AddUnique(value);
        }
    }
}

// Made to be called again until the text is empty: "a, b" gives "a" and leaves " b", and the next
// call gives "b" and leaves nothing. The rest is not trimmed until it becomes the item.
void CutFirstCommaItem(AnsiString& text, AnsiString& item)
{
    const std::size_t comma = text.find(',');
    if (comma == AnsiString::npos)
    {
        item = Trim(text);
        text.clear();
        return;
    }
    item = Trim(text.substr(0, comma));
    text = text.substr(comma + 1);
}

// Splits at the first c only, so "a=b=c" at '=' gives "a" and "b=c".
void SplitAtChar(const AnsiString& text, AnsiString& first, AnsiString& second, char c)
{
    const std::size_t at = text.find(c);
    if (at == AnsiString::npos)
    {
        first = Trim(text);
        second.clear();
        return;
    }
    first = Trim(text.substr(0, at));
    second = Trim(text.substr(at + 1));
}

void SplitToSortedStrings(TStringList& strings, const AnsiString& text, bool upperCase, const AnsiString& delimiter)
{
    strings.Clear();
    strings.SetSorted(true);
    strings.SetDuplicates(dupIgnore);
    std::size_t from = 0;
    // Equality is allowed because a delimiter at the very end puts from at the size, where substr
    // still gives an empty piece.
    while (from <= text.size())
    {
        // An empty delimiter would be found at from each time without moving on; instead the whole
        // text is taken as one piece and the loop ends.
        const std::size_t at = delimiter.empty() ? AnsiString::npos : text.find(delimiter, from);
        AnsiString piece = Trim(text.substr(from, at == AnsiString::npos ? AnsiString::npos : at - from));
        if (upperCase)
        {
            piece = AnsiUpperCase(piece);
        }
        // Blank pieces are dropped, so "b;;a;b" split at ";" leaves a and b.
        if (!piece.empty())
        {
            strings.Add(piece);
        }
        if (at == AnsiString::npos)
        {
            break;
        }
        from = at + delimiter.size();
    }
}

void StringsToCommaLine(const TStrings& strings, AnsiString& text)
{
    text = JoinStrings(strings, false);
}

// The result follows the order of a and compares exactly, case included. A line repeated in a
// appears as often as it does there; repeats in b add nothing, because the inner loop stops at the
// first match.
std::unique_ptr<TStringList> IntersectStrings(const TStrings& a, const TStrings& b, bool firstOnly)
{
    auto common = std::make_unique<TStringList>();
    for (int i = 0; i < a.Count(); ++i)
    {
        const AnsiString line = a.Strings(i);
        for (int j = 0; j < b.Count(); ++j)
        {
            if (b.Strings(j) == line)
            {
                common->Add(line);
                break;
            }
        }
        if (firstOnly && common->Count() > 0)
        {
            break;
        }
    }
    return common;
}

std::unique_ptr<TStringList> IntersectCommaTexts(const AnsiString& a, const AnsiString& b, bool firstOnly)
{
    TStringList first;
    TStringList second;
    CommaTextToStrings(a, first, false);
    CommaTextToStrings(b, second, false);
    return IntersectStrings(first, second, firstOnly);
}

bool HasCommonItems(const AnsiString& a, const AnsiString& b)
{
    // One common item settles the answer, so the search stops there.
    return IntersectCommaTexts(a, b, true)->Count() > 0;
}

char FirstCharOrBlank(const AnsiString& text)
{
    const AnsiString trimmed = Trim(text);
    return trimmed.empty() ? ' ' : trimmed[0];
}

// ------------------------------------------------------------- named tables

void CommissionTypeIndex(const AnsiString& name, int& index, int version, AnsiString& display)
{
    const auto [table, count] = CommissionTable(version);
    for (int i = 0; i < count; ++i)
    {
        if (name == table[i].name)
        {
            index = i;
            display = Text(table[i].display);
            return;
        }
    }
    index = -1;
    display = "?";
}

// The way back from CommissionTypeIndex; its -1, or an index past the version's table, gives an
// empty name.
void CommissionTypeName(int index, int version, AnsiString& name)
{
    const auto [table, count] = CommissionTable(version);
    name = index >= 0 && index < count ? table[index].name : "";
}

void SessionNameToCode(const AnsiString& session, AnsiString& display)
{
    // Cleared before session is read, so the two arguments must be different strings. An unknown
    // session leaves it empty.
    display.clear();
    for (const NamedRow& row : kSessions)
    {
        if (AnsiSameText(session, row.name))
        {
            display = Text(row.display);
            return;
        }
    }
}

// Matches against the texts that Text returns at the time of the call, ignoring case, so a display
// text must still be worded as it is then.
void SessionCodeToName(const AnsiString& display, AnsiString& session)
{
    session.clear();
    for (const NamedRow& row : kSessions)
    {
        if (AnsiSameText(display, Text(row.display)))
        {
            session = row.name;
            return;
        }
    }
}

} // namespace scrivel
