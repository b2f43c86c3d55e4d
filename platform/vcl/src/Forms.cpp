// Forms, frames, the application object and the screen.
#include "vcl/Forms.h"

#include <algorithm>

#include "VisualInternal.h"
#include "vcl/StdCtrls.h"
#include "win32ui/Presenter.h"

namespace vcl
{
namespace
{

constexpr const char* kFormClass = "TForm";
constexpr const char* kFrameClass = "TFrame";
constexpr const char* kScrollBoxClass = "TScrollBox";
constexpr const char* kApplicationClass = "TApplication";
// Sent to a form that frees itself once its handler has returned.
constexpr UINT kReleaseMessage = WM_USER + 0x7F00;

DWORD BorderStyleBits(TFormBorderStyle style, DWORD& ex)
{
    ex = WS_EX_CONTROLPARENT;
    switch (style)
    {
    case bsNone:
        return WS_POPUP;
    case bsSingle:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER;
    case bsDialog:
        ex |= WS_EX_DLGMODALFRAME;
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    case bsToolWindow:
        ex |= WS_EX_TOOLWINDOW;
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
    case bsSizeToolWin:
        ex |= WS_EX_TOOLWINDOW;
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case bsSizeable:
    default:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    }
}

TCreateParams FormParams()
{
    RegisterLibraryClass(kFormClass, CS_DBLCLKS);
    DWORD ex = 0;
    DWORD style = BorderStyleBits(bsSizeable, ex) | WS_CLIPCHILDREN;
    return TCreateParams{kFormClass, style, ex, clBtnFace, Application->Handle()};
}

TCreateParams ContainerParams(const char* className, DWORD style)
{
    RegisterLibraryClass(className);
    return TCreateParams{className, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) | style,
                         WS_EX_CONTROLPARENT, clBtnFace};
}

bool Within(HWND window, HWND root)
{
    for (HWND h = window; h != nullptr; h = GetParent(h))
        if (h == root)
            return true;
    return false;
}

} // namespace

// ----------------------------------------------------------------- form

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner, FormParams(), false)
{
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    if (Application != nullptr && Application->MainForm() == this)
        Application->SetMainForm(nullptr);
}

void TCustomForm::LoadForm(const FormDefinition& definition, const PublishedTable& table)
{
    LoadDefinition(*this, definition, table);
}

