// The five client-code forms of the rights editor, created together: the
// set picks the one that fits the selected row, shows it in the place of
// the editor's placeholder 3450 and routes the editor's notices to it.
// Window thread only.
#pragma once

#include "users/forms/CodeForms.h"

#include <array>
#include <memory>

namespace korrin::forms
{
class CPermFormSet
{
public:
    CPermFormSet(CGlobalInfo* globalInfo, FormOptions options = OptionsOf());
    ~CPermFormSet();
    CPermFormSet(const CPermFormSet&) = delete;
    CPermFormSet& operator=(const CPermFormSet&) = delete;

    // The options the forms read (the editor refreshes them on a refill).
    void SetOptions(const FormOptions& options) { m_options = options; }
    const FormOptions& Options() const { return m_options; }

    bool CreateForms(HWND hostWindow, IFormHost* host);
    // The form a class of that type and special behaviour gets.
    CBaseForm* ChooseForm(int type, std::int64_t behaviourSpecial);
    void SelectForRow(int listId, PERM_DESC& row, int rowKind, MarketRows& marketRows, bool justLoaded);
    void HideForm();
    void SetRightsLocked(bool locked) { m_rightsLocked = locked; }
    void ToggleAdditionalRights();
    bool OnCheckBox(int id, HWND control, PERM_DESC& row, int rowKind);
    // 1 when the row changed.
    int OnControlNotify(int code, int id, PERM_DESC& row, int rowKind, MarketRows& marketRows);
    bool ApplyTemplateButton(int buttonId, PERM_DESC& row, int rowKind);
    bool IsCodesCountLabel(HWND control) const;

    CBaseForm* Current() const { return m_current; }
    CVlkForm& Vlk() { return *m_vlk; }
    CInstructionForm& Instruction() { return *m_instruction; }
    CSimpleForm& Simple() { return *m_simple; }
    CFuturesForm& Futures() { return *m_futures; }
    CReportForm& Report() { return *m_report; }

private:
    void ShowInPlace(CBaseForm* form);

    FormOptions m_options;
    std::unique_ptr<CVlkForm> m_vlk;
    std::unique_ptr<CInstructionForm> m_instruction;
    std::unique_ptr<CSimpleForm> m_simple;
    std::unique_ptr<CFuturesForm> m_futures;
    std::unique_ptr<CReportForm> m_report;
    std::array<CBaseForm*, 5> m_forms{};
    CBaseForm* m_current = nullptr;
    bool m_rightsLocked = false;
    IFormHost* m_host = nullptr;
};
} // namespace korrin::forms
