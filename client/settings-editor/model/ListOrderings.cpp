/*
 * Decides in which order the editor's records stand, and holds small helpers for side codes, REPO
 * values and commission rows. A record order is a row of keys tried in turn until one tells two
 * records apart; the macros near the middle turn the rows of ListOrderings.def into a comparison,
 * a sort or both. The keys rest on the primitives at the top, which compare by bytes, by locale,
 * by number or by address and answer with a sign. The searches further down use the same
 * primitives to find an entry that two restriction records share.
 */
#include "model/ListOrderings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text/DealerEditorDefs.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A whole number in plain decimal: an optional sign and digits only.
bool ReadWholeNumber(const AnsiString& text, std::int64_t& number)
{
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        at = 1;
    }
    // Refuses an empty text or a lone sign, and more than 18 digits. Any 18-digit number fits into
    // 64 bits, so the stoll below cannot throw for range. Spaces are refused too, as the text is
    // not trimmed.
    if (at >= text.size() || text.size() - at > 18)
    {
        return false;
    }
    for (std::size_t i = at; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
    }
    number = std::stoll(text);
    return true;
}

int Chain(int first, int second)
{
    // Both arguments are worked out before the call, so the second comparison runs even when the
    // first decides.
    return first ? first : second;
}

} // namespace

// ------------------------------------------------------------ primitives