void TCustomForm::Loaded()
{
    OnCreate(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyFrame();
}

void TCustomForm::SetBorderIcons(unsigned icons)
{
    borderIcons_ = icons;
    ApplyFrame();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    if (Handle() != nullptr)
        SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::ApplyFrame()
{
    if (Handle() == nullptr)
        return;
    const int width = ClientWidth(), height = ClientHeight();
    DWORD ex = 0;
    DWORD bits = BorderStyleBits(borderStyle_, ex);
    if (!(borderIcons_ & biMinimize) || !(borderIcons_ & biSystemMenu))
        bits &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
    if (!(borderIcons_ & biMaximize) || !(borderIcons_ & biSystemMenu))
        bits &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
    if (!(borderIcons_ & biSystemMenu))
        bits &= ~static_cast<DWORD>(WS_SYSMENU);
    LONG s = GetWindowLongA(Handle(), GWL_STYLE);
    // The style bits are unsigned (the popup bit is the sign bit of a LONG).
    const LONG frame = static_cast<LONG>(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                                            WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME));
    SetWindowLongA(Handle(), GWL_STYLE, (s & ~frame) | static_cast<LONG>(bits));
    // The stay-on-top band is the window's place, kept across a new frame.
    const LONG topmost = GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST;
    SetWindowLongA(Handle(), GWL_EXSTYLE, static_cast<LONG>(ex) | topmost);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetClientWidth(width);
    SetClientHeight(height);
}

void TCustomForm::PlaceOnScreen()
{
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int roomW = work.right - work.left, roomH = work.bottom - work.top;
    int w = Width(), h = Height();
    int left = Left(), top = Top();
    // A form larger than the work area is cut down to it and scrolls its
    // controls, so that each of them, its buttons among them, can be
    // reached; it stands at the work area's top left.
    const bool larger = w > roomW || h > roomH;
    if (larger)
    {
        // Cut one way, it grows the other way by the scroll bar it gets,
        // where the work area has the room: its controls keep all of their
        // room beside the bar.
        if (w > roomW && h <= roomH)
            h = std::min(h + GetSystemMetrics(SM_CYHSCROLL), roomH);
        else if (h > roomH && w <= roomW)
            w = std::min(w + GetSystemMetrics(SM_CXVSCROLL), roomW);
        w = std::min(w, roomW);
        h = std::min(h, roomH);
    }
    if (position_ != poDesigned && position_ != poDefault)
    {
        RECT area = work;
        HWND over = nullptr;
        if (position_ == poMainFormCenter && Application->MainForm() != nullptr && Application->MainForm() != this)
            over = Application->MainForm()->Handle();
        else if (position_ != poScreenCenter)
            over = GetWindow(Handle(), GW_OWNER);
        if (over != nullptr && IsWindowVisible(over))
            GetWindowRect(over, &area);
        left = area.left + (area.right - area.left - w) / 2;
        top = area.top + (area.bottom - area.top - h) / 2;
        // Centred on a window near an edge, it stays in the work area.
        left = std::max<int>(work.left, std::min<int>(left, work.right - w));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
    }
    else if (larger)
    {
        left = work.left;
        top = work.top;
    }
    if (larger)
        SetAutoScroll(true);
    if (left != Left() || top != Top() || w != Width() || h != Height())
        SetBounds(left, top, w, h);
}

void TCustomForm::FocusFirst()
{
    if (activeControl_ != nullptr && activeControl_->CanFocus())
    {
        activeControl_->SetFocus();
        return;
    }
    if (TWinControl* first = FindNextControl(nullptr, false); first != nullptr)
        first->SetFocus();
    else if (HWND other = GetNextDlgTabItem(Handle(), nullptr, FALSE); other != nullptr)
        ::SetFocus(other);
    else
        ::SetFocus(Handle());
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (Handle() != nullptr)
        SetForegroundWindow(Handle());
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::SetVisible(bool visible)
{
    if (Handle() == nullptr || visible == (IsWindowVisible(Handle()) != FALSE))
        return;
    auto alive = AliveToken();
    if (visible)
    {
        if (!shownOnce_)
        {
            shownOnce_ = true;
            PlaceOnScreen();
        }
        OnShow(this);
        if (!*alive || Handle() == nullptr)
            return;
        TControl::SetVisible(true);
        SetActiveWindow(Handle());
        // A form that comes up with the focus on itself or elsewhere gives
        // it to its first control.
        if (*alive && Handle() != nullptr && (GetFocus() == Handle() || !Within(GetFocus(), Handle())))
            FocusFirst();
    }
    else
    {
        OnHide(this);
        if (!*alive || Handle() == nullptr)
            return;
        TControl::SetVisible(false);
    }
}

int TCustomForm::ShowModal()
{
    if (Handle() == nullptr || modal_ || IsWindowVisible(Handle()))
        throw Exception("Cannot make a visible window modal");
    auto alive = AliveToken();
    HWND self = Handle();
    // The thread's other shown windows wait while the form runs, and come
    // back also when a handler's exception ends the run. A hidden window is
    // left enabled: one shown later, modal over this form, must take input.
    struct Disabled
    {
        HWND self;
        std::vector<HWND> windows;
        void EnableAgain()
        {
            for (HWND w : windows)
                if (IsWindow(w))
                    EnableWindow(w, TRUE);
            windows.clear();
        }
        ~Disabled() { EnableAgain(); }
    } disabled{self, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL
        {
            auto* d = reinterpret_cast<Disabled*>(p);
            if (w != d->self && IsWindowVisible(w) && IsWindowEnabled(w))
            {
                EnableWindow(w, FALSE);
                d->windows.push_back(w);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    modal_ = true;
    modalResult_ = mrNone;
    int result = mrCancel;
    Show();
    for (;;)
    {
        if (!*alive || !IsWindow(self))
            break;
        if (modalResult_ != mrNone)
        {
            // Closing asks the form as Close does; a refusal goes on.
            bool canClose = true;
            OnCloseQuery(this, canClose);
            if (!*alive)
                break;
            if (canClose)
            {
                TCloseAction action = caHide;
                OnClose(this, action);
                if (!*alive)
                    break;
                if (action != caNone)
                {
                    result = modalResult_;
                    break;
                }
            }
            modalResult_ = mrNone;
        }
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        const win32ui::ModalIdleHandler& idle = win32ui::GetModalIdleHandler();
        if (idle && idle(self))
            continue;
        WaitMessage();
    }
    disabled.EnableAgain();
    if (!*alive)
        return result;
    modal_ = false;
    if (Handle() != nullptr)
    {
        TControl::SetVisible(false);
        if (HWND owner = GetWindow(Handle(), GW_OWNER); owner != nullptr && IsWindowVisible(owner))
            SetActiveWindow(owner);
    }
    modalResult_ = result;
    return result;
}

void TCustomForm::Close()
{
    if (modal_)
    {
        modalResult_ = mrCancel;
        return;
    }
    auto alive = AliveToken();
    bool canClose = true;
    OnCloseQuery(this, canClose);
    if (!*alive || !canClose)
        return;
    TCloseAction action = caHide;
    OnClose(this, action);
    if (!*alive)
        return;
    if (action == caHide || action == caFree)
        Hide();
    if (action == caFree && Handle() != nullptr)
        PostMessageA(Handle(), kReleaseMessage, 0, 0);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    activeControl_ = control;
    if (control != nullptr && Handle() != nullptr && IsWindowVisible(Handle()) && control->CanFocus())
        control->SetFocus();
}

namespace
{
// The first shown and enabled button inside root that the test picks.
TButton* FindButton(const TWinControl* root, bool (TButton::*test)() const)
{
    std::vector<const TWinControl*> pending{root};
    while (!pending.empty())
    {
        const TWinControl* c = pending.back();
        pending.pop_back();
        for (int i = 0; i < c->ControlCount(); ++i)
        {
            TControl* child = c->Controls(i);
            if (auto* b = dynamic_cast<TButton*>(child); b != nullptr && (b->*test)() && b->Showing() && b->Enabled())
                return b;
            if (auto* w = dynamic_cast<TWinControl*>(child))
                pending.push_back(w);
        }
    }
    return nullptr;
}
} // namespace

TButton* TCustomForm::DefaultButton() const
{
    return FindButton(this, &TButton::Default);
}

TButton* TCustomForm::CancelButton() const
{
    return FindButton(this, &TButton::Cancel);
}

bool TCustomForm::DialogKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || !Within(msg.hwnd, Handle()))
        return false;
    const WPARAM key = msg.wParam;
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)
        return false;
    HWND focus = GetFocus();
    MSG copy = msg;
    const LRESULT code =
        focus != nullptr ? SendMessageA(focus, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&copy)) : 0;
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    if (key == VK_TAB)
    {
        if (code & DLGC_WANTTAB)
            return false;
        const bool backward = GetKeyState(VK_SHIFT) < 0;
        // The control the focus is in: a combo's edit is its combo's.
        TWinControl* from = nullptr;
        for (HWND h = focus; h != nullptr && h != Handle() && from == nullptr; h = GetParent(h))
            from = dynamic_cast<TWinControl*>(TControl::FromHandle(h));
        if (TWinControl* next = FindNextControl(from, backward); next != nullptr)
        {
            auto alive = next->AliveToken();
            next->SetFocus();
            // A one-line edit Tab lands in has its text selected, as in the
            // system's dialogs, so what is typed replaces the value; a
            // memo's lines are left as they are.
            auto* edit = dynamic_cast<TCustomEdit*>(next);
            if (*alive && edit != nullptr && edit->Focused() &&
                (GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_MULTILINE) == 0)
                SendMessageA(edit->Handle(), EM_SETSEL, 0, -1);
        }
        else if (HWND other = tabList_.empty() ? GetNextDlgTabItem(Handle(), focus, backward) : nullptr)
            ::SetFocus(other);
        return true;
    }
    if (key == VK_RETURN)
    {
        if (auto* focused = dynamic_cast<TButton*>(TControl::FromHandle(focus)))
        {
            focused->Click();
            return true;
        }
        if (TButton* b = DefaultButton())
        {
            b->Click();
            return true;
        }
        return false;
    }
    if (TButton* b = CancelButton())
    {
        b->Click();
        return true;
    }
    return false;
}

void TCustomForm::FocusArrived(TWinControl* target)
{
    // The focus coming back to the control it is on its way to, with no
    // other control reached in between (the window active again after a box
    // that an exit or enter handler showed), changes nothing: the chains
    // already running for it go on.
    if (target == arriving_ && focusSerial_ == arrivingSerial_)
        return;
    const unsigned serial = ++focusSerial_;
    auto alive = AliveToken();
    struct Arriving
    {
        TCustomForm& form;
        std::shared_ptr<LifeFlag> alive;
        TWinControl* control;
        unsigned serial;
        ~Arriving()
        {
            if (!*alive)
                return;
            form.arriving_ = control;
            form.arrivingSerial_ = serial;
        }
    } outer{*this, alive, arriving_, arrivingSerial_};
    arriving_ = target;
    arrivingSerial_ = serial;
    // The cancel button takes the focus without the exit chain: a person
    // leaving the form by Cancel is held by no check of what he leaves
    // behind. The controls left stay entered, so their checks run when the
    // focus goes on from the button to another control.
    if (auto* button = dynamic_cast<TButton*>(target); button != nullptr && button->Cancel())
    {
        activeControl_ = target;
        return;
    }
    // The form's active control is the new one before any exit handler
    // runs: a handler asking for it learns where the focus goes, and a box
    // it shows gives the focus back there, not to the control being left
    // (whose check would run again on the next move of the focus). A handler
    // that takes the focus back makes its control the active one again.
    activeControl_ = target;
    if (entered_ == nullptr)
        entered_ = this;
    // OnExit of the control left and of each of its containers that does
    // not hold the new one, innermost first.
    while (entered_ != nullptr && entered_ != this && !entered_->ContainsControl(target))
    {
        TWinControl* leaving = entered_;
        entered_ = leaving->Parent() != nullptr ? leaving->Parent() : this;
        leaving->DoExit();
        if (!*alive || serial != focusSerial_)
            return;
    }
    // OnEnter of each container of the new control not yet entered,
    // outermost first, then of the control.
    std::vector<TWinControl*> path;
    for (TWinControl* c = target; c != nullptr && c != entered_ && c != this; c = c->Parent())
        path.push_back(c);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        entered_ = *it;
        (*it)->DoEnter();
        if (!*alive || serial != focusSerial_)
            return;
    }
    // Each container that scrolls brings the control into view, the
    // innermost first.
    for (TWinControl* c = target->Parent(); c != nullptr; c = c->Parent())
        if (auto* scrolling = dynamic_cast<TScrollingWinControl*>(c))
            scrolling->ScrollInView(target);
}

