// The small routines the whole editor shares: formats and dates, comma
// lists, prefix and suffix tests, decimal truncation, the string hash behind
// the editor's hash tables, searches over record lists, the settings-file
// line rules and the section-name and value-text conversions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <memory>

#include "text/MivoListUtils.h"
#include "vcl/Classes.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;
using TArrayOfDouble = std::vector<double>;

// ------------------------------------------------------ formats and dates

// The editor's formats, set for the process at every opening of the editor:
// decimal separator ".", blank thousands separator, "dd.MM.yy", "h:mm".
vcl::TFormatSettings EditorFormatSettings();
void SetupDateFormats();
// The settings file's number form: "." whatever the user's settings.
const vcl::TFormatSettings& PointFormat();

AnsiString DateToDDMMYYYY(vcl::TDateTime date);
// Day in characters 1-2, month in 4-5, year in 7-10 (below 100 from 2000);
// -1 when the text is no date.
vcl::TDateTime DDMMYYYYToDate(const AnsiString& text);
AnsiString FormatTimeRange(const AnsiString& separator, const AnsiString& prefix, const AnsiString& timeFormat,
                           vcl::TDateTime start, vcl::TDateTime end);
// Hours and minutes of the time of day; a not-set value unchanged.
vcl::TDateTime TruncToMinutes(vcl::TDateTime time);

// ---------------------------------------------------------- lists of texts

void CommaTextToStrings(const AnsiString& text, vcl::TStrings& list, bool upperCase);
void SplitTextToStrings(const AnsiString& text, vcl::TStrings& list, bool clear, char delimiter);
void SplitCommaTextTrimmed(const AnsiString& text, vcl::TStrings& list);
AnsiString StringsToCommaText(const vcl::TStrings& list, bool withBlank);
AnsiString JoinStrings(const vcl::TStrings& list, bool withBlank);
AnsiString JoinStringsLimited(const vcl::TStrings& list, const AnsiString& separator, int count);
int FindFirstBreakChar(char c, const AnsiString& text);

// -------------------------------------------------------- texts and numbers

bool StrStartsWith(const AnsiString& prefix, const AnsiString& text, bool ignoreCase);
bool StrEndsWith(const AnsiString& suffix, const AnsiString& text, bool ignoreCase);
AnsiString RemoveSuffix(const AnsiString& suffix, const AnsiString& text);
bool HasAllBits(std::uint32_t value, std::uint32_t mask);
double PowerOfTen(int n);
// The value cut down to n decimals; a value less than 0.00001 below the
// next step is lifted to it.
double TruncToDecimals(int n, double value);
// One MD5 compression of the first 64 characters; the sum of the state.
std::uint32_t StringHash32(const AnsiString& text);
std::uint32_t StringHashIndex(const AnsiString& text, std::uint32_t bucketCount);

// ---------------------------------------------------------------- searches

enum TSearchType
{
    stExact = 0,
    stSubstring = 1,
    stBeginning = 2,
};
using TRecordField = std::function<AnsiString(void* record)>;
// The index of the first match from start + 1 (forward) or start - 1 up to
// the bound inclusive, -1 when none or the range is outside the list.
int SearchListByField(const vcl::TList& list, const TRecordField& field, const AnsiString& value, int start, int bound,
                      int searchType, bool caseSensitive, bool forward);
bool TextContainsText(const AnsiString& text, const AnsiString& searched, bool caseSensitive);

// The editor keeps no diagnostic log: the hook has no effect.
void WriteLog(const AnsiString& text);

// ------------------------------------------------------ comma-list numbers

// -1 when every item is a number, else the 0-based position where the bad
// item begins, with badText the trimmed item; the numbers before it stay.
int ParseFloatList(const AnsiString& text, TArrayOfDouble& values, int& count, AnsiString& badText, int decimals);

// ------------------------------------------------------------ section names

// The code and limit kind of a client or template section name: see the
// forms in the source. A name that fits no form leaves both as they were.
void ParseClientSectionName(const AnsiString& section, AnsiString& code, int& limitKind);
// The whole number after the first "_limitkind_" (any case), -1 without one.
int LimitKindFromKey(const AnsiString& key);

// -------------------------------------------------------- numbers and flags

constexpr double kNotSet = -1;
constexpr double kAbsentPricePercent = -500;
constexpr int kAbsentInteger = -2;

bool SameFloat(double a, double b);
// Empty when the value equals the reference, else the settings file's form.
void FloatToStrIfChanged(AnsiString& text, double value, double reference);
bool IsValidFloatText(const AnsiString& text, bool allowNegative);
// The settings file's numbers: a full stop whatever the user's settings.
double StrToFloatDef(const AnsiString& text, double fallback);
// The fallback for a text that is no whole number or reads -2; else
// whether the number is not 0.
bool StrToBoolDef(const AnsiString& text, bool fallback);
bool StrToBoolDefMinusOne(const AnsiString& text, bool fallback);
void SetIfNotBelowMinusOne(int& variable, int value);
void WriteIntegerIfSet(bool skipNegative, int value, int fallback, const AnsiString& section, const AnsiString& key,
                       vcl::TCustomIniFile& ini);
// Bounds -200 and 0 exclusive: below -200 is absent (-500) from the file and
// not set (-1) from the user; between them not set; the rest unchanged.
double NormalizePricePercent(bool userInput, double value);
// Whether a price percent holds a value of its own, one the reader reads
// back as it is: -200, -1, or 0 and more; everything else reads as absent
// or not set.
bool PricePercentSet(double value);

// Whether a client's or template's own general settings (its margin record,
// null when it has none) use the correlation between securities, or the
// common trading accounts: the values are 0 no, 1 yes, 2 as the general
// setting, and only 1 says yes.
template <class Margin>
bool UsesCorrelation(const Margin* margin)
{
    return margin != nullptr && margin->UseCorrelation == 1;
}
template <class Margin>
bool UsesCommonTrdAcc(const Margin* margin)
{
    return margin != nullptr && margin->UseCommonTrdAcc == 1;
}

// -------------------------------------------------------------------- lists

class TIntegerList;

std::unique_ptr<TStringListEx> NewSortedStringListEx(bool caseSensitive);
std::unique_ptr<TStringListEx> CommaTextToSortedList(const AnsiString& text, bool caseSensitive);
void CommaTextToIntegerList(const AnsiString& text, TIntegerList& list, bool clear);
void CutFirstCommaItem(AnsiString& text, AnsiString& item);
void SplitAtChar(const AnsiString& text, AnsiString& first, AnsiString& second, char c);
void SplitToSortedStrings(vcl::TStringList& strings, const AnsiString& text, bool upperCase,
                          const AnsiString& delimiter);
void StringsToCommaLine(const vcl::TStrings& strings, AnsiString& text);
std::unique_ptr<vcl::TStringList> IntersectStrings(const vcl::TStrings& a, const vcl::TStrings& b, bool firstOnly);
std::unique_ptr<vcl::TStringList> IntersectCommaTexts(const AnsiString& a, const AnsiString& b, bool firstOnly);
bool HasCommonItems(const AnsiString& a, const AnsiString& b);
char FirstCharOrBlank(const AnsiString& text);

// ------------------------------------------------------------- named tables

// Version 1 has seven commission types, version 2 three; -1 and "?" for a
// name not in the version's table.
void CommissionTypeIndex(const AnsiString& name, int& index, int version, AnsiString& display);
void CommissionTypeName(int index, int version, AnsiString& name);
void SessionNameToCode(const AnsiString& session, AnsiString& display);
void SessionCodeToName(const AnsiString& display, AnsiString& session);

} // namespace scrivel
