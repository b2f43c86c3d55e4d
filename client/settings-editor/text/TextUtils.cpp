/*
 * Decides which typed characters a field takes, and checks, converts, splits and joins the texts
 * of fields and of the settings file. The key filters keep no state: they work from fixed
 * character sets, built on first use, and from the text, caret and selection they are given.
 * Outside list mode a typed decimal point follows the user's separator, while real numbers are
 * checked and converted with PointFormat. The comma splitters share one walk, WalkCommaItems,
 * which stores each item through a callback.
 */
#include "text/TextUtils.h"

#include <algorithm>
#include <initializer_list>

#include "text/DealerEditorUtils.h"
#include "text/KeyChars.h"
#include "text/SectionText.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Ctrl with a letter reaches a key-press handler as the letter's place in the alphabet: C is 3, V
// is 22, X is 24.
constexpr char kCopy = 3;
constexpr char kPaste = 22;
constexpr char kCut = 24;

// Cyrillic letters of code page 1251 are negative where char is signed. Converted straight to a
// bitset index they would land far beyond 255, and set or test would throw.
unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

struct SetBuilder
{
    TCharSet set;
    SetBuilder& Chars(std::initializer_list<char> chars)
    {
        for (const char c : chars)
        {
            set.set(Byte(c));
        }
        return *this;
    }
    SetBuilder& Range(char first, char last)
    {
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end a
        // range that reaches 255.
        for (int c = Byte(first); c <= Byte(last); ++c)
        {
            set.set(static_cast<std::size_t>(c));
        }
        return *this;
    }
};