void TCustomForm::ControlRemoved(TWinControl* control)
{
    if (entered_ != nullptr && control->ContainsControl(entered_))
        entered_ = control->Parent();
    if (activeControl_ != nullptr && control->ContainsControl(activeControl_))
        activeControl_ = nullptr;
    if (arriving_ != nullptr && control->ContainsControl(arriving_))
        arriving_ = nullptr;
}

LRESULT TCustomForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
    {
        auto alive = AliveToken();
        LRESULT r = DefaultHandler(msg, wParam, lParam);
        if (!*alive)
            return r;
        if (LOWORD(wParam) != WA_INACTIVE)
            OnActivate(this);
        else
            OnDeactivate(this);
        return r;
    }
    case WM_SETFOCUS:
        // The form itself holds no focus: its active control does.
        if (activeControl_ != nullptr && activeControl_->CanFocus())
        {
            activeControl_->SetFocus();
            return 0;
        }
        return DefaultHandler(msg, wParam, lParam);
    case kReleaseMessage:
        delete this;
        return 0;
    default:
        break;
    }
    return TScrollingWinControl::WndProc(msg, wParam, lParam);
}

bool TCustomForm::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "BorderStyle")
        SetBorderStyle(static_cast<TFormBorderStyle>(internal::EnumValue(
            value, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})));
    else if (name == "BorderIcons")
    {
        // Icons named with "+" between them: "biSystemMenu+biMinimize".
        unsigned icons = 0;
        std::size_t start = 0;
        for (;;)
        {
            const std::size_t plus = value.find('+', start);
            const AnsiString one = Trim(value.substr(start, plus == AnsiString::npos ? AnsiString::npos : plus - start));
            if (!one.empty())
                icons |= 1u << internal::EnumValue(one, {"biSystemMenu", "biMinimize", "biMaximize"});
            if (plus == AnsiString::npos)
                break;
            start = plus + 1;
        }
        SetBorderIcons(icons);
    }
    else if (name == "FormStyle")
        SetFormStyle(static_cast<TFormStyle>(internal::EnumValue(value, {"fsNormal", "fsStayOnTop"})));
    else if (name == "Position")
        SetPosition(static_cast<TPosition>(internal::EnumValue(
            value, {"poDesigned", "poDefault", "poScreenCenter", "poMainFormCenter", "poOwnerFormCenter"})));
    else
        return TScrollingWinControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------ frame, scroll box

