// The standard controls on the model's system classes.
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "VisualInternal.h"
#include "vcl/Forms.h"

namespace vcl
{

// ----------------------------------------------------- window strings

// The items of a list box or combo box, kept by the window: one object
// per item in its item data.
class TWindowStrings : public TStrings
{
public:
    struct Messages
    {
        UINT add, insert, remove, text, textLength, count, reset, setData, getData, getCurrent, setCurrent;
    };
    TWindowStrings(const TControl& owner, Messages m) : owner_(owner), m_(m) {}

    int Add(const AnsiString& text) override
    {
        return static_cast<int>(Send(m_.add, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    int AddObject(const AnsiString& text, TObject* object) override
    {
        int i = Add(text);
        if (i >= 0)
            PutItemObject(i, object);
        return i;
    }
    void Insert(int index, const AnsiString& text) override
    {
        Send(m_.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Delete(int index) override
    {
        Check(index);
        Send(m_.remove, static_cast<WPARAM>(index), 0);
    }
    void Clear() override { Send(m_.reset, 0, 0); }
    // The selected item, -1 for none.
    int Current() const { return owner_.Handle() != nullptr ? static_cast<int>(Send(m_.getCurrent, 0, 0)) : -1; }
    void SetCurrent(int index) { Send(m_.setCurrent, static_cast<WPARAM>(index), 0); }

protected:
    AnsiString Get(int index) const override
    {
        Check(index);
        LRESULT n = Send(m_.textLength, static_cast<WPARAM>(index), 0);
        AnsiString text(static_cast<std::size_t>(std::max<LRESULT>(0, n)) + 1, '\0');
        LRESULT got = Send(m_.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, got)));
        return text;
    }
    void Put(int index, const AnsiString& text) override
    {
        TObject* object = GetItemObject(index);
        const int selected = Current();
        Delete(index);
        Insert(index, text);
        PutItemObject(index, object);
        if (selected == index)
            SetCurrent(index);
    }
    TObject* GetItemObject(int index) const override
    {
        Check(index);
        return reinterpret_cast<TObject*>(Send(m_.getData, static_cast<WPARAM>(index), 0));
    }
    void PutItemObject(int index, TObject* object) override
    {
        Check(index);
        Send(m_.setData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
    }
    int GetCount() const override { return static_cast<int>(std::max<LRESULT>(0, Send(m_.count, 0, 0))); }

private:
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const
    {
        return owner_.Handle() != nullptr ? SendMessageA(owner_.Handle(), msg, wParam, lParam) : 0;
    }
    void Check(int index) const
    {
        if (index < 0 || index >= GetCount())
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }

    const TControl& owner_;
    Messages m_;
};

namespace
{

const TWindowStrings::Messages kListMessages{LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING, LB_GETTEXT,
                                             LB_GETTEXTLEN,  LB_GETCOUNT,     LB_RESETCONTENT, LB_SETITEMDATA,
                                             LB_GETITEMDATA, LB_GETCURSEL,    LB_SETCURSEL};
const TWindowStrings::Messages kComboMessages{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING, CB_GETLBTEXT,
                                              CB_GETLBTEXTLEN, CB_GETCOUNT,     CB_RESETCONTENT, CB_SETITEMDATA,
                                              CB_GETITEMDATA,  CB_GETCURSEL,    CB_SETCURSEL};

using internal::HasStyle;
using internal::SetStyleBit;

// The lines of a memo: the wrapped lines it shows; changes go through
// its whole text.
class TMemoStrings : public TStrings
{
public:
    explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

    void Insert(int index, const AnsiString& text) override
    {
        std::vector<AnsiString> lines = All();
        if (index < 0 || index > static_cast<int>(lines.size()))
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        lines.insert(lines.begin() + index, text);
        Store(lines);
    }
    void Delete(int index) override
    {
        std::vector<AnsiString> lines = All();
        if (index < 0 || index >= static_cast<int>(lines.size()))
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        lines.erase(lines.begin() + index);
        Store(lines);
    }
    void Clear() override { memo_.SetText(""); }

protected:
    AnsiString Get(int index) const override
    {
        std::vector<AnsiString> lines = All();
        if (index < 0 || index >= static_cast<int>(lines.size()))
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        return lines[static_cast<std::size_t>(index)];
    }
    void Put(int index, const AnsiString& text) override
    {
        std::vector<AnsiString> lines = All();
        if (index < 0 || index >= static_cast<int>(lines.size()))
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
        lines[static_cast<std::size_t>(index)] = text;
        Store(lines);
    }
    int GetCount() const override { return static_cast<int>(All().size()); }
    AnsiString GetTextStr() const override { return memo_.Text(); }
    void SetTextStr(const AnsiString& text) override { memo_.SetText(text); }

private:
    // As the class library's memo lines: an empty last line is no line.
    std::vector<AnsiString> All() const
    {
        std::vector<AnsiString> lines;
        HWND h = memo_.Handle();
        if (h == nullptr)
            return lines;
        const int count = static_cast<int>(SendMessageA(h, EM_GETLINECOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            const LRESULT start = SendMessageA(h, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
            const LRESULT length = SendMessageA(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
            AnsiString line(static_cast<std::size_t>(std::max<LRESULT>(length, 1)) + sizeof(WORD), '\0');
            *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(line.size());
            const LRESULT got =
                SendMessageA(h, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
            line.resize(static_cast<std::size_t>(std::max<LRESULT>(0, got)));
            lines.push_back(line);
        }
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    }
    void Store(const std::vector<AnsiString>& lines)
    {
        AnsiString text;
        for (const AnsiString& l : lines)
            text += l + "\r\n";
        memo_.SetText(text);
    }

    TMemo& memo_;
};

} // namespace

// ----------------------------------------------------------------- edit

TCustomEdit::TCustomEdit(TComponent* owner, const TCreateParams& params) : TWinControl(owner, params)
{
}

void TCustomEdit::SetText(const AnsiString& text)
{
    if (Handle() == nullptr || text == GetText())
        return;
    settingText_ = true;
    SetWindowTextA(Handle(), text.c_str());
    settingText_ = false;
    Change();
}

LRESULT TCustomEdit::Command(WORD code)
{
    if (code == EN_CHANGE && !settingText_)
        Change();
    return 0;
}

void TCustomEdit::Change()
{
    OnChange(this);
}

int TCustomEdit::MaxLength() const
{
    const LRESULT limit = Handle() != nullptr ? SendMessageA(Handle(), EM_GETLIMITTEXT, 0, 0) : 0;
    return limit >= 0x7FFFFFFE ? 0 : static_cast<int>(limit);
}

void TCustomEdit::SetMaxLength(int length)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, length)), 0);
}

bool TCustomEdit::ReadOnly() const
{
    return HasStyle(Handle(), ES_READONLY);
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

int TCustomEdit::SelStart() const
{
    DWORD start = 0, end = 0;
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int start)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start));
}

int TCustomEdit::SelLength() const
{
    DWORD start = 0, end = 0;
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int length)
{
    const int start = SelStart();
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

AnsiString TCustomEdit::SelText() const
{
    return GetText().substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const AnsiString& text)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomEdit::SelectAll()
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETSEL, 0, -1);
}

bool TCustomEdit::Modified() const
{
    return Handle() != nullptr && SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool modified)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

bool TCustomEdit::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "MaxLength")
        SetMaxLength(StrToInt(value));
    else if (name == "ReadOnly")
        SetReadOnly(internal::BoolValue(value));
    else if (name == "Text")
        SetText(value);
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

TEdit::TEdit(TComponent* owner)
    : TCustomEdit(
          owner, TCreateParams{"Edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, clWindow})
{
}

// ----------------------------------------------------------------- memo

TMemo::TMemo(TComponent* owner)
    : TCustomEdit(owner,
                  TCreateParams{"Edit",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                WS_EX_CLIENTEDGE, clWindow}),
      lines_(std::make_unique<TMemoStrings>(*this))
{
}

TMemo::~TMemo() = default;

bool TMemo::WordWrap() const
{
    return !HasStyle(Handle(), ES_AUTOHSCROLL);
}

void TMemo::SetWordWrap(bool wrap)
{
    SetStyleBit(Handle(), ES_AUTOHSCROLL, !wrap);
}

TScrollStyle TMemo::ScrollBars() const
{
    const bool v = HasStyle(Handle(), WS_VSCROLL), h = HasStyle(Handle(), WS_HSCROLL);
    return v && h ? ssBoth : v ? ssVertical : h ? ssHorizontal : ssNone;
}

void TMemo::SetScrollBars(TScrollStyle bars)
{
    SetStyleBit(Handle(), WS_VSCROLL, bars == ssVertical || bars == ssBoth);
    SetStyleBit(Handle(), WS_HSCROLL, bars == ssHorizontal || bars == ssBoth);
}

bool TMemo::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "WordWrap")
        SetWordWrap(internal::BoolValue(value));
    else if (name == "ScrollBars")
        SetScrollBars(
            static_cast<TScrollStyle>(internal::EnumValue(value, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})));
    else
        return TCustomEdit::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------ combo box

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, TCreateParams{"ComboBox",
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                       0, clWindow}),
      items_(std::make_unique<TWindowStrings>(*this, kComboMessages))
{
}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items()
{
    return *items_;
}

