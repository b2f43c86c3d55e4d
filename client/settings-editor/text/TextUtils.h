// Key filters and the small text and number functions of the settings
// readers and writers. A filter takes the typed character (and what it
// needs of the field) and answers the character to use, 0 for a refused key;
// the key-press handlers put it in place of the typed one and beep on 0.
// Characters are code page 1251 bytes; 3, 22 and 24 are copy, paste and cut,
// 8 Backspace and 13 Enter.
#pragma once

#include <bitset>

#include "text/MivoListUtils.h"
#include "vcl/Classes.h"

namespace scrivel
{

using TCharSet = std::bitset<256>;

// The character sets of the filters.
const TCharSet& DigitsAndEditingSet();
const TCharSet& DigitsAndClipboardSet();
const TCharSet& IdentifierSet();
const TCharSet& TradingAccountSet();
const TCharSet& CodeListSet();
const TCharSet& InstrumentSet();
const TCharSet& AlphaNumericSet();
const TCharSet& TimeSet();

// The integer filter's marker for a bound that is not given.
constexpr int kNoBound = -9999999;

// ----------------------------------------------------------- key filters

char FilterFloatKey(char key, const AnsiString& text);
char CheckFloatKey(char key, const AnsiString& text);
char FilterIntegerKey(char key, const AnsiString& text, int lowerBound, int upperBound);
// caret: the 0-based insertion point; selection: the selected length.
char FilterNumberKey(char key, const AnsiString& text, int caret, int selection, int decimals, bool minusAllowed,
                     bool listMode);
// In list mode the comma item around the caret decides.
char FilterEditNumberKey(char key, const AnsiString& text, int caret, int selection, int decimals, bool listMode,
                         bool minusAllowed);
char FilterLimitKindKey(char key);
char FilterMaxLength4Key(char key, const AnsiString& text);
char FilterIntegerKeyMinus(char key, int caret, bool minusAllowed);
char FilterIntegerKeyNoMinus(char key, int caret, bool minusAllowed);
char FilterFloatKeyGrid(char key, const AnsiString& text);
char FilterSignedFloatKey(char key, const AnsiString& text);
// The host's delimiter character and the characters that would change the
// settings file's grammar (";", "=", ",", "[", "]") are refused.
char FilterClientCodeKey(char key, char delimiter);
char FilterIdentifierKey(char key);
char FilterTrdAccKey(char key);
char FilterUpperCodeKey(char key, bool upperCase);
char FilterCodeListKey(char key, bool upperCase);
char FilterInstrumentKey(char key, bool commaRefused, bool upperCase, bool blankAllowed);
char FilterCode12Key(char key, const AnsiString& text);
// A key of a currency code (Latin letters, in capitals, at most 12) or of
// "<ALL>", which the lists of replaceable currencies hold as a code; the item
// is the whole text (singleCode) or the one around the caret, between
// commas or full stops (a full stop typed as a comma).
char FilterCurrencyListKey(char key, const AnsiString& text, int caret, int selection, bool singleCode);
char FilterAlphaNumKey(char key);
char FilterTimeKey(char key);

// The comma item around the caret (up to the next comma at or after the
// caret plus the selection), with the caret made relative to it.
void CutItemAtCaret(const AnsiString& text, int caret, int selection, AnsiString& item, int& itemCaret);

// --------------------------------------------------- texts and numbers

bool IsShorterThan(const AnsiString& text, int limit);
bool IsShorterThan4(const AnsiString& text);
// Empty for a value at or below -0.00001 (not set); else the settings
// file's number form.
AnsiString FloatToStrOrEmpty(double value);
double StrToFloatOrDefault(const AnsiString& text, double fallback);
AnsiString IntToStrWhen(int number, bool zeroAllowed, bool negativeAllowed);

struct TNumberTextRules
{
    bool negativeAllowed = false;
    bool zeroAllowed = true;
    bool positiveAllowed = true;
    bool removeBlanks = false;
    bool emptyAllowed = false;
    bool real = true;
};
bool IsNumberText(const AnsiString& text, const TNumberTextRules& rules);
// A number above -1e-13 and below 100.0000000000001.
bool IsPercentText(const AnsiString& text, bool removeBlanks);
// maximumLength 0: no maximum.
bool TextInCharSet(const AnsiString& text, const TCharSet& set, int maximumLength, int minimumLength);
// Latin letters and digits, with at most one "*", as the last character.
bool IsIsinEntry(const AnsiString& text);
// A whole number of 0 to 32767.
bool IsRepoTermText(const AnsiString& text);
// The list normalised (spaced), items cut to the maximum, sorted and kept
// once; true when nothing had to be cut.
bool LimitListItemLength(const AnsiString& list, int maximumLength, AnsiString& output);
void AppendCommaItem(AnsiString& text, const AnsiString& item);

// ------------------------------------------------ splitting and joining

// Items before each comma, trimmed, into entries 0 to lastIndex (an item
// without a comma is at most 99 characters, the rest behind it at most
// 100); an item that does not convert takes the fallback; later entries
// keep what the caller preset.
void SplitCommaToArray(AnsiString* array, int lastIndex, const AnsiString& text, const AnsiString& fallback);
void SplitCommaToFloats(double* array, int lastIndex, const AnsiString& text, double fallback);
void SplitCommaToInts(int* array, int lastIndex, const AnsiString& text, int fallback);
void FillStringArray(AnsiString* array, int lastIndex, const AnsiString& value);
void FillIntArray(int* array, int lastIndex, int value);
void FillPairArray(double (*array)[2], int lastIndex, double first, double second);
void SplitToStringList(vcl::TStrings& list, const AnsiString& text, const AnsiString& delimiters, bool skipEmpty);
// Split at ",", blanks removed, empty items dropped, sorted and kept once
// under the case rule, joined with ", " or ",".
void NormalizeCommaList(const AnsiString& text, bool caseSensitive, bool spaced, AnsiString& output);
// The same, case-sensitive and joined with ", ": a list as a memo shows it.
AnsiString SortedCommaText(const AnsiString& text);
AnsiString SortedUniqueCommaText(const vcl::TStrings& list);
// Both lists end up holding the union, each in sorted order: items that
// differ in letter case only are two items.
void MergeSortedStrings(vcl::TStrings& first, vcl::TStrings& second);

} // namespace scrivel
