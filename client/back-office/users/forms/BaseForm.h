// The base of the client-code forms: a modeless child dialog beside the
// rights editor's tables that shows one permission row's letters as check
// boxes (with a mixed state for market rows), its firm code, and its
// additional rights; plus the firm code selector and the additional rights
// panel every form has. Window thread only.
#pragma once

#include "users/forms/FormHost.h"
#include "users/forms/StaticButton.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGlobalInfo;
class RowvaneControl;
class ZNT_FONT_SETTINGS;
struct CellEditorChoice;
union tagROWVANE_NUMBER;

namespace korrin::forms
{
class CBaseForm;

// The firm code of a row: chosen from list 3306 or typed into edit 3138.
class CFirmCodeSelector
{
public:
    explicit CFirmCodeSelector(CBaseForm& form) : m_form(form) {}

    void SetMarketRows(MarketRows* rows) { m_marketRows = rows; }
    // The list is used (and the edit hidden) unless there are no firms or
    // the row is a direct-chat class.
    bool UsesFirmList(const PERM_DESC& row) const;
    void RefillFirmList(PERM_DESC& row, const std::string& preferred, int rowKind, bool offerNotSet, bool force,
                        bool justLoaded);
    void FillForRow(PERM_DESC& row, int rowKind, bool justLoaded);
    // The chosen firm code; false without a list or selection.
    bool GetSelected(std::string& out) const;
    void CommitIfUnresolved(PERM_DESC& row, int rowKind, bool offerNotSet);
    // 1 when the row's firm code changed.
    int OnSelChange(PERM_DESC& row, int rowKind);
    int OnFirmEditChange(PERM_DESC& row);
    bool FindMarketFirm(const std::string& marketName, std::string& out) const;
    bool IsKnownFirm(const std::string& code) const;
    bool IsUnresolved() const { return m_unresolved; }

    // The colour of every form's "Firm code" label.
    static COLORREF LabelColour();

private:
    CBaseForm& m_form;
    MarketRows* m_marketRows = nullptr;
    std::string m_lastCode;
    std::string m_lastName;
    int m_lastKind = 0;
    bool m_unresolved = false;
};

// The "Additional rights" group: the row's security tags with their values in
// a list with an input row under it (a tag and a value to add, with the add
// button), collapsible to its caption line.
class CAdditionalRightsPanel
{
public:
    // The list's columns (from 0): the row buttons, the tag, the value.
    static constexpr int COLUMN_BUTTON = 0;
    static constexpr int COLUMN_TAG = 1;
    static constexpr int COLUMN_VALUE = 2;
    // The blink of a row that holds the tag asked for again.
    static constexpr COLORREF BLINK_BACK = RGB(255, 187, 187);
    static constexpr COLORREF BLINK_FORE = 255;
    static constexpr int BLINK_INTERVAL_MS = 150;
    static constexpr int BLINK_TIMES = 3;
    // The buttons' bitmaps: delete (plain, hover) and add (plain, hover).
    static constexpr int BITMAP_DELETE = 562;
    static constexpr int BITMAP_DELETE_HOVER = 563;
    static constexpr int BITMAP_ADD = 564;
    static constexpr int BITMAP_ADD_HOVER = 565;

    explicit CAdditionalRightsPanel(CBaseForm& form);
    ~CAdditionalRightsPanel();
    CAdditionalRightsPanel(const CAdditionalRightsPanel&) = delete;
    CAdditionalRightsPanel& operator=(const CAdditionalRightsPanel&) = delete;

    void Load(Mivo::CInfoUserSeccTag* tags);
    void SetExpanded(bool expanded);
    void Toggle() { SetExpanded(!m_expanded); }
    bool IsExpanded() const { return m_expanded; }
    void EnableArrows(bool enable);
    int Shift() const { return m_shift; }
    // The list notice comes from this panel's list; hand it over.
    bool OwnsList(LPARAM notice) const;
    bool ForwardListNotify(LPARAM notice);
    // The input row: the tag and value to add.
    void ChoosePending(int tagId, int value);
    int PendingTag() const { return m_pendingTag; }
    int PendingValue() const { return m_pendingValue; }
    // Adds the pending entry; a tag held already blinks its row instead.
    bool AddPending();
    bool DeleteTag(int tagId);
    // Sets the value of an existing entry.
    bool SetTagValue(int tagId, int value);
    // A command of the panel's own controls; true when it was one.
    bool OnCommand(int code, int id);
    // The tag whose row the last blink pointed at; 0 for none.
    int BlinkedTag() const { return m_blinked; }
    std::string CaptionText() const;
    std::string ValueText(const Mivo::CInfoUserSeccTag::TagValue& entry) const;
    // The tags the input row offers: those of the catalog the row lacks.
    std::vector<int> OfferedTags() const;

    // What the tests and the presenter look at.
    HWND List() const { return m_list; }
    RowvaneControl* Wrapper() const { return m_wrapper.get(); }
    // The input row's control of a column (null without a list).
    HWND InputControl(int column) const;
    CStaticButtonActiveInactive* RightArrow() const;
    CStaticButtonActiveInactive* DownArrow() const;

private:
    void SetUpList();
    void ShowCaption();
    void AddRow(int tagId);
    void RefreshTagChoices();
    void RefreshValueChoices();
    std::vector<CellEditorChoice> ValueChoices(int tagId) const;
    const Mivo::CInfoSecurityTag* CatalogTag(int tagId) const;
    bool AddEnabled() const;
    void Modified();
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);

