// The dialog manager: templates in the home binary layout, dialog creation,
// modal runs, the default dialog procedure, keyboard navigation and the
// dialog-item calls.
#include <algorithm>
#include <climits>
#include <cstring>

#include <strings.h>

#include "core/Bridge.h"
#include "core/Model.h"
#include "internal/Codepage.h"
#include "win32ui/Clock.h"
#include "win32ui/Metrics.h"

namespace win32ui::core
{

namespace
{

// The classes a dialog template names by ordinal.
struct PredefinedClass
{
    WORD ordinal;
    const char* name;
};
// Both lookups below read this one table, so a class added here is known by ordinal and by name at
// once.
constexpr PredefinedClass kPredefinedClasses[] = {
    {0x0080, "Button"},  {0x0081, "Edit"},      {0x0082, "Static"},
    {0x0083, "ListBox"}, {0x0084, "ScrollBar"}, {0x0085, "ComboBox"},
};

} // namespace

// On an unknown ordinal the string is left as it was; ParseTemplate then rejects the whole
// template.
bool PredefinedClassName(WORD ordinal, std::string& name)
{
    for (const PredefinedClass& c : kPredefinedClasses)
        if (c.ordinal == ordinal)
        {
            name = c.name;
            return true;
        }
    return false;
}

bool PredefinedClassOrdinal(const char* name, WORD& ordinal)
{
    // The comparison ignores case, as window class names do: "EDIT" and "Edit" both give 0x0081.
    for (const PredefinedClass& c : kPredefinedClasses)
        if (strcasecmp(c.name, name) == 0)
        {
            ordinal = c.ordinal;
            return true;
        }
    return false;
}

namespace
{

// Button and edit messages the dialog manager sends; the controls define
// the public names.
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetCheck = 0x00F1;
constexpr UINT kBmSetStyle = 0x00F4;
constexpr UINT kBmClick = 0x00F5;
constexpr UINT kEmSetSel = 0x00B1;
constexpr WORD kBnClicked = 0;
constexpr DWORD kBsPushButton = 0x0;
constexpr DWORD kBsDefPushButton = 0x1;
// The button's kind is a number in the low four bits, not a set of flags. It has to be masked and
// compared as a whole: 0x50010009 & 0xF is 9, an auto radio button.
constexpr DWORD kBsTypeMask = 0xF;
constexpr DWORD kBsAutoRadioButton = 0x9;

// A font point size of 0x7FFF asks for the message-box font.
constexpr WORD kMessageBoxFontPoints = 0x7FFF;
constexpr int kMessageBoxPoints = 9;

// Scales with rounding to the nearest whole, halves going away from zero. The product is 64 bits
// wide so it cannot overflow, and div must be positive. With 50 * 7 / 4 = 87.5 the result is (350
// + 2) / 4 = 88, and -50 gives -88.
int MulDivRound(int v, int mul, int div)
{
    long long p = static_cast<long long>(v) * mul;
    return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}

// ---------------------------------------------------------------- templates

struct ItemTemplate
{
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    // Wide enough for the 32-bit id of an extended template; a classic one fills just 16 bits.
    DWORD id = 0;
    std::string className;
    std::string text;
    // This points into the caller's template and is not a copy, so the template must stay in
    // memory until the controls have been created.
    const void* data = nullptr; // at the creation data's size word
};

struct DialogTemplate
{
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    bool hasMenu = false;
    std::string menuName;
    WORD menuId = 0;
    std::string className; // empty: the dialog class
    WORD classAtom = 0;
    std::string title;
    bool hasFont = false;
    WORD points = 8;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<ItemTemplate> items;
};

// Reads a template within [p, end) when the size is known; with no known
// size, the template is taken as the caller's word for it.
class Reader
{
public:
    // SIZE_MAX stands for an unknown size and leaves end_ null, which turns the bounds checks off.
    Reader(const BYTE* start, std::size_t size) : p_(start), end_(size == SIZE_MAX ? nullptr : start + size) {}

    // Failure sticks: once it is set, Has answers false and later reads give zeros. Callers can
    // therefore read several fields in a row and check once at the end.
    bool Ok() const { return ok_; }
    bool Has(std::size_t n) const { return ok_ && (end_ == nullptr || static_cast<std::size_t>(end_ - p_) >= n); }