int TComboBox::ItemIndex() const
{
    return items_->Current();
}

void TComboBox::SetItemIndex(int index)
{
    if (Handle() == nullptr || index == ItemIndex())
        return;
    items_->SetCurrent(index);
    OnChange(this);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == style_ || Handle() == nullptr)
        return;
    style_ = style;
    // The kind of combo box is fixed at creation: the window is made anew
    // with its items.
    std::vector<std::pair<AnsiString, TObject*>> items;
    for (int i = 0; i < items_->Count(); ++i)
        items.emplace_back(items_->Strings(i), items_->Objects(i));
    const int index = ItemIndex();
    DWORD kind = style == csDropDownList ? CBS_DROPDOWNLIST : style == csSimple ? CBS_SIMPLE : CBS_DROPDOWN;
    LONG s = GetWindowLongA(Handle(), GWL_STYLE);
    s = (s & ~static_cast<LONG>(CBS_DROPDOWNLIST | CBS_SIMPLE | CBS_DROPDOWN)) | static_cast<LONG>(kind);
    SetWindowLongA(Handle(), GWL_STYLE, s);
    items_->Clear();
    for (auto& [text, object] : items)
        items_->AddObject(text, object);
    if (index >= 0)
        items_->SetCurrent(index);
}

bool TComboBox::Sorted() const
{
    return HasStyle(Handle(), CBS_SORT);
}

