// The date-time picker: one SYSTEMTIME (or, with DTS_SHOWNONE, no date at
// all while its check box is clear), shown as the window text in the
// picture format of DTM_SETFORMATA or of its style's regional format. A
// person changes the focused field with the arrow keys, digits, the
// up-down arrows or the check box; each such change is told to the parent
// with DTN_DATETIMECHANGE. Changes made by code are not, as at home.
//
// There is no month calendar: the drop-down is a state (DTN_DROPDOWN /
// DTN_CLOSEUP) for a presenter to show its own, and DTM_GETMONTHCAL
// answers null.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"
#include "winnls.h"

namespace win32ui::comctl
{
namespace
{

// Where a person clicks, on the fixed metrics: the check box of
// DTS_SHOWNONE at the left, the drop-down button or up-down at the right.
constexpr int kCheckBoxWidth = 17;
constexpr int kButtonWidth = 17;
constexpr int kTextIndent = 2;
// The years a picker can hold: IsValid refuses others, Changed clamps to them, and TypeDigit waits
// until a long year lies between them.
constexpr WORD kMinYear = 1601;
constexpr WORD kMaxYear = 9999;

// What a piece of the picture format stands for. Parse picks the kind from the letter and the
// length of its run; every kind but Literal is a field that can have the focus.
enum class Kind
{
    Literal,
    Day,
    DayName,
    Month,
    MonthName,
    Year,
    Hour12,
    Hour24,
    Minute,
    Second,
    AmPm,
};

// One run of the picture: "dd.MM.yyyy" becomes Day of width 2, ".", Month of width 2, "." and Year
// of width 4. The width steers both how Render writes the field and how typed digits are read.
struct Token
{
    Kind kind = Kind::Literal;
    int width = 0; // how many picture letters
    std::string literal;
};

// The state of one control, made and freed by RunProc. The tokens always come from Parse, and the
// window text is rendered from them and value, so a change to either has to be followed by storing
// the text again.
struct Picker
{
    // Kept while the check box is clear, so an edit afterwards starts from the last date.
    SYSTEMTIME value{};
    bool checked = true;
    std::string format; // empty: the style's regional format
    std::vector<Token> tokens;
    // It is -1 when the format holds no field at all, which the editing functions test before they
    // index tokens.
    int field = 0;     // index into tokens of the focused field
    std::string typed; // digits typed into the focused field so far
    // GDTR_MIN and GDTR_MAX tell which entry of range counts; an entry without its bit is ignored.
    DWORD rangeFlags = 0;
    SYSTEMTIME range[2]{};
    bool dropped = false;
    COLORREF mcColors[6] = {};
    HFONT mcFont = nullptr;
    FontSlot font;
};

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeap(year))
        return 29;
    return month >= 1 && month <= 12 ? days[month - 1] : 0;
}