    // Copies byte by byte because a template field need not be aligned for its type. A read past
    // the end gives zero, marks the failure and does not move on.
    template <typename T>
    T Take()
    {
        T v{};
        if (!Has(sizeof v))
            return Fail(), v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    WORD Word() { return Take<WORD>(); }
    DWORD Dword() { return Take<DWORD>(); }
    BYTE Byte() { return Take<BYTE>(); }
    short Short() { return static_cast<short>(Word()); }
    // x, y, cx, cy in dialog units.
    void Box(short& x, short& y, short& cx, short& cy)
    {
        x = Short();
        y = Short();
        cx = Short();
        cy = Short();
    }

    // A NUL-terminated UTF-16 string; an unterminated one fails.
    std::string String()
    {
        std::u16string s;
        for (;;)
        {
            WORD c = Word();
            if (!ok_)
                return {};
            if (c == 0)
                break;
            s.push_back(static_cast<char16_t>(c));
            // A limit for templates of unknown size, where a missing NUL would otherwise send the
            // loop on through memory.
            if (s.size() > 0x10000)
                return Fail(), std::string();
        }
        // Template text is UTF-16, while the window calls used here take 8-bit strings, so it is
        // converted once at this point.
        return internal::Utf16To1251(s.data(), s.size());
    }

    // 0x0000 (none), 0xFFFF then an ordinal, or a string.
    enum class Kind
    {
        None,
        Ordinal,
        Text
    };
    // Looks at the first word without consuming it, since for a string that word is already the
    // first character. The words 0xFFFF 0x0081 give Ordinal with 0x81, a zero word gives None, and
    // "OK" gives Text. A string cut short still returns Text, so callers must check Ok as well.
    Kind SzOrOrd(WORD& ordinal, std::string& text)
    {
        text.clear();
        if (!Has(2))
            return Fail(), Kind::None;
        WORD first;
        std::memcpy(&first, p_, 2);
        if (first == 0)
        {
            p_ += 2;
            return Kind::None;
        }
        if (first == 0xFFFF)
        {
            p_ += 2;
            ordinal = Word();
            return Kind::Ordinal;
        }
        text = String();
        return Kind::Text;
    }
    // A string, or "#id" for an ordinal as CreateWindow's callers write a
    // resource id (a static control's icon or bitmap); empty for none.
    std::string TextOrOrdinal()
    {
        WORD ordinal = 0;
        std::string text;
        // Resource 101 becomes "#101".
        if (SzOrOrd(ordinal, text) == Kind::Ordinal)
            return "#" + std::to_string(ordinal);
        return text;
    }

    // Padding is worked out from the address itself, not from the distance to the template's
    // start, so the template must begin on a DWORD boundary. An address ending in 6 has a & 3 = 2
    // and skips 2 bytes; one ending in 8 skips none.
    void AlignDword()
    {
        auto a = reinterpret_cast<std::uintptr_t>(p_);
        std::size_t pad = (4 - (a & 3)) & 3;
        if (pad == 0)
            return;
        // The padding after the last item may be cut off.
        if (end_ != nullptr && static_cast<std::size_t>(end_ - p_) < pad)
        {
            // If another item should follow, its first read now fails in the usual way.
            p_ = end_;
            return;
        }
        p_ += pad;
    }
    void Skip(std::size_t n)
    {
        if (!Has(n))
            return Fail();
        p_ += n;
    }
    const BYTE* Here() const { return p_; }
    void Fail() { ok_ = false; }

private:
    const BYTE* p_;
    const BYTE* end_;
    bool ok_ = true;
};

// Walks the template once from front to back, each field's place depending on those before it. On
// false, t may be half filled and must be thrown away.
bool ParseTemplate(const void* data, std::size_t size, DialogTemplate& t)
{
    if (data == nullptr)
        return false;
    Reader r(static_cast<const BYTE*>(data), size);
    WORD count = 0;
    // With fewer than four bytes the template counts as classic, and the first Dword below then
    // fails.
    if (r.Has(4))
    {
        WORD version, signature;
        std::memcpy(&version, static_cast<const BYTE*>(data), 2);
        std::memcpy(&signature, static_cast<const BYTE*>(data) + 2, 2);
        // In a classic template these same four bytes are the style. The pair 1 and 0xFFFF is what
        // marks the extended layout.
        t.extended = version == 1 && signature == 0xFFFF;
    }
    if (t.extended)
    {
        // Steps over the version and signature, which were only peeked at above.
        r.Word();
        r.Word();
        r.Dword(); // help id
        t.exStyle = r.Dword();
        t.style = r.Dword();
    }
    else
    {
        // The classic layout stores style before extended style; the extended layout has them the
        // other way round.
        t.style = r.Dword();
        t.exStyle = r.Dword();
    }
    count = r.Word();
    r.Box(t.x, t.y, t.cx, t.cy);
    if (!r.Ok())
        return false;
    std::string text;
    WORD ord = 0;
    // A menu and then a class follow in every template. Even when absent each takes up a zero
    // word, so both must be read to reach the title.
    switch (r.SzOrOrd(ord, text))
    {
    case Reader::Kind::None:
        break;
    case Reader::Kind::Ordinal:
        t.hasMenu = true;
        t.menuId = ord;
        break;
    case Reader::Kind::Text:
        t.hasMenu = true;
        t.menuName = text;
        break;
    }
    switch (r.SzOrOrd(ord, text))
    {
    case Reader::Kind::None:
        break;
    case Reader::Kind::Ordinal:
        t.classAtom = ord;
        break;
    case Reader::Kind::Text:
        t.className = text;
        break;
    }
    t.title = r.TextOrOrdinal();
    // The font fields exist only when DS_SETFONT is set. Weight, italic and charset belong to the
    // extended layout; reading them from a classic template would eat the start of the face name.
    if (t.style & DS_SETFONT)
    {
        t.hasFont = true;
        t.points = r.Word();
        if (t.extended)
        {
            t.weight = r.Word();
            t.italic = r.Byte();
            t.charset = r.Byte();
        }
        t.face = r.String();
    }
    // Checked before the loop, so that no item is read from a header that was cut short.
    if (!r.Ok())
        return false;
    for (WORD i = 0; i < count; ++i)
    {
        // Every item starts on a DWORD boundary, but the header and the item before it can end
        // anywhere.
        r.AlignDword();
        ItemTemplate it;
        if (t.extended)
        {
            r.Dword(); // help id
            it.exStyle = r.Dword();
            it.style = r.Dword();
            r.Box(it.x, it.y, it.cx, it.cy);
            it.id = r.Dword();
        }
        else
        {
            it.style = r.Dword();
            it.exStyle = r.Dword();
            r.Box(it.x, it.y, it.cx, it.cy);
            // Just 16 bits here against 32 above; a wrong width would shift the class that
            // follows.
            it.id = r.Word();
        }
        if (!r.Ok())
            return false;
        switch (r.SzOrOrd(ord, text))
        {
        case Reader::Kind::None:
            return false; // a control needs a class
        case Reader::Kind::Ordinal:
            if (!PredefinedClassName(ord, it.className))
                return false;
            break;
        case Reader::Kind::Text:
            // String gives back empty text when it fails, so an unterminated class name also ends
            // here.
            if (text.empty())
                return false;
            it.className = text;
            break;
        }
        it.text = r.TextOrOrdinal();
        // The address is taken before the size word is read, because the control is handed a
        // pointer to that word. The count covers the bytes after it: a size of 6 makes the
        // creation data 8 bytes long in total.
        const BYTE* sizeWord = r.Here();
        WORD extra = r.Word();
        if (!r.Ok())
            return false;
        if (extra > 0)
        {
            it.data = sizeWord;
            r.Skip(extra);
        }
        if (!r.Ok())
            return false;
        t.items.push_back(std::move(it));
    }
    return r.Ok();
}

// The caller must hold the lock and drop the pointer before releasing it, since the data belongs
// to the window. Null means either no such window or one that is not a dialog.
DialogData* DialogLocked(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr ? w->dialog.get() : nullptr;
}

DLGPROC DialogProcOf(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return nullptr;
    LONG_PTR v;
    // The window's extra bytes are asked first, so a procedure a program has put in DWLP_DLGPROC
    // takes effect. The copy in DialogData serves where that slot cannot be read.
    if (PeekExtra(w->extra, DWLP_DLGPROC, v))
        return reinterpret_cast<DLGPROC>(v);
    return w->dialog ? w->dialog->proc : nullptr;
}

// DefDlgProcA clears this slot before calling the dialog procedure and reads it afterwards through
// GetMsgResult.
void SetMsgResult(HWND hwnd, LRESULT value)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w != nullptr)
        PokeExtra(w->extra, DWLP_MSGRESULT, value);
}

LRESULT GetMsgResult(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    // A window destroyed while it handled the message yields 0.
    LRESULT v = 0;
    if (w != nullptr)
        PeekExtra(w->extra, DWLP_MSGRESULT, v);
    return v;
}

// This sends a message into the control's own procedure, so the functions here call it after
// letting go of the lock.
UINT DlgCode(HWND hwnd, WPARAM vk = 0, LPARAM msg = 0)
{
    return static_cast<UINT>(SendMessageA(hwnd, WM_GETDLGCODE, vk, msg));
}

// The controls of a dialog in tab order: children in z-order, and the
// children of a WS_EX_CONTROLPARENT child in its place.
void FlattenLocked(const Window& parent, std::vector<HWND>& out)
{
    for (HWND c : parent.children)
    {
        Window* w = Find(c);
        if (w == nullptr)
            continue;
        // An open container is replaced by its contents: A, panel(B, C), D becomes A, B, C, D. A
        // hidden or disabled one is listed itself instead, which keeps its contents out of the tab
        // order.
        if ((w->exStyle & WS_EX_CONTROLPARENT) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            FlattenLocked(*w, out);
        else
            out.push_back(c);
    }
}

// The walk up stops at the dialog and does not test it. While WM_INITDIALOG runs the dialog is
// usually still hidden, and its controls must count as stops all the same.
bool IsTabStopLocked(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (w == nullptr || !(w->style & WS_TABSTOP) || (w->style & WS_DISABLED) || !(w->style & WS_VISIBLE))
        return false;
    // Inside a hidden or disabled container it is no stop.
    for (Window* p = ParentLocked(w); p != nullptr && !p->dialog; p = ParentLocked(p))
        if (!(p->style & WS_VISIBLE) || (p->style & WS_DISABLED))
            return false;
    return true;
}

// Finds the button that looks like the default now, which may differ from the dialog's defId while
// another push button has the focus. Handles are gathered under the lock and questioned after it.
HWND FindDefButton(HWND dialog)
{
    std::vector<HWND> list;
    {
        Lock lock(M().mutex);
        Window* d = Find(dialog);
        if (d == nullptr)
            return nullptr;
        FlattenLocked(*d, list);
    }
    for (HWND h : list)
        if (DlgCode(h) & DLGC_DEFPUSHBUTTON)
            return h;
    return nullptr;
}

void SetButtonLook(HWND button, DWORD type)
{
    // The last argument asks the button to redraw at once.
    SendMessageA(button, kBmSetStyle, type, TRUE);
}

// A push button with the focus looks like the default one; without a
// push button focused, the dialog's default button looks so again.
void UpdateDefaultButton(HWND dialog, HWND focus)
{
    // defId is only read here; what moves is the look. With OK as default, focusing Cancel takes
    // the look from OK and gives it to Cancel. Moving on to an edit field takes it from Cancel and
    // returns it to OK.
    UINT defId = 0;
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(dialog);
        if (d == nullptr)
            return;
        defId = d->defId;
    }
    const UINT focusCode = focus != nullptr ? DlgCode(focus) : 0;
    HWND shown = FindDefButton(dialog);
    HWND def = defId != 0 ? GetDlgItem(dialog, static_cast<int>(defId)) : nullptr;
    if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
    {
        if (shown != nullptr && shown != focus)
            SetButtonLook(shown, kBsPushButton);
        // A focused button that already has the default look is left alone, which saves a needless
        // redraw.
        if (!(focusCode & DLGC_DEFPUSHBUTTON))
            SetButtonLook(focus, kBsDefPushButton);
        return;
    }
    if (shown != nullptr && shown != def)
        SetButtonLook(shown, kBsPushButton);
    // The stored id may name a control that is no push button, so its code is checked before it is
    // given a button style.
    if (def != nullptr && (DlgCode(def) & DLGC_UNDEFPUSHBUTTON))
        SetButtonLook(def, kBsDefPushButton);
}

void DlgSetFocus(HWND dialog, HWND control)
{
    if (control == nullptr)
        return;
    // Arriving in an edit field selects all of its text, so typing replaces it. The range 0 to -1
    // means everything.
    if (DlgCode(control) & DLGC_HASSETSEL)
        SendMessageA(control, kEmSetSel, 0, -1);
    SetFocus(control);
    // Comes after the focus change, so the default look follows the control just focused.
    UpdateDefaultButton(dialog, control);
}

void SaveFocus(HWND dialog)
{
    HWND focus = GetFocus();
    Lock lock(M().mutex);
    DialogData* d = DialogLocked(dialog);
    // If the focus is outside the dialog, the control remembered earlier is kept.
    if (d != nullptr && focus != nullptr && IsDescendantLocked(dialog, focus))
        d->lastFocus = focus;
}

// Tries in turn the remembered control, a focus already inside the dialog, the first tab stop, and
// last the dialog itself.
void RestoreFocus(HWND dialog)
{
    HWND saved = nullptr;
    bool inside = false;
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(dialog);
        if (d == nullptr)
            return;
        // The remembered control may have been destroyed or moved elsewhere since, so it must
        // still belong to this dialog.
        if (d->lastFocus != nullptr && IsDescendantLocked(dialog, d->lastFocus))
            saved = d->lastFocus;
        HWND focus = CurrentThread()->focus;
        inside = focus != nullptr && IsDescendantLocked(dialog, focus);
    }
    if (saved != nullptr)
    {
        if (GetFocus() != saved)
            SetFocus(saved);
        return;
    }
    if (inside)
        return;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (first != nullptr)
        DlgSetFocus(dialog, first);
    else
        SetFocus(dialog);
}

