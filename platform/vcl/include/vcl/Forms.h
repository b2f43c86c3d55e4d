// Forms, frames, the application object and forms as data.
//
// A form is a top-level window of the class "TForm", owned by the
// application's hidden window, so that forms live in the one window
// registry of the process. ShowModal runs a modal loop of the window model:
// it disables the thread's other windows, pumps, and calls the thread's
// modal idle handler (win32ui::GetModalIdleHandler) whenever its queue runs
// dry, so the test kit's RunModal and the presenter both serve it. Enter
// clicks the default button and Esc the cancel button.
//
// Forms and frames as data: each is a compiled-in definition, X-macro rows
// in a .def file beside its source (see FormRow below), and its class
// publishes the component fields and the handlers the rows name, in one
// table (VCL_PUBLISH_*). Loading makes the components by class name, sets
// their properties, takes each text in the thread's text language, and
// binds fields and handlers by name; a row naming a class, field, handler,
// property or parent nobody knows fails the load with EFormDefinition
// naming the row.
#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl
{

class TButton;

enum TModalResult
{
    mrNone = 0,
    mrOk = IDOK,
    mrCancel = IDCANCEL,
    mrAbort = IDABORT,
    mrRetry = IDRETRY,
    mrIgnore = IDIGNORE,
    mrYes = IDYES,
    mrNo = IDNO,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize,
};

enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin,
};

// The title-bar icons of a form, a set of these bits; without the system
// menu neither of the others shows.
enum TBorderIcon : unsigned
{
    biSystemMenu = 1,
    biMinimize = 2,
    biMaximize = 4,
};

enum TFormStyle
{
    fsNormal,
    fsStayOnTop,
};

enum TPosition
{
    poDesigned,
    poDefault,
    poScreenCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};

using TCloseEvent = Delegate<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = Delegate<void(TObject* Sender, bool& CanClose)>;

// A failed load of a form or frame definition; the message names the row.
VCL_DECLARE_EXCEPTION(EFormDefinition, Exception)

// ------------------------------------------------------ forms as data

// One row of a definition. The rows of a form's .def file:
//
//   VCL_FORM("Настройки", "Settings", 480, 320, "BorderStyle=bsDialog", "OnCreate=FormCreate")
//   VCL_ROW(TPanel, Panel1, Self, 8, 8, 200, 100, "", "", "Color=clWindow", "OnExit=Panel1Exit")
//   VCL_ROW(TButton, OkButton, Panel1, 8, 60, 75, 25, "Принять", "Accept", "Default=1", "OnClick=OkClick")
//   VCL_ITEM(Choice, "Да", "Yes")       // a line of a list's, combo's or radio group's items
//   VCL_NODE(Tree, -1, 0, "Корень", "Root") // a tree node: parent's absolute index, image index
//   VCL_IMAGE(Images, 300)              // a bitmap resource of the module into an image list
//
// Position and size are pixels in the parent's client area (the form's
// are its client size). Properties are "Name=Value" separated by ";",
// events "OnEvent=Handler". Texts are UTF-8 in the file, given once per
// build language, taken as code page 1251.
struct FormRow
{
    enum class Kind
    {
        Form,
        Component,
        Item,
        Node,
        Image,
    } kind = Kind::Component;
    const char* className = "";
    const char* name = "";
    const char* parent = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char* russian = "";
    const char* english = "";
    const char* properties = "";
    const char* events = "";
    int line = 0; // the row's line in its .def file
};

// clang-format off
#define VCL_FORM_ROW_(kind, cls, name, parent, left, top, width, height, russian, english, properties, events) \
    ::vcl::FormRow{::vcl::FormRow::Kind::kind, cls, name, parent, left, top, width, height, russian, english, \
                   properties, events, __LINE__},
#define VCL_FORM(russian, english, width, height, properties, events) \
    VCL_FORM_ROW_(Form, "", "Self", "", 0, 0, width, height, russian, english, properties, events)
