// The shape the edit panels of the small reference catalogs (organisations,
// markets, news agencies, persons) share: a plain CDlgCatalog panel that
// shows the request's record in a few fields, keeps no working copy and no
// marks, refuses a save with a message box naming the field by its label,
// and leaves sending and deleting to its catalog. Each panel gives its
// fields as rows (FieldRow, one per edit control; the plug-in keeps them in a
// table of its own) and writes only what is its own: how a record is shown,
// read back, compared and checked.
//
// The records of these catalogs are plain structures (only the organisation
// is a domain object), so the save-or-discard rule runs here over the
// record's own class; it is the rule of the invalid-field panels, word for
// word.
// Threads: the window thread only; message boxes are modal.
#pragma once

#include "kit/DlgEditBase.h"
#include "kit/Vocabulary.h"

#include "velcore/catalog/DlgCatalog.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace korrin::refpanel
{
inline constexpr unsigned TEXT_ERROR = 50130;       // "Error"
inline constexpr unsigned TEXT_NOT_DEFINED = 50148; // "Value of field "%s" is not defined or equal space symbol(s)."
inline constexpr unsigned TEXT_INCORRECT = 50164;   // "Value of field "%s" is incorrect."
// Messages are built into this many bytes (cut to one less).
inline constexpr std::size_t MESSAGE_BUFFER = 1024;

enum class Lock
{
    READ_ONLY,
    DISABLE,
};

// One edit field of a panel.
//   textLimit: EM_LIMITTEXT set when the panel opens (0: none).
//   lengthFilter: the length undone on a change that makes the text longer
//     (0: none); the text limit alone does not stop pasted text.
//   insertOnly: editable only for a new record (the record's key field).
//   lock: how a field that may not be edited is kept: READ_ONLY (an edit
//     stays readable and selectable) or DISABLE (combo boxes and buttons).
//   label: the label control that names the field in messages (0: none).
struct FieldRow
{
    int control;
    int label;
    int textLimit;
    int lengthFilter;
    bool insertOnly;
    Lock lock;
};

// The text without leading and trailing characters of codes 1 to 32 and 127.
std::string Trim(const std::string& text);
// The leading decimal digits (after leading blanks) as an unsigned number,
// wrapping as the C library's unsigned reading does past 32 bits; 0 when the
// text starts with no digit.
unsigned ReadUnsigned(const std::string& text);
// The field message: the format with the label as its argument (never read
// as a format itself), then a line feed and the second text when one is
// given, cut to MESSAGE_BUFFER - 1 bytes.
std::string FieldMessage(unsigned formatId, const std::string& label, unsigned secondId = 0);
// Lower case by the classic locale: Latin letters only.
std::string LowerLatin(std::string text);
// The system's lower case of a code page 1251 text (Cyrillic included).
std::string LowerSystem(std::string text);
// The text cut into a 128-byte zero-terminated part.
template <std::size_t N>
void CopyPart(char (&part)[N], const std::string& text)
{
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(part, length);
    part[length] = '\0';
}
} // namespace korrin::refpanel

template <class T>
class TDlgReferencePanel : public CDlgCatalog
{
public:
    static constexpr bool DOMAIN_RECORD = std::is_base_of_v<IDomain, T>;

    TDlgReferencePanel(CCatalog* catalog, IRequestInfo* request, unsigned long templateId, CGlobalInfo* globalInfo,
                       std::vector<korrin::refpanel::FieldRow> fields)
        : CDlgCatalog(catalog, request, templateId, globalInfo), m_fields(std::move(fields))
    {
    }

    // The text limits of the rows and the button texts, then the base.
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override
    {
        for (const auto& field : m_fields)
            if (field.textLimit > 0)
                SendDlgItemMessageA(field.control, EM_LIMITTEXT, static_cast<WPARAM>(field.textLimit), 0);
        SetDlgItemTextA(korrin::edit::IDC_SAVE, korrin::edit::Text(korrin::edit::TEXT_SAVE));
        SetDlgItemTextA(korrin::edit::IDC_CANCEL, korrin::edit::Text(korrin::edit::TEXT_CANCEL));
        return CDlgCatalog::OnInitDialog(wparam, lparam);
    }