LRESULT DefaultDialogHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_ERASEBKGND:
    {
        // The dialog sends the colour question to itself, so its own procedure can supply the
        // brush before the default one does.
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageA(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        if (brush != nullptr)
        {
            RECT r;
            GetClientRect(hwnd, &r);
            gdi::Fill(reinterpret_cast<HDC>(wParam), r, brush);
        }
        return 1;
    }
    case WM_SHOWWINDOW:
        // The focus is noted as the dialog hides, for RestoreFocus to use when it comes back.
        if (!wParam)
            SaveFocus(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            RestoreFocus(hwnd);
        else
            SaveFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(hwnd);
        return 0;
    case DM_SETDEFID:
    {
        {
            Lock lock(M().mutex);
            DialogData* d = DialogLocked(hwnd);
            if (d == nullptr)
                return FALSE;
            // The new id is stored even when the look must wait. It then shows once the focus
            // leaves the push buttons.
            d->defId = static_cast<UINT>(wParam);
        }
        HWND focus = GetFocus();
        UINT focusCode = focus != nullptr && IsChild(hwnd, focus) ? DlgCode(focus) : 0;
        // While a push button has the focus it keeps the default look.
        if (!(focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            UpdateDefaultButton(hwnd, nullptr);
        return TRUE;
    }
    case DM_GETDEFID:
    {
        UINT id = 0;
        {
            Lock lock(M().mutex);
            DialogData* d = DialogLocked(hwnd);
            if (d != nullptr)
                id = d->defId;
        }
        // An id set explicitly wins over a button that merely looks like the default. The answer
        // for id 1 has 1 in the low word and DC_HASDEFID in the high word; a plain 0 means there
        // is none.
        if (id != 0)
            return MAKELONG(id, DC_HASDEFID);
        if (HWND def = FindDefButton(hwnd))
            return MAKELONG(GetDlgCtrlID(def), DC_HASDEFID);
        return 0;
    }
    case WM_NEXTDLGCTL:
    {
        HWND target;
        // The low word of lParam decides how wParam is read: as the handle to focus, or as a
        // direction where non-zero means back.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        // A handle from outside the dialog is ignored, so the message cannot carry the focus
        // elsewhere.
        if (target != nullptr && (target == hwnd || IsChild(hwnd, target)))
            DlgSetFocus(hwnd, target);
        return 0;
    }
    case WM_GETFONT:
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(hwnd);
        return d != nullptr ? reinterpret_cast<LRESULT>(d->font) : 0;
    }
    case WM_SETFONT:
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(hwnd);
        // Setting the same font again must change nothing: deleting the owned font here would
        // destroy the one still in use. A new font stays the sender's property, hence ownsFont
        // becomes false.
        if (d != nullptr && reinterpret_cast<HFONT>(wParam) != d->font)
        {
            if (d->ownsFont)
                gdi::DeleteFont(d->font);
            d->font = reinterpret_cast<HFONT>(wParam);
            d->ownsFont = false;
        }
        return 0;
    }
    case WM_CLOSE:
    {
        // Closing is turned into the Cancel command, and the dialog procedure decides what
        // follows; nothing is destroyed here. A disabled Cancel button makes the close have no
        // effect.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel == nullptr || IsWindowEnabled(cancel))
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, kBnClicked), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_INITDIALOG:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The owner a modal run disabled, handed back once to be enabled again.
HWND TakeDisabledOwner(HWND dialog)
{
    Lock lock(M().mutex);
    DialogData* d = DialogLocked(dialog);
    if (d == nullptr)
        return nullptr;
    HWND owner = d->disabledOwner;
    // EndDialog usually takes the owner first and RunModalLoop asks again afterwards. Clearing it
    // makes the second call find nothing.
    d->disabledOwner = nullptr;
    return owner;
}

bool IsAutoRadio(HWND hwnd)
{
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & kBsTypeMask) == kBsAutoRadioButton;
}

} // namespace