// 0 = Sunday.
WORD DayOfWeek(int y, int m, int d)
{
    // One offset per month. January and February are counted with the year before, so a leap day
    // falls at the end of the counted year. For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518,
    // and 2518 % 7 = 5, a Friday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3)
        y -= 1;
    return static_cast<WORD>((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7);
}

bool IsValid(const SYSTEMTIME& st)
{
    // The month is tested before DaysIn uses it. The fields are unsigned, so the time parts need
    // only an upper bound. The weekday is not looked at, since callers work it out themselves.
    return st.wYear >= kMinYear && st.wYear <= kMaxYear && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= DaysIn(st.wMonth, st.wYear) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
           st.wMilliseconds < 1000;
}

// Packs a moment into one number that sorts by time. Each multiplier exceeds the largest value of
// the part below it (13 for months, 32 for days), so a later day always outweighs any hour: 1
// February ranks above 31 January at 23:59:59. Milliseconds and the weekday are left out, so times
// differing only in these count as equal.
long long Key(const SYSTEMTIME& st)
{
    return ((((static_cast<long long>(st.wYear) * 13 + st.wMonth) * 32 + st.wDay) * 24 + st.wHour) * 60 + st.wMinute) *
               60 +
           st.wSecond;
}

// Both bounds are included and compare with their time of day: a minimum of 10 May 12:00 refuses
// 10 May 11:59.
bool InRange(const Picker& p, const SYSTEMTIME& st)
{
    if ((p.rangeFlags & GDTR_MIN) != 0 && Key(st) < Key(p.range[0]))
        return false;
    if ((p.rangeFlags & GDTR_MAX) != 0 && Key(st) > Key(p.range[1]))
        return false;
    return true;
}

SYSTEMTIME ClampToRange(const Picker& p, const SYSTEMTIME& st)
{
    if ((p.rangeFlags & GDTR_MIN) != 0 && Key(st) < Key(p.range[0]))
        return p.range[0];
    if ((p.rangeFlags & GDTR_MAX) != 0 && Key(st) > Key(p.range[1]))
        return p.range[1];
    return st;
}

std::string LocaleValue(LCTYPE type, const char* fallback)
{
    char buf[100] = {};
    // The answer counts the terminator, so 0 is a failure and 1 an empty value; both give the
    // fallback.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof(buf)) > 1)
        return buf;
    return fallback;
}

std::string DefaultFormat(DWORD style)
{
    // The style bits are read in combination, as none settles the format alone: 0x8 means the time
    // only with DTS_UPDOWN and without DTS_LONGDATEFORMAT, while 0x8 together with
    // DTS_LONGDATEFORMAT asks for the short date with a long year.
    const bool eight = (style & 0x8) != 0;
    const bool four = (style & DTS_LONGDATEFORMAT) != 0;
    if (eight && !four && (style & DTS_UPDOWN) != 0)
        return LocaleValue(LOCALE_STIMEFORMAT, "H:mm:ss");
    if (!eight && four)
        return LocaleValue(LOCALE_SLONGDATE, "d MMMM yyyy");
    std::string shortDate = LocaleValue(LOCALE_SSHORTDATE, "dd.MM.yyyy");
    // A year of three or more letters already shows the century, and replacing its first two
    // letters would make it longer still. "dd.MM.yy" becomes "dd.MM.yyyy".
    if (eight && four && shortDate.find("yyy") == std::string::npos)
    {
        // The century form: a two-letter year becomes four letters.
        const std::size_t at = shortDate.find("yy");
        if (at != std::string::npos)
            shortDate.replace(at, 2, "yyyy");
    }
    return shortDate;
}

bool HasUpDown(DWORD style)
{
    return (style & DTS_UPDOWN) != 0;
}

// Splits a picture into tokens in one pass: quoted text and unknown characters become literals,
// runs of a known letter become fields. "d 'de' MMMM" gives Day of width 1, the literal " de " and
// MonthName of width 4. Case matters: M is the month and m the minute, H the 24-hour clock and h
// the 12-hour one.
std::vector<Token> Parse(const std::string& format)
{
    std::vector<Token> tokens;
    // Neighbouring literals are joined, so a space, quoted text and another space end up as one
    // token.
    auto literal = [&](const std::string& s)
    {
        if (!tokens.empty() && tokens.back().kind == Kind::Literal)
            tokens.back().literal += s;
        else
            tokens.push_back(Token{Kind::Literal, 0, s});
    };
    for (std::size_t i = 0; i < format.size();)
    {
        const char c = format[i];
        if (c == '\'')
        {
            // Quoted text; two quotes in a row stand for one.
            std::string text;
            ++i;
            // Runs to the closing quote, or to the end of the format when there is none.
            while (i < format.size())
            {
                if (format[i] == '\'')
                {
                    if (i + 1 < format.size() && format[i + 1] == '\'')
                    {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += format[i++];
            }
            // A pair of quotes outside quoted text opens and closes at once and leaves text empty;
            // it too stands for one quote character.
            if (text.empty() && i >= 2 && format[i - 2] == '\'' && format[i - 1] == '\'')
                text.assign(1, '\'');
            literal(text);
            continue;
        }
        // A run of one letter is a single field whose width is the run's length; a change of
        // letter starts the next token.
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        const int w = static_cast<int>(n);
        switch (c)
        {
        case 'd':
            tokens.push_back(Token{w >= 3 ? Kind::DayName : Kind::Day, w, {}});
            break;
        case 'M':
            tokens.push_back(Token{w >= 3 ? Kind::MonthName : Kind::Month, w, {}});
            break;
        case 'y':
            tokens.push_back(Token{Kind::Year, w, {}});
            break;
        case 'h':
            tokens.push_back(Token{Kind::Hour12, w, {}});
            break;
        case 'H':
            tokens.push_back(Token{Kind::Hour24, w, {}});
            break;
        case 'm':
            tokens.push_back(Token{Kind::Minute, w, {}});
            break;
        case 's':
            tokens.push_back(Token{Kind::Second, w, {}});
            break;
        case 't':
            tokens.push_back(Token{Kind::AmPm, w, {}});
            break;
        default:
            literal(std::string(n, c));
            break;
        }
        i += n;
    }
    return tokens;
}

std::string Pad(int value, int width)
{
    char buf[16];
    // The width is a minimum: 7 at width 2 prints "07", and 14 at width 1 still prints "14".
    snprintf(buf, sizeof(buf), "%0*d", width, value);
    return buf;
}

std::string Render(const Token& t, const SYSTEMTIME& st)
{
    switch (t.kind)
    {
    case Kind::Literal:
        return t.literal;
    case Kind::Day:
        return Pad(st.wDay, t.width >= 2 ? 2 : 1);
    case Kind::DayName:
    {
        const std::string name = kDayNames[st.wDayOfWeek % 7];
        return t.width == 3 ? name.substr(0, 3) : name;
    }
    case Kind::Month:
        return Pad(st.wMonth, t.width >= 2 ? 2 : 1);
    case Kind::MonthName:
    {
        // Month 1 maps to index 0 and 12 to index 11; the remainder keeps the index inside the
        // table even for month 0.
        const std::string name = kMonthNames[(st.wMonth + 11) % 12];
        return t.width == 3 ? name.substr(0, 3) : name;
    }
    case Kind::Year:
        // Two letters or fewer show the year without its century: 2005 is "05" for "yy" and "5"
        // for "y". Longer runs show it whole.
        if (t.width <= 2)
            return Pad(st.wYear % 100, t.width);
        return Pad(st.wYear, 1);
    case Kind::Hour12:
        // The 12-hour clock has no zero: hours 0 and 12 both show 12, and 13 shows 1.
        return Pad(st.wHour % 12 == 0 ? 12 : st.wHour % 12, t.width >= 2 ? 2 : 1);
    case Kind::Hour24:
        return Pad(st.wHour, t.width >= 2 ? 2 : 1);
    case Kind::Minute:
        return Pad(st.wMinute, t.width >= 2 ? 2 : 1);
    case Kind::Second:
        return Pad(st.wSecond, t.width >= 2 ? 2 : 1);
    case Kind::AmPm:
    {
        const std::string s = st.wHour < 12 ? LocaleValue(LOCALE_S1159, "AM") : LocaleValue(LOCALE_S2359, "PM");
        return t.width == 1 ? s.substr(0, 1) : s;
    }
    }
    return {};
}

std::string Text(const Picker& p)
{
    std::string out;
    for (const Token& t : p.tokens)
        out += Render(t, p.value);
    return out;
}

bool IsField(const Token& t)
{
    return t.kind != Kind::Literal;
}

int FirstField(const Picker& p)
{
    for (std::size_t i = 0; i < p.tokens.size(); ++i)
        if (IsField(p.tokens[i]))
            return static_cast<int>(i);
    return -1;
}

// Rebuilds the tokens after a change of format or style. The focused index is kept if it still
// lands on a field, else it moves to the first one. Digits typed so far are dropped, as they
// belonged to the old layout. It stores the text without announcing a change; a caller that needs
// the presenter told calls NotifyChange itself.
void Reformat(HWND hwnd, Picker& p)
{
    p.tokens = Parse(p.format.empty() ? DefaultFormat(StyleOf(hwnd)) : p.format);
    if (p.field < 0 || p.field >= static_cast<int>(p.tokens.size()) ||
        !IsField(p.tokens[static_cast<std::size_t>(p.field)]))
        p.field = FirstField(p);
    p.typed.clear();
    StoreWindowText(hwnd, Text(p));
}

void Shown(HWND hwnd, Picker& p)
{
    StoreWindowText(hwnd, Text(p));
    NotifyChange(hwnd, Change::State);
}

// Looks the state up again instead of taking it from the caller, so a window that has lost its
// state sends nothing. With the box clear the notice carries GDT_NONE and a zeroed date.
void NotifyDateChange(HWND hwnd)
{
    Picker* p = StateOf<Picker>(hwnd);
    if (p == nullptr)
        return;
    NMDATETIMECHANGE nm{};
    nm.dwFlags = p->checked ? GDT_VALID : GDT_NONE;
    if (p->checked)
        nm.st = p->value;
    SendNotify(hwnd, DTN_DATETIMECHANGE, &nm.nmhdr);
}

// The value with the focused field stepped by delta (wrapping within the
// field, as a picker's fields do) or set to `set` when it is not -1.
SYSTEMTIME Changed(const Picker& p, const Token& t, int delta, int set)
{
    SYSTEMTIME st = p.value;
    // Adding span before the second remainder handles steps below lo, as % keeps the sign in C++.
    // In a 31-day month, 31 + 1 gives 1 and 1 - 1 gives 31; the month itself does not move.
    auto wrap = [](int v, int lo, int hi)
    {
        const int span = hi - lo + 1;
        return lo + ((v - lo) % span + span) % span;
    };
    switch (t.kind)
    {
    case Kind::Day:
    case Kind::DayName:
    {
        const int dim = DaysIn(st.wMonth, st.wYear);
        // A typed day past the end of the month is cut to its last day: 31 in April becomes 30.
        st.wDay = static_cast<WORD>(set >= 0 ? std::clamp(set, 1, dim) : wrap(st.wDay + delta, 1, dim));
        break;
    }
    case Kind::Month:
    case Kind::MonthName:
        st.wMonth = static_cast<WORD>(set >= 0 ? std::clamp(set, 1, 12) : wrap(st.wMonth + delta, 1, 12));
        // The day must exist in the new month: 31 January stepped to February becomes 29 in 2024
        // and 28 in 2023. The year case does the same for 29 February.
        st.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysIn(st.wMonth, st.wYear)));
        break;
    case Kind::Year:
    {
        // Years stop at the limits instead of wrapping. A year typed into a short field keeps the
        // current century: 31 typed over 2024 gives 2031.
        int year = set >= 0 ? set : st.wYear + delta;
        if (set >= 0 && t.width <= 2)
            year = (st.wYear / 100) * 100 + set % 100;
        st.wYear = static_cast<WORD>(std::clamp<int>(year, kMinYear, kMaxYear));
        st.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysIn(st.wMonth, st.wYear)));
        break;
    }
    case Kind::Hour12:
    case Kind::Hour24:
        if (set >= 0)
        {
            // A typed 12-hour value stays in its half of the day: 4 typed at 15:00 gives 16:00,
            // and 12 typed in the morning gives hour 0. Stepping instead wraps over all 24 hours,
            // so 11 AM plus one is 12 PM.
            if (t.kind == Kind::Hour12)
                st.wHour = static_cast<WORD>((set % 12) + (st.wHour >= 12 ? 12 : 0));
            else
                st.wHour = static_cast<WORD>(std::clamp(set, 0, 23));
        }
        else
            st.wHour = static_cast<WORD>(wrap(st.wHour + delta, 0, 23));
        break;
    case Kind::Minute:
        st.wMinute = static_cast<WORD>(set >= 0 ? std::clamp(set, 0, 59) : wrap(st.wMinute + delta, 0, 59));
        break;
    case Kind::Second:
        st.wSecond = static_cast<WORD>(set >= 0 ? std::clamp(set, 0, 59) : wrap(st.wSecond + delta, 0, 59));
        break;
    case Kind::AmPm:
        // There are only two halves, so a step in either direction swaps them: 9:00 becomes 21:00
        // and back.
        st.wHour = static_cast<WORD>((st.wHour + 12) % 24);
        break;
    case Kind::Literal:
        break;
    }
    // Any of the date parts may have moved, so the weekday is worked out after them all.
    st.wDayOfWeek = DayOfWeek(st.wYear, st.wMonth, st.wDay);
    return ClampToRange(p, st);
}

