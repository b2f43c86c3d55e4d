// Components and controls of the VCL surface on the window model.
//
// Every control is a window of the model, made with CreateWindowExA of the
// system class it stands on ("Edit", "Button", "SysTreeView32", ...) or of a
// class of this library ("TPanel", "TStringGrid", ...), and subclassed
// through GWLP_WNDPROC, as the class library subclasses the system's
// controls: the control's WndProc sees every message first. A control is
// made hidden under a parking window and moves under its parent when it is
// given one, so its state always lives in its window.
//
// The event order is the class library's:
// - The exit chain: focus moving from A to B fires OnExit on A, then on each
//   container of A that does not hold B (innermost first), then OnEnter on
//   each container of B that did not hold A (outermost first) and on B, all
//   before the click that moved the focus. A handler may move the focus
//   again; the chain then stops and the click does not happen.
// - Keys by reference: OnKeyDown may change or clear the virtual key,
//   OnKeyPress the character; 0 swallows it.
// - Changes made in code fire their events (Checked, ItemIndex, Text), and
//   setting the value a control already has fires nothing.
// A handler may destroy the control whose event runs: controls read their
// state again after each event.
//
// Properties are member functions (P() and SetP(value)); events are public
// delegates (vcl/Delegate.h). Everything runs on the thread that made the
// control.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commctrl.h"
#include "vcl/Classes.h"
#include "vcl/Delegate.h"
#include "vcl/Graphics.h"
#include "windows.h"

namespace vcl
{

// The flag behind a component's alive token. A type of this library's
// own: the shared count of a std::shared_ptr<bool> is a template every
// library of the process may instantiate, and the dynamic linker may bind
// ours to another library's copy, built without type information.
struct LifeFlag
{
    bool value = true;
    explicit operator bool() const { return value; }
    LifeFlag& operator=(bool v)
    {
        value = v;
        return *this;
    }
};

class TComponent;
class TControl;
class TWinControl;
class TCustomForm;

// ---------------------------------------------------------------- events

enum TShiftStateFlag
{
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
using TShiftState = unsigned;

enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle,
};

using TNotifyEvent = Delegate<void(TObject* Sender)>;
using TKeyEvent = Delegate<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = Delegate<void(TObject* Sender, char& Key)>;
using TMouseEvent = Delegate<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = Delegate<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelUpDownEvent = Delegate<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// The modifier keys held now (GetKeyState).
TShiftState KeyShiftState();

// ------------------------------------------------------------ the language

// The language of the calling thread's texts: forms loaded from their
// definitions take each text in it, and the library's own texts (the
// buttons of message dialogs) follow it. 1049 (Russian) unless set; any
// other language gives the English texts.
void SetTextLanguage(LANGID language);
LANGID TextLanguage();
// The text of the thread's language out of the two a definition gives.
const char* TextIn(const char* russian, const char* english);

// ----------------------------------------------------------- components

// A component owns the components made with it as owner and frees them
// (last made first) when it goes. Its name is what forms bind by.
class TComponent : public TPersistent
{
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name (case ignored), or null.
    TComponent* FindComponent(const AnsiString& name) const;

    // Sets a property by its name from the text of a form definition;
    // false for a name the class does not know. A value that does not
    // parse raises EConvertError.
    virtual bool SetPropertyText(const AnsiString& name, const AnsiString& value);

    // Set while the object is alive; a caller that fires an event holds a
    // copy and looks again afterwards.
    std::shared_ptr<LifeFlag> AliveToken() const { return alive_; }

protected:
    // Called when the definition of the owner is fully loaded.
    virtual void Loaded() {}
    friend class FormLoader;

private:
    void Remove(TComponent* component);

    TComponent* owner_ = nullptr;
    AnsiString name_;
    int tag_ = 0;
    std::vector<TComponent*> components_;
    std::shared_ptr<LifeFlag> alive_ = std::make_shared<LifeFlag>();
};

// ------------------------------------------------------------- controls

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient,
};

// What a control is made of: the window class and styles. A control of a
// library class gets it registered once.
struct TCreateParams
{
    const char* className = "";
    DWORD style = 0;
    DWORD exStyle = 0;
    // The colour the class draws with by itself: a WM_CTLCOLOR* answer is
    // given only for another colour.
    TColor color = clBtnFace;
    // A top-level window's owner; child windows start under the parking
    // window.
    HWND owner = nullptr;
};

class TControl : public TComponent
{
public:
    TControl(TComponent* owner, const TCreateParams& params);
    ~TControl() override;