    // The length filters of the rows, then the base.
    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        if (code == EN_CHANGE)
            for (const auto& field : m_fields)
                if (field.lengthFilter > 0 && static_cast<unsigned>(field.control) == id)
                    CheckInputText(GetDlgItem(field.control), static_cast<WORD>(code), field.lengthFilter,
                                   &is_valid_input);
        return CDlgCatalog::OnCommand(id, control, code);
    }

    bool SetInfo(const void* row, bool ask) override
    {
        return SwitchEditedRecord<T>(*this, Typed(row), ask, false);
    }
    bool IsInsertMode(const void* row) override
    {
        const T* record = Typed(row);
        return record != nullptr && IsNew(*record);
    }
    void FillFieldsByInfo(const void* row) override { Show(Typed(row)); }
    void GetInfoFromFields(void* row) override
    {
        if (T* record = Typed(row))
            Read(*record);
    }
    bool IsChanged(const void* first, const void* second) override
    {
        const T* a = Typed(first);
        const T* b = Typed(second);
        return a != nullptr && b != nullptr && Differ(*a, *b);
    }
    // The base rule (Save by the edit right, Cancel by connection), then
    // every row: editable while connected with a record shown, a key field
    // only while that record is new.
    void EnableControls(const void* row) override
    {
        CDlgCatalog::EnableControls(row);
        const bool live = m_globalInfo != nullptr && m_globalInfo->Connected() && Typed(row) != nullptr;
        const bool insert = live && IsInsertMode(row);
        for (const auto& field : m_fields)
        {
            const bool editable = field.insertOnly ? insert : live;
            if (field.lock == korrin::refpanel::Lock::READ_ONLY)
                SendDlgItemMessageA(field.control, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
            else
                EnableItem(field.control, editable ? 1 : 0);
        }
    }
    using CDlgCatalog::EnableControls;
    int CheckInputFields(int show) override { return Check(show); }

    // The record on show, null without one.
    const T* Shown() const { return Typed(m_request ? m_request->GetData() : nullptr); }

protected:
    virtual bool IsNew(const T& record) const = 0;
    // Null: every field empty.
    virtual void Show(const T* record) = 0;
    virtual void Read(T& record) = 0;
    virtual bool Differ(const T& read, const T& shown) const = 0;
    virtual int Check(int show) = 0;

    // A refused check: with show set the message over the panel under
    // "Error" and the focus on the field at fault; always 0.
    int Refuse(int show, unsigned formatId, int labelId, int focusId, unsigned secondId = 0)
    {
        if (show)
        {
            const std::string text = korrin::refpanel::FieldMessage(formatId, GetDlgItemTextA(labelId), secondId);
            MessageBoxA(m_hWnd, text.c_str(), korrin::Text(korrin::refpanel::TEXT_ERROR).c_str(), MB_ICONERROR | MB_OK);
            if (HWND focus = GetDlgItem(focusId))
                SetFocus(focus);
        }
        return 0;
    }
    std::string Item(int id) { return GetDlgItemTextA(id); }
    void SetItem(int id, const std::string& text) { SetDlgItemTextA(id, text); }
    bool IsReadOnly(int id)
    {
        HWND control = GetDlgItem(id);
        return control != nullptr && (GetWindowLongA(control, GWL_STYLE) & ES_READONLY) != 0;
    }

    static const T* Typed(const void* row)
    {
        if constexpr (DOMAIN_RECORD)
            return korrin::edit::AsRecord<T>(row);
        else
            return static_cast<const T*>(row);
    }
    static T* Typed(void* row)
    {
        if constexpr (DOMAIN_RECORD)
            return korrin::edit::AsRecord<T>(row);
        else
            return static_cast<T*>(row);
    }

    std::vector<korrin::refpanel::FieldRow> m_fields;
};

