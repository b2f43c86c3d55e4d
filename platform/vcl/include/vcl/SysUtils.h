// The run-time library of the VCL surface: the string type and its 1-based
// helpers, number and time conversions on the process's format settings,
// case and comparison on the window model's code page, the exceptions.
//
// Strings are AnsiString, which is std::string: bytes in code page 1251, as
// everywhere in the window model. Positions in the helpers here count from
// 1 (Pos answers 0 for "not found"); the std::string members keep their own
// 0-based positions. Nothing here converts code pages.
//
// Every call is safe from any thread. The process-wide format settings are
// guarded; a thread that wants other settings passes its own TFormatSettings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vcl
{

using AnsiString = std::string;
// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// ------------------------------------------------------------ exceptions

// The base of every exception this library raises; the message is the text
// a handler shows.
class Exception : public std::exception
{
public:
    explicit Exception(AnsiString message);
    const AnsiString& Message() const noexcept { return message_; }
    void SetMessage(AnsiString message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

#define VCL_DECLARE_EXCEPTION(name, base)                                                                              \
    class name : public base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using base::base;                                                                                              \
    };

// The silent exception: Abort raises it to end an operation without a
// message.
VCL_DECLARE_EXCEPTION(EAbort, Exception)
// A text that is not the number, time or date asked for; the message names
// the text.
VCL_DECLARE_EXCEPTION(EConvertError, Exception)
// Arithmetic out of range (Round or Trunc of a value no 64-bit integer holds).
VCL_DECLARE_EXCEPTION(EMathError, Exception)
VCL_DECLARE_EXCEPTION(EInvalidOp, EMathError)
// A file that cannot be read or written.
VCL_DECLARE_EXCEPTION(EInOutError, Exception)

[[noreturn]] void Abort();

// ------------------------------------------------------- format settings

// How numbers, dates and times are written and read. Names are in code page
// 1251; day names start with Sunday.
struct TFormatSettings
{
    char DecimalSeparator = '.';
    // 0 when the locale groups no thousands.
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    AnsiString ShortDateFormat;
    AnsiString LongDateFormat;
    AnsiString ShortTimeFormat;
    AnsiString LongTimeFormat;
    AnsiString TimeAMString;
    AnsiString TimePMString;
    std::array<AnsiString, 12> ShortMonthNames;
    std::array<AnsiString, 12> LongMonthNames;
    std::array<AnsiString, 7> ShortDayNames;
    std::array<AnsiString, 7> LongDayNames;
    // The settings of the user's locale, with the window model's regional
    // settings as they are now (GetLocaleInfoA).
    static TFormatSettings Create();
    // The settings of a locale the model knows (1049, 1033; the user's
    // defaults for LOCALE_USER_DEFAULT and 0). Other locales give the user's.
    static TFormatSettings Create(std::uint32_t locale);
};

// The process-wide settings that every conversion without a TFormatSettings
// argument uses. Until the program sets its own, they are the user's
// regional settings as the window model answers them at the time of the
// call, so a change of the regional settings shows at the next conversion.
TFormatSettings FormatSettings();
// The process-wide settings from now on, whatever the regional settings do.
void SetFormatSettings(const TFormatSettings& settings);
// Back to following the regional settings.
void ResetFormatSettings();

// ------------------------------------------------------- integer texts

// An integer text: leading blanks, a sign, then decimal digits, or
// hexadecimal digits after "$", "0x", "0X", "x" or "X"; nothing may follow.
// A decimal value outside the type's range is refused; a hexadecimal one
// may use every bit of the type's width ("$FFFFFFFF" is -1 for int).
// StrToInt raises EConvertError naming the text.
int StrToInt(const AnsiString& text);
std::int64_t StrToInt64(const AnsiString& text);
int StrToIntDef(const AnsiString& text, int fallback);
std::int64_t StrToInt64Def(const AnsiString& text, std::int64_t fallback);
bool TryStrToInt(const AnsiString& text, int& value);
bool TryStrToInt64(const AnsiString& text, std::int64_t& value);
AnsiString IntToStr(std::int64_t value);
// Upper-case hexadecimal digits, at least digits of them (zeros in front).
AnsiString IntToHex(std::int64_t value, int digits);

// ------------------------------------------------------- floating texts

// A number text on the settings' decimal separator: leading and trailing
// blanks, a sign, digits with at most one separator (at least one digit),
// an exponent after "E" or "e". No thousands separator. A text that is not
// one, or a value out of the double's range, raises EConvertError naming
// the text.
double StrToFloat(const AnsiString& text);
double StrToFloat(const AnsiString& text, const TFormatSettings& settings);
double StrToFloatDef(const AnsiString& text, double fallback);
double StrToFloatDef(const AnsiString& text, double fallback, const TFormatSettings& settings);
bool TryStrToFloat(const AnsiString& text, double& value);
bool TryStrToFloat(const AnsiString& text, double& value, const TFormatSettings& settings);

// The general number form: the value rounded to 15 significant digits,
// without trailing zeros, the decimal separator only when a fraction is
// left; the exponent form ("1E-5", "1,5E20") when the magnitude is below
// 0.0001 or needs more than 15 digits before the separator. "NAN", "INF",
// "-INF" for the values that are no numbers.
AnsiString FloatToStr(double value);
AnsiString FloatToStr(double value, const TFormatSettings& settings);

// A number by a picture: "0" a digit always written, "#" a digit written
// when significant, "." the place of the decimal separator, "," anywhere
// before it groups thousands with the thousands separator, "E+", "E-",
// "e+", "e-" followed by "0"s the exponent form, text in quotes as it
// stands, and up to three sections split by ";" for positive, negative and
// zero values. Halves round away from zero. An empty picture gives the
// general form.
AnsiString FormatFloat(const AnsiString& picture, double value);
AnsiString FormatFloat(const AnsiString& picture, double value, const TFormatSettings& settings);

// ------------------------------------------------------------ arithmetic

// The nearest integer, halves to the even one (Round(2.5) is 2, Round(3.5)
// is 4). EInvalidOp for a value no 64-bit integer holds, or no number.
std::int64_t Round(double value);
// The integer part, towards zero; EInvalidOp as Round.
std::int64_t Trunc(double value);
// The fraction: value - its integer part, with the value's sign.
double Frac(double value);

// ------------------------------------------------------- dates and times

// EncodeTime raises EConvertError for an hour above 23, a minute or second
// above 59 or a millisecond above 999; the Try forms answer false.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
// Years 1 to 9999; EConvertError for a day the month lacks.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// The parts of a date-time (the time's milliseconds rounded).
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// 1 Sunday ... 7 Saturday.
int DayOfWeek(TDateTime date);

// A time of day: blanks, hours, optionally the separator and minutes, and
// again the separator and seconds, then the decimal separator and
// milliseconds; "AM"/"PM" (or the settings' strings) before or after turns
// 1 to 12 into a 12-hour clock; blanks after. EConvertError naming the text
// for anything else or a time out of range.
TDateTime StrToTime(const AnsiString& text);
TDateTime StrToTime(const AnsiString& text, const TFormatSettings& settings);
bool TryStrToTime(const AnsiString& text, TDateTime& time);
bool TryStrToTime(const AnsiString& text, TDateTime& time, const TFormatSettings& settings);
TDateTime StrToTimeDef(const AnsiString& text, TDateTime fallback);

// A date-time by a picture (case does not matter): d, dd, ddd (short day
// name), dddd (long day name), ddddd (the short date form), dddddd (the
// long date form); m, mm, mmm, mmmm for the month, or the minutes right
// after an hour; yy, yyyy; h, hh; n, nn; s, ss; z, zzz; t (the short time
// form), tt (the long time form); c (short date, then the long time unless
// it is midnight); am/pm, a/p, ampm; "/" and ":" the settings' date and time
// separators; text in quotes as it stands. An empty picture is "c".
AnsiString FormatDateTime(const AnsiString& picture, TDateTime value);
AnsiString FormatDateTime(const AnsiString& picture, TDateTime value, const TFormatSettings& settings);
// The long time form and the short date form.
AnsiString TimeToStr(TDateTime time);
AnsiString TimeToStr(TDateTime time, const TFormatSettings& settings);
AnsiString DateToStr(TDateTime date);
AnsiString DateToStr(TDateTime date, const TFormatSettings& settings);

// ------------------------------------------------------- string helpers

// Everything at or below the blank (control bytes included, bytes from
// 0x80 not) off both ends, the start or the end.
AnsiString Trim(const AnsiString& text);
AnsiString TrimLeft(const AnsiString& text);
AnsiString TrimRight(const AnsiString& text);

inline int Length(const AnsiString& text)
{
    return static_cast<int>(text.size());
}
// The 1-based position of the first occurrence of part in text; 0 when
// there is none or part is empty.
int Pos(const AnsiString& part, const AnsiString& text);
int Pos(char c, const AnsiString& text);
// count bytes from the 1-based index: an index below 1 counts from 1, what
// lies past the end is left out, a count below 1 gives the empty text.
AnsiString Copy(const AnsiString& text, int index, int count);
// Removes count bytes from the 1-based index; an index outside the text or
// a count below 1 changes nothing.
void Delete(AnsiString& text, int index, int count);
// Puts part before the 1-based index (below 1: at the start, past the end:
// at the end).
void Insert(const AnsiString& part, AnsiString& text, int index);
void SetLength(AnsiString& text, int length);
AnsiString StringOfChar(char c, int count);

// Case of the Latin letters only.
AnsiString UpperCase(const AnsiString& text);
AnsiString LowerCase(const AnsiString& text);
// Case of code page 1251's letters, Cyrillic included (CharUpperBuffA,
// CharLowerBuffA).
AnsiString AnsiUpperCase(const AnsiString& text);
AnsiString AnsiLowerCase(const AnsiString& text);

// Byte order: below 0, 0 or above 0.
int CompareStr(const AnsiString& a, const AnsiString& b);
// Byte order with the Latin letters folded to upper case.
int CompareText(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);
// The system's collation (CompareStringA of the user's locale): -1, 0, 1.
// AnsiCompareText ignores case.
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
bool AnsiSameStr(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);

enum TReplaceFlag : unsigned
{
    rfReplaceAll = 1,
    rfIgnoreCase = 2,
};
// The first occurrence of oldPart, or every one with rfReplaceAll;
// rfIgnoreCase compares with the code page's case (AnsiUpperCase).
AnsiString StringReplace(const AnsiString& text, const AnsiString& oldPart, const AnsiString& newPart, unsigned flags);

namespace detail
{
AnsiString FormatText(const char* picture, ...) __attribute__((format(printf, 1, 2)));

template <typename T>
decltype(auto) FormatArgument(const T& value)
{
    if constexpr (requires { value.c_str(); })
    {
        return value.c_str();
    }
    else
    {
        return (value);
    }
}
} // namespace detail

// printf's conversions, with AnsiString and ShortString arguments taken as
// their text ("%s"). Numbers keep the point: use FloatToStr or FormatFloat for
// numbers a person reads.
template <typename... Args>
AnsiString Format(const char* picture, const Args&... args)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return detail::FormatText(picture, detail::FormatArgument(args)...);
#pragma GCC diagnostic pop
}

// ------------------------------------------------------------ file names

// The path's parts: ExtractFilePath keeps the last "\" or "/" (or ":"),
// ExtractFileName is what follows it, ExtractFileExt the name's last "."
// and what follows it.
AnsiString ExtractFilePath(const AnsiString& path);
AnsiString ExtractFileName(const AnsiString& path);
AnsiString ExtractFileExt(const AnsiString& path);
// Through the window model's file calls ("\" and "/" alike).
bool FileExists(const AnsiString& path);
bool DeleteFile(const AnsiString& path);

// ---------------------------------------------------------- short strings

// A string of at most N bytes (the record fields of fixed size): what is
// assigned is cut to N bytes, silently.
template <std::size_t N>
class ShortString
{
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");

public:
    ShortString() = default;
    ShortString(std::string_view text) { Assign(text); }
    ShortString(const AnsiString& text) { Assign(text); }
    ShortString(const char* text) { Assign(text ? std::string_view(text) : std::string_view()); }

    ShortString& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    ShortString& operator=(const AnsiString& text)
    {
        Assign(text);
        return *this;
    }
    ShortString& operator=(const char* text)
    {
        Assign(text ? std::string_view(text) : std::string_view());
        return *this;
    }

    static constexpr int MaxLength() { return static_cast<int>(N); }
    int Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    const char* c_str() const { return bytes_; }
    AnsiString str() const { return AnsiString(bytes_, static_cast<std::size_t>(length_)); }
    operator AnsiString() const { return str(); }
    std::string_view view() const { return std::string_view(bytes_, static_cast<std::size_t>(length_)); }

    friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShortString& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }
    friend bool operator==(const ShortString& a, const AnsiString& b) { return a.view() == b; }
    friend auto operator<=>(const ShortString& a, const ShortString& b) { return a.view() <=> b.view(); }

private:
    void Assign(std::string_view text)
    {
        length_ = static_cast<int>(text.size() < N ? text.size() : N);
        text.copy(bytes_, static_cast<std::size_t>(length_));
        bytes_[length_] = '\0';
    }

    char bytes_[N + 1] = {};
    int length_ = 0;
};

} // namespace vcl