void DialogDestroyed(HWND hwnd)
{
    HFONT font = nullptr;
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(hwnd);
        if (d == nullptr || !d->ownsFont)
            return;
        font = d->font;
        // Clearing the ownership under the lock means that a second call cannot delete the font
        // twice.
        d->font = nullptr;
        d->ownsFont = false;
    }
    gdi::DeleteFont(font);
}

// Parses, sizes and places the window, then creates it hidden, attaches the dialog data, makes the
// controls, sends WM_INITDIALOG and shows it last. Handlers run during several of these steps and
// may destroy the dialog, hence the repeated IsWindow checks.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* tpl, std::size_t size, HWND parent, DLGPROC proc,
                              LPARAM param, bool modal)
{
    EnsureSystemClasses();
    DialogTemplate t;
    // A template passed by pointer comes without a size; if it lies in a known resource, the
    // reader can still be given a bound.
    if (size == SIZE_MAX)
        size = KnownResourceSize(tpl);
    if (!ParseTemplate(tpl, size, t))
    {
        SetLastError(1812); // ERROR_RESOURCE_DATA_NOT_FOUND: no usable template
        return nullptr;
    }
    if (parent != nullptr && !IsWindow(parent))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    const int points = t.points == kMessageBoxFontPoints ? kMessageBoxPoints : t.points;
    // Base units are the pixel size of an average character. A horizontal dialog unit is a quarter
    // of the width and a vertical one an eighth of the height, which is where the 4 and 8 below
    // come from.
    const SIZE bu =
        t.hasFont ? DialogBaseUnits(points) : SIZE{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // Such a dialog sits inside another one. It loses its caption, and WS_EX_CONTROLPARENT lets
    // FlattenLocked take its controls into the outer tab order.
    if (style & DS_CONTROL)
    {
        style &= ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    HWND owner = parent;
    // A modal run has to block the whole top-level window, not just the child that was passed in.
    if (modal && parent != nullptr)
        owner = GetAncestor(parent, GA_ROOT);
    HMENU menu = nullptr;
    if (t.hasMenu && !(style & WS_CHILD))
        menu = gdi::LoadDialogMenu(instance, t.menuName.empty() ? MAKEINTRESOURCEA(t.menuId) : t.menuName.c_str());
    // The template gives the client size. At base units 8 by 16, 200 by 100 dialog units make 400
    // by 200 pixels, and AdjustWindowRectEx then adds the frame around them.
    RECT r{0, 0, MulDivRound(t.cx, bu.cx, 4), MulDivRound(t.cy, bu.cy, 8)};
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // After the adjustment r.left and r.top are zero or negative. Adding them moves the frame
    // outwards, so the client area lands where the template asked.
    POINT pos{MulDivRound(t.x, bu.cx, 4) + r.left, MulDivRound(t.y, bu.cy, 8) + r.top};
    if (!(style & WS_CHILD))
    {
        const RECT work = GetWorkArea();
        // The centre is that of the work area, not of the owner.
        if (style & DS_CENTER)
            pos = POINT{work.left + (work.right - work.left - width) / 2,
                        work.top + (work.bottom - work.top - height) / 2};
        else if (style & DS_CENTERMOUSE)
        {
            POINT c;
            GetCursorPos(&c);
            pos = POINT{c.x - width / 2, c.y - height / 2};
        }
        else if (owner != nullptr && !(style & DS_ABSALIGN))
            ClientToScreen(owner, &pos);
        // Kept in the work area, as at home; one larger than it stands at
        // its top left.
        pos.x = std::max<int>(work.left, std::min<int>(pos.x, work.right - width));
        pos.y = std::max<int>(work.top, std::min<int>(pos.y, work.bottom - height));
    }
    // A class name comes first, then an atom, then the standard dialog class.
    LPCSTR cls = t.className.empty() ? (t.classAtom != 0 ? MAKEINTATOM(t.classAtom) : WC_DIALOG) : t.className.c_str();
    HFONT font =
        t.hasFont ? gdi::CreateDialogFont(t.face.c_str(), points, t.weight, t.italic != 0, t.charset) : nullptr;
    // WS_VISIBLE is held back, so the dialog does not appear before its controls exist and
    // WM_INITDIALOG has been handled. It is applied at the end from t.style.
    HWND dlg = CreateWindowExA(exStyle, cls, t.title.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE), pos.x, pos.y,
                               width, height, owner, menu, instance, reinterpret_cast<LPVOID>(param));
    if (dlg == nullptr)
    {
        gdi::DeleteFont(font);
        return nullptr;
    }
    {
        Lock lock(M().mutex);
        Window* w = Find(dlg);
        if (w == nullptr)
        {
            lock.unlock();
            gdi::DeleteFont(font);
            return nullptr;
        }
        // The dialog data can be attached only once the window exists, so this code hands the
        // procedure over after the messages sent during creation.
        w->dialog = std::make_unique<DialogData>();
        w->dialog->proc = proc;
        w->dialog->modal = modal;
        w->dialog->baseUnits = bu;
        PokeExtra(w->extra, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    }
    // An owner that was already disabled is not recorded, so ending this dialog leaves it
    // disabled. With nested modal dialogs each one gives back just what it took.
    if (modal && owner != nullptr && IsWindowEnabled(owner))
    {
        EnableWindow(owner, FALSE);
        Lock lock(M().mutex);
        if (DialogData* d = DialogLocked(dlg))
            d->disabledOwner = owner;
    }
    if (font != nullptr)
    {
        // The message goes first because its default handling marks the font as not owned. Taking
        // ownership before it would be undone.
        SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        Lock lock(M().mutex);
        if (DialogData* d = DialogLocked(dlg))
        {
            d->font = font;
            d->ownsFont = true;
        }
    }
    UINT defId = 0;
    for (const ItemTemplate& it : t.items)
    {
        // Positions are scaled by the same base units as the dialog. WS_EX_NOPARENTNOTIFY spares
        // the dialog a WM_PARENTNOTIFY for each control created.
        HWND c = CreateWindowExA(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className.c_str(), it.text.c_str(),
                                 it.style | WS_CHILD, MulDivRound(it.x, bu.cx, 4), MulDivRound(it.y, bu.cy, 8),
                                 MulDivRound(it.cx, bu.cx, 4), MulDivRound(it.cy, bu.cy, 8), dlg,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), instance,
                                 const_cast<void*>(it.data));
        // Creating a control runs its procedure and may lead to the dialog's being destroyed.
        if (!IsWindow(dlg))
            return nullptr;
        if (c == nullptr)
        {
            // With DS_NOFAILCREATE the dialog goes on without the control that could not be made.
            if (style & DS_NOFAILCREATE)
                continue;
            // The owner comes back to life with the failed dialog gone.
            HWND disabled = TakeDisabledOwner(dlg);
            // The owner was taken out before this, as it is stored in the dialog's own data.
            DestroyWindow(dlg);
            if (disabled != nullptr)
                EnableWindow(disabled, TRUE);
            // Set last, so that the calls made during the cleanup do not overwrite it.
            SetLastError(1407);
            return nullptr;
        }
        if (font != nullptr)
            SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first default push button in template order sets the id; later ones do not change
        // it.
        if (defId == 0 && (DlgCode(c) & DLGC_DEFPUSHBUTTON))
            defId = it.id;
    }
    {
        Lock lock(M().mutex);
        if (DialogData* d = DialogLocked(dlg))
            d->defId = defId;
    }
    HWND focus = GetNextDlgTabItem(dlg, nullptr, FALSE);
    INT_PTR init = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    if (!IsWindow(dlg))
        return nullptr;
    // A non-zero answer leaves the focus to the dialog manager. The first stop is looked up again,
    // because the handler may have hidden, disabled or added controls. On zero the focus stays
    // where the handler put it.
    if (init)
    {
        focus = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (focus != nullptr)
            DlgSetFocus(dlg, focus);
    }
    // Skipped if the handler has already shown the dialog itself.
    if ((t.style & WS_VISIBLE) && !(GetWindowLongA(dlg, GWL_STYLE) & WS_VISIBLE))
        ShowWindow(dlg, SW_SHOWNORMAL);
    return IsWindow(dlg) ? dlg : nullptr;
}

// Queued messages come first. When the queue is empty, each pass does one further step: show the
// dialog, send the first paint, tell the owner, ask the idle handler, and finally wait. After most
// steps the loop starts over, so new messages and the end flag are noticed quickly.
INT_PTR RunModalLoop(HWND dialog, bool messageBox)
{
    auto t = CurrentThread();
    bool shown = IsWindowVisible(dialog) != FALSE;
    bool painted = false;
    // A dialog that has been destroyed counts as ended too, otherwise the loop would wait for a
    // window that is gone.
    auto ended = [&]
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(dialog);
        return d == nullptr || d->ended;
    };
    auto handle = [&](MSG& msg)
    {
        // The dialog gets the first look, for Tab, arrows, Enter and Escape. IsDialogMessageA has
        // already dispatched what it accepts, so dispatching again would deliver it twice.
        if (!IsDialogMessageA(dialog, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    while (!ended())
    {
        MSG msg;
        // A null window filter takes messages for the thread's other windows too, so they go on
        // painting during the modal run.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                // The quit goes on to the loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                // The dialog has not ended in this case, so unless something else ended it the
                // result stays 0.
                break;
            }
            handle(msg);
            continue;
        }
        if (!shown)
        {
            ShowWindow(dialog, SW_SHOWNORMAL);
            shown = true;
            continue;
        }
        if (!painted)
        {
            // The first paint of a window just shown comes through the
            // loop (and its message filter) as at home.
            painted = true;
            MSG paint{dialog, WM_PAINT, 0, 0, static_cast<DWORD>(GetClock().NowMs()), POINT{}};
            GetCursorPos(&paint.pt);
            handle(paint);
            continue;
        }
        if (!(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG))
            if (HWND owner = GetWindow(dialog, GW_OWNER))
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
        // The owner's WM_ENTERIDLE handler may have ended the dialog; waiting now could then block
        // for nothing.
        if (ended())
            break;
        // Handler and pump are copied under the lock and the handler is called without it, so it
        // is free to use the window calls.
        ModalIdleHandler idle;
        IEventPump* pump;
        {
            Lock lock(M().mutex);
            idle = t->idle;
            pump = t->pump;
        }
        // True means the handler did something, so the queue is looked at again before any
        // waiting.
        if (idle && idle(dialog))
            continue;
        if (!idle && pump == nullptr && messageBox)
        {
            // Nobody to ask: the box answers its default button.
            LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            // A box without a default button is answered with OK.
            WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, kBnClicked),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            continue;
        }
        WaitMessage();
    }
    INT_PTR result = 0;
    {
        Lock lock(M().mutex);
        // If the dialog was destroyed without EndDialog, no result was recorded and 0 is returned.
        if (DialogData* d = DialogLocked(dialog); d != nullptr && d->ended)
            result = d->result;
    }
    // Usually EndDialog has done this already. It matters when the loop was left by WM_QUIT, as
    // the owner would otherwise stay disabled.
    if (HWND owner = TakeDisabledOwner(dialog))
        EnableWindow(owner, TRUE);
    return result;
}

} // namespace win32ui::core

