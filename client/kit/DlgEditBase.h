// The base of the plug-in's record edit panels: the child dialogs beside a
// catalog's list that show the selected record, let the administrator change
// it and save it through the catalog.
//
//  - IDataExchange: moving the panel's working record into its controls and
//    back; each concrete panel writes both for its record.
//  - TDlgEditBase<T>: a working copy of a record of domain class T, change
//    detection, enabling by connection and rights, the save through the
//    owning catalog, and the control helpers (every one reaches its control
//    through the virtual ItemHandle, so a panel whose buttons sit in a footer
//    dialog answers them from there).
//  - TDlgEditBaseEx<T>: invalid-field marks (light-red background, the first
//    mark's message in red in a message label, the focus on it).
//  - SwitchEditedRecord<T>: the save-or-discard rule run before the panel
//    shows another record; works on any CDlgCatalog.
//
// Errors: a save step that already told the administrator what went wrong
// throws korrin::edit::ReportedError; the save then fails silently. Any other
// error escaping a save is shown under "Error" (the Save button through
// CDlgCatalog::OnCommand, the rule's Yes path by the rule itself).
// Threads: the window thread only; the rule's message boxes are modal.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/EditPanelIds.h"
#include "kit/InvalidPaint.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/DomainObject.h"
#include "NullableValue.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace korrin::edit
{
// Texts of the plug-in's string table.
inline constexpr unsigned TEXT_SAVE = 50188;               // "Save"
inline constexpr unsigned TEXT_CANCEL = 50189;             // "Cancel"
inline constexpr unsigned TEXT_ATTENTION = 50125;          // "Attention!"
inline constexpr unsigned TEXT_ASK_SAVE = 50126;           // "Save changes in table \"%s\"?"
inline constexpr unsigned TEXT_NOT_SAVED_NO_RIGHT = 50006; // "The changes in the table \"%s\" will not be saved, ..."
inline constexpr unsigned TEXT_CHANGED_ELSEWHERE = 50181;
inline constexpr unsigned TEXT_ERROR = 50130;    // "Error"
inline constexpr unsigned TEXT_REQUIRED = 50292; // "Please complete all required fields."

// What the panel tells its host window when its size changes: wParam holds
// the new client width (low word) and height (high word), lParam 0.
inline constexpr UINT WM_PANEL_RESIZED = WM_USER + 103;
// The system's code for an invalid window handle (a panel without window).
inline constexpr DWORD ERROR_NO_WINDOW = 1400;

// The colours of the marks.
inline constexpr COLORREF MESSAGE_COLOUR = RGB(255, 0, 0);
inline constexpr COLORREF INVALID_COLOUR = RGB(255, 187, 187);

// The window property that keeps a marked control's own procedure while the
// mark paints it.
inline constexpr const char* OLD_PROC_PROP = "OldProcProp";

// A save step failed after it showed the administrator why: the save answers
// 0 and nothing more is shown.
class ReportedError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The debug-level log the helpers write to ("error: <code>" of a missing
// control). Without a sink (the default) debug lines are dropped.
using DebugSink = void (*)(const std::string& line);
// Installs the sink (null: none) and answers the previous one.
DebugSink SetDebugSink(DebugSink sink);
void DebugLog(const std::string& line);

// The plug-in's text (LoadTextById).
std::string Text(unsigned id);
// The text with the characters of codes 1-32 and 127 removed at the start
// (leading) and at the end (trailing).
std::string TrimControlChars(const std::string& text, bool leading, bool trailing);
// Whether the program runs under Wine: the system library "ntdll.dll" exports
// "wine_get_version". Asked once and remembered.
bool RunsUnderWine();
// Whether a mark on the control paints it itself: date-time pickers (not
// under Wine), combo boxes and buttons do; edit controls colour themselves
// through the colour messages.
bool NeedsOwnPaint(HWND control);
// The window's class name ("" for no window).
std::string ClassNameOf(HWND window);
// The locale's decimal separator (the C runtime's).
char DecimalSeparator();
// The text with the first "," ("." when the separator is ",") replaced by the
// locale's separator.
std::string WithLocaleSeparator(const std::string& text);
// The error text shown under "Error" over the owner (error icon).
void ShowError(HWND owner, const std::string& text);
} // namespace korrin::edit

// The panel's record moved into its controls and back.
class IDataExchange
{
public:
    virtual ~IDataExchange() = default;
    // Shows the working record in the controls.
    virtual void DataToControls() = 0;
    // Reads the controls into the working record.
    virtual void ControlsToData() = 0;
};

template <class T>
class TDlgEditBase : public CDlgCatalog,
                     public IDataExchange,
                     public korrin::catalog::TypedEditPanel<T>,
                     public korrin::catalog::ChangedElsewherePanel
{
    static_assert(std::is_base_of_v<IDomain, T>, "an edit panel edits a domain object");

public:
    using Record = T;

    TDlgEditBase(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo)
        : CDlgCatalog(catalog, request, templateId, globalInfo)
    {
    }
    ~TDlgEditBase() override = default;

    // ---- CDlg and CDlgCatalog
    // Tells the host window the new client size (WM_PANEL_RESIZED); 0.
    int OnSize(unsigned type, int width, int height) override;
    // The dialog font, LoadTexts, everything disabled until the first
    // record; 1. CDlgCatalog::OnInitDialog does not run.
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // The save-or-discard rule with changed elsewhere false; on a switch the
    // forced-insert flag is cleared.
    bool SetInfo(const void* record, bool ask) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    bool IsInsertMode(const void* record) override;
    void EnableControls(const void* record) override;
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    // 1 on success, 0 otherwise; see the file comment for the errors.
    int OnSave() override;
    using CDlgCatalog::EnableControls;

    // ---- IDataExchange: nothing in the bare template.
    void DataToControls() override {}
    void ControlsToData() override {}

    // ---- korrin::catalog::ChangedElsewherePanel: the rule with ask and
    // changed elsewhere set.
    bool SetInfoChangedElsewhere(const void* record) override;

    // ---- new operations
    // The control's window; null (and "error: <code>" to the debug log)
    // when there is none.
    virtual HWND ItemHandle(int id);
    // The working record's key (the server's number for a new record).
    void SetRecordKey(int& key) override;
    // The rule with changed elsewhere false; on a switch the forced-insert
    // flag takes insert.
    bool SetInfo(const T* record, bool ask, bool insert) override;
    // Save and Cancel; panels add their labels.
    virtual void LoadTexts();
    // Sent through the control's parent; 0 without a control.
    virtual LRESULT SendItemMessage(int id, UINT message, WPARAM wparam, LPARAM lparam);
    virtual void EnableItem(int id, bool enable);
    virtual void EnableItemOf(HWND dialog, int id, bool enable);
    // "%d" when signed, "%u" otherwise; 0 without a control.
    virtual BOOL SetItemInt(int id, unsigned value, bool isSigned);
    virtual BOOL SetItemTextOf(HWND dialog, int id, const std::string& text);
    virtual BOOL SetItemText(int id, const std::string& text);
    // 0 without a control.
    virtual BOOL SetItemText(int id, const char* text);
    virtual int ItemTextLength(int id);
    virtual int ItemTextLengthOf(HWND dialog, int id);
    // The button's check state; 0 without a control.
    virtual int IsItemChecked(int id);
    virtual void CheckItem(int id, int check);
    virtual void SetItemReadOnly(int id, bool readOnly);
    // ES_NUMBER on or off.
    virtual void SetItemNumeric(int id, bool on);
    // ES_UPPERCASE on or off.
    virtual void SetItemUpperCase(int id, bool on);
    virtual HANDLE GetItemProp(int id, const char* name);
    virtual BOOL SetItemProp(int id, HANDLE value, const char* name);
    virtual std::string ItemTextOf(HWND dialog, int id);
    // Into text through a buffer of the length plus two (the panel's own
    // window through GetItemText's buffer form); the characters read. 0 and
    // no change for a null text.
    virtual int GetItemTextOf(HWND dialog, int id, std::string* text);
    virtual std::string ItemText(int id);
    // Copies the text into the buffer; 0 without a control.
    virtual int GetItemText(int id, char* buffer, int size);
    virtual int GetItemText(int id, std::string* text);
    virtual void ReadItemText(int id, std::string& text);
    // The Win32 reading of the text as a number; 0 without a control.
    virtual unsigned GetItemInt(int id, BOOL* translated, bool isSigned);
    virtual double ItemDouble(int id);
    // -1 without a control or for an empty text; 0 for a text that is no
    // number.
    virtual double ItemDoubleOf(HWND control);
    // Strict: trimmed, "1,5" and "1.5" alike, the whole text a number. The
    // output is 0 on failure; false for a null output.
    virtual bool GetItemDouble(int id, double* value);
    virtual int IsButtonCheckedOf(HWND dialog, int id);
    // Through the control's parent; 0 without a control.
    virtual int IsButtonChecked(int id);
    virtual bool GetItemFloat(int id, float* value);
    // The focus and all its text selected.
    virtual void FocusItem(int id);
    // A date-time picker's date as "YYYY-MM-DD"; "" without a control.
    virtual std::string ItemDateText(int id);
    // "YYYY-MM-DD" (year before the first "-", month between, day after the
    // last); "" gives the current UTC time and true. False when a separator
    // is missing.
    virtual bool ParseDateText(const std::string& text, SYSTEMTIME* out);
    virtual bool SetItemDate(int id, const std::string& text);
    // The picker to the parsed date, or to no date when it cannot be read;
    // the picker's answer. False without a control.
    virtual bool SetItemDateOf(HWND control, const std::string& text);
    virtual void SetItemDouble(int id, double value, int precision);
    // "" for a negative value, else "%.*f".
    virtual void SetItemDoubleOf(HWND control, double value, int precision);
    // "" gives null; otherwise std::stoi's reading (its exceptions escape).
    virtual TNullableValue<int> GetItemNullableInt(int id);
    virtual void SetItemNullableInt(int id, const TNullableValue<int>& value);
    virtual void SetItemNullableInt64(int id, const TNullableValue<long long>& value);

    // Read access for the rule and for tests.
    const T& WorkingRecord() const { return m_record; }
    bool IsForcedInsert() const { return m_forcedInsert; }

protected:
    // The record this panel shows (the request's data), null without.
    const T* ShownRecord() const;
    // The save-or-discard rule, then the forced-insert flag set to insert;
    // the controls enabled again when the flag changed, so that the rights
    // of the record now shown are asked as for it.
    bool SwitchTo(const T* record, bool ask, bool changedElsewhere, bool insert);

    bool m_forcedInsert = false;
    T m_record{};
};

// One invalid-field mark. The control is the key; the focus control gets the
// focus while the mark is the first (null: the focus stays). With own paint
// the control's procedure is replaced while the mark lives (the old one in
// the property "OldProcProp", the mark in the control's user data).
class InvalidField
{
public:
    InvalidField(HWND control, HWND focus, std::string message);
    ~InvalidField();
    InvalidField(const InvalidField&) = delete;
    InvalidField& operator=(const InvalidField&) = delete;

    HWND Control() const { return m_control; }
    HWND Focus() const { return m_focus; }
    const std::string& Message() const { return m_message; }
    bool OwnPaint() const { return m_ownPaint; }

    // The procedure of a marked control that paints itself: WM_PAINT draws
    // the tinted picture; everything else goes to the kept procedure.
    static LRESULT CALLBACK InvalidFieldWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    HWND m_control;
    HWND m_focus;
    std::string m_message;
    bool m_ownPaint = false;
};

template <class T>
class TDlgEditBaseEx : public TDlgEditBase<T>
{
public:
    using Mark = std::shared_ptr<InvalidField>;

    TDlgEditBaseEx(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo);
    // Releases every mark (the controls restored), empties the message label
    // and deletes the brush.
    ~TDlgEditBaseEx() override;
    TDlgEditBaseEx(const TDlgEditBaseEx&) = delete;
    TDlgEditBaseEx& operator=(const TDlgEditBaseEx&) = delete;

    // The message label in red on the button face; others as edit controls.
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;
    // A marked control that is no button: transparent text on the invalid
    // brush; a marked button: its text as its own paint tints it, on the
    // button face; otherwise no brush (default colours). What a presenter draws a marked
    // control with.
    LRESULT SetColorForEditControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;
    // Push buttons ask for their colours as buttons (WM_CTLCOLORBTN): answered
    // as the other controls are.
    INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override;

    // AddInvalidField with the text loaded by id and the two controls.
    void MarkInvalid(int controlId, int focusId, unsigned textId);
    // A new mark unless the control has one (repainted); then the focus to
    // the first mark's focus control (WM_NEXTDLGCTL posted to its parent).
    void AddInvalidField(HWND control, HWND focus, const std::string& message);
    // True and a 50292 mark when the text (trimmed of 1-32 and 127 when asked)
    // is empty.
    bool RequireText(int controlId, int focusId, bool trim);
    // The first mark's message in the label (empty without marks); whether
    // any mark exists.
    bool ShowFirstMessage();
    void RemoveInvalidField(HWND control);
    void ClearInvalidFields();
    int FindInvalidField(HWND control) const;

    void SetMessageLabel(HWND label) { m_messageLabel = label; }
    HWND MessageLabel() const { return m_messageLabel; }
    const std::vector<Mark>& Marks() const { return m_marks; }

protected:
    // The colours come first: the brush is made from the invalid colour as
    // the members are initialised, in this order.
    COLORREF m_messageColour = korrin::edit::MESSAGE_COLOUR;
    COLORREF m_invalidColour = korrin::edit::INVALID_COLOUR;
    HBRUSH m_invalidBrush = nullptr;
    HWND m_messageLabel = nullptr;
    std::vector<Mark> m_marks;
};

// The save-or-discard rule: whether the panel now shows record (true) or
// keeps its current one with the administrator's edits (false). Asks only
// when connected, asked to and a record is shown.
template <class T>
bool SwitchEditedRecord(CDlgCatalog& panel, const T* record, bool ask, bool changedElsewhere);

// ------------------------------------------------------------------ bodies

namespace korrin::edit
{
// A record handed across CDlgCatalog's untyped calls is an IDomain*; the
// panel's own class, or null when it is another or none.
template <class T>
const T* AsRecord(const void* record)
{
    return record == nullptr ? nullptr : dynamic_cast<const T*>(static_cast<const IDomain*>(record));
}
template <class T>
T* AsRecord(void* record)
{
    return record == nullptr ? nullptr : dynamic_cast<T*>(static_cast<IDomain*>(record));
}
// The text with the first "%s" replaced by the argument (the argument is
// never read as a format).
std::string FillIn(const std::string& format, const std::string& argument);
// A window's text ("" for no window).
std::string WindowText(HWND window);
} // namespace korrin::edit

template <class T>
const T* TDlgEditBase<T>::ShownRecord() const
{
    return m_request ? korrin::edit::AsRecord<T>(static_cast<const void*>(m_request->GetData())) : nullptr;
}

template <class T>
int TDlgEditBase<T>::OnSize(unsigned, int width, int height)
{
    if (m_hWnd)
        SendMessageA(GetParent(m_hWnd), korrin::edit::WM_PANEL_RESIZED,
                     MAKEWPARAM(static_cast<WORD>(width), static_cast<WORD>(height)), 0);
    return 0;
}

template <class T>
int TDlgEditBase<T>::OnInitDialog(WPARAM, LPARAM)
{
    if (m_hWnd && m_fonts.m_fontDialogs)
        SetDlgFont(m_hWnd, m_fonts.m_fontDialogs);
    LoadTexts();
    EnableControls(static_cast<const void*>(nullptr));
    return 1;
}

template <class T>
bool TDlgEditBase<T>::SwitchTo(const T* record, bool ask, bool changedElsewhere, bool insert)
{
    const bool wasForced = m_forcedInsert;
    if (!SwitchEditedRecord<T>(*this, record, ask, changedElsewhere))
        return false;
    m_forcedInsert = insert;
    if (wasForced != insert)
        EnableControls(static_cast<const void*>(ShownRecord()));
    return true;
}

template <class T>
bool TDlgEditBase<T>::SetInfo(const void* record, bool ask)
{
    return SwitchTo(korrin::edit::AsRecord<T>(record), ask, false, false);
}

template <class T>
bool TDlgEditBase<T>::SetInfo(const T* record, bool ask, bool insert)
{
    return SwitchTo(record, ask, false, insert);
}

template <class T>
bool TDlgEditBase<T>::SetInfoChangedElsewhere(const void* record)
{
    return SwitchTo(korrin::edit::AsRecord<T>(record), true, true, false);
}

template <class T>
void TDlgEditBase<T>::FillFieldsByInfo(const void* record)
{
    const T* typed = korrin::edit::AsRecord<T>(record);
    if (typed == nullptr)
        return;
    if (typed != &m_record)
        m_record = *typed;
    DataToControls();
}

template <class T>
void TDlgEditBase<T>::GetInfoFromFields(void* record)
{
    T* typed = korrin::edit::AsRecord<T>(record);
    if (typed == nullptr)
        return;
    ControlsToData();
    if (typed != &m_record)
        *typed = m_record;
}

template <class T>
bool TDlgEditBase<T>::IsInsertMode(const void* record)
{
    if (m_forcedInsert)
        return true;
    const T* typed = korrin::edit::AsRecord<T>(record);
    return typed != nullptr && !typed->IsPermanent();
}

template <class T>
void TDlgEditBase<T>::EnableControls(const void* record)
{
    const bool active = record != nullptr && m_globalInfo != nullptr && m_globalInfo->Connected();
    if (m_hWnd)
        EnableWindow_WithChildren(m_hWnd, active ? 1 : 0);
    const bool maySave = active && m_catalog != nullptr &&
                         MyRolePerms::Instance().CanEdit(m_catalog->GetCatalogPermId(), IsInsertMode(record));
    EnableItem(korrin::edit::IDC_SAVE, maySave);
    UpdateTitle(maySave);
    EnableItem(korrin::edit::IDC_CANCEL, active);
}

template <class T>
bool TDlgEditBase<T>::IsChanged(const void* first, const void* second)
{
    const T* a = korrin::edit::AsRecord<T>(first);
    const T* b = korrin::edit::AsRecord<T>(second);
    return a != nullptr && b != nullptr && !a->IsEqual(b);
}

template <class T>
void TDlgEditBase<T>::ClearFields()
{
    m_record = T();
    DataToControls();
}

template <class T>
int TDlgEditBase<T>::OnSave()
{
    if (!CheckInputFields(1))
        return 0;
    GetInfoFromFields(static_cast<IDomain*>(&m_record));
    if (m_catalog == nullptr)
        return 0;
    try
    {
        BeforSave();
        m_catalog->DlgOnSave(static_cast<const IDomain*>(&m_record),
                             IsInsertMode(static_cast<const IDomain*>(&m_record)));
        AfterSave();
    }
    catch (const korrin::edit::ReportedError&)
    {
        return 0;
    }
    return 1;
}

template <class T>
HWND TDlgEditBase<T>::ItemHandle(int id)
{
    HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
    if (control == nullptr)
    {
        const DWORD code = m_hWnd ? GetLastError() : korrin::edit::ERROR_NO_WINDOW;
        korrin::edit::DebugLog("error: " + std::to_string(code));
    }
    return control;
}

template <class T>
void TDlgEditBase<T>::SetRecordKey(int& key)
{
    m_record.SetUniqueKey(key);
}

template <class T>
void TDlgEditBase<T>::LoadTexts()
{
    SetItemText(korrin::edit::IDC_SAVE, korrin::edit::Text(korrin::edit::TEXT_SAVE));
    SetItemText(korrin::edit::IDC_CANCEL, korrin::edit::Text(korrin::edit::TEXT_CANCEL));
}

template <class T>
LRESULT TDlgEditBase<T>::SendItemMessage(int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND control = ItemHandle(id);
    return control ? ::SendDlgItemMessageA(GetParent(control), id, message, wparam, lparam) : 0;
}

template <class T>
void TDlgEditBase<T>::EnableItem(int id, bool enable)
{
    if (HWND control = ItemHandle(id))
        ::EnableWindow(control, enable ? TRUE : FALSE);
}

template <class T>
void TDlgEditBase<T>::EnableItemOf(HWND dialog, int id, bool enable)
{
    if (HWND control = dialog ? ::GetDlgItem(dialog, id) : nullptr)
        ::EnableWindow(control, enable ? TRUE : FALSE);
}

template <class T>
BOOL TDlgEditBase<T>::SetItemInt(int id, unsigned value, bool isSigned)
{
    HWND control = ItemHandle(id);
    if (control == nullptr)
        return 0;
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetWindowTextA(control, text.c_str());
}

template <class T>
BOOL TDlgEditBase<T>::SetItemTextOf(HWND dialog, int id, const std::string& text)
{
    return dialog ? ::SetDlgItemTextA(dialog, id, text.c_str()) : 0;
}

template <class T>
BOOL TDlgEditBase<T>::SetItemText(int id, const std::string& text)
{
    return SetItemText(id, text.c_str());
}

template <class T>
BOOL TDlgEditBase<T>::SetItemText(int id, const char* text)
{
    HWND control = ItemHandle(id);
    return control ? SetWindowTextA(control, text ? text : "") : 0;
}

template <class T>
int TDlgEditBase<T>::ItemTextLength(int id)
{
    HWND control = ItemHandle(id);
    return control ? GetWindowTextLengthA(control) : 0;
}

template <class T>
int TDlgEditBase<T>::ItemTextLengthOf(HWND dialog, int id)
{
    HWND control = dialog ? ::GetDlgItem(dialog, id) : nullptr;
    return control ? GetWindowTextLengthA(control) : 0;
}

template <class T>
int TDlgEditBase<T>::IsItemChecked(int id)
{
    HWND control = ItemHandle(id);
    return control && IsWindow(control) ? static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

template <class T>
void TDlgEditBase<T>::CheckItem(int id, int check)
{
    HWND control = ItemHandle(id);
    if (control && IsWindow(control))
        SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

template <class T>
void TDlgEditBase<T>::SetItemReadOnly(int id, bool readOnly)
{
    if (HWND control = ItemHandle(id))
        SendMessageA(control, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

namespace korrin::edit
{
// Sets or clears style bits of a window.
void SetStyleBits(HWND window, LONG bits, bool on);
} // namespace korrin::edit

template <class T>
void TDlgEditBase<T>::SetItemNumeric(int id, bool on)
{
    korrin::edit::SetStyleBits(ItemHandle(id), ES_NUMBER, on);
}

template <class T>
void TDlgEditBase<T>::SetItemUpperCase(int id, bool on)
{
    korrin::edit::SetStyleBits(ItemHandle(id), ES_UPPERCASE, on);
}

template <class T>
HANDLE TDlgEditBase<T>::GetItemProp(int id, const char* name)
{
    HWND control = ItemHandle(id);
    return control && name ? GetPropA(control, name) : nullptr;
}

template <class T>
BOOL TDlgEditBase<T>::SetItemProp(int id, HANDLE value, const char* name)
{
    HWND control = ItemHandle(id);
    return control && name ? SetPropA(control, name, value) : FALSE;
}

template <class T>
std::string TDlgEditBase<T>::ItemTextOf(HWND dialog, int id)
{
    std::string text;
    GetItemTextOf(dialog, id, &text);
    return text;
}

template <class T>
int TDlgEditBase<T>::GetItemTextOf(HWND dialog, int id, std::string* text)
{
    if (text == nullptr)
        return 0;
    int read = 0;
    std::vector<char> buffer;
    if (dialog == m_hWnd)
    {
        buffer.assign(static_cast<std::size_t>(ItemTextLength(id)) + 2, '\0');
        read = GetItemText(id, buffer.data(), static_cast<int>(buffer.size()));
    }
    else
    {
        HWND control = dialog ? ::GetDlgItem(dialog, id) : nullptr;
        buffer.assign(static_cast<std::size_t>(control ? GetWindowTextLengthA(control) : 0) + 2, '\0');
        read = control ? GetWindowTextA(control, buffer.data(), static_cast<int>(buffer.size())) : 0;
    }
    if (read < 0)
        read = 0;
    text->assign(buffer.data(), static_cast<std::size_t>(read));
    return read;
}

template <class T>
std::string TDlgEditBase<T>::ItemText(int id)
{
    return ItemTextOf(m_hWnd, id);
}

template <class T>
int TDlgEditBase<T>::GetItemText(int id, char* buffer, int size)
{
    HWND control = ItemHandle(id);
    if (control == nullptr || buffer == nullptr || size <= 0)
        return 0;
    return GetWindowTextA(control, buffer, size);
}

template <class T>
int TDlgEditBase<T>::GetItemText(int id, std::string* text)
{
    return GetItemTextOf(m_hWnd, id, text);
}

template <class T>
void TDlgEditBase<T>::ReadItemText(int id, std::string& text)
{
    text = ItemText(id);
}

template <class T>
unsigned TDlgEditBase<T>::GetItemInt(int id, BOOL* translated, bool isSigned)
{
    HWND control = ItemHandle(id);
    if (control == nullptr)
    {
        if (translated)
            *translated = FALSE;
        return 0;
    }
    return ::GetDlgItemInt(GetParent(control), id, translated, isSigned ? TRUE : FALSE);
}

namespace korrin::edit
{
// The readings behind the number helpers (DlgEditBase.cpp).
double LooseNumber(HWND control);
bool StrictNumber(HWND control, double* value);
bool StrictNumber(HWND control, float* value);
bool ParseDate(const std::string& text, SYSTEMTIME* out);
std::string DateText(HWND picker);
bool SetPickerDate(HWND picker, const std::string& text);
std::string FixedText(double value, int precision);
} // namespace korrin::edit

template <class T>
double TDlgEditBase<T>::ItemDouble(int id)
{
    return ItemDoubleOf(ItemHandle(id));
}

template <class T>
double TDlgEditBase<T>::ItemDoubleOf(HWND control)
{
    return korrin::edit::LooseNumber(control);
}

template <class T>
bool TDlgEditBase<T>::GetItemDouble(int id, double* value)
{
    return value != nullptr && korrin::edit::StrictNumber(ItemHandle(id), value);
}

template <class T>
int TDlgEditBase<T>::IsButtonCheckedOf(HWND dialog, int id)
{
    return dialog ? static_cast<int>(::IsDlgButtonChecked(dialog, id)) : 0;
}

template <class T>
int TDlgEditBase<T>::IsButtonChecked(int id)
{
    HWND control = ItemHandle(id);
    return control ? static_cast<int>(::IsDlgButtonChecked(GetParent(control), id)) : 0;
}

template <class T>
bool TDlgEditBase<T>::GetItemFloat(int id, float* value)
{
    return value != nullptr && korrin::edit::StrictNumber(ItemHandle(id), value);
}

template <class T>
void TDlgEditBase<T>::FocusItem(int id)
{
    if (HWND control = ItemHandle(id))
    {
        SetFocus(control);
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
}

template <class T>
std::string TDlgEditBase<T>::ItemDateText(int id)
{
    return korrin::edit::DateText(ItemHandle(id));
}

template <class T>
bool TDlgEditBase<T>::ParseDateText(const std::string& text, SYSTEMTIME* out)
{
    return korrin::edit::ParseDate(text, out);
}

template <class T>
bool TDlgEditBase<T>::SetItemDate(int id, const std::string& text)
{
    return SetItemDateOf(ItemHandle(id), text);
}

template <class T>
bool TDlgEditBase<T>::SetItemDateOf(HWND control, const std::string& text)
{
    return korrin::edit::SetPickerDate(control, text);
}

template <class T>
void TDlgEditBase<T>::SetItemDouble(int id, double value, int precision)
{
    SetItemDoubleOf(ItemHandle(id), value, precision);
}

template <class T>
void TDlgEditBase<T>::SetItemDoubleOf(HWND control, double value, int precision)
{
    if (control)
        SetWindowTextA(control, value < 0 ? "" : korrin::edit::FixedText(value, precision).c_str());
}

template <class T>
TNullableValue<int> TDlgEditBase<T>::GetItemNullableInt(int id)
{
    const std::string text = ItemText(id);
    if (text.empty())
        return TNullableValue<int>();
    return TNullableValue<int>(std::stoi(text));
}

template <class T>
void TDlgEditBase<T>::SetItemNullableInt(int id, const TNullableValue<int>& value)
{
    SetItemText(id, value.IsNull() ? std::string() : std::to_string(value.GetValue()));
}

template <class T>
void TDlgEditBase<T>::SetItemNullableInt64(int id, const TNullableValue<long long>& value)
{
    SetItemText(id, value.IsNull() ? std::string() : std::to_string(value.GetValue()));
}

// ------------------------------------------------------------ the marks

template <class T>
TDlgEditBaseEx<T>::TDlgEditBaseEx(CCatalog* catalog, IRequestInfo* request, unsigned long templateId,
                                  CGlobalInfo* globalInfo)
    : TDlgEditBase<T>(catalog, request, templateId, globalInfo), m_invalidBrush(CreateSolidBrush(m_invalidColour))
{
}

template <class T>
TDlgEditBaseEx<T>::~TDlgEditBaseEx()
{
    m_marks.clear();
    if (m_messageLabel && IsWindow(m_messageLabel))
        SetWindowTextA(m_messageLabel, "");
    if (m_invalidBrush)
        DeleteObject(m_invalidBrush);
}

namespace korrin::edit
{
// The system button-face brush, fetched once.
HBRUSH ButtonFaceBrush();
} // namespace korrin::edit

template <class T>
LRESULT TDlgEditBaseEx<T>::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    HWND target = reinterpret_cast<HWND>(control);
    if (target != nullptr && target == m_messageLabel)
    {
        HDC context = reinterpret_cast<HDC>(dc);
        SetTextColor(context, m_messageColour);
        SetBkMode(context, TRANSPARENT);
        return reinterpret_cast<LRESULT>(korrin::edit::ButtonFaceBrush());
    }
    return SetColorForEditControl(window, message, dc, control);
}

template <class T>
LRESULT TDlgEditBaseEx<T>::SetColorForEditControl(HWND, unsigned, WPARAM dc, LPARAM control)
{
    HWND target = reinterpret_cast<HWND>(control);
    if (m_marks.empty() || FindInvalidField(target) < 0)
        return 0;
    HDC context = reinterpret_cast<HDC>(dc);
    if (korrin::edit::ClassNameOf(target) == "Button")
    {
        // Answered with a brush, or the default handling would set the text
        // colour back.
        SetTextColor(context, korrin::paint::TintButtonPixel(GetSysColor(COLOR_BTNTEXT)));
        return reinterpret_cast<LRESULT>(korrin::edit::ButtonFaceBrush());
    }
    SetBkMode(context, TRANSPARENT);
    return reinterpret_cast<LRESULT>(m_invalidBrush);
}

template <class T>
INT_PTR TDlgEditBaseEx<T>::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CTLCOLORBTN)
        return SetColorForEditControl(window, message, wparam, lparam);
    return TDlgEditBase<T>::WinProcDlg(window, message, wparam, lparam);
}

template <class T>
void TDlgEditBaseEx<T>::MarkInvalid(int controlId, int focusId, unsigned textId)
{
    HWND control = this->ItemHandle(controlId);
    HWND focus = this->ItemHandle(focusId);
    AddInvalidField(control, focus, korrin::edit::Text(textId));
}

template <class T>
void TDlgEditBaseEx<T>::AddInvalidField(HWND control, HWND focus, const std::string& message)
{
    // A mark is keyed by its control: without one there is nothing to mark.
    if (control == nullptr)
        return;
    if (FindInvalidField(control) < 0)
    {
        m_marks.push_back(std::make_shared<InvalidField>(control, focus, message));
        InvalidateRect(control, nullptr, TRUE);
    }
    HWND first = m_marks.front()->Focus();
    if (first != nullptr)
        PostMessageA(GetParent(first), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
}

template <class T>
bool TDlgEditBaseEx<T>::RequireText(int controlId, int focusId, bool trim)
{
    std::string text = this->ItemText(controlId);
    if (trim)
        text = korrin::edit::TrimControlChars(text, true, true);
    if (!text.empty())
        return false;
    MarkInvalid(controlId, focusId, korrin::edit::TEXT_REQUIRED);
    return true;
}

template <class T>
bool TDlgEditBaseEx<T>::ShowFirstMessage()
{
    if (m_messageLabel)
        SetWindowTextA(m_messageLabel, m_marks.empty() ? "" : m_marks.front()->Message().c_str());
    return !m_marks.empty();
}

template <class T>
void TDlgEditBaseEx<T>::RemoveInvalidField(HWND control)
{
    const int index = FindInvalidField(control);
    if (index >= 0)
        m_marks.erase(m_marks.begin() + index);
    ShowFirstMessage();
}

template <class T>
void TDlgEditBaseEx<T>::ClearInvalidFields()
{
    m_marks.clear();
    if (m_messageLabel)
        SetWindowTextA(m_messageLabel, "");
}

template <class T>
int TDlgEditBaseEx<T>::FindInvalidField(HWND control) const
{
    for (std::size_t i = 0; i < m_marks.size(); ++i)
        if (m_marks[i]->Control() == control)
            return static_cast<int>(i);
    return -1;
}

// ------------------------------------------------------------ the rule

namespace korrin::edit
{
// A record as CDlgCatalog's untyped calls take it: a domain object by its
// IDomain part, any other record as it is.
template <class T>
const void* Untyped(const T* record)
{
    if constexpr (std::is_base_of_v<IDomain, T>)
        return record ? static_cast<const IDomain*>(record) : nullptr;
    else
        return record;
}
template <class T>
void* Untyped(T* record)
{
    if constexpr (std::is_base_of_v<IDomain, T>)
        return record ? static_cast<IDomain*>(record) : nullptr;
    else
        return record;
}
// The other way: the record an untyped call carries (a domain object of
// another class gives null).
template <class T>
const T* Typed(const void* record)
{
    if constexpr (std::is_base_of_v<IDomain, T>)
        return AsRecord<T>(record);
    else
        return static_cast<const T*>(record);
}
} // namespace korrin::edit

template <class T>
bool SwitchEditedRecord(CDlgCatalog& panel, const T* record, bool ask, bool changedElsewhere)
{
    IRequestInfo* request = panel.GetReqInfo();
    CGlobalInfo* globalInfo = panel.GetGlobalInfo();
    const void* shown = request ? request->GetData() : nullptr;
    const bool connected = globalInfo != nullptr && globalInfo->Connected();
    if (shown != nullptr && ask && connected)
    {
        // The fields read over a copy of the shown record, so that what the
        // panel does not show compares equal.
        const T* shownRecord = korrin::edit::Typed<T>(shown);
        T scratch = shownRecord ? *shownRecord : T{};
        panel.GetInfoFromFields(korrin::edit::Untyped(&scratch));
        const bool insert = panel.IsInsertMode(shown);
        const bool changed = panel.IsChanged(korrin::edit::Untyped(static_cast<const T*>(&scratch)), shown);
        CCatalog* catalog = panel.GetCatalog();
        const std::string title = catalog ? catalog->GetCurrentTitle() : std::string();
        HWND owner = panel.GetHwnd();
        if (changedElsewhere)
        {
            if (changed && MessageBoxA(owner, korrin::edit::Text(korrin::edit::TEXT_CHANGED_ELSEWHERE).c_str(),
                                       title.c_str(), MB_ICONWARNING | MB_YESNO) != IDYES)
                return false;
        }
        else if (insert || changed)
        {
            const bool canEdit =
                catalog != nullptr && MyRolePerms::Instance().CanEdit(catalog->GetCatalogPermId(), insert);
            const std::string text = korrin::edit::FillIn(
                korrin::edit::Text(canEdit ? korrin::edit::TEXT_ASK_SAVE : korrin::edit::TEXT_NOT_SAVED_NO_RIGHT),
                title);
            const int answer =
                MessageBoxA(owner, text.c_str(), korrin::edit::Text(korrin::edit::TEXT_ATTENTION).c_str(),
                            MB_ICONWARNING | (canEdit ? MB_YESNOCANCEL : MB_OK));
            bool keep = canEdit && answer == IDCANCEL;
            if (canEdit && answer == IDYES)
            {
                int saved = 0;
                try
                {
                    saved = panel.OnSave();
                }
                catch (const korrin::edit::ReportedError&)
                {
                    saved = 0;
                }
                catch (const std::exception& error)
                {
                    korrin::edit::ShowError(owner, error.what());
                    saved = 0;
                }
                if (saved == 0)
                    keep = true;
                // The save may have replaced the request's record: ask it again.
                else if (catalog != nullptr && panel.IsInsertMode(request->GetData()))
                    catalog->DelEmptyRow();
            }
            else if (!keep)
                panel.OnCancel();
            if (keep)
            {
                if (catalog != nullptr && request->GetData() != nullptr)
                    catalog->SetSelectedObject(request->GetData(), 1);
                if (owner)
                    SetFocus(owner);
                return false;
            }
        }
    }
    panel.ClearFields();
    if (request != nullptr)
    {
        request->SetData(korrin::edit::Untyped(record));
        panel.FillFieldsByInfo(request->GetData());
        panel.EnableControls(static_cast<const void*>(request->GetData()));
    }
    else
    {
        panel.FillFieldsByInfo(korrin::edit::Untyped(record));
        panel.EnableControls(korrin::edit::Untyped(record));
    }
    return true;
}