#define VCL_ROW(cls, name, parent, left, top, width, height, russian, english, properties, events) \
    VCL_FORM_ROW_(Component, #cls, #name, #parent, left, top, width, height, russian, english, properties, events)
#define VCL_ITEM(target, russian, english) \
    VCL_FORM_ROW_(Item, "", #target, "", 0, 0, 0, 0, russian, english, "", "")
#define VCL_NODE(tree, parentIndex, imageIndex, russian, english) \
    VCL_FORM_ROW_(Node, "", #tree, "", parentIndex, imageIndex, 0, 0, russian, english, "", "")
#define VCL_IMAGE(imageList, resourceId) \
    VCL_FORM_ROW_(Image, "", #imageList, "", resourceId, 0, 0, 0, "", "", "", "")
// clang-format on

struct FormDefinition
{
    const char* file; // for the error texts
    const FormRow* rows;
    std::size_t count;
};

// A definition from an array of rows made by including a .def file.
template <std::size_t N>
FormDefinition Definition(const char* file, const FormRow (&rows)[N])
{
    return FormDefinition{file, rows, N};
}

// What a form or frame class publishes: its component fields and its
// handlers, by name.
struct PublishedField
{
    const char* name;
    // Stores the component into the field; false when it is of another
    // class than the field.
    std::function<bool(TComponent* self, TComponent* component)> bind;
};
struct PublishedHandler
{
    const char* name;
    // The handler as a delegate on self (a Delegate of its own signature).
    std::function<std::any(TComponent* self)> make;
};
struct PublishedTable
{
    std::vector<PublishedField> fields;
    std::vector<PublishedHandler> handlers;
};

namespace detail
{
template <class Class, class FieldType>
PublishedField Field(const char* name, FieldType* Class::*member)
{
    return PublishedField{name, [member](TComponent* self, TComponent* component)
                          {
                              auto* typed = dynamic_cast<FieldType*>(component);
                              auto* owner = dynamic_cast<Class*>(self);
                              if (typed == nullptr || owner == nullptr)
                                  return false;
                              owner->*member = typed;
                              return true;
                          }};
}
template <class Class, class... Args>
PublishedHandler Handler(const char* name, void (Class::*member)(Args...))
{
    return PublishedHandler{name, [member](TComponent* self) -> std::any {
                                return Delegate<void(Args...)>(dynamic_cast<Class*>(self), member);
                            }};
}
} // namespace detail

// In the class: static const vcl::PublishedTable& Published();
// In its source:
//   VCL_PUBLISH_BEGIN(TSettingsForm)
//       VCL_FIELD(OkButton)
//       VCL_HANDLER(OkClick)
//   VCL_PUBLISH_END()
#define VCL_PUBLISH_BEGIN(cls)                                                                                         \
    const ::vcl::PublishedTable& cls::Published()                                                                      \
    {                                                                                                                  \
        using Self_ = cls;                                                                                             \
        static const ::vcl::PublishedTable table                                                                       \
        {                                                                                                              \
            {
#define VCL_FIELD(name) ::vcl::detail::Field(#name, &Self_::name),
#define VCL_HANDLER_LIST                                                                                               \
    }                                                                                                                  \
    ,                                                                                                                  \
    {
#define VCL_HANDLER(name) ::vcl::detail::Handler(#name, &Self_::name),
#define VCL_PUBLISH_END()                                                                                              \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    return table;                                                                                                      \
    }

// A component class by its name, for the rows: every class of the library
// is known; a program's frame classes register themselves.
using ComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterComponentClass(const AnsiString& className, ComponentFactory factory);
template <class T>
void RegisterComponentClass(const AnsiString& className)
{
    RegisterComponentClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

// A component of the class registered under the name (the library's or a
// program's), owned by owner; null when no class of that name is known.
// The last registration of a name is the one made.
TComponent* CreateComponentOfClass(const AnsiString& className, TComponent* owner);

// Sets an event property ("OnClick") of a component to a handler made by
// PublishedHandler::make; false when the component has no such event or
// the handler's signature is another.
bool SetEventProperty(TComponent* component, const AnsiString& event, const std::any& handler);

// Loads a definition into root (a form or a frame): makes its components
// (owned by root), binds root's published fields and handlers. Raises
// EFormDefinition naming the row that fails.
void LoadDefinition(TWinControl& root, const FormDefinition& definition, const PublishedTable& table);

// ------------------------------------------------------------ scrolling

class TScrollingWinControl;

// One scroll bar of a scrolling container: the content's extent along it,
// where the view stands in the content, and the step of a line.
class TControlScrollBar
{
public:
    TControlScrollBar(TScrollingWinControl& control, int bar) : control_(control), bar_(bar) {}

    // Pixels of the content scrolled out of view at the top (or left).
    int Position() const { return position_; }
    // Moves the view (the children with it), kept within the range.
    void SetPosition(int position);
    // The content's extent along the bar: what the visible children reach.
    int Range() const { return range_; }
    // The pixels of a line step; the wheel moves three lines a notch.
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment > 0 ? increment : 1; }
    // The bar is shown: the content is larger than the view.
    bool IsScrollBarVisible() const;

private:
    friend class TScrollingWinControl;
    TScrollingWinControl& control_;
    int bar_;
    int position_ = 0;
    int range_ = 0;
    int increment_ = 8;
};

// A container whose children may reach beyond its client area: with
// AutoScroll on, its bars take their range from the visible children's
// extent (children aligned to its sides fill what it gives and count for
// nothing), WM_VSCROLL, WM_HSCROLL and the wheel move the children, and a
// child that gets the focus is scrolled into view.
class TScrollingWinControl : public TWinControl
{
public:
    TScrollingWinControl(TComponent* owner, const TCreateParams& params, bool autoScroll);

    TControlScrollBar& HorzScrollBar() { return horz_; }
    TControlScrollBar& VertScrollBar() { return vert_; }
    const TControlScrollBar& HorzScrollBar() const { return horz_; }
    const TControlScrollBar& VertScrollBar() const { return vert_; }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool autoScroll);
    // Scrolls so that the control, somewhere inside this one, is in view:
    // its top left where it is larger than the view.
    void ScrollInView(TControl* control);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ControlsChanged() override { UpdateScrollBars(); }

private:
    friend class TControlScrollBar;
    // The range and page of both bars from the children, each bar shown
    // only while the content is larger than the view.
    void UpdateScrollBars();
    void ScrollTo(int bar, int position);
    void Scroll(int bar, WORD code);

    TControlScrollBar horz_{*this, SB_HORZ};
    TControlScrollBar vert_{*this, SB_VERT};
    bool autoScroll_ = false;
    bool updating_ = false;
};

// ----------------------------------------------------------------- forms

// A form scrolls its controls only with AutoScroll on (off as made).
class TCustomForm : public TScrollingWinControl
{
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    void Show();
    void Hide();
    // Runs until ModalResult is set (a button with a modal result, Close,
    // Esc on the cancel button) and answers it; the form stays, hidden.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    void Close();
    bool Modal() const { return modal_; }
    void SetVisible(bool visible) override;

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // The control the focus last went to, set before the exit handlers of
    // the one it left run.
    TWinControl* FocusedControl() const { return activeControl_; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons);
    TFormStyle FormStyle() const { return formStyle_; }
    // fsStayOnTop keeps the form above the other top-level windows.
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TButton* DefaultButton() const;
    TButton* CancelButton() const;
    TCanvas& Canvas() { return canvas_; }

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    // There is no OnDestroy: a handler would run on a form whose own class
    // is already destroyed. A form class frees what it holds in its
    // destructor.

    // The focus reached control: runs the exit and enter chains.
    void FocusArrived(TWinControl* control);
    // A key the form handles for its controls (Enter, Esc); true when it
    // took the key.
    bool DialogKey(const MSG& msg);
    // A control going away leaves the chains.
    void ControlRemoved(TWinControl* control);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool ClicksFromMouse() const override { return true; }
    bool TakesFocusOnClick() const override { return false; }
    // Loads the form's definition; a form class calls it in its constructor
    // and OnCreate follows.
    void LoadForm(const FormDefinition& definition, const PublishedTable& table);
    void Loaded() override;

private:
    void PlaceOnScreen();
    void FocusFirst();
    // The frame styles of the border style and the border icons.
    void ApplyFrame();

    int modalResult_ = mrNone;
    bool modal_ = false;
    TWinControl* activeControl_ = nullptr;
    TWinControl* entered_ = nullptr;
    unsigned focusSerial_ = 0;
    // The control whose exit and enter chains are running, and the serial
    // of the focus's arrival there.
    TWinControl* arriving_ = nullptr;
    unsigned arrivingSerial_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TCanvas canvas_;
    bool shownOnce_ = false;
};

class TForm : public TCustomForm
{
public:
    using TCustomForm::TCustomForm;
};

// A container made from a definition of its own, placed on a form or
// another frame; each instance has its own components, and its owner may
// rebind their handlers per instance.
class TFrame : public TCustomControl
{
public:
    explicit TFrame(TComponent* owner);

protected:
    void LoadFrame(const FormDefinition& definition, const PublishedTable& table);
    bool TakesFocusOnClick() const override { return false; }
};

class TScrollBox : public TScrollingWinControl
{
public:
    explicit TScrollBox(TComponent* owner);

protected:
    bool TakesFocusOnClick() const override { return false; }
};

// ----------------------------------------------------------- application

class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    // The hidden top-level window that owns the forms.
    HWND Handle();
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }
    // Runs what the queue holds (forms handle Enter and Esc).
    void ProcessMessages();
    // MessageBoxA owned by the active form; answers its result.
    int MessageBox(const char* text, const char* caption, UINT flags);
    TCustomForm* MainForm() const { return mainForm_; }
    void SetMainForm(TCustomForm* form) { mainForm_ = form; }

    // Offers a message of a form's window to the form (Enter and Esc);
    // true when it was taken.
    static bool PreTranslate(const MSG& msg);

private:
    HWND handle_ = nullptr;
    AnsiString title_;
    TCustomForm* mainForm_ = nullptr;
};

class TScreen : public TComponent
{
public:
    TScreen();
    int Width() const;
    int Height() const;
    TCustomForm* ActiveForm() const;
    TControl* ActiveControl() const;
    int FormCount() const;
    TCustomForm* Forms(int index) const;
};

// The process's application and screen objects.
extern TApplication* Application;
extern TScreen* Screen;

} // namespace vcl