using namespace win32ui::core;

LRESULT DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Cleared so that a result left by an earlier message is not taken for the answer to this one.
    SetMsgResult(hwnd, 0);
    INT_PTR result = 0;
    if (DLGPROC proc = DialogProcOf(hwnd))
        result = proc(hwnd, msg, wParam, lParam);
    // False from the dialog procedure means "not handled". If it destroyed the dialog, the default
    // handling is skipped.
    if (!result && IsWindow(hwnd))
        return DefaultDialogHandling(hwnd, msg, wParam, lParam);
    // For these messages the procedure's return value is itself the answer, such as a brush or an
    // item index. For others a non-zero return means only "handled", and the real answer is read
    // from DWLP_MSGRESULT.
    if ((msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
        msg == WM_CHARTOITEM || msg == WM_INITDIALOG)
        return result;
    return GetMsgResult(hwnd);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param)
{
    // The caller gives no length, so SIZE_MAX goes in and CreateDialogFromTemplate looks for one.
    return CreateDialogFromTemplate(instance, tpl, SIZE_MAX, parent, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    HRSRC res = FindResourceA(instance, templateName, RT_DIALOG);
    if (res == nullptr)
        return nullptr;
    const void* data = LockResource(LoadResource(instance, res));
    return CreateDialogFromTemplate(instance, data, SizeofResource(instance, res), parent, proc, param, false);
}

namespace
{

// EndDialog only marks and hides the dialog; it is destroyed here, after the loop has read the
// result from its data. The value -1 reports that no dialog could be created.
INT_PTR RunDialog(HINSTANCE instance, const void* data, std::size_t size, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND dlg = CreateDialogFromTemplate(instance, data, size, parent, proc, param, true);
    if (dlg == nullptr)
        return -1;
    INT_PTR result = RunModalLoop(dlg, false);
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    return result;
}

} // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tpl, HWND parent, DLGPROC proc, LPARAM param)
{
    return RunDialog(instance, tpl, SIZE_MAX, parent, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    HRSRC res = FindResourceA(instance, templateName, RT_DIALOG);
    if (res == nullptr)
        return -1;
    const void* data = LockResource(LoadResource(instance, res));
    return RunDialog(instance, data, SizeofResource(instance, res), parent, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(dialog);
        if (d == nullptr)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return FALSE;
        }
        // The result is stored in the dialog's data, where the modal loop picks it up later, so
        // the window must outlive this call.
        d->result = result;
        d->ended = true;
    }
    // The owner is enabled before the dialog hides, so that activation
    // (and the focus) can go back to it.
    if (HWND owner = TakeDisabledOwner(dialog))
        EnableWindow(owner, TRUE);
    // The flags leave place, size, order and activation alone; the dialog is just hidden.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The modal loop may be waiting: it looks again.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (msg == nullptr)
        return FALSE;
    // The hook runs before the window test, so it also sees messages that are not for this dialog.
    if (CallMsgFilterA(msg, MSGF_DIALOGBOX))
        return TRUE;
    if (dialog == nullptr || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // TRUE tells the caller that the message is dealt with and must not be dispatched again.
    auto dispatch = [&]
    {
        TranslateMessage(msg);
        DispatchMessageA(msg);
        return TRUE;
    };
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return dispatch();
    // The control that receives the key says which keys it wants for itself; it is given the key
    // and the whole message to decide.
    const UINT code = DlgCode(msg->hwnd, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTMESSAGE)
        return dispatch();
    HWND focus = GetFocus();
    // A focus outside the dialog is treated as none, so moving on starts at the first or last
    // stop.
    if (focus != nullptr && focus != dialog && !IsChild(dialog, focus))
        focus = nullptr;
    if (msg->message == WM_CHAR)
    {
        // The characters of the keys the dialog acts on go nowhere.
        if ((msg->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTCHARS))) ||
            ((msg->wParam == '\r' || msg->wParam == 0x1B) && !(code & DLGC_WANTCHARS)))
            return TRUE;
        return dispatch();
    }
    switch (msg->wParam)
    {
    case VK_TAB:
        // Leaving the switch dispatches the key to the control, as for a multi-line edit that
        // takes tabs.
        if (code & DLGC_WANTTAB)
            break;
        {
            const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            HWND next = GetNextDlgTabItem(dialog, focus, back ? TRUE : FALSE);
            if (next != nullptr)
                DlgSetFocus(dialog, next);
        }
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            break;
        {
            const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
            if (next != nullptr && next != focus)
            {
                DlgSetFocus(dialog, next);
                // Arrow keys in a group of auto radio buttons choose as well as move, so the newly
                // focused one is clicked.
                if ((DlgCode(next) & DLGC_RADIOBUTTON) && IsAutoRadio(next))
                    SendMessageA(next, kBmClick, 0, 0);
            }
        }
        return TRUE;
    case VK_ESCAPE:
    case VK_CANCEL:
        // Sent even if the dialog has no Cancel control; lParam is then null and the procedure
        // still sees IDCANCEL.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, kBnClicked),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    case VK_RETURN:
    {
        const UINT focusCode = focus != nullptr && focus != dialog ? DlgCode(focus) : 0;
        // A focused push button takes Enter ahead of the dialog's default button.
        if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus))
        {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), kBnClicked),
                         reinterpret_cast<LPARAM>(focus));
            return TRUE;
        }
        LRESULT dw = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        HWND def = HIWORD(dw) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(dw)) : nullptr;
        if (def != nullptr)
        {
            // When the default button is disabled, Enter is swallowed and does not fall back to
            // IDOK.
            if (IsWindowEnabled(def))
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(dw), kBnClicked), reinterpret_cast<LPARAM>(def));
        }
        else
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, kBnClicked),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        return TRUE;
    }
    default:
        break;
    }
    return dispatch();
}

