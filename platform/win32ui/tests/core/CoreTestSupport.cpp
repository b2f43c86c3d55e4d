/*
 * Supplies the core tests with three small window classes, shared logs and a writer of binary
 * dialog templates. The recorder logs each message before acting on it, while the button and the
 * edit answer a few messages themselves and leave the rest to DefWindowProcA. The logs are
 * function-local statics that live as long as the process, so CoreTest::SetUp empties the message
 * and command lists before each test. TemplateBuilder gathers the header and item rows first, and
 * Bytes then writes them out in one pass.
 */
#include "CoreTestSupport.h"

#include <cstring>

namespace coretest
{

namespace
{

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log().push_back(Logged{hwnd, msg, wParam, lParam});
    if (msg == WM_NCCREATE || msg == WM_CREATE)
    {
        // A non-null lpCreateParams is read as a Behaviour in both creation messages, so whoever
        // creates a recorder passes null or a Behaviour that is still alive.
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* b = static_cast<Behaviour*>(cs->lpCreateParams);
        if (msg == WM_CREATE)
            LastCreateParams() = cs->lpCreateParams;
        // FALSE here ends creation before WM_CREATE is sent; -1 from WM_CREATE has the window
        // destroyed. CreateWindowExA returns null either way.
        if (b != nullptr && msg == WM_NCCREATE && b->refuseNcCreate)
            return FALSE;
        if (b != nullptr && msg == WM_CREATE && b->failCreate)
            return -1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_GETDLGCODE:
        // The low four style bits hold the button type, and 1 is BS_DEFPUSHBUTTON. The dialog
        // manager uses this answer to find the default button.
        return DLGC_BUTTON | ((GetWindowLongA(hwnd, GWL_STYLE) & 0xF) == 1 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case 0x00F4: // BM_SETSTYLE
        // Swaps the type bits alone, so WS_TABSTOP, WS_GROUP and the other styles survive a change
        // of default button.
        SetWindowLongA(hwnd, GWL_STYLE, (GetWindowLongA(hwnd, GWL_STYLE) & ~0xF) | static_cast<LONG>(wParam & 0xF));
        return 0;
    case 0x00F0: // BM_GETCHECK
        // The state itself is stored as the property's handle value; a button that was never set
        // has no property and so reads as 0, unchecked.
        return reinterpret_cast<LRESULT>(GetPropA(hwnd, "check"));
    case 0x00F1: // BM_SETCHECK
        SetPropA(hwnd, "check", reinterpret_cast<HANDLE>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_LBUTTONUP:
    case 0x00F5: // BM_CLICK
        SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 0), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_GETDLGCODE:
        return (GetWindowLongA(hwnd, GWL_STYLE) & 4) ? DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL
                                                     : DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
    {
        char text[256];
        GetWindowTextA(hwnd, text, sizeof text);
        std::size_t n = std::strlen(text);
        // Room is needed for the character and a new terminator. At 255 characters the buffer is
        // full and further typing leaves the text as it is.
        if (n + 1 < sizeof text)
        {
            text[n] = static_cast<char>(wParam);
            text[n + 1] = '\0';
        }
        SetWindowTextA(hwnd, text);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void Register(const char* name, WNDPROC proc, int extra)
{
    WNDCLASSEXA probe{};
    // SetUp, MakeTop and MakeChild all come through here, so a class that already exists is left
    // alone.
    if (GetClassInfoExA(nullptr, name, &probe))
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // CS_GLOBALCLASS lets the class be found whichever module handle a window or dialog is created
    // with.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

} // namespace

void*& LastCreateParams()
{
    static void* last = nullptr;
    return last;
}

std::vector<Logged>& Log()
{
    static std::vector<Logged> log;
    return log;
}

std::vector<std::pair<HWND, UINT>> Only(std::initializer_list<UINT> msgs)
{
    std::vector<std::pair<HWND, UINT>> out;
    // Log order decides the result, not the order of msgs; a message listed twice gives its
    // entries twice.
    for (const Logged& l : Log())
        for (UINT m : msgs)
            if (l.msg == m)
                out.emplace_back(l.hwnd, l.msg);
    return out;
}

void RegisterClasses()
{
    Register("CoreRecorder", RecorderProc, 16);
    Register("CoreButton", ButtonProc, 0);
    Register("CoreEdit", EditProc, 0);
}

void CoreTest::SetUp()
{
    ModelTest::SetUp();
    RegisterClasses();
    Log().clear();
    Commands().clear();
}

HWND MakeTop(const char* text, DWORD style, HWND owner)
{
    RegisterClasses();
    return CreateWindowExA(0, "CoreRecorder", text, style, 100, 100, 400, 300, owner, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, int id, DWORD style, const char* cls)
{
    RegisterClasses();
    return CreateWindowExA(0, cls, "child", WS_CHILD | style, 10, 10, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

TemplateBuilder& TemplateBuilder::Dialog(DWORD style, short x, short y, short cx, short cy, const char* title,
                                         const char* face, WORD points)
{
    // Bytes writes the font fields exactly when DS_SETFONT is set, so giving a face must set the
    // bit too.
    style_ = style | (face != nullptr ? DS_SETFONT : 0);
    x_ = x;
    y_ = y;
    cx_ = cx;
    cy_ = cy;
    title_ = title;
    face_ = face != nullptr ? face : "";
    points_ = points;
    return *this;
}

TemplateBuilder& TemplateBuilder::Item(const char* cls, WORD ordinal, DWORD id, const char* text, DWORD style, short x,
                                       short y, short cx, short cy)
{
    items_.push_back(ItemRow{cls != nullptr ? cls : "", ordinal, id, text != nullptr ? text : "", style, x, y, cx, cy});
    return *this;
}

void TemplateBuilder::Word(std::vector<BYTE>& b, WORD w) const
{
    // Low byte first, as the template format wants: 0x1234 becomes 34 12.
    b.push_back(static_cast<BYTE>(w & 0xFF));
    b.push_back(static_cast<BYTE>(w >> 8));
}

void TemplateBuilder::Dword(std::vector<BYTE>& b, DWORD d) const
{
    Word(b, static_cast<WORD>(d & 0xFFFF));
    Word(b, static_cast<WORD>(d >> 16));
}

void TemplateBuilder::Text(std::vector<BYTE>& b, const char* s) const
{
    // Widening through unsigned char keeps characters above 0x7F from being sign-extended into
    // 0xFFxx.
    for (; *s != '\0'; ++s)
        Word(b, static_cast<unsigned char>(*s));
    Word(b, 0);
}

std::vector<BYTE> TemplateBuilder::Bytes() const
{
    std::vector<BYTE> b;
    if (extended_)
    {
        // Version 1 and the 0xFFFF mark tell a reader that this is the extended layout; the plain
        // one begins with the style at once.
        Word(b, 1);
        Word(b, 0xFFFF);
        Dword(b, 0);
        Dword(b, 0);
        Dword(b, style_);
    }
    else
    {
        Dword(b, style_);
        Dword(b, 0);
    }
    Word(b, static_cast<WORD>(items_.size()));
    Word(b, static_cast<WORD>(x_));
    Word(b, static_cast<WORD>(y_));
    Word(b, static_cast<WORD>(cx_));
    Word(b, static_cast<WORD>(cy_));
    Word(b, 0); // menu
    Word(b, 0); // class
    Text(b, title_.c_str());
    if (style_ & DS_SETFONT)
    {
        Word(b, points_);
        if (extended_)
        {
            Word(b, 400);
            b.push_back(0);
            b.push_back(1);
        }
        Text(b, face_.c_str());
    }
    for (const ItemRow& it : items_)
    {
        // Each item starts on a DWORD boundary counted from the start of the template: a size of
        // 62 is padded to 64.
        while (b.size() % 4 != 0)
            b.push_back(0);
        if (extended_)
        {
            Dword(b, 0);
            Dword(b, 0);
            Dword(b, it.style);
        }
        else
        {
            Dword(b, it.style);
            Dword(b, 0);
        }
        Word(b, static_cast<WORD>(it.x));
        Word(b, static_cast<WORD>(it.y));
        Word(b, static_cast<WORD>(it.cx));
        Word(b, static_cast<WORD>(it.cy));
        if (extended_)
            Dword(b, it.id);
        else
            Word(b, static_cast<WORD>(it.id));
        if (it.ordinal != 0)
        {
            // 0xFFFF says that a class ordinal follows in place of a name, so a nonzero ordinal
            // wins over cls.
            Word(b, 0xFFFF);
            Word(b, it.ordinal);
        }
        else
            Text(b, it.cls.c_str());
        Text(b, it.text.c_str());
        // The length of the creation data, zero for each item.
        Word(b, 0);
    }
    return b;
}

std::vector<int>& Commands()
{
    static std::vector<int> commands;
    return commands;
}

INT_PTR CALLBACK EndingDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND)
    {
        // Recorded before the id is examined, so commands that leave the dialog open show up as
        // well.
        Commands().push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace coretest