bool In(const TCharSet& set, char c)
{
    return set.test(Byte(c));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLowerLatin(char c)
{
    return c >= 'a' && c <= 'z';
}

char ToUpperLatin(char c)
{
    return IsLowerLatin(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

char DecimalSeparator()
{
    return FormatSettings().DecimalSeparator;
}

// "," or "." as the decimal separator while the text holds none.
char SeparatorKey(const AnsiString& text)
{
    // With a decimal comma in the user's settings, "." typed into "12" comes back as ","; typed
    // into "12,5" it gives 0, as a number takes one separator.
    return text.find(DecimalSeparator()) == AnsiString::npos ? DecimalSeparator() : 0;
}

} // namespace

// Built on the first call and constant afterwards, so the reference stays valid and one set can
// start from another, as TimeSet does, without depending on initialisation order.
const TCharSet& DigitsAndEditingSet()
{
    static const TCharSet set = SetBuilder().Chars({kBackspace, kEnter}).Range('0', '9').set;
    return set;
}

const TCharSet& DigitsAndClipboardSet()
{
    static const TCharSet set = SetBuilder().Chars({kCopy, kBackspace, kEnter, kPaste, kCut}).Range('0', '9').set;
    return set;
}

const TCharSet& IdentifierSet()
{
    static const TCharSet set = SetBuilder()
                                    .Chars({kCopy, kBackspace, kEnter, kPaste, kCut, '_'})
                                    .Range('0', '9')
                                    .Range('A', 'Z')
                                    .Range('a', 'z')
                                    .set;
    return set;
}

const TCharSet& TradingAccountSet()
{
    static const TCharSet set =
        SetBuilder().Chars({kBackspace, kEnter, '+', '-', '_'}).Range('0', '9').Range('A', 'Z').Range('a', 'z').set;
    return set;
}

// Holds capitals only: FilterCodeListKey tests this set before it looks at small letters, so
// adding those here would let them pass without being put in capitals.
const TCharSet& CodeListSet()
{
    static const TCharSet set =
        SetBuilder().Chars({kBackspace, kEnter, ' ', '-', '<', '>', '_'}).Range('0', '9').Range('A', 'Z').set;
    return set;
}

const TCharSet& InstrumentSet()
{
    static const TCharSet set =
        SetBuilder().Chars({kBackspace, kEnter, '-', '.', '/', '<', '>', '_'}).Range('0', '9').Range('A', 'Z').set;
    return set;
}

const TCharSet& AlphaNumericSet()
{
    static const TCharSet set =
        SetBuilder().Chars({kBackspace, kEnter}).Range('0', '9').Range('A', 'Z').Range('a', 'z').set;
    return set;
}

const TCharSet& TimeSet()
{
    static const TCharSet set = []
    {
        TCharSet time = DigitsAndClipboardSet();
        time.set(Byte(':'));
        return time;
    }();
    return set;
}

// ----------------------------------------------------------- key filters

char FilterFloatKey(char key, const AnsiString& text)
{
    if (In(DigitsAndEditingSet(), key))
    {
        return key;
    }
    if (key == ',' || key == '.')
    {
        return SeparatorKey(text);
    }
    return 0;
}

char CheckFloatKey(char key, const AnsiString& text)
{
    return FilterFloatKey(key, text);
}

char FilterIntegerKey(char key, const AnsiString& text, int lowerBound, int upperBound)
{
    if (!In(DigitsAndEditingSet(), key))
    {
        return 0;
    }
    if (lowerBound == kNoBound && upperBound == kNoBound)
    {
        return key;
    }
    std::int64_t number = 0;
    // The bounds are checked on the text with the key at its end: with an upper bound of 100, "0"
    // after "10" gives 100 and passes, after "50" it gives 500 and is refused. Backspace and Enter
    // make no number and pass.
    if (!TryStrToInt64(text + key, number))
    {
        return key;
    }
    if ((lowerBound != kNoBound && number < lowerBound) || (upperBound != kNoBound && number > upperBound))
    {
        return 0;
    }
    return key;
}

char FilterNumberKey(char key, const AnsiString& text, int caret, int selection, int decimals, bool minusAllowed,
                     bool listMode)
{
    const bool digit = IsDigit(key) || (minusAllowed && key == '-');
    const bool accepted = digit || In(DigitsAndClipboardSet(), key);
    const char separator = DecimalSeparator();
    // Editing and clipboard keys leave before the text is looked at, so Backspace still works when
    // the decimals are full.
    if (accepted && !digit)
    {
        return key;
    }
    if (digit)
    {
        const std::size_t at = text.find(separator);
        if (at == AnsiString::npos)
        {
            return key;
        }
        const int behind = static_cast<int>(text.size() - at - 1);
        const bool caretBefore = caret <= static_cast<int>(at);
        const bool digitBehindCaret = caret >= 0 && static_cast<std::size_t>(caret) < text.size() &&
                                      IsDigit(text[static_cast<std::size_t>(caret)]);
        // With two decimals and "1.25", a digit at caret 4 is refused because it would add a third
        // decimal at the end. At caret 0 or 1 it goes into the whole part and passes; with a
        // selection it passes because it replaces text.
        return (behind < decimals || caretBefore || selection > 0 || digitBehindCaret) ? key : 0;
    }
    const char before =
        caret > 0 && static_cast<std::size_t>(caret) <= text.size() ? text[static_cast<std::size_t>(caret - 1)] : '\0';
    if (listMode)
    {
        if (key == '.')
        {
            return before == '.' ? 0 : key;
        }
        if (key == ',')
        {
            // A comma is taken only behind a character other than a comma. At caret 0, the start
            // of the item, it would leave an empty item.
            return (caret > 0 && before != ',') ? key : 0;
        }
        return 0;
    }
    if (key == ',' || key == '.')
    {
        return SeparatorKey(text);
    }
    return 0;
}

void CutItemAtCaret(const AnsiString& text, int caret, int selection, AnsiString& item, int& itemCaret)
{
    const std::size_t at = static_cast<std::size_t>(std::clamp(caret, 0, Length(text)));
    std::size_t start = 0;
    if (at > 0)
    {
        const std::size_t comma = text.rfind(',', at - 1);
        start = comma == AnsiString::npos ? 0 : comma + 1;
    }
    const std::size_t afterSelection =
        std::min(text.size(), at + static_cast<std::size_t>(selection > 0 ? selection : 0));
    // For "10,25,7" with caret 4 and no selection, the comma at 2 gives start 3 and the one at 5
    // gives the end: the item is "25", the caret in it 1. Without a further comma find returns
    // npos, which min turns into the text's length.
    const std::size_t end = std::min(text.find(',', afterSelection), text.size());
    item = text.substr(start, end - start);
    itemCaret = static_cast<int>(at - start);
}

// Takes listMode before minusAllowed, the reverse of FilterNumberKey; both are bool, so swapped
// arguments still compile. Decimals are counted for the item at the caret alone: in "1.25,3" with
// two decimals, a digit behind the 3 passes.
char FilterEditNumberKey(char key, const AnsiString& text, int caret, int selection, int decimals, bool listMode,
                         bool minusAllowed)
{
    if (!listMode)
    {
        return FilterNumberKey(key, text, caret, selection, decimals, minusAllowed, false);
    }
    AnsiString item;
    int itemCaret = 0;
    CutItemAtCaret(text, caret, selection, item, itemCaret);
    return FilterNumberKey(key, item, itemCaret, selection, decimals, minusAllowed, true);
}

char FilterLimitKindKey(char key)
{
    if (In(DigitsAndEditingSet(), key) || key == ' ')
    {
        return key;
    }
    if (key == ',' || key == '.')
    {
        return ',';
    }
    // Latin T/t and Cyrillic Т/т (0xD2, 0xF2) all mean the Latin T.
    if (key == 'T' || key == 't' || Byte(key) == 0xD2 || Byte(key) == 0xF2)
    {
        return 'T';
    }
    return 0;
}

char FilterMaxLength4Key(char key, const AnsiString& text)
{
    return text.size() < 4 ? key : 0;
}

char FilterIntegerKeyMinus(char key, int caret, bool minusAllowed)
{
    if (In(DigitsAndClipboardSet(), key))
    {
        return key;
    }
    return (key == '-' && minusAllowed && caret == 0) ? key : 0;
}

char FilterIntegerKeyNoMinus(char key, int caret, bool minusAllowed)
{
    return FilterIntegerKeyMinus(key, caret, minusAllowed);
}

char FilterFloatKeyGrid(char key, const AnsiString& text)
{
    if (In(DigitsAndClipboardSet(), key))
    {
        return key;
    }
    if (key == ',' || key == '.')
    {
        return SeparatorKey(text);
    }
    return 0;
}

char FilterSignedFloatKey(char key, const AnsiString& text)
{
    return key == '-' ? key : FilterFloatKeyGrid(key, text);
}

char FilterClientCodeKey(char key, char delimiter)
{
    if (key == kBackspace || key == kEnter)
    {
        return key;
    }
    // Compared as unsigned, so that Cyrillic letters do not count as lying below the blank. Blanks
    // and the remaining control keys, copy, paste and cut among them, are refused here.
    if (Byte(key) <= Byte(' ') || key == delimiter)
    {
        return 0;
    }
    switch (key)
    {
    case ';':
    case '=':
    case ',':
    case '[':
    case ']':
        return 0;
    default:
        return key;
    }
}

char FilterIdentifierKey(char key)
{
    return In(IdentifierSet(), key) ? key : 0;
}

char FilterTrdAccKey(char key)
{
    return In(TradingAccountSet(), key) ? key : 0;
}

char FilterUpperCodeKey(char key, bool upperCase)
{
    if (key == kBackspace || key == kEnter || IsDigit(key) || (key >= 'A' && key <= 'Z') || key == '_')
    {
        return key;
    }
    if (IsLowerLatin(key))
    {
        return upperCase ? ToUpperLatin(key) : key;
    }
    return 0;
}

char FilterCodeListKey(char key, bool upperCase)
{
    if (key == ',' || key == '.')
    {
        return ',';
    }
    if (In(CodeListSet(), key))
    {
        return key;
    }
    if (IsLowerLatin(key))
    {
        return upperCase ? ToUpperLatin(key) : key;
    }
    return 0;
}

char FilterInstrumentKey(char key, bool commaRefused, bool upperCase, bool blankAllowed)
{
    if (key == ',')
    {
        return commaRefused ? 0 : key;
    }
    if (In(InstrumentSet(), key) || (blankAllowed && key == ' '))
    {
        return key;
    }
    if (IsLowerLatin(key))
    {
        return upperCase ? ToUpperLatin(key) : key;
    }
    return 0;
}

// Backspace and Enter are taken before the length test, as a text that already has 12 letters must
// still be editable. Small letters come back as capitals.
char FilterCode12Key(char key, const AnsiString& text)
{
    if (key == kBackspace || key == kEnter)
    {
        return key;
    }
    if (text.size() < 12 && ((key >= 'A' && key <= 'Z') || IsLowerLatin(key)))
    {
        return ToUpperLatin(key);
    }
    return 0;
}

char FilterCurrencyListKey(char key, const AnsiString& text, int caret, int selection, bool singleCode)
{
    if (!singleCode && (key == ',' || key == '.'))
    {
        return ',';
    }
    const int from = std::clamp(caret, 0, Length(text));
    // Limited to what lies behind the caret, so that the erase calls stay inside the text. The
    // selection is taken out before judging because the typed key replaces it.
    const int length = std::clamp(selection, 0, Length(text) - from);
    AnsiString code;
    if (singleCode)
    {
        code = text;
        code.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
    }
    else
    {
        // The item around the caret, separated by commas or full stops.
        AnsiString unselected = text;
        unselected.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
        const std::size_t at = static_cast<std::size_t>(from);
        std::size_t start = unselected.find_last_of(",.", at == 0 ? 0 : at - 1);
        // In "USD,EU" with the caret at 6, the comma at 3 gives start 4 and the code "EU". Caret 0
        // is a case of its own: the search then looks at position 0, and a separator found there
        // lies behind the caret, not before it.
        start = (at == 0 || start == AnsiString::npos) ? 0 : start + 1;
        const std::size_t end = std::min(unselected.find_first_of(",.", at), unselected.size());
        code = unselected.substr(start, end - start);
    }
    // "<ALL>" is a code of its own in these lists, as the dealer library
    // reads it: "<" begins an item, which then takes the rest of "<ALL>".
    static const AnsiString kAllCode = "<ALL>";
    if (key == '<')
    {
        return code.empty() ? key : 0;
    }
    if (code.empty() || code[0] != '<' || key == kBackspace || key == kEnter)
    {
        return FilterCode12Key(key, code);
    }
    // The key passes only while the code with it is still a beginning of "<ALL>": after "<A" an
    // "l" becomes "L" and passes, an "x" gives "<AX" and is refused.
    const char taken = key == '>' ? key : ToUpperLatin(key);
    const AnsiString next = code + taken;
    return next.size() <= kAllCode.size() && kAllCode.compare(0, next.size(), next) == 0 ? taken : 0;
}

char FilterAlphaNumKey(char key)
{
    return In(AlphaNumericSet(), key) ? key : 0;
}

char FilterTimeKey(char key)
{
    return In(TimeSet(), key) ? key : 0;
}

// --------------------------------------------------- texts and numbers

bool IsShorterThan(const AnsiString& text, int limit)
{
    return Length(text) < limit;
}

bool IsShorterThan4(const AnsiString& text)
{
    return IsShorterThan(text, 4);
}

AnsiString FloatToStrOrEmpty(double value)
{
    return value <= -0.00001 ? AnsiString() : FloatToStr(value, PointFormat());
}

double StrToFloatOrDefault(const AnsiString& text, double fallback)
{
    const AnsiString trimmed = Trim(text);
    double value = 0;
    return (!trimmed.empty() && TryStrToFloat(trimmed, value, PointFormat())) ? value : fallback;
}

AnsiString IntToStrWhen(int number, bool zeroAllowed, bool negativeAllowed)
{
    if (number > 0 || (number == 0 && zeroAllowed) || (number < 0 && negativeAllowed))
    {
        return IntToStr(number);
    }
    return {};
}

bool IsNumberText(const AnsiString& text, const TNumberTextRules& rules)
{
    AnsiString checked = text;
    if (rules.removeBlanks)
    {
        checked.erase(std::remove(checked.begin(), checked.end(), ' '), checked.end());
    }
    if (checked.empty())
    {
        // Decided before the conversion, which would fail on an empty text. With removeBlanks, a
        // text of blanks only ends here too.
        return rules.emptyAllowed;
    }
    double value = 0;
    if (rules.real)
    {
        if (!TryStrToFloat(checked, value, PointFormat()))
        {
            return false;
        }
    }
    else
    {
        std::int64_t whole = 0;
        if (!TryStrToInt64(checked, whole))
        {
            return false;
        }
        value = static_cast<double>(whole);
    }
    // Values within 1e-13 of zero count as zero, so "1E-14" needs zeroAllowed and not
    // positiveAllowed.
    if (value < -1e-13)
    {
        return rules.negativeAllowed;
    }
    if (value > 1e-13)
    {
        return rules.positiveAllowed;
    }
    return rules.zeroAllowed;
}

bool IsPercentText(const AnsiString& text, bool removeBlanks)
{
    AnsiString checked = text;
    if (removeBlanks)
    {
        checked.erase(std::remove(checked.begin(), checked.end(), ' '), checked.end());
    }
    double value = 0;
    return TryStrToFloat(checked, value, PointFormat()) && value > -1e-13 && value < 100.0000000000001;
}

bool TextInCharSet(const AnsiString& text, const TCharSet& set, int maximumLength, int minimumLength)
{
    if (Length(text) < minimumLength || (maximumLength > 0 && Length(text) > maximumLength))
    {
        return false;
    }
    // An empty text passes when minimumLength is 0, as all_of is true for no characters.
    return std::all_of(text.begin(), text.end(), [&](char c) { return In(set, c); });
}

bool IsIsinEntry(const AnsiString& text)
{
    if (text.empty())
    {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool alphaNumeric = IsDigit(c) || (c >= 'A' && c <= 'Z') || IsLowerLatin(c);
        // "US*" and "*" alone pass, "U*S" does not. The length of the text is not checked.
        if (!alphaNumeric && !(c == '*' && i + 1 == text.size()))
        {
            return false;
        }
    }
    return true;
}

bool IsRepoTermText(const AnsiString& text)
{
    // Letting digits only through rules out signs, so no lower limit is needed below. A run of
    // digits too long for an int fails the conversion.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
    {
        return false;
    }
    int term = 0;
    return TryStrToInt(text, term) && term <= 32767;
}

bool LimitListItemLength(const AnsiString& list, int maximumLength, AnsiString& output)
{
    TStringList items;
    // The list stays unsorted while items are replaced by position. Repeats are dropped last
    // because cutting can make items equal: with a maximum of 3, "ABCD,ABCE" becomes "ABC" and the
    // answer is false.
    SplitTextToStrings(NormalizeList(list, true), items, true, ',');
    bool whole = true;
    for (int i = 0; i < items.Count(); ++i)
    {
        if (Length(items.Strings(i)) > maximumLength)
        {
            items.SetStrings(i, items.Strings(i).substr(0, static_cast<std::size_t>(maximumLength)));
            whole = false;
        }
    }
    output = SortedUniqueCommaText(items);
    return whole;
}

void AppendCommaItem(AnsiString& text, const AnsiString& item)
{
    text = text.empty() ? item : text + "," + item;
}

// ------------------------------------------------ splitting and joining

namespace
{

// The walk of the comma splitters: each item with its index.
template <typename Store>
void WalkCommaItems(const AnsiString& text, int lastIndex, Store store)
{
    AnsiString rest = text;
    // Ends when the text is used up or entry lastIndex is stored, so the target array needs
    // lastIndex + 1 entries. An empty item between commas is stored, one behind a final comma is
    // not: "1,,x" gives three items, "1," gives one.
    for (int index = 0; !rest.empty() && index <= lastIndex; ++index)
    {
        const std::size_t comma = rest.find(',');
        if (comma == AnsiString::npos)
        {
            store(index, Trim(rest.substr(0, 99)));
            rest = rest.size() > 100 ? rest.substr(100, 100) : AnsiString();
        }
        else
        {
            store(index, Trim(rest.substr(0, comma)));
            // Trimmed before the cut, so blanks behind the comma do not use up the 100 characters.
            // Items beyond that limit are not stored.
            rest = Trim(rest.substr(comma + 1)).substr(0, 100);
        }
    }
}

} // namespace

void SplitCommaToArray(AnsiString* array, int lastIndex, const AnsiString& text, const AnsiString& fallback)
{
    WalkCommaItems(text, lastIndex, [&](int index, const AnsiString& item) { array[index] = item; });
    (void)fallback;
}

void SplitCommaToFloats(double* array, int lastIndex, const AnsiString& text, double fallback)
{
    WalkCommaItems(text, lastIndex,
                   [&](int index, const AnsiString& item)
                   {
                       double value = 0;
                       // Empty and unreadable items are treated alike: with fallback -1, "1.5,,x"
                       // gives 1.5, -1 and -1.
                       array[index] = TryStrToFloat(item, value, PointFormat()) ? value : fallback;
                   });
}

void SplitCommaToInts(int* array, int lastIndex, const AnsiString& text, int fallback)
{
    WalkCommaItems(text, lastIndex,
                   [&](int index, const AnsiString& item)
                   {
                       int value = 0;
                       array[index] = TryStrToInt(item, value) ? value : fallback;
                   });
}

void FillStringArray(AnsiString* array, int lastIndex, const AnsiString& value)
{
    // lastIndex is the last entry written, not a count: 4 fills five entries, -1 fills none.
    std::fill(array, array + lastIndex + 1, value);
}

void FillIntArray(int* array, int lastIndex, int value)
{
    std::fill(array, array + lastIndex + 1, value);
}

void FillPairArray(double (*array)[2], int lastIndex, double first, double second)
{
    for (int i = 0; i <= lastIndex; ++i)
    {
        array[i][0] = first;
        array[i][1] = second;
    }
}

void SplitToStringList(TStrings& list, const AnsiString& text, const AnsiString& delimiters, bool skipEmpty)
{
    list.Clear();
    std::size_t from = 0;
    while (from < text.size())
    {
        const std::size_t at = text.find_first_of(delimiters, from);
        const AnsiString piece = Trim(text.substr(from, at == AnsiString::npos ? AnsiString::npos : at - from));
        if (!piece.empty() || !skipEmpty)
        {
            // With ";" as delimiter and skipEmpty false, "a;;b;" gives "a", "" and "b"; a
            // delimiter at the very end adds no empty piece. A piece of blanks only counts as
            // empty.
            list.Add(piece);
        }
        if (at == AnsiString::npos)
        {
            break;
        }
        from = at + 1;
    }
}

void NormalizeCommaList(const AnsiString& text, bool caseSensitive, bool spaced, AnsiString& output)
{
    TStringListEx items;
    // These settings must stand before the split adds items: a string list applies dupIgnore only
    // while it is sorted, and the case setting decides what counts as a repeat.
    items.SetCaseSensitive(caseSensitive);
    items.SetSorted(true);
    items.SetDuplicates(dupIgnore);
    SplitTextToStrings(text, items, true, ',');
    output = JoinStrings(items, spaced);
}

AnsiString SortedCommaText(const AnsiString& text)
{
    AnsiString output;
    NormalizeCommaList(text, true, true, output);
    return output;
}

AnsiString SortedUniqueCommaText(const TStrings& list)
{
    TStringListEx items;
    items.SetSorted(true);
    items.SetDuplicates(dupIgnore);
    items.AddStrings(list);
    return JoinStrings(items, true);
}

void MergeSortedStrings(TStrings& first, TStrings& second)
{
    // Client codes that differ in letter case only are two clients: they
    // sort side by side and both stay.
    const auto compare = [](const AnsiString& a, const AnsiString& b)
    {
        // Letter case only breaks a tie, so "ab" and "AB" become neighbours without comparing as
        // equal. With the first comparison alone the merge would drop one of them.
        const int order = AnsiCompareText(a, b);
        return order != 0 ? order : AnsiCompareStr(a, b);
    };
    const auto sortedLines = [&compare](const TStrings& list)
    {
        std::vector<AnsiString> lines;
        for (int i = 0; i < list.Count(); ++i)
        {
            lines.push_back(list.Strings(i));
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [&compare](const AnsiString& a, const AnsiString& b) { return compare(a, b) < 0; });
        return lines;
    };
    // The merge needs both sides in the order of the same compare. They are copies, so the lists
    // themselves can be cleared and refilled at the end.
    const std::vector<AnsiString> a = sortedLines(first);
    const std::vector<AnsiString> b = sortedLines(second);
    std::vector<AnsiString> merged;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        const int order = compare(a[i], b[j]);
        if (order > 0)
        {
            merged.push_back(b[j++]);
        }
        else
        {
            merged.push_back(a[i++]);
            if (order == 0)
            {
                // A line found on both sides moves both on, so the pair is written once.
                ++j;
            }
        }
    }
    merged.insert(merged.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
    merged.insert(merged.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
    for (TStrings* list : {&first, &second})
    {
        list->Clear();
        for (const AnsiString& line : merged)
        {
            list->Add(line);
        }
    }
}

} // namespace scrivel