int CompareBytes(const AnsiString& a, const AnsiString& b)
{
    // char_traits<char> compares as unsigned char: the code page's byte order.
    const int result = a.compare(b);
    // compare promises only a sign, not a size; the result is brought to -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareLocale(const AnsiString& a, const AnsiString& b, bool caseSensitive)
{
    return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int CompareAddresses(const void* a, const void* b)
{
    // Goes through integers because < on pointers to unrelated objects has no order the language
    // promises. The answer is 0 only for the same address, and the order can differ from one run
    // to the next.
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

AnsiString JoinedList(const TStrings& list, const AnsiString& separator)
{
    return JoinStringsWith(list, separator);
}

AnsiString CommaTextOf(const TStrings& list)
{
    AnsiString joined;
    for (int i = 0; i < list.Count(); ++i)
    {
        const AnsiString item = list.Strings(i);
        if (i)
        {
            joined += ',';
        }
        // Quotes go only around an item that needs them: the items A and B C give A,"B C".
        if (item.find_first_of(" ,\"") != AnsiString::npos)
        {
            joined += '"' + item + '"';
        }
        else
        {
            joined += item;
        }
    }
    return joined;
}

AnsiString ListText(const TStrings& list)
{
    AnsiString text;
    for (int i = 0; i < list.Count(); ++i)
    {
        // The last item gets its line end too, so an empty list gives an empty text but a list of
        // one empty item gives "\r\n", and the two compare as different.
        text += list.Strings(i) + "\r\n";
    }
    return text;
}

// ------------------------------------------------------- client codes

AnsiString GeneralFirstSortKey(const AnsiString& code)
{
    // '!' comes before digits and letters in byte order, while the '<' of the name itself would
    // fall behind the digits. The match is exact, so "<general>" is treated as an ordinary code.
    return code == "<GENERAL>" ? AnsiString(12, '!') : code;
}

int CompareCodesGeneralFirst(const AnsiString& a, const AnsiString& b)
{
    return CompareBytes(GeneralFirstSortKey(a), GeneralFirstSortKey(b));
}

int CompareClientCodes(const AnsiString& a, const AnsiString& b)
{
    // Numeric codes come first, by value, then "<GENERAL>", then the rest by bytes: "2", "10",
    // "<GENERAL>", "A1". A negative number, or one of more than 18 digits, counts as text.
    std::int64_t numberA = -1;
    std::int64_t numberB = -1;
    const bool numericA = ReadWholeNumber(a, numberA) && numberA >= 0;
    const bool numericB = ReadWholeNumber(b, numberB) && numberB >= 0;
    if (numericA != numericB)
    {
        return numericA ? -1 : 1;
    }
    if (numericA && numberA != numberB)
    {
        return numberA < numberB ? -1 : 1;
    }
    if (!numericA)
    {
        const bool generalA = a == "<GENERAL>";
        const bool generalB = b == "<GENERAL>";
        if (generalA != generalB)
        {
            return generalA ? -1 : 1;
        }
    }
    // Also reached by numeric codes of equal value, such as "7" and "007". The byte order puts
    // "007" first, so differently written codes never tie.
    return CompareBytes(GeneralFirstSortKey(a), GeneralFirstSortKey(b));
}

TSectionReadingKey SectionReadingKey(const AnsiString& name)
{
    // Lets a caller parse a name once and keep the key for many comparisons;
    // CompareSectionNamesForReading parses both names on each call.
    TSectionReadingKey key;
    ParseClientSectionName(name, key.code, key.limitKind);
    return key;
}

int CompareSectionReadingKeys(const TSectionReadingKey& keyA, const AnsiString& a, const TSectionReadingKey& keyB,
                              const AnsiString& b)
{
    return CompareSectionReadingKeys(keyA.code, keyA.limitKind, a, keyB.code, keyB.limitKind, b);
}

// Code first, then the limit kind as a number, so that 2 comes before 10, and last the full name,
// which parts names that parse to the same code and kind.
int CompareSectionReadingKeys(std::string_view codeA, int limitKindA, std::string_view a, std::string_view codeB,
                              int limitKindB, std::string_view b)
{
    // char_traits<char> compares as unsigned char: the code page's byte order.
    if (const int code = CompareNumbers(codeA.compare(codeB), 0))
    {
        return code;
    }
    if (const int kind = CompareNumbers(limitKindA, limitKindB))
    {
        return kind;
    }
    return CompareNumbers(a.compare(b), 0);
}

int CompareSectionNamesForReading(const AnsiString& a, const AnsiString& b)
{
    return CompareSectionReadingKeys(SectionReadingKey(a), a, SectionReadingKey(b), b);
}

// ------------------------------------------------------- other orders

int CompareFirstListItems(const TStrings* a, const TStrings* b)
{
    // A null list and an empty one both stand for an empty text, and so tie with each other and
    // with a list whose first item is empty.
    const AnsiString first = a && a->Count() ? a->Strings(0) : AnsiString();
    const AnsiString second = b && b->Count() ? b->Strings(0) : AnsiString();
    return CompareLocale(first, second, true);
}

int IntegerDifference(int a, int b)
{
    // Kept within the integers: the sign is what the sorts use.
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    // For 2147483647 and -1 the difference is 2147483648, which no int holds; the clamp makes it
    // 2147483647 and the sign stays right.
    return static_cast<int>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
}

int CompareIntegerTexts(const AnsiString& a, const AnsiString& b)
{
    int x = 0;
    int y = 0;
    // A 0 does not mean equal texts: it also comes back when either side is no integer, and for
    // "07" against "7".
    if (!TryStrToInt(Trim(a), x) || !TryStrToInt(Trim(b), y))
    {
        return 0;
    }
    return CompareNumbers(x, y);
}

// Takes combo box indexes, not side codes, and orders them by the code each stands for: index 2
// (code 0), index 0 (code 1), index 1 (code 2), then any other index (code 3).
int CompareSideCodes(int a, int b)
{
    return CompareNumbers(ComboIndexToSideCode(a), ComboIndexToSideCode(b));
}

int CompareFutClientCodeKey(const AnsiString& code, const TRTSClientCode* record)
{
    return CompareLocale(code, record->code, true);
}

void SortUsers(std::vector<TUserDE>& users)
{
    // Records held by value move while sorted: equal names keep the order
    // they had, which is what the identity rule gives a fixed list.
    std::stable_sort(users.begin(), users.end(),
                     [](const TUserDE& a, const TUserDE& b) { return CompareBytes(a.UserName, b.UserName) < 0; });
}

void SortClientIndex(TFastDEClientGeneral& index)
{
    index.Sort(
        [](const TObject* a, const TObject* b)
        {
            // The index holds plain TObject pointers and the casts are not checked, so it must
            // contain TDEClient objects only. Equal codes are parted by address, so two different
            // clients never tie.
            const auto* x = static_cast<const TDEClient*>(a);
            const auto* y = static_cast<const TDEClient*>(b);
            return Chain(CompareCodesGeneralFirst(x->Code.str(), y->Code.str()), CompareAddresses(x, y));
        });
}

// ------------------------------------------------------------- the sorts

// A row's keys, each a type whose Decides(a, b, result) answers whether it
// tells the two records apart (result its answer).
namespace
{

// Field is a pointer to member, so one template serves any record type with such a text. A false
// answer means a tie, leaves result at 0 and passes the decision to the next key. Both records
// must be non-null, as they are read without a check.
template <auto Field, int (*compare)(const AnsiString&, const AnsiString&)>
struct ByText
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = compare(a->*Field, b->*Field);
        return result != 0;
    }
};

// The key templates take a comparison of exactly two texts, so the case flag of CompareLocale has
// to be fixed in a function of its own.
int LocaleWithCase(const AnsiString& a, const AnsiString& b)
{
    return CompareLocale(a, b, true);
}

int LocaleWithoutCase(const AnsiString& a, const AnsiString& b)
{
    return CompareLocale(a, b, false);
}

template <auto Field>
struct ByNumber
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = CompareNumbers(a->*Field, b->*Field);
        return result != 0;
    }
};

