// The standard controls: edits and memos ("Edit"), combo boxes
// ("ComboBox"), check boxes, radio buttons, buttons and group boxes
// ("Button"), labels ("Static": a label is a window here, so a presenter
// shows it and a test finds it) and list boxes ("ListBox").
#pragma once

#include <memory>

#include "vcl/Controls.h"

namespace vcl
{

// Lines kept by a window: the item messages of a list or combo box.
class TWindowStrings;

class TCustomEdit : public TWinControl
{
public:
    TCustomEdit(TComponent* owner, const TCreateParams& params);

    // Fires OnChange once when the text changes; the same text fires nothing.
    void SetText(const AnsiString& text) override;
    AnsiString Text() const { return GetText(); }
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    AnsiString SelText() const;
    void SetSelText(const AnsiString& text);
    void SelectAll();
    void Clear() { SetText(""); }
    bool Modified() const;
    void SetModified(bool modified);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnChange;

protected:
    LRESULT Command(WORD code) override;
    virtual void Change();

private:
    bool settingText_ = false;
};

class TEdit : public TCustomEdit
{
public:
    explicit TEdit(TComponent* owner);
};

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth,
};

class TMemo : public TCustomEdit
{
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    // The lines as the memo shows them: with WordWrap, the wrapped lines.
    TStrings& Lines() { return *lines_; }
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    TScrollStyle ScrollBars() const;
    void SetScrollBars(TScrollStyle bars);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

private:
    std::unique_ptr<TStrings> lines_;
};

enum TComboBoxStyle
{
    csDropDown,
    csSimple,
    csDropDownList,
};

class TComboBox : public TWinControl
{
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStrings& Items();
    int ItemIndex() const;
    // Fires OnChange when the selection changes; the current one fires
    // nothing.
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    bool Sorted() const;
    void SetSorted(bool sorted);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count) { dropDownCount_ = count; }
    bool DroppedDown() const;
    void SetDroppedDown(bool down);
    AnsiString Text() const { return GetText(); }
    void SetText(const AnsiString& text) override;
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    void Clear();

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnSelect;

protected:
    LRESULT Command(WORD code) override;
    // An editable combo box's focus is on its edit.
    bool HasClickFocus() const override;

private:
    void FitDroppedList();

    std::unique_ptr<TWindowStrings> items_;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
};

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed,
};

class TButtonControl : public TWinControl
{
public:
    using TWinControl::TWinControl;

protected:
    LRESULT Command(WORD code) override;
};

class TCheckBox : public TButtonControl
{
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return State() == cbChecked; }
    // Fires OnClick when the state changes; the current state fires nothing.
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const;
    void SetAllowGrayed(bool allow);
    // The caption goes on in more lines when the box is too narrow for it
    // ("WordWrap" in a definition row).
    bool WordWrap() const;
    void SetWordWrap(bool wrap);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;
};

class TRadioButton : public TButtonControl
{
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const;
    // Checking one unchecks the other radio buttons of its parent; fires
    // OnClick when it was not checked.
    void SetChecked(bool checked);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    LRESULT Command(WORD code) override;
};

class TButton : public TButtonControl
{
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // As a click: the form takes the modal result, then OnClick runs.
    void Click() override;

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

private:
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
};

class TGroupBox : public TCustomControl
{
public:
    explicit TGroupBox(TComponent* owner);

protected:
    bool TakesFocusOnClick() const override { return false; }
};

enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter,
};

class TLabel : public TGraphicControl
{
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control) { focusControl_ = control; }

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    bool ClicksFromMouse() const override { return true; }

private:
    TWinControl* focusControl_ = nullptr;
};

class TListBox : public TWinControl
{
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStrings& Items();
    int ItemIndex() const;
    // Fires OnClick when the selection changes; the current one fires nothing.
    void SetItemIndex(int index);
    bool Sorted() const;
    void SetSorted(bool sorted);
    int TopIndex() const;
    void SetTopIndex(int index);
    void Clear();

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    LRESULT Command(WORD code) override;
    bool DoubleClicksFromNotice() const override { return true; }

private:
    std::unique_ptr<TWindowStrings> items_;
};

} // namespace vcl