// A change a person made: kept, shown and told to the parent. A picker
// without a date gets one (its check box is set) as the person edits it.
void UserSet(HWND hwnd, Picker& p, const SYSTEMTIME& st)
{
    const bool wasChecked = p.checked;
    // An edit that changes nothing sends no notice, unless the box was clear: then the same date
    // still counts as a change, from no date to this one.
    if (Key(st) == Key(p.value) && wasChecked)
        return;
    // The value is stored and shown before the parent is told, so a parent that asks for the date
    // while handling the notice gets the new one. The state is not touched after the notice, whose
    // receiver may destroy the picker.
    p.value = st;
    p.checked = true;
    Shown(hwnd, p);
    NotifyDateChange(hwnd);
}

void StepField(HWND hwnd, Picker& p, int delta)
{
    if (p.field < 0)
        return;
    // A step ends number entry, so the next digit starts a new number.
    p.typed.clear();
    UserSet(hwnd, p, Changed(p, p.tokens[static_cast<std::size_t>(p.field)], delta, -1));
}

// Home and End: sets the focused field to its lowest or highest value through Changed, so the
// range still applies. Year and AM/PM fields have no edge here and are left alone.
void EdgeOfField(HWND hwnd, Picker& p, bool last)
{
    if (p.field < 0)
        return;
    const Token& t = p.tokens[static_cast<std::size_t>(p.field)];
    int value = 0;
    switch (t.kind)
    {
    case Kind::Day:
    case Kind::DayName:
        value = last ? DaysIn(p.value.wMonth, p.value.wYear) : 1;
        break;
    case Kind::Month:
    case Kind::MonthName:
        value = last ? 12 : 1;
        break;
    case Kind::Hour12:
        // Changed keeps the half of the day, so in the afternoon 0 and 11 become hours 12 and 23.
        value = last ? 11 : 0;
        break;
    case Kind::Hour24:
        value = last ? 23 : 0;
        break;
    case Kind::Minute:
    case Kind::Second:
        value = last ? 59 : 0;
        break;
    default:
        return;
    }
    p.typed.clear();
    UserSet(hwnd, p, Changed(p, t, 0, value));
}