TFrame::TFrame(TComponent* owner) : TCustomControl(owner, ContainerParams(kFrameClass, 0))
{
}

void TFrame::LoadFrame(const FormDefinition& definition, const PublishedTable& table)
{
    LoadDefinition(*this, definition, table);
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner, ContainerParams(kScrollBoxClass, 0), true)
{
    LONG ex = GetWindowLongA(Handle(), GWL_EXSTYLE);
    SetWindowLongA(Handle(), GWL_EXSTYLE, ex | WS_EX_CLIENTEDGE);
}

// ----------------------------------------------------------- application

TApplication::TApplication() : TComponent(nullptr)
{
}

TApplication::~TApplication()
{
    if (handle_ != nullptr && IsWindow(handle_))
        DestroyWindow(handle_);
}

HWND TApplication::Handle()
{
    // The model may have been started over (tests): the window is made anew.
    if (handle_ == nullptr || !IsWindow(handle_))
    {
        RegisterLibraryClass(kApplicationClass);
        handle_ = CreateWindowExA(0, kApplicationClass, title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                  nullptr);
    }
    return handle_;
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int TApplication::MessageBox(const char* text, const char* caption, UINT flags)
{
    HWND owner = GetActiveWindow();
    if (owner == nullptr)
        owner = Handle();
    return internal::MessageBoxInLanguage(owner, text != nullptr ? text : "",
                                          caption != nullptr ? caption : title_.c_str(), flags);
}

// ---------------------------------------------------------------- screen

TScreen::TScreen() : TComponent(nullptr)
{
}

int TScreen::Width() const
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const
{
    return GetSystemMetrics(SM_CYSCREEN);
}

TCustomForm* TScreen::ActiveForm() const
{
    return dynamic_cast<TCustomForm*>(TControl::FromHandle(GetActiveWindow()));
}

TControl* TScreen::ActiveControl() const
{
    return TControl::FromHandle(GetFocus());
}

namespace
{
std::vector<TCustomForm*> ThreadForms()
{
    std::vector<TCustomForm*> forms;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL
        {
            if (auto* f = dynamic_cast<TCustomForm*>(TControl::FromHandle(w)))
                reinterpret_cast<std::vector<TCustomForm*>*>(p)->push_back(f);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&forms));
    return forms;
}
} // namespace

int TScreen::FormCount() const
{
    return static_cast<int>(ThreadForms().size());
}

TCustomForm* TScreen::Forms(int index) const
{
    std::vector<TCustomForm*> forms = ThreadForms();
    if (index < 0 || index >= static_cast<int>(forms.size()))
        return nullptr;
    return forms[static_cast<std::size_t>(index)];
}

TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

} // namespace vcl