void TComboBox::SetSorted(bool sorted)
{
    SetStyleBit(Handle(), CBS_SORT, sorted);
}

bool TComboBox::DroppedDown() const
{
    return Handle() != nullptr && SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TComboBox::SetDroppedDown(bool down)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), CB_SHOWDROPDOWN, down ? TRUE : FALSE, 0);
}

void TComboBox::SetText(const AnsiString& text)
{
    if (Handle() == nullptr || text == GetText())
        return;
    if (style_ == csDropDownList)
    {
        // A list without an edit shows only its items.
        const int i = static_cast<int>(SendMessageA(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(text.c_str())));
        SetItemIndex(i);
        return;
    }
    SetWindowTextA(Handle(), text.c_str());
    OnChange(this);
}

void TComboBox::SetMaxLength(int length)
{
    maxLength_ = length;
    if (Handle() != nullptr)
        SendMessageA(Handle(), CB_LIMITTEXT, static_cast<WPARAM>(std::max(0, length)), 0);
}

void TComboBox::Clear()
{
    items_->Clear();
    if (Handle() != nullptr)
        SetWindowTextA(Handle(), "");
}

bool TComboBox::HasClickFocus() const
{
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == Handle() || IsChild(Handle(), focus));
}

// The dropped list shows the items up to the drop-down count, one row at
// least, whatever height the field was given: the combo box's dropped
// height is its field and the list together.
void TComboBox::FitDroppedList()
{
    const HWND combo = Handle();
    if (combo == nullptr || style_ == csSimple)
        return;
    const int rows = std::clamp(items_->Count(), 1, std::max(1, dropDownCount_));
    const int item = std::max(1, static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0)));
    RECT field{};
    GetWindowRect(combo, &field);
    SetWindowPos(combo, nullptr, 0, 0, field.right - field.left, field.bottom - field.top + rows * item + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TComboBox::Command(WORD code)
{
    auto alive = AliveToken();
    switch (code)
    {
    case CBN_SELCHANGE:
        OnSelect(this);
        if (*alive)
            OnChange(this);
        break;
    case CBN_EDITCHANGE:
        OnChange(this);
        break;
    case CBN_DROPDOWN:
        OnDropDown(this);
        if (*alive)
            FitDroppedList();
        break;
    case CBN_CLOSEUP:
        OnCloseUp(this);
        break;
    default:
        break;
    }
    return 0;
}

bool TComboBox::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Style")
        SetStyle(static_cast<TComboBoxStyle>(internal::EnumValue(value, {"csDropDown", "csSimple", "csDropDownList"})));
    else if (name == "Sorted")
        SetSorted(internal::BoolValue(value));
    else if (name == "DropDownCount")
        SetDropDownCount(StrToInt(value));
    else if (name == "MaxLength")
        SetMaxLength(StrToInt(value));
    else if (name == "ItemIndex")
        SetItemIndex(StrToInt(value));
    else if (name == "Items")
        internal::AddItems(*items_, value);
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

// -------------------------------------------------------------- buttons

LRESULT TButtonControl::Command(WORD code)
{
    if (code == BN_CLICKED)
        Click();
    return 0;
}

TCheckBox::TCheckBox(TComponent* owner)
    : TButtonControl(owner, TCreateParams{"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, clBtnFace})
{
}

TCheckBoxState TCheckBox::State() const
{
    const LRESULT s = Handle() != nullptr ? SendMessageA(Handle(), BM_GETCHECK, 0, 0) : BST_UNCHECKED;
    return s == BST_CHECKED ? cbChecked : s == BST_INDETERMINATE ? cbGrayed : cbUnchecked;
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (Handle() == nullptr || state == State())
        return;
    const WPARAM check = state == cbChecked ? BST_CHECKED : state == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageA(Handle(), BM_SETCHECK, check, 0);
    Click();
}

bool TCheckBox::AllowGrayed() const
{
    return (GetWindowLongA(Handle(), GWL_STYLE) & 0xF) == BS_AUTO3STATE;
}

void TCheckBox::SetAllowGrayed(bool allow)
{
    if (Handle() == nullptr)
        return;
    LONG style = GetWindowLongA(Handle(), GWL_STYLE) & ~0xFL;
    SendMessageA(Handle(), BM_SETSTYLE, static_cast<WPARAM>(style | (allow ? BS_AUTO3STATE : BS_AUTOCHECKBOX)), TRUE);
}

bool TCheckBox::WordWrap() const
{
    return Handle() != nullptr && (GetWindowLongA(Handle(), GWL_STYLE) & BS_MULTILINE) != 0;
}

void TCheckBox::SetWordWrap(bool wrap)
{
    if (Handle() == nullptr)
        return;
    const LONG style = GetWindowLongA(Handle(), GWL_STYLE);
    SetWindowLongA(Handle(), GWL_STYLE, wrap ? style | BS_MULTILINE : style & ~BS_MULTILINE);
}

bool TCheckBox::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "WordWrap")
        SetWordWrap(internal::BoolValue(value));
    else if (name == "Checked")
        SetChecked(internal::BoolValue(value));
    else if (name == "AllowGrayed")
        SetAllowGrayed(internal::BoolValue(value));
    else if (name == "State")
        SetState(static_cast<TCheckBoxState>(internal::EnumValue(value, {"cbUnchecked", "cbChecked", "cbGrayed"})));
    else
        return TButtonControl::SetPropertyText(name, value);
    return true;
}

TRadioButton::TRadioButton(TComponent* owner)
    : TButtonControl(owner, TCreateParams{"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, clBtnFace})
{
}

bool TRadioButton::Checked() const
{
    return Handle() != nullptr && SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TRadioButton::SetChecked(bool checked)
{
    if (Handle() == nullptr || checked == Checked())
        return;
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!checked)
        return;
    if (Parent() != nullptr)
    {
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other != nullptr && other != this)
                if (other->Handle() != nullptr)
                    SendMessageA(other->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
    Click();
}

LRESULT TRadioButton::Command(WORD code)
{
    // A click checks it (and unchecks its siblings) as setting Checked does.
    if (code == BN_CLICKED)
        SetChecked(true);
    return 0;
}

bool TRadioButton::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Checked")
        SetChecked(internal::BoolValue(value));
    else
        return TButtonControl::SetPropertyText(name, value);
    return true;
}

TButton::TButton(TComponent* owner)
    : TButtonControl(owner, TCreateParams{"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, clBtnFace})
{
}

void TButton::SetDefault(bool value)
{
    default_ = value;
    if (Handle() != nullptr)
        SendMessageA(Handle(), BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click()
{
    auto alive = AliveToken();
    if (TCustomForm* form = GetParentForm(this); form != nullptr && modalResult_ != 0)
        form->SetModalResult(modalResult_);
    if (*alive)
        OnClick(this);
}

bool TButton::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Default")
        SetDefault(internal::BoolValue(value));
    else if (name == "Cancel")
        SetCancel(internal::BoolValue(value));
    else if (name == "ModalResult")
        SetModalResult(internal::EnumValue(value, {"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore",
                                                   "mrYes", "mrNo", "mrAll", "mrNoToAll", "mrYesToAll"}));
    else
        return TButtonControl::SetPropertyText(name, value);
    return true;
}

TGroupBox::TGroupBox(TComponent* owner)
    : TCustomControl(owner,
                     TCreateParams{"Button", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, WS_EX_CONTROLPARENT, clBtnFace})
{
}

// ---------------------------------------------------------------- label

TLabel::TLabel(TComponent* owner)
    : TGraphicControl(owner, TCreateParams{"Static", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY, 0, clBtnFace})
{
}

TAlignment TLabel::Alignment() const
{
    const LONG s = GetWindowLongA(Handle(), GWL_STYLE) & SS_TYPEMASK;
    return s == SS_RIGHT ? taRightJustify : s == SS_CENTER ? taCenter : taLeftJustify;
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (Handle() == nullptr)
        return;
    LONG s = GetWindowLongA(Handle(), GWL_STYLE) & ~static_cast<LONG>(SS_TYPEMASK);
    s |= alignment == taRightJustify ? SS_RIGHT : alignment == taCenter ? SS_CENTER : SS_LEFT;
    SetWindowLongA(Handle(), GWL_STYLE, s);
}

bool TLabel::WordWrap() const
{
    return !HasStyle(Handle(), SS_LEFTNOWORDWRAP);
}

void TLabel::SetWordWrap(bool wrap)
{
    if (Alignment() == taLeftJustify && Handle() != nullptr)
    {
        LONG s = GetWindowLongA(Handle(), GWL_STYLE) & ~static_cast<LONG>(SS_TYPEMASK);
        SetWindowLongA(Handle(), GWL_STYLE, s | (wrap ? SS_LEFT : SS_LEFTNOWORDWRAP));
    }
}

bool TLabel::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Alignment")
        SetAlignment(
            static_cast<TAlignment>(internal::EnumValue(value, {"taLeftJustify", "taRightJustify", "taCenter"})));
    else if (name == "WordWrap")
        SetWordWrap(internal::BoolValue(value));
    else
        return TGraphicControl::SetPropertyText(name, value);
    return true;
}

// ------------------------------------------------------------- list box

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner, TCreateParams{"ListBox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
                                       WS_EX_CLIENTEDGE, clWindow}),
      items_(std::make_unique<TWindowStrings>(*this, kListMessages))
{
}

TListBox::~TListBox() = default;

TStrings& TListBox::Items()
{
    return *items_;
}

int TListBox::ItemIndex() const
{
    return items_->Current();
}

void TListBox::SetItemIndex(int index)
{
    if (Handle() == nullptr || index == ItemIndex())
        return;
    items_->SetCurrent(index);
    OnClick(this);
}

bool TListBox::Sorted() const
{
    return HasStyle(Handle(), LBS_SORT);
}

void TListBox::SetSorted(bool sorted)
{
    SetStyleBit(Handle(), LBS_SORT, sorted);
}

int TListBox::TopIndex() const
{
    return Handle() != nullptr ? static_cast<int>(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0)) : 0;
}

void TListBox::SetTopIndex(int index)
{
    if (Handle() != nullptr)
        SendMessageA(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

void TListBox::Clear()
{
    items_->Clear();
}

LRESULT TListBox::Command(WORD code)
{
    auto alive = AliveToken();
    if (code == LBN_SELCHANGE)
        OnClick(this);
    else if (code == LBN_DBLCLK)
        OnDblClick(this);
    return 0;
}

bool TListBox::SetPropertyText(const AnsiString& name, const AnsiString& value)
{
    if (name == "Sorted")
        SetSorted(internal::BoolValue(value));
    else if (name == "Items")
        internal::AddItems(*items_, value);
    else
        return TWinControl::SetPropertyText(name, value);
    return true;
}

} // namespace vcl