// Walks over literals to the next field and stops at either end without wrapping. In "dd.MM.yyyy"
// the fields are tokens 0, 2 and 4, so Right goes from 0 to 2. Typed digits are forgotten even
// when the focus cannot move.
void MoveField(HWND hwnd, Picker& p, int direction)
{
    p.typed.clear();
    for (int i = p.field + direction; i >= 0 && i < static_cast<int>(p.tokens.size()); i += direction)
        if (IsField(p.tokens[static_cast<std::size_t>(i)]))
        {
            p.field = i;
            NotifyChange(hwnd, Change::State);
            return;
        }
}

// Gathers digits and applies the number after each one, without waiting for the field to fill: in
// a day field, 3 then 1 sets the 3rd and then the 31st. Fields shown as words and the AM/PM field
// take no digits.
void TypeDigit(HWND hwnd, Picker& p, char digit)
{
    if (p.field < 0)
        return;
    const Token& t = p.tokens[static_cast<std::size_t>(p.field)];
    if (t.kind == Kind::AmPm || t.kind == Kind::DayName || t.kind == Kind::MonthName)
        return;
    const std::size_t maxDigits = (t.kind == Kind::Year && t.width > 2) ? 4 : 2;
    p.typed += digit;
    // A digit beyond the field's length starts a new number: after 31, a 2 is the day 2, not 312.
    if (p.typed.size() > maxDigits)
        p.typed = std::string(1, digit);
    const int value = std::stoi(p.typed);
    if (t.kind == Kind::Year && t.width > 2 && (value < kMinYear || value > kMaxYear))
        return; // the year applies once it is a year the picker can hold
    // A leading zero is kept in typed but not applied, so 0 then 5 sets 5. Hours, minutes and
    // seconds do accept 0.
    if ((t.kind == Kind::Day || t.kind == Kind::Month) && value == 0)
        return;
    UserSet(hwnd, p, Changed(p, t, 0, value));
}