    CBaseForm& m_form;
    std::unique_ptr<CButtonArrow> m_right;
    std::unique_ptr<CButtonArrow> m_down;
    std::unique_ptr<ZNT_FONT_SETTINGS> m_fonts;
    std::unique_ptr<RowvaneControl> m_wrapper;
    HWND m_list = nullptr;
    bool m_expanded = true;
    int m_shift = 0;
    Mivo::CInfoUserSeccTag* m_tags = nullptr;
    int m_pendingTag = 0;
    int m_pendingValue = 0;
    int m_blinked = 0;
};

class CBaseForm
{
public:
    CBaseForm(int dialogId, CGlobalInfo* globalInfo, const FormOptions& options);
    virtual ~CBaseForm();
    CBaseForm(const CBaseForm&) = delete;
    CBaseForm& operator=(const CBaseForm&) = delete;

    // ---- the virtual operations
    virtual int OnCheckBox(int code, int id, HWND control, PERM_DESC& row, int rowKind);
    virtual int OnDealerCodeNotify(int code, int id, PERM_DESC& row, int rowKind);
    virtual int OnCodeListNotify(int code, int id, PERM_DESC& row, int rowKind, MarketRows& marketRows);
    virtual HBRUSH OnCtlColorStatic(HDC dc, HWND control, int kind);
    virtual void FocusFirstEdit() {}
    virtual bool Create(HWND hostWindow, IFormHost* host);
    virtual void LockRights();
    virtual void ShowFirmCodeText(const PERM_DESC& row);
    virtual void SetupForClass(std::int64_t behaviourSpecial);
    virtual bool HandleClick(int id, PERM_DESC& row);
    virtual void Fill(PERM_DESC& row, int rowKind);
    virtual void ApplySubadminTemplate(PERM_DESC& row, int rowKind);
    virtual void ApplyClientTemplate(PERM_DESC& row, int rowKind);
    virtual void ApplyManagerTemplate(PERM_DESC& row, int rowKind);
    virtual void ApplyNoPermsTemplate(PERM_DESC& row, int rowKind);
    virtual void ApplyDependencies(PERM_DESC& row, int rowKind);
    virtual void BindCodeList(PERM_DESC& row, int rowKind, MarketRows& marketRows);
    virtual void ShowDealerCode(PERM_DESC& row);
    virtual void ShowCodeList(int rowKind);
    virtual void SetThreeState(int rowKind);
    virtual bool ResolveRoleConflict(HWND window, int id, PERM_DESC& row, int rowKind);

    // ---- the shared helpers
    // The display rule: mixed when a market row's mixed letters hold all the
    // letters, else checked when "mode holds them all" differs from inverted.
    void ShowCheck(int id, const PERM_DESC& row, int rowKind, const char* letters, bool inverted = false);
    // Three states for a market row, two for a class row.
    void SetCheckStyle(int id, int rowKind);
    void UncheckAndRemove(int id, std::string& mode, char letter);
    void UncheckRemoveDisable(int id, std::string& mode, char letter);
    void CheckAndAdd(int id, std::string& mode, char letter);
    // The same with the box's own letter (FormLetters.def).
    void UncheckAndRemove(int id, std::string& mode) { UncheckAndRemove(id, mode, LetterOf(id)); }
    void UncheckRemoveDisable(int id, std::string& mode) { UncheckRemoveDisable(id, mode, LetterOf(id)); }
    void CheckAndAdd(int id, std::string& mode) { CheckAndAdd(id, mode, LetterOf(id)); }
    static char LetterOf(int id) { return korrin::forms::LetterOf(id); }

    void Check(int id, UINT state);
    UINT Checked(int id) const;
    bool IsChecked(int id) const { return Checked(id) == BST_CHECKED; }
    void Enable(int id, bool enable);
    bool IsEnabled(int id) const;
    void ShowControl(int id, bool show);
    HWND Item(int id) const;
    void SetText(int id, const std::string& text);
    std::string GetText(int id) const;

    HWND Window() const { return m_window; }
    int DialogId() const { return m_dialogId; }
    IFormHost* Host() const { return m_host; }
    CFirmCodeSelector& Firms() { return m_firms; }
    CAdditionalRightsPanel* Panel() const { return m_panel.get(); }
    const FormOptions& Options() const { return *m_options; }
    CGlobalInfo* GlobalInfo() const { return m_globalInfo; }
    bool RoleMode() const { return m_host != nullptr && m_host->IsRoleMode(); }
    void SetModified()
    {
        if (m_host != nullptr)
            m_host->SetModified();
    }

    // The forms' shared placement (taken from the editor's placeholder).
    static void ForgetPlacement();

    // The row the form shows (bound by the form set).
    PERM_DESC* m_row = nullptr;
    int m_rowKind = CLASS_ROW;

protected:
    static void RemoveMixed(PERM_DESC& row, const char* letters);
    // The start of a "No perms" template: no letter is mixed any more and
    // every box takes two states.
    void StartNoPerms(PERM_DESC& row);
    static MARKET_STRING_MODES* ModesOf(PERM_DESC& row, int rowKind)
    {
        return rowKind == MARKET_ROW ? row.m_marketModes : nullptr;
    }

    int m_dialogId;
    CGlobalInfo* m_globalInfo;
    const FormOptions* m_options;
    HWND m_window = nullptr;
    IFormHost* m_host = nullptr;
    CFirmCodeSelector m_firms;
    std::unique_ptr<CAdditionalRightsPanel> m_panel;
    HBRUSH m_labelBrush = nullptr;

    friend INT_PTR CALLBACK FormDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

INT_PTR CALLBACK FormDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
} // namespace korrin::forms
