// The parts of the edit panel base that do not depend on the record class:
// the marks' own paint, the number and date readings, the texts.
#include "kit/DlgEditBase.h"

#include "kit/InvalidPaint.h"
#include "kit/Vocabulary.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace korrin::edit
{
namespace
{
DebugSink g_debugSink = nullptr;

bool IsControlChar(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return (code >= 1 && code <= 32) || code == 127;
}

// The text of a window as typed, trimmed and with the locale's separator.
std::string NumberText(HWND control)
{
    return WithLocaleSeparator(TrimControlChars(WindowText(control), true, true));
}
} // namespace

DebugSink SetDebugSink(DebugSink sink)
{
    DebugSink previous = g_debugSink;
    g_debugSink = sink;
    return previous;
}

void DebugLog(const std::string& line)
{
    if (g_debugSink)
        g_debugSink(line);
}

std::string Text(unsigned id)
{
    return korrin::Text(id);
}

std::string TrimControlChars(const std::string& text, bool leading, bool trailing)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (leading)
        while (begin < end && IsControlChar(text[begin]))
            ++begin;
    if (trailing)
        while (end > begin && IsControlChar(text[end - 1]))
            --end;
    return text.substr(begin, end - begin);
}

bool RunsUnderWine()
{
    static const bool underWine = []
    {
        HMODULE system = GetModuleHandleA("ntdll.dll");
        return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
    }();
    return underWine;
}

std::string ClassNameOf(HWND window)
{
    if (window == nullptr)
        return {};
    char name[256] = {};
    const int length = GetClassNameA(window, name, static_cast<int>(sizeof(name)));
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

bool NeedsOwnPaint(HWND control)
{
    const std::string name = ClassNameOf(control);
    if (strcasecmp(name.c_str(), "SysDateTimePick32") == 0)
        return !RunsUnderWine();
    return strcasecmp(name.c_str(), "ComboBox") == 0 || strcasecmp(name.c_str(), "Button") == 0;
}

char DecimalSeparator()
{
    const lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && conventions->decimal_point[0] ? conventions->decimal_point[0]
                                                                                      : '.';
}

std::string WithLocaleSeparator(const std::string& text)
{
    const char separator = DecimalSeparator();
    const char other = separator == '.' ? ',' : '.';
    std::string result = text;
    const std::size_t at = result.find(other);
    if (at != std::string::npos)
        result[at] = separator;
    return result;
}

void ShowError(HWND owner, const std::string& text)
{
    MessageBoxA(owner, text.c_str(), Text(TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
}

std::string FillIn(const std::string& format, const std::string& argument)
{
    std::string result = format;
    const std::size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, argument);
    return result;
}

std::string WindowText(HWND window)
{
    if (window == nullptr)
        return {};
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int read = GetWindowTextA(window, text.data(), length + 1);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

void SetStyleBits(HWND window, LONG bits, bool on)
{
    if (window == nullptr)
        return;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, on ? (style | bits) : (style & ~bits));
}

double LooseNumber(HWND control)
{
    if (control == nullptr)
        return -1;
    const std::string text = WindowText(control);
    if (text.empty())
        return -1;
    return std::atof(WithLocaleSeparator(text).c_str());
}

namespace
{
// The whole text of the control as one number, read by parse (strtod or
// strtof); 0 and false for an empty text or one with anything after it.
template <class Number, class Parse>
bool WholeNumber(HWND control, Number* value, Parse parse)
{
    if (value == nullptr)
        return false;
    *value = 0;
    if (control == nullptr)
        return false;
    const std::string text = NumberText(control);
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = parse(text.c_str(), &end);
    return end == text.c_str() + text.size();
}
} // namespace

bool StrictNumber(HWND control, double* value)
{
    return WholeNumber(control, value, [](const char* text, char** end) { return std::strtod(text, end); });
}

bool StrictNumber(HWND control, float* value)
{
    return WholeNumber(control, value, [](const char* text, char** end) { return std::strtof(text, end); });
}

bool ParseDate(const std::string& text, SYSTEMTIME* out)
{
    if (out == nullptr)
        return false;
    *out = SYSTEMTIME{};
    if (text.empty())
    {
        GetSystemTime(out);
        return true;
    }
    const std::size_t last = text.rfind('-');
    if (last == std::string::npos || last == 0)
        return false;
    const std::size_t before = text.rfind('-', last - 1);
    if (before == std::string::npos)
        return false;
    out->wYear = static_cast<WORD>(std::atoi(text.substr(0, before).c_str()));
    out->wMonth = static_cast<WORD>(std::atoi(text.substr(before + 1, last - before - 1).c_str()));
    out->wDay = static_cast<WORD>(std::atoi(text.substr(last + 1).c_str()));
    return true;
}

std::string DateText(HWND picker)
{
    if (picker == nullptr)
        return {};
    SYSTEMTIME date{};
    SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    char text[32] = {};
    std::snprintf(text, sizeof(text), "%04d%c%02d%c%02d", date.wYear, '-', date.wMonth, '-', date.wDay);
    return text;
}

bool SetPickerDate(HWND picker, const std::string& text)
{
    if (picker == nullptr)
        return false;
    SYSTEMTIME date{};
    if (ParseDate(text, &date))
        return SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date)) != 0;
    return SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0) != 0;
}

std::string FixedText(double value, int precision)
{
    if (precision < 0)
        precision = 0;
    char text[512] = {};
    std::snprintf(text, sizeof(text), "%.*f", precision, value);
    return text;
}

HBRUSH ButtonFaceBrush()
{
    static const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    return face;
}
} // namespace korrin::edit

// ------------------------------------------------------------ a mark

InvalidField::InvalidField(HWND control, HWND focus, std::string message)
    : m_control(control), m_focus(focus), m_message(std::move(message))
{
    m_ownPaint = m_control != nullptr && korrin::edit::NeedsOwnPaint(m_control);
    if (m_ownPaint)
    {
        const LONG_PTR previous =
            SetWindowLongPtrA(m_control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InvalidField::InvalidFieldWndProc));
        SetPropA(m_control, korrin::edit::OLD_PROC_PROP, reinterpret_cast<HANDLE>(previous));
        SetWindowLongPtrA(m_control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    if (m_control)
        InvalidateRect(m_control, nullptr, TRUE);
}

InvalidField::~InvalidField()
{
    // A control destroyed meanwhile put its procedure back itself.
    if (m_control == nullptr || !IsWindow(m_control))
        return;
    if (m_ownPaint)
    {
        SetWindowLongPtrA(m_control, GWLP_USERDATA, 0);
        if (HANDLE previous = GetPropA(m_control, korrin::edit::OLD_PROC_PROP))
            SetWindowLongPtrA(m_control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(m_control, korrin::edit::OLD_PROC_PROP);
    }
    InvalidateRect(m_control, nullptr, TRUE);
}

LRESULT CALLBACK InvalidField::InvalidFieldWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (GetWindowLongPtrA(window, GWLP_USERDATA) == 0)
        return 0;
    if (message == WM_PAINT)
    {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PaintInvalidControl(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, korrin::edit::OLD_PROC_PROP));
    if (message == WM_DESTROY)
    {
        if (previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, korrin::edit::OLD_PROC_PROP);
    }
    return previous ? CallWindowProcA(previous, window, message, wparam, lparam) : 0;
}
