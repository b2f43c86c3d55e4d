// Components, controls and the window plumbing under them: creation under
// the parking window, the subclassing procedure, the notices a parent hands
// back to the control that sent them, colours, focus and keys.
#include "vcl/Controls.h"

#include <algorithm>
#include <map>

#include "VisualInternal.h"
#include "vcl/Forms.h"

namespace vcl
{
namespace
{

constexpr const char* kControlProperty = "vcl.control";
constexpr const char* kParkingClass = "TParkingWindow";

thread_local LANGID t_language = 1049;
thread_local HWND t_parking = nullptr;
int g_nextId = 1000;

HWND Parking()
{
    if (t_parking == nullptr || !IsWindow(t_parking))
    {
        RegisterLibraryClass(kParkingClass);
        t_parking = CreateWindowExA(0, kParkingClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    return t_parking;
}

bool SameText1251(const AnsiString& a, const AnsiString& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

} // namespace

// ------------------------------------------------------------ language

void SetTextLanguage(LANGID language)
{
    t_language = language;
}

LANGID TextLanguage()
{
    return t_language;
}

const char* TextIn(const char* russian, const char* english)
{
    return t_language == 1049 ? russian : english;
}

TShiftState KeyShiftState()
{
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0)
        s |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0)
        s |= ssRight;
    return s;
}

void RegisterLibraryClass(const char* className, UINT classStyle, HBRUSH background)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(nullptr, className, &existing))
        return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = className;
    wc.hbrBackground = background != nullptr ? background : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassExA(&wc);
}

// ----------------------------------------------------------- component

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_ != nullptr)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    *alive_ = false;
    while (!components_.empty())
    {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_ != nullptr)
        owner_->Remove(this);
}

void TComponent::Remove(TComponent* component)
{
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end())
        components_.erase(it);
}

void TComponent::SetName(const AnsiString& name)
{
    name_ = name;
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const AnsiString& name) const
{
    for (TComponent* c : components_)
        if (SameText1251(c->Name(), name))
            return c;
    return nullptr;
}

bool TComponent::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Tag")
    {
        SetTag(StrToInt(value));
        return true;
    }
    return false;
}

// ------------------------------------------------------------- control

TControl::TControl(TComponent* owner, const TCreateParams& params)
    : TComponent(owner), color_(params.color), defaultColor_(params.color)
{
    const bool child = (params.style & WS_CHILD) != 0;
    HWND parent = child ? Parking() : params.owner;
    HMENU id = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(g_nextId++)) : nullptr;
    handle_ =
        CreateWindowExA(params.exStyle, params.className, "", params.style, 0, 0, 0, 0, parent, id, nullptr, nullptr);
    if (handle_ == nullptr)
        throw Exception(AnsiString("Cannot make a window of the class ") + params.className);
    SetPropA(handle_, kControlProperty, reinterpret_cast<HANDLE>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::Proc)));
    visible_ = (params.style & WS_VISIBLE) != 0 || child;
    font_->OnChange = [this]
    {
        if (handle_ != nullptr)
        {
            SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), TRUE);
            ApplyColors();
        }
    };
}

TControl::~TControl()
{
    font_->OnChange = nullptr;
    // A container freeing its controls has let go of them first: one that
    // still holds this control lives on, and learns it left once its
    // window is gone (a scrolling one takes its range without it).
    TWinControl* const parent = parent_;
    if (parent_ != nullptr)
    {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto& tabs = parent_->tabList_;
        tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
        parent_ = nullptr;
    }
    if (handle_ != nullptr)
    {
        HWND h = handle_;
        Detach();
        DestroyWindow(h);
    }
    if (brush_ != nullptr)
        DeleteObject(brush_);
    if (parent != nullptr)
        parent->ControlsChanged();
}

void TControl::Detach()
{
    if (handle_ == nullptr)
        return;
    SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    RemovePropA(handle_, kControlProperty);
    RemovePropA(handle_, kComponentNameProperty);
    handle_ = nullptr;
}

TControl* TControl::FromHandle(HWND hwnd)
{
    return hwnd != nullptr ? static_cast<TControl*>(GetPropA(hwnd, kControlProperty)) : nullptr;
}