void SetDropped(HWND hwnd, Picker& p, bool dropped)
{
    // A repeated request ends here, so each opening and closing is announced once. The flag is set
    // before the notice so that its receiver already sees the new state through IsDateTimeDropped.
    if (p.dropped == dropped)
        return;
    p.dropped = dropped;
    NotifyChange(hwnd, Change::State);
    SendSimpleNotify(hwnd, dropped ? DTN_DROPDOWN : DTN_CLOSEUP);
}

// The field under a point of the text, by character cells.
int FieldAt(HWND hwnd, const Picker& p, int x)
{
    // The text starts after the indent, and after the check box if there is one, so the widths are
    // added up from there.
    int left = kTextIndent + ((StyleOf(hwnd) & DTS_SHOWNONE) != 0 ? kCheckBoxWidth : 0);
    int best = -1;
    for (std::size_t i = 0; i < p.tokens.size(); ++i)
    {
        const int width = TextWidthOf(p.font, Render(p.tokens[i], p.value));
        if (IsField(p.tokens[i]))
        {
            // A literal belongs to the field on its left: a click on the first dot of "dd.MM.yyyy"
            // picks the day. A literal before any field goes to the first field, a click past the
            // text to the last one, and -1 means there are no fields.
            best = static_cast<int>(i);
            if (x < left + width)
                return best;
        }
        else if (x < left + width && best >= 0)
            return best;
        left += width;
    }
    return best;
}