HWND GetDlgItem(HWND dialog, int id)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(dialog);
    if (w == nullptr)
        return nullptr;
    // Only direct children are searched, in z-order, so a control inside a nested panel is not
    // found and the first of two equal ids wins.
    for (HWND c : w->children)
        if (Window* cw = Find(c); cw != nullptr && static_cast<int>(cw->id) == id)
            return c;
    SetLastError(1421); // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size)
{
    // Done before the lookup, so a missing control leaves the caller an empty string.
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c != nullptr ? SetWindowTextA(c, text) : FALSE;
}

// Accepts spaces, an optional minus when signed, digits and more spaces, and nothing else. Since 0
// is also a valid number, translated is what tells success from failure. The text " -12 " read as
// signed gives v = 12 and returns 0xFFFFFFF4.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated != nullptr)
        *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    char text[64];
    const int n = GetWindowTextA(c, text, sizeof text);
    // A full buffer may hold text that was cut off, and a cut number would read as a wrong one.
    if (n >= static_cast<int>(sizeof text) - 1)
        return 0; // longer than any number
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-')
    {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9')
    {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Checked after each digit, so v stays far below the 64-bit limit however many digits
        // follow.
        if (v > 0xFFFFFFFFull)
            return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0')
        return 0;
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (translated != nullptr)
        *translated = TRUE;
    if (negative)
        return static_cast<UINT>(0u - static_cast<UINT>(v));
    return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits can read two ways: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" when not.
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    // A 0 may come from the control or mean that there is no such control.
    return c != nullptr ? SendMessageA(c, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return FALSE;
    // TRUE is returned once the control is found, whatever it makes of the message.
    SendMessageA(c, kBmSetCheck, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c != nullptr ? static_cast<UINT>(SendMessageA(c, kBmGetCheck, 0, 0)) : 0;
}

// Clears the buttons from first to last and checks one of them. If check lies outside that range,
// they all end up cleared.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // Collected first and messaged afterwards, since a button's procedure may call back into the
    // window functions.
    std::vector<std::pair<HWND, int>> buttons;
    {
        Lock lock(M().mutex);
        Window* w = Find(dialog);
        if (w == nullptr)
            return FALSE;
        for (HWND c : w->children)
            if (Window* cw = Find(c))
            {
                int id = static_cast<int>(cw->id);
                if (id >= first && id <= last)
                    buttons.emplace_back(c, id);
            }
    }
    for (auto& [h, id] : buttons)
        SendMessageA(h, kBmSetCheck, id == check ? 1 : 0, 0);
    return TRUE;
}

// Walks the flattened control list from the given control, round the end if need be, to the next
// tab stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    Lock lock(M().mutex);
    Window* d = Find(dialog);
    if (d == nullptr)
        return nullptr;
    std::vector<HWND> list;
    FlattenLocked(*d, list);
    if (list.empty())
        return nullptr;
    const long n = static_cast<long>(list.size());
    long start = -1;
    if (control != nullptr && control != dialog)
    {
        // A control that is not in the list leaves start at -1 and is treated like no control at
        // all.
        auto it = std::find(list.begin(), list.end(), control);
        if (it != list.end())
            start = it - list.begin();
    }
    if (start < 0)
    {
        // From nothing: the first stop, or the last one going back.
        for (long i = 0; i < n; ++i)
        {
            HWND h = list[previous ? n - 1 - i : i];
            if (IsTabStopLocked(h))
                return h;
        }
        return nullptr;
    }
    // The last step comes back to the starting control, so a lone tab stop is its own successor.
    for (long step = 1; step <= n; ++step)
    {
        // Adding n * 2 keeps the value positive before the remainder is taken. With n = 4, start 0
        // and one step back this is (0 - 1 + 8) % 4 = 3, the last control.
        long i = previous ? (start - step + n * 2) % n : (start + step) % n;
        if (IsTabStopLocked(list[i]))
            return list[i];
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    Lock lock(M().mutex);
    Window* d = Find(dialog);
    if (d == nullptr)
        return nullptr;
    if (control == nullptr || !IsDescendantLocked(dialog, control))
    {
        std::vector<HWND> list;
        FlattenLocked(*d, list);
        return list.empty() ? nullptr : list.front();
    }
    Window* c = Find(control);
    Window* parent = ParentLocked(c);
    if (parent == nullptr)
        return control;
    // Groups are formed among the children of the control's own parent, not across the flattened
    // dialog.
    const std::vector<HWND>& sib = parent->children;
    const long n = static_cast<long>(sib.size());
    const long at = std::find(sib.begin(), sib.end(), control) - sib.begin();
    auto groupStart = [&](long i)
    {
        Window* w = Find(sib[i]);
        return w != nullptr && (w->style & WS_GROUP);
    };
    // Walks back to the nearest control with WS_GROUP, or to the first sibling, and then forward
    // to the next WS_GROUP. With WS_GROUP on siblings 0, 2 and 5, control 3 lies in the group 2 to
    // 4, so first = 2, end = 5 and size = 3.
    long first = at;
    while (first > 0 && !groupStart(first))
        --first;
    long end = first + 1;
    while (end < n && !groupStart(end))
        ++end;
    const long size = end - first;
    auto usable = [&](long i)
    {
        Window* w = Find(sib[i]);
        return w != nullptr && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
    };
    // Going forward from sibling 4 in a group of 2 to 4, off is 2 and (2 + 1) % 3 = 0 leads round
    // to sibling 2. The control itself is not tried; it is returned below if no other is usable.
    for (long step = 1; step < size; ++step)
    {
        long off = at - first;
        long i = first + (previous ? (off - step + size * 2) % size : (off + step) % size);
        if (usable(i))
            return sib[i];
    }
    return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    SIZE bu;
    {
        Lock lock(M().mutex);
        DialogData* d = DialogLocked(dialog);
        if (d == nullptr)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return FALSE;
        }
        // These are the units fixed when the dialog was created, so a rectangle mapped later
        // matches the controls made from the template.
        bu = d->baseUnits;
    }
    // At base units 8 by 16, a right edge of 50 becomes 100 pixels and a bottom edge of 14 becomes
    // 28.
    rect->left = MulDivRound(rect->left, bu.cx, 4);
    rect->right = MulDivRound(rect->right, bu.cx, 4);
    rect->top = MulDivRound(rect->top, bu.cy, 8);
    rect->bottom = MulDivRound(rect->bottom, bu.cy, 8);
    return TRUE;
}

// The width is in the low word and the height in the high word, which is how
// CreateDialogFromTemplate unpacks them.
LONG GetDialogBaseUnits()
{
    // The system font's cell: what a template without DS_SETFONT measures in.
    return MAKELONG(8, 16);
}

namespace win32ui
{

// Goes by the attached dialog data and not by the window class, so a dialog still inside its
// CreateWindowExA call is not yet counted as one.
bool IsDialogWindow(HWND hwnd)
{
    Lock lock(M().mutex);
    return DialogLocked(hwnd) != nullptr;
}

} // namespace win32ui