LRESULT CALLBACK TControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TControl* c = FromHandle(hwnd);
    if (c == nullptr)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return c->WndProc(msg, wParam, lParam);
}

LRESULT TControl::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = previous_;
    HWND h = handle_;
    if (h == nullptr)
        return 0;
    if (msg == WM_NCDESTROY)
    {
        // The window goes with its parent: the control stays, windowless.
        Detach();
        return CallWindowProcA(previous, h, msg, wParam, lParam);
    }
    return CallWindowProcA(previous, h, msg, wParam, lParam);
}

LRESULT TControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_COMMAND:
        if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child != nullptr && child != this)
            return child->Command(HIWORD(wParam));
        break;
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (TControl* child = header != nullptr ? FromHandle(header->hwndFrom) : nullptr;
            child != nullptr && child != this)
            return child->Notify(header);
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
        if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)); child != nullptr)
        {
            if (HBRUSH b = child->CtlColor(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(b);
        }
        break;
    case WM_SIZE:
    {
        LRESULT r = DefaultHandler(msg, wParam, lParam);
        auto alive = AliveToken();
        Realign();
        if (*alive)
            OnResize(this);
        return r;
    }
    case WM_MOUSEMOVE:
        if (OnMouseMove)
        {
            auto alive = AliveToken();
            OnMouseMove(this, KeyShiftState(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            if (!*alive)
                return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    {
        clickArmed_ = msg == WM_LBUTTONDOWN;
        if (OnMouseDown)
        {
            auto alive = AliveToken();
            OnMouseDown(this, msg == WM_LBUTTONDOWN ? mbLeft : mbRight, KeyShiftState(), GET_X_LPARAM(lParam),
                        GET_Y_LPARAM(lParam));
            if (!*alive)
                return 0;
        }
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    {
        auto alive = AliveToken();
        LRESULT r = DefaultHandler(msg, wParam, lParam);
        if (!*alive)
            return r;
        if (OnMouseUp)
        {
            OnMouseUp(this, msg == WM_LBUTTONUP ? mbLeft : mbRight, KeyShiftState(), GET_X_LPARAM(lParam),
                      GET_Y_LPARAM(lParam));
            if (!*alive)
                return r;
        }
        if (msg == WM_LBUTTONUP && clickArmed_ && ClicksFromMouse())
        {
            clickArmed_ = false;
            Click();
        }
        return r;
    }
    case WM_LBUTTONDBLCLK:
    {
        auto alive = AliveToken();
        LRESULT r = DefaultHandler(msg, wParam, lParam);
        if (*alive && !DoubleClicksFromNotice())
            OnDblClick(this);
        return r;
    }
    default:
        break;
    }
    return DefaultHandler(msg, wParam, lParam);
}

void TControl::Click()
{
    OnClick(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    const bool windowed = dynamic_cast<TWinControl*>(this) != nullptr;
    if (TWinControl* old = parent_; old != nullptr)
    {
        auto& siblings = old->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto& tabs = old->tabList_;
        tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
        old->ControlsChanged();
    }
    parent_ = parent;
    if (parent_ != nullptr)
    {
        parent_->controls_.push_back(this);
        if (windowed)
            parent_->tabList_.push_back(this);
    }
    if (handle_ != nullptr)
    {
        HWND host = parent_ != nullptr && parent_->Handle() != nullptr ? parent_->Handle() : Parking();
        if ((GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) != 0)
            ::SetParent(handle_, host);
        ShowWindow(handle_, visible_ ? SW_SHOWNA : SW_HIDE);
    }
    if (parent_ != nullptr && parentColor_)
        SetColor(parent_->Color());
    if (parent_ != nullptr)
    {
        parent_->Realign();
        parent_->ControlsChanged();
    }
}

namespace
{
RECT WindowRectInParent(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    HWND parent = GetParent(h);
    if (parent != nullptr && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0)
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
} // namespace

int TControl::Left() const
{
    return handle_ != nullptr ? WindowRectInParent(handle_).left : 0;
}

int TControl::Top() const
{
    return handle_ != nullptr ? WindowRectInParent(handle_).top : 0;
}

int TControl::Width() const
{
    if (handle_ == nullptr)
        return 0;
    RECT r = WindowRectInParent(handle_);
    return r.right - r.left;
}

int TControl::Height() const
{
    if (handle_ == nullptr)
        return 0;
    RECT r = WindowRectInParent(handle_);
    return r.bottom - r.top;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (handle_ != nullptr)
        MoveWindow(handle_, left, top, std::max(0, width), std::max(0, height), TRUE);
    if (parent_ != nullptr)
        parent_->ControlsChanged();
}

TRect TControl::ClientRect() const
{
    RECT r{};
    if (handle_ != nullptr)
        GetClientRect(handle_, &r);
    return TRect(r);
}

int TControl::ClientWidth() const
{
    return ClientRect().Width();
}

int TControl::ClientHeight() const
{
    return ClientRect().Height();
}

void TControl::SetClientWidth(int width)
{
    SetWidth(Width() - ClientWidth() + width);
}

void TControl::SetClientHeight(int height)
{
    SetHeight(Height() - ClientHeight() + height);
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_ != nullptr)
        parent_->Realign();
}

void TControl::Realign()
{
    auto* self = dynamic_cast<TWinControl*>(this);
    if (self == nullptr || handle_ == nullptr)
        return;
    TRect area = ClientRect();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient})
    {
        for (TControl* c : self->controls_)
        {
            if (c->align_ != pass || !c->Visible())
                continue;
            switch (pass)
            {
            case alTop:
                c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
                area.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
                area.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
                area.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
                area.Right -= c->Width();
                break;
            default:
                c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                break;
            }
        }
    }
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (handle_ != nullptr)
        ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
    if (parent_ != nullptr)
    {
        parent_->Realign();
        parent_->ControlsChanged();
    }
}

bool TControl::Showing() const
{
    return handle_ != nullptr && IsWindowVisible(handle_) && (parent_ == nullptr || parent_->Showing());
}

bool TControl::Enabled() const
{
    return handle_ != nullptr && IsWindowEnabled(handle_);
}

void TControl::SetEnabled(bool enabled)
{
    if (handle_ != nullptr)
        EnableWindow(handle_, enabled ? TRUE : FALSE);
}

AnsiString TControl::GetText() const
{
    if (handle_ == nullptr)
        return {};
    int n = GetWindowTextLengthA(handle_);
    AnsiString text(static_cast<std::size_t>(std::max(0, n)) + 1, '\0');
    int got = GetWindowTextA(handle_, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    return text;
}

void TControl::SetText(const AnsiString& text)
{
    if (handle_ != nullptr)
        SetWindowTextA(handle_, text.c_str());
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    parentColor_ = false;
    ApplyColors();
}

void TControl::SetParentColor(bool value)
{
    parentColor_ = value;
    if (value && parent_ != nullptr)
    {
        color_ = parent_->Color();
        ApplyColors();
    }
}

void TControl::ApplyColors()
{
    if (handle_ != nullptr)
        InvalidateRect(handle_, nullptr, TRUE);
}

HBRUSH TControl::CtlColor(HDC dc)
{
    const bool ownColor = color_ != defaultColor_;
    const bool ownFont = font_->Color() != clWindowText;
    if (!ownColor && !ownFont)
        return nullptr;
    const COLORREF back = ColorToRGB(color_);
    SetTextColor(dc, ColorToRGB(font_->Color()));
    SetBkColor(dc, back);
    if (brush_ == nullptr || brushColor_ != back)
    {
        if (brush_ != nullptr)
            DeleteObject(brush_);
        brush_ = CreateSolidBrush(back);
        brushColor_ = back;
    }
    return brush_;
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    POINT p{point.X, point.Y};
    if (handle_ != nullptr)
        ::ClientToScreen(handle_, &p);
    return TPoint{p.x, p.y};
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    POINT p{point.X, point.Y};
    if (handle_ != nullptr)
        ::ScreenToClient(handle_, &p);
    return TPoint{p.x, p.y};
}

void TControl::Invalidate()
{
    if (handle_ != nullptr)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TControl::BringToFront()
{
    if (handle_ != nullptr)
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SetName(const AnsiString& name)
{
    TComponent::SetName(name);
    if (handle_ != nullptr)
        SetPropA(handle_, kComponentNameProperty, reinterpret_cast<HANDLE>(const_cast<char*>(Name().c_str())));
}

bool TControl::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Visible")
        SetVisible(internal::BoolValue(value));
    else if (name == "Enabled")
        SetEnabled(internal::BoolValue(value));
    else if (name == "Color")
        SetColor(internal::ColorValue(value));
    else if (name == "Font.Color")
        Font().SetColor(internal::ColorValue(value));
    else if (name == "Hint")
        SetHint(value);
    else if (name == "ShowHint")
        SetShowHint(internal::BoolValue(value));
    else if (name == "ParentColor")
        SetParentColor(internal::BoolValue(value));
    else if (name == "Align")
        SetAlign(static_cast<TAlign>(
            internal::EnumValue(value, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})));
    else
        return TComponent::SetPropertyText(name, value);
    return true;
}

// ---------------------------------------------------------- win control

TWinControl::TWinControl(TComponent* owner, const TCreateParams& params) : TControl(owner, params)
{
}

TWinControl::~TWinControl()
{
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
        form->ControlRemoved(this);
    // As in the class library, a container frees the controls it holds.
    while (!controls_.empty())
    {
        TControl* last = controls_.back();
        controls_.pop_back();
        last->parent_ = nullptr;
        delete last;
    }
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

bool TWinControl::CanFocus() const
{
    return Handle() != nullptr && IsWindowVisible(Handle()) && IsWindowEnabled(Handle());
}

void TWinControl::SetFocus()
{
    if (Handle() != nullptr)
        ::SetFocus(Handle());
}

bool TWinControl::Focused() const
{
    return Handle() != nullptr && GetFocus() == Handle();
}

bool TWinControl::TabStop() const
{
    return Handle() != nullptr && (GetWindowLongA(Handle(), GWL_STYLE) & WS_TABSTOP) != 0;
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (Handle() == nullptr)
        return;
    LONG style = GetWindowLongA(Handle(), GWL_STYLE);
    SetWindowLongA(Handle(), GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG>(WS_TABSTOP)));
}

int TWinControl::TabOrder() const
{
    if (Parent() == nullptr)
        return -1;
    const auto& tabs = Parent()->tabList_;
    const auto at = std::find(tabs.begin(), tabs.end(), this);
    return at == tabs.end() ? -1 : static_cast<int>(at - tabs.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (Parent() == nullptr)
        return;
    auto& tabs = Parent()->tabList_;
    const auto at = std::find(tabs.begin(), tabs.end(), this);
    if (at == tabs.end())
        return;
    tabs.erase(at);
    const auto place = static_cast<std::size_t>(std::clamp(order, 0, static_cast<int>(tabs.size())));
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(place), this);
}

TWinControl* TWinControl::FindNextControl(const TWinControl* from, bool backward) const
{
    std::vector<TWinControl*> order;
    auto collect = [&order](auto& self, const TWinControl& parent) -> void
    {
        for (TControl* c : parent.tabList_)
        {
            auto* w = static_cast<TWinControl*>(c);
            order.push_back(w);
            self(self, *w);
        }
    };
    collect(collect, *this);
    const int count = static_cast<int>(order.size());
    if (count == 0)
        return nullptr;
    const auto at = std::find(order.begin(), order.end(), from);
    const int start = at == order.end() ? (backward ? count : -1) : static_cast<int>(at - order.begin());
    auto takes = [this](const TWinControl* w)
    {
        if (!w->TabStop() || !w->CanFocus())
            return false;
        for (const TWinControl* p = w->Parent(); p != nullptr && p != this; p = p->Parent())
            if (p->Handle() == nullptr || !IsWindowVisible(p->Handle()) || !IsWindowEnabled(p->Handle()))
                return false;
        return true;
    };
    for (int step = 1; step <= count; ++step)
    {
        const int i = ((backward ? start - step : start + step) % count + count) % count;
        if (order[static_cast<std::size_t>(i)] != from && takes(order[static_cast<std::size_t>(i)]))
            return order[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void TWinControl::DoEnter()
{
    OnEnter(this);
}

void TWinControl::DoExit()
{
    OnExit(this);
}

bool TWinControl::DoKeyDown(WORD& key, TShiftState shift)
{
    if (!OnKeyDown)
        return true;
    auto alive = AliveToken();
    OnKeyDown(this, key, shift);
    return *alive && key != 0;
}

bool TWinControl::DoKeyPress(char& key)
{
    if (!OnKeyPress)
        return true;
    auto alive = AliveToken();
    OnKeyPress(this, key);
    return *alive && key != 0;
}

bool TWinControl::DoMouseWheel(WPARAM wParam, LPARAM lParam)
{
    const int delta = static_cast<short>(HIWORD(wParam));
    TMouseWheelUpDownEvent& event = delta > 0 ? OnMouseWheelUp : OnMouseWheelDown;
    if (!event)
        return false;
    bool handled = false;
    auto alive = AliveToken();
    const TPoint at = ScreenToClient(TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    event(this, KeyShiftState(), at, handled);
    return !*alive || handled;
}

bool TWinControl::PassDialogKey(WORD key, LPARAM lParam)
{
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)
        return false;
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr || Handle() == nullptr)
        return false;
    MSG msg{};
    msg.hwnd = Handle();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = lParam;
    return form->DialogKey(msg);
}

bool TWinControl::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "TabStop")
        SetTabStop(internal::BoolValue(value));
    else if (name == "TabOrder")
        SetTabOrder(StrToInt(value));
    else
        return TControl::SetPropertyText(name, value);
    return true;
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_SETFOCUS:
    {
        auto alive = AliveToken();
        LRESULT r = DefaultHandler(msg, wParam, lParam);
        if (!*alive)
            return r;
        if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
            form->FocusArrived(this);
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The focus moves first, with the exit chain; a handler that sends
        // it elsewhere keeps the click from happening.
        if (TakesFocusOnClick() && !HasClickFocus() && IsWindowEnabled(Handle()))
        {
            auto alive = AliveToken();
            SetFocus();
            if (!*alive || !HasClickFocus())
                return 0;
        }
        break;
    case WM_KEYDOWN:
    {
        WORD key = static_cast<WORD>(wParam);
        auto alive = AliveToken();
        if (!DoKeyDown(key, KeyShiftState()))
            return 0;
        if (!*alive)
            return 0;
        if (PassDialogKey(key, lParam))
            return 0;
        wParam = key;
        break;
    }
    case WM_KEYUP:
        if (OnKeyUp)
        {
            WORD key = static_cast<WORD>(wParam);
            auto alive = AliveToken();
            OnKeyUp(this, key, KeyShiftState());
            if (!*alive || key == 0)
                return 0;
            wParam = key;
        }
        break;
    case WM_CHAR:
    {
        char key = static_cast<char>(wParam);
        auto alive = AliveToken();
        if (!DoKeyPress(key))
            return 0;
        if (!*alive)
            return 0;
        wParam = static_cast<unsigned char>(key);
        break;
    }
    case WM_MOUSEWHEEL:
        if (DoMouseWheel(wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return TControl::WndProc(msg, wParam, lParam);
}

TCustomForm* GetParentForm(const TControl* control)
{
    TCustomForm* form = nullptr;
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (auto* f = dynamic_cast<const TCustomForm*>(c))
            form = const_cast<TCustomForm*>(f);
    return form;
}

// ---------------------------------------------------------- image list

TImageList::TImageList(TComponent* owner) : TComponent(owner)
{
    handle_ = ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 4, 4);
}

TImageList::~TImageList()
{
    if (handle_ != nullptr)
        ImageList_Destroy(handle_);
}

void TImageList::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    ImageList_SetIconSize(handle_, width, height);
}

int TImageList::Count() const
{
    return ImageList_GetImageCount(handle_);
}

int TImageList::AddResource(HINSTANCE module, int id)
{
    auto bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
    if (bitmap == nullptr)
        return -1;
    int index = AddBitmap(bitmap);
    DeleteObject(bitmap);
    return index;
}

int TImageList::AddBitmap(HBITMAP bitmap)
{
    return ImageList_Add(handle_, bitmap, nullptr);
}

bool TImageList::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Width")
        SetSize(StrToInt(value), height_);
    else if (name == "Height")
        SetSize(width_, StrToInt(value));
    else
        return TComponent::SetPropertyText(name, value);
    return true;
}

} // namespace vcl