// Tests the check box first, then the button at the right edge, then the text, so a point that
// fits two parts goes to the earlier one.
void Click(HWND hwnd, Picker& p, POINT pt)
{
    const DWORD style = StyleOf(hwnd);
    const SIZE size = ClientSize(hwnd);
    if ((style & DTS_SHOWNONE) != 0 && pt.x < kCheckBoxWidth)
    {
        p.checked = !p.checked;
        p.typed.clear();
        Shown(hwnd, p);
        NotifyDateChange(hwnd);
        return;
    }
    if (pt.x >= size.cx - kButtonWidth)
    {
        // With up-down arrows the upper half of the button steps the field up and the lower half
        // down; otherwise the button toggles the drop-down.
        if (HasUpDown(style))
            StepField(hwnd, p, pt.y < size.cy / 2 ? 1 : -1);
        else
            SetDropped(hwnd, p, !p.dropped);
        return;
    }
    const int field = FieldAt(hwnd, p, pt.x);
    if (field >= 0 && field != p.field)
    {
        p.field = field;
        p.typed.clear();
        NotifyChange(hwnd, Change::State);
    }
    if (p.dropped)
        SetDropped(hwnd, p, false);
}

LRESULT Handle(HWND hwnd, Picker& p, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        // The state exists since WM_NCCREATE but holds no date until here; it has to be set before
        // Reformat renders it into the window text.
        GetLocalTime(&p.value);
        p.value.wMilliseconds = 0;
        p.value.wDayOfWeek = DayOfWeek(p.value.wYear, p.value.wMonth, p.value.wDay);
        Reformat(hwnd, p);
        return 0;
    case WM_STYLECHANGED:
        // An explicit format does not depend on the style, so only a picker using its style's
        // format is parsed again.
        if (wParam == static_cast<WPARAM>(GWL_STYLE) && p.format.empty())
            Reformat(hwnd, p);
        return 0;
    case DTM_GETSYSTEMTIME:
    {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (st == nullptr)
            return GDT_ERROR;
        // The clear box counts only while the style has one. With GDT_NONE the caller's record is
        // left unwritten.
        if (!p.checked && (StyleOf(hwnd) & DTS_SHOWNONE) != 0)
            return GDT_NONE;
        *st = p.value;
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME:
    {
        if (wParam == GDT_NONE)
        {
            // Only a picker with a check box can hold no date, so the others refuse.
            if ((StyleOf(hwnd) & DTS_SHOWNONE) == 0)
                return FALSE;
            if (p.checked)
            {
                p.checked = false;
                p.typed.clear();
                Shown(hwnd, p);
            }
            return TRUE;
        }
        if (wParam != GDT_VALID)
            return FALSE;
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // A date outside the range is refused, not moved to the nearest bound as an edit would be.
        if (in == nullptr || !IsValid(*in) || !InRange(p, *in))
            return FALSE;
        p.value = *in;
        p.value.wDayOfWeek = DayOfWeek(in->wYear, in->wMonth, in->wDay);
        p.checked = true;
        p.typed.clear();
        Shown(hwnd, p);
        return TRUE;
    }
    case DTM_GETRANGE:
    {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (out != nullptr)
        {
            // The caller must offer two records; a bound that is not set comes back as zeros.
            out[0] = (p.rangeFlags & GDTR_MIN) != 0 ? p.range[0] : SYSTEMTIME{};
            out[1] = (p.rangeFlags & GDTR_MAX) != 0 ? p.range[1] : SYSTEMTIME{};
        }
        return p.rangeFlags;
    }
    case DTM_SETRANGE:
    {
        const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
        const DWORD flags = static_cast<DWORD>(wParam) & (GDTR_MIN | GDTR_MAX);
        if (flags != 0 && in == nullptr)
            return FALSE;
        // Both bounds are checked before anything is stored, so a refusal leaves the old range
        // whole. With no flags the range is lifted and the pointer may be null.
        if (((flags & GDTR_MIN) != 0 && !IsValid(in[0])) || ((flags & GDTR_MAX) != 0 && !IsValid(in[1])))
            return FALSE;
        p.rangeFlags = flags;
        if ((flags & GDTR_MIN) != 0)
            p.range[0] = in[0];
        if ((flags & GDTR_MAX) != 0)
            p.range[1] = in[1];
        // A date now outside the range moves to the nearer bound: with a minimum of 10 May, 1 May
        // becomes 10 May. The bound's weekday is whatever the caller wrote, so it is worked out
        // again.
        const SYSTEMTIME clamped = ClampToRange(p, p.value);
        if (Key(clamped) != Key(p.value))
        {
            p.value = clamped;
            p.value.wDayOfWeek = DayOfWeek(p.value.wYear, p.value.wMonth, p.value.wDay);
            Shown(hwnd, p);
        }
        return TRUE;
    }
    case DTM_SETFORMATA:
        // Null becomes an empty format, which brings back the one chosen by the style.
        p.format = TextArg(reinterpret_cast<const char*>(lParam));
        Reformat(hwnd, p);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case DTM_GETMONTHCAL:
        return 0;
    case DTM_SETMCCOLOR:
    {
        if (wParam >= 6)
            return static_cast<LRESULT>(CLR_INVALID);
        const COLORREF old = p.mcColors[wParam];
        p.mcColors[wParam] = static_cast<COLORREF>(lParam);
        return old;
    }
    case DTM_GETMCCOLOR:
        return wParam < 6 ? static_cast<LRESULT>(p.mcColors[wParam]) : static_cast<LRESULT>(CLR_INVALID);
    case DTM_SETMCFONT:
        p.mcFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case DTM_GETMCFONT:
        return reinterpret_cast<LRESULT>(p.mcFont);
    case DTM_CLOSEMONTHCAL:
        SetDropped(hwnd, p, false);
        return 0;
    case DTM_GETIDEALSIZE:
    {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (size == nullptr)
            return FALSE;
        const int box = (StyleOf(hwnd) & DTS_SHOWNONE) != 0 ? kCheckBoxWidth : 0;
        // Measures the text as it is now, so the answer can change with the date when the format
        // spells out month or day names.
        size->cx = box + 2 * kTextIndent + TextWidthOf(p.font, Text(p)) + kButtonWidth;
        size->cy = p.font.metrics.height + 8;
        return TRUE;
    }
    case WM_SETTEXT:
        return FALSE; // the text is the date's
    case WM_SETFONT:
        p.font.Set(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(p.font.font);
    case WM_GETDLGCODE:
        // Without these codes a dialog would use the arrow keys to move between its controls, and
        // the fields could not be stepped.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        SendSimpleNotify(hwnd, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        p.typed.clear();
        if (p.dropped)
            SetDropped(hwnd, p, false);
        // Closing the drop-down sends DTN_CLOSEUP, whose receiver may have destroyed the window.
        if (IsWindow(hwnd))
            SendSimpleNotify(hwnd, NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // Taking the focus sends notices too, so the state is fetched again before the click is
        // used; it is null if the picker is gone.
        if (Picker* now = StateOf<Picker>(hwnd))
            Click(hwnd, *now, PointArg(lParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down opens the drop-down; other system keys go on to the default procedure so that
        // menus and window shortcuts keep working.
        if (wParam == VK_DOWN && !HasUpDown(StyleOf(hwnd)))
        {
            SetDropped(hwnd, p, true);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_UP:
        case VK_ADD:
            StepField(hwnd, p, 1);
            return 0;
        case VK_DOWN:
        case VK_SUBTRACT:
            StepField(hwnd, p, -1);
            return 0;
        case VK_LEFT:
            MoveField(hwnd, p, -1);
            return 0;
        case VK_RIGHT:
            MoveField(hwnd, p, 1);
            return 0;
        case VK_HOME:
            EdgeOfField(hwnd, p, false);
            return 0;
        case VK_END:
            EdgeOfField(hwnd, p, true);
            return 0;
        case VK_SPACE:
            if ((StyleOf(hwnd) & DTS_SHOWNONE) != 0)
            {
                p.checked = !p.checked;
                p.typed.clear();
                Shown(hwnd, p);
                NotifyDateChange(hwnd);
            }
            return 0;
        case VK_F4:
            if (!HasUpDown(StyleOf(hwnd)))
                SetDropped(hwnd, p, !p.dropped);
            return 0;
        case VK_ESCAPE:
        case VK_RETURN:
            // Escape and Enter are used up only while there is a drop-down to close.
            if (p.dropped)
            {
                SetDropped(hwnd, p, false);
                return 0;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    case WM_CHAR:
        if (wParam >= '0' && wParam <= '9')
            TypeDigit(hwnd, p, static_cast<char>(wParam));
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The state is a bare pointer in the window's extra bytes, with nothing to tell its type. The
// class name is checked first, as another control's state would otherwise be read as a Picker.
// Null for a window of another class or one with no state.
Picker* PickerOf(HWND hwnd)
{
    char name[32] = {};
    if (GetClassNameA(hwnd, name, sizeof(name)) == 0 || lstrcmpiA(name, DATETIMEPICK_CLASSA) != 0)
        return nullptr;
    return StateOf<Picker>(hwnd);
}

} // namespace

bool IsDateTimeDropped(HWND picker)
{
    const Picker* p = PickerOf(picker);
    return p != nullptr && p->dropped;
}

// Takes a date chosen outside the control, such as from a presenter's calendar, as an edit by a
// person: the parent gets DTN_DATETIMECHANGE if it differs, then DTN_CLOSEUP if the picker was
// dropped. The time parts of date replace the old ones as well. False means nothing was changed.
bool ChooseDate(HWND picker, const SYSTEMTIME& date)
{
    Picker* p = PickerOf(picker);
    if (p == nullptr || !IsValid(date) || !InRange(*p, date))
        return false;
    SYSTEMTIME st = date;
    st.wDayOfWeek = DayOfWeek(st.wYear, st.wMonth, st.wDay);
    p->typed.clear();
    UserSet(picker, *p, st);
    // The parent may have destroyed the picker while handling the change, so it is looked up again
    // before closing.
    if (Picker* now = PickerOf(picker))
        SetDropped(picker, *now, false);
    return true;
}

LRESULT CALLBACK DateTimeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handle sees no message before the state exists. WM_NCDESTROY reaches its default branch, and
    // RunProc frees the state afterwards.
    return RunProc<Picker>(hwnd, msg, wParam, lParam, [&](Picker& p) { return Handle(hwnd, p, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