// For integers whose order is not simply that of their values: the comparison is chosen with the
// key, as for combo indexes ordered by side code.
template <auto Field, int (*compare)(int, int)>
struct ByInteger
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = compare(a->*Field, b->*Field);
        return result != 0;
    }
};

// A string list as one text: as lines, or joined with a separator.
template <auto Field, AnsiString (*text)(const TStrings&), int (*compare)(const AnsiString&, const AnsiString&)>
struct ByLines
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        // Both texts are built anew for each comparison, so this key costs more than a number or a
        // single text and is best placed behind cheaper ones where the order allows.
        result = compare(text(a->*Field), text(b->*Field));
        return result != 0;
    }
};

// A string literal cannot be a template argument, but an object of this type can. It copies the
// characters with the closing zero, since N counts it (3 for ", "), so chars can be used as an
// ordinary C string. The constructor is not explicit, which lets a key name the literal directly.
template <std::size_t N>
struct Separator
{
    constexpr Separator(const char (&text)[N]) { std::copy_n(text, N, chars); }
    char chars[N];
};

template <auto Field, Separator separator, int (*compare)(const AnsiString&, const AnsiString&)>
struct ByJoined
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = compare(JoinedList(a->*Field, separator.chars), JoinedList(b->*Field, separator.chars));
        return result != 0;
    }
};

template <auto Field>
struct ByFirstItem
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        // A null record is passed on as a null list, which CompareFirstListItems takes as an empty
        // text. This key therefore needs no NullsFirst before it.
        result = CompareFirstListItems(a ? &(a->*Field) : nullptr, b ? &(b->*Field) : nullptr);
        return result != 0;
    }
};

template <auto Field>
struct ByClientCode
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = CompareClientCodes((a->*Field).str(), (b->*Field).str());
        return result != 0;
    }
};

// Belongs ahead of the keys that read fields, as most of those do not check for null. Whether it
// decides is what CompareNulls returns, not whether result differs from 0.
struct NullsFirst
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        return CompareNulls(a, b, result);
    }
};

// Meant as the last key: two different records never tie on it, so a key behind it could not
// change the order. It also makes the outcome independent of how the sort treats equal records.
struct Identity
{
    template <class R>
    static bool Decides(const R* a, const R* b, int& result)
    {
        result = CompareAddresses(a, b);
        return result != 0;
    }
};

// The engine: the keys in order until one decides; equal when none does.
template <class R, class... Keys>
int CompareByKeys(const R* a, const R* b)
{
    // The fold over || stops at the first key that decides, so later keys are not worked out and
    // result keeps that key's answer. If the codes of two records tie and their numbers are 1 and
    // 2, the code key leaves 0 and the number key sets the answer.
    int result = 0;
    (void)((Keys::Decides(a, b, result)) || ...);
    return result;
}

} // namespace

// The key macros name the type Record, which exists only inside the struct that LIST_KEYS opens;
// there it is an alias for the record of the row. They cannot be used outside such a row.
#define BYTES(field) ByText<&Record::field, CompareBytes>
#define LOCALE(field) ByText<&Record::field, LocaleWithCase>
#define LOCALE_NOCASE(field) ByText<&Record::field, LocaleWithoutCase>
#define NUMBER(field) ByNumber<&Record::field>
#define DIFFERENCE(field) ByInteger<&Record::field, IntegerDifference>
#define SIDE(field) ByInteger<&Record::field, CompareSideCodes>
#define CLIENT_CODE(field) ByClientCode<&Record::field>
#define JOINED_BYTES(field, separator) ByJoined<&Record::field, separator, CompareBytes>
#define JOINED_LOCALE(field, separator) ByJoined<&Record::field, separator, LocaleWithCase>
#define LINES_LOCALE(field) ByLines<&Record::field, ListText, LocaleWithCase>
#define LINES_NOCASE(field) ByLines<&Record::field, ListText, LocaleWithoutCase>
#define FIRST_ITEM(field) ByFirstItem<&Record::field>
#define NULLS_FIRST NullsFirst
#define IDENTITY Identity
// Wraps the keys of one row in a struct, so that Record has its meaning there and rows for
// different records do not clash. The struct's name is built from the first argument, which must
// therefore be unique among the rows.
#define LIST_KEYS(name, record, ...)                                                                                   \
    namespace                                                                                                          \
    {                                                                                                                  \
    struct name##Keys                                                                                                  \
    {                                                                                                                  \
        using Record = record;                                                                                         \
        static int Compare(const record* a, const record* b) { return CompareByKeys<record, __VA_ARGS__>(a, b); }      \
    };                                                                                                                 \
    }