    // The window; null once it was destroyed with its parent.
    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The control of a window of this library, or null.
    static TControl* FromHandle(HWND hwnd);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect(Left(), Top(), Left() + Width(), Top() + Height()); }
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TRect ClientRect() const;
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown window.
    bool Showing() const;
    bool Enabled() const;
    virtual void SetEnabled(bool enabled);

    // The window text: a button's or label's caption, an edit's text.
    AnsiString Caption() const { return GetText(); }
    void SetCaption(const AnsiString& text) { SetText(text); }
    virtual AnsiString GetText() const;
    virtual void SetText(const AnsiString& text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont& Font() { return *font_; }
    const TFont& Font() const { return *font_; }
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }

    // Client to screen and back.
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;
    void Invalidate();
    void Repaint() { Invalidate(); }
    void Refresh() { Invalidate(); }
    void BringToFront();

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;
    void SetName(const AnsiString& name) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The colours a WM_CTLCOLOR* answer gives this control: its font colour
    // on its colour. Answers the brush, or null to leave the system's.
    virtual HBRUSH CtlColor(HDC dc);

protected:
    // Every message of the window, first. The default runs the control's
    // own handling and then the window's procedure it subclassed.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);
    // A WM_COMMAND or WM_NOTIFY the parent received from this control.
    virtual LRESULT Command(WORD code)
    {
        (void)code;
        return 0;
    }
    virtual LRESULT Notify(NMHDR* header)
    {
        (void)header;
        return 0;
    }
    virtual void Click();
    void ApplyColors();
    // Resizes the children that have an alignment.
    void Realign();

    // Library classes that make their own clicks from the mouse (panels,
    // labels, forms); the system's controls tell theirs by notice.
    virtual bool ClicksFromMouse() const { return false; }
    // System controls that tell a double click by notice (list boxes, tree
    // and list views): the notice alone fires OnDblClick, once.
    virtual bool DoubleClicksFromNotice() const { return false; }

    friend class TWinControl;

private:
    void Detach();
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    WNDPROC previous_ = nullptr;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = 0;
    AnsiString hint_;
    bool showHint_ = false;
    TAlign align_ = alNone;
    TColor defaultColor_ = clBtnFace;
    bool clickArmed_ = false;
};

// A control that takes the focus and holds others.
class TWinControl : public TControl
{
public:
    TWinControl(TComponent* owner, const TCreateParams& params);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // True for the control itself and every control inside it.
    bool ContainsControl(const TControl* control) const;

    virtual bool CanFocus() const;
    void SetFocus();
    bool Focused() const;
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    // The place among the parent's windowed controls that Tab visits them
    // in: the order they came into the parent unless set. It is apart from
    // which of them is drawn over which.
    int TabOrder() const;
    void SetTabOrder(int order);
    // The next (or, backward, the previous) control inside this one that
    // Tab moves the focus to from the one given (nullptr: from none), round
    // the end: each windowed control followed by the ones inside it, in
    // their tab order; only a tab stop that is shown and enabled, with every
    // parent up to this one, takes it. nullptr when none does.
    TWinControl* FindNextControl(const TWinControl* from, bool backward) const;

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void DoEnter();
    virtual void DoExit();
    // The key events; each answers false when the handler swallowed it.
    virtual bool DoKeyDown(WORD& key, TShiftState shift);
    virtual bool DoKeyPress(char& key);
    // OnMouseWheelUp or OnMouseWheelDown for a WM_MOUSEWHEEL; true when the
    // handler took the turn (or the control went with it).
    bool DoMouseWheel(WPARAM wParam, LPARAM lParam);
    // Enter, Esc and Tab for the form (default and cancel buttons, the next
    // control); true when the form took the key.
    bool PassDialogKey(WORD key, LPARAM lParam);
    // Whether a click on the control moves the focus to it (containers
    // keep the focus where it is).
    virtual bool TakesFocusOnClick() const { return true; }
    // Whether the focus a click would give is there already.
    virtual bool HasClickFocus() const { return Focused(); }
    // A child was placed, moved, resized, shown or hidden, or came or left.
    virtual void ControlsChanged() {}

    friend class TControl;
    friend class TCustomForm;

private:
    std::vector<TControl*> controls_;
    // The windowed ones of controls_, in their tab order.
    std::vector<TControl*> tabList_;
};

// A control of one line of text, a picture, or nothing, that takes no focus.
class TGraphicControl : public TControl
{
public:
    using TControl::TControl;
};

// A container the library paints itself ("TPanel"-like windows).
class TCustomControl : public TWinControl
{
public:
    using TWinControl::TWinControl;
};

// The form a control is on (the outermost form; a frame is no form).
TCustomForm* GetParentForm(const TControl* control);

// ------------------------------------------------------------ image lists

// Pictures of one size for tree and list views, over the model's image
// lists.
class TImageList : public TComponent
{
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);
    int Count() const;
    // A bitmap resource of a module (a PNG embedded with
    // win32ui_add_resources); answers its index, -1 when it does not load.
    int AddResource(HINSTANCE module, int id);
    int AddBitmap(HBITMAP bitmap);
    HIMAGELIST Handle() const { return handle_; }

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

private:
    int width_ = 16;
    int height_ = 16;
    HIMAGELIST handle_ = nullptr;
};

// The window classes of the library (registered on first use).
void RegisterLibraryClass(const char* className, UINT classStyle = 0, HBRUSH background = nullptr);

// The window property that holds a component's name (shown by the test
// kit's window tree).
inline constexpr const char* kComponentNameProperty = "ComponentName";

} // namespace vcl