// For an order needed both as a comparison and as a sort. Both go through the same Compare, so a
// change to the row's keys reaches the two together.
#define LIST_ORDER(compare, sort, record, ...)                                                                         \
    LIST_KEYS(compare, record, __VA_ARGS__)                                                                            \
    int compare(const record* a, const record* b)                                                                      \
    {                                                                                                                  \
        return compare##Keys::Compare(a, b);                                                                           \
    }                                                                                                                  \
    void sort(TOwnedList<record>& list)                                                                                \
    {                                                                                                                  \
        SortList(list, compare##Keys::Compare);                                                                        \
    }
// The comparison alone, for a row that defines no sort.
#define LIST_COMPARE(compare, record, ...)                                                                             \
    LIST_KEYS(compare, record, __VA_ARGS__)                                                                            \
    int compare(const record* a, const record* b)                                                                      \
    {                                                                                                                  \
        return compare##Keys::Compare(a, b);                                                                           \
    }
// The sort alone; its comparison stays inside the unnamed namespace and the key struct is named
// after the sort.
#define LIST_SORT(sort, record, ...)                                                                                   \
    LIST_KEYS(sort, record, __VA_ARGS__)                                                                               \
    void sort(TOwnedList<record>& list)                                                                                \
    {                                                                                                                  \
        SortList(list, sort##Keys::Compare);                                                                           \
    }
#include "model/ListOrderings.def"
#undef LIST_KEYS
#undef BYTES
#undef LOCALE
#undef LOCALE_NOCASE
#undef NUMBER
#undef DIFFERENCE
#undef SIDE
#undef CLIENT_CODE
#undef JOINED_BYTES
#undef JOINED_LOCALE
#undef LINES_LOCALE
#undef LINES_NOCASE
#undef FIRST_ITEM
#undef NULLS_FIRST
#undef IDENTITY

void SortPriceLimitPercents(TPriceLimitList& list)
{
    // Rows are held by value, so an address could not part equal codes; the stable sort keeps them
    // in the order they had.
    std::stable_sort(list.begin(), list.end(),
                     [](const TPriceLimitRow& a, const TPriceLimitRow& b)
                     { return CompareBytes(a.code.str(), b.code.str()) < 0; });
}

void SortIntegerList(std::vector<int>& list)
{
    std::sort(list.begin(), list.end());
}

// ------------------------------------------------------------- searches

namespace
{

bool ListHolds(const TStringList& list, const AnsiString& item)
{
    int index = 0;
    // Find is a binary search and valid only on a sorted list; an unsorted one is searched through
    // IndexOf. The index found is not used.
    return list.Sorted() ? list.Find(item, index) : list.IndexOf(item) >= 0;
}

// The order of the first list decides which shared item is reported: A, B against B, A gives A,
// and the other way round gives B. Without a shared item text is left as it was, so callers clear
// it beforehand.
void FirstCommonItem(const TStringList& first, const TStringList& second, AnsiString& text)
{
    for (int i = 0; i < first.Count(); ++i)
    {
        if (ListHolds(second, first.Strings(i)))
        {
            text = first.Strings(i);
            return;
        }
    }
}

} // namespace

void FindCommonCPCurrencyEntry(const TProhibitedCPAndSettlementCurrency& record,
                               const TProhibitedCPAndSettlementCurrency& other, AnsiString& text)
{
    // Cleared before the fields are compared, so an empty text tells the caller that nothing is
    // shared, whether the fields differ or the lists do. The fields are compared with case.
    text.clear();
    if (CompareLocale(record.first, other.first, true) == 0 && CompareLocale(record.second, other.second, true) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

void FindCommonRepoTermEntry(const TRestrictREPOOperationsBasedOnTerm& record,
                             const TRestrictREPOOperationsBasedOnTerm& other, AnsiString& text)
{
    text.clear();
    // The lists are searched only when the three fields agree; one that differs is enough for an
    // empty answer.
    if (CompareLocale(record.first, other.first, true) == 0 && CompareLocale(record.second, other.second, true) == 0 &&
        CompareLocale(record.third, other.third, true) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

void FindCommonMaxValueEntry(const TRestrictMaxValueForSettlementCurrency& record,
                             const TRestrictMaxValueForSettlementCurrency& other, AnsiString& text)
{
    text.clear();
    // The sides are compared by code, so two indexes outside 0 to 2, such as 3 and 4, count as the
    // same side.
    if (CompareLocale(record.text, other.text, true) == 0 && CompareSideCodes(record.side, other.side) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

// ----------------------------------------------------------- side codes

int ComboIndexToSideCode(int index)
{
    switch (index)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    // Takes in any other index, including the -1 of a combo box with nothing selected.
    default:
        return 3;
    }
}

int SideCodeToComboIndex(std::int16_t code)
{
    // Undoes ComboIndexToSideCode for indexes 0 to 2. Code 3 comes back as index 2, the same as
    // code 0, so an index of 3 does not survive the round trip.
    return code == 1 ? 0 : (code == 2 ? 1 : 2);
}

int SideLetterToCode(char letter)
{
    // Capital letters only: 'b' and 's' give 0 like any other character.
    return letter == 'B' ? 1 : (letter == 'S' ? 2 : 0);
}

// --------------------------------------------------------- REPO records

std::unique_ptr<TRepoPerDayRate> NewRepoPerDayRate()
{
    return std::make_unique<TRepoPerDayRate>();
}

std::unique_ptr<TRepoScaleGroup> NewRepoScaleGroup()
{
    return std::make_unique<TRepoScaleGroup>();
}

std::unique_ptr<TRepoScaleRate> NewRepoScaleRate()
{
    return std::make_unique<TRepoScaleRate>();
}

void ResetRepoRateValues(TRepoRateValues& values)
{
    values = TRepoRateValues();
}

void FreeRepoPerDayRate(std::unique_ptr<TRepoPerDayRate>& record)
{
    // Leaves the caller's pointer null, so a second call does nothing.
    record.reset();
}

void FreeRepoScaleGroup(std::unique_ptr<TRepoScaleGroup>& record)
{
    record.reset();
}

bool IsValidRepoValue(const AnsiString& text, bool emptyAllowed)
{
    if (text.empty())
    {
        return emptyAllowed;
    }
    double value = 0;
    // The number is read with PointFormat rather than the user's regional settings. The flag
    // matters for an empty text alone; a negative number is refused either way.
    return TryStrToFloat(text, value, PointFormat()) && value >= 0;
}

bool IsRepoRateSet(bool zeroAllowed, double value)
{
    // The margin of 1e-13 absorbs rounding. With zero allowed, 0 and a tiny negative remainder
    // count as set but -1 does not; without it, 0 is not set and 0.01 is.
    return zeroAllowed ? value >= -1e-13 : value >= 1e-13;
}

bool IsNonNegativeInt(const AnsiString& text)
{
    int value = 0;
    return TryStrToInt(text, value) && value >= 0;
}

void ResetCommissionScaleEntry(TClientCommissionScale& scale)
{
    // Resets these four settings and empties the rows; any other field of the scale keeps its
    // value.
    scale.settings.MinValue = -1;
    scale.settings.MaxValue = -1;
    scale.settings.MinVolume = -1;
    scale.settings.TradeCommission = -1;
    scale.rows.clear();
}

bool SameVolumeRows(const TOwnedList<TVolumeCommissionRow>* a, const TOwnedList<TVolumeCommissionRow>* b)
{
    if (!a || !b)
    {
        // Two missing lists are the same, but a missing list and an empty one are not.
        return !a && !b;
    }
    if (a->size() != b->size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a->size(); ++i)
    {
        const TVolumeCommissionRow& x = *(*a)[i];
        const TVolumeCommissionRow& y = *(*b)[i];
        // Rows are compared position by position, so the same rows in another order are different.
        // The second value counts only when the type is not 0: two type 0 rows that differ just in
        // value2, say 1 and 5, are the same.
        if (x.threshold != y.threshold || x.side != y.side || x.type != y.type || x.value != y.value ||
            (x.type != 0 && x.value2 != y.value2))
        {
            return false;
        }
    }
    return true;
}

} // namespace scrivel
