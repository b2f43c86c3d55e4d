// The form set as the rights editor reaches it: the editor's form interface
// on one side, the forms' host interface over the editor on the other.
#include "users/forms/EditorForms.h"

#include "users/forms/PermFormSet.h"
#include "users/PermsEditor.h"

#include <memory>

namespace korrin::forms
{
namespace
{
class CEditorForms : public korrin::perms::IPermForms, public IFormHost
{
public:
    explicit CEditorForms(CGlobalInfo* globalInfo) : m_set(globalInfo) {}
    ~CEditorForms() override = default;
    CEditorForms(const CEditorForms&) = delete;
    CEditorForms& operator=(const CEditorForms&) = delete;

    // ---- the editor's calls; the options are read again on every refill,
    // the rights of the administrator may have changed since
    bool CreateForms(HWND page, CPermsEditor& host) override
    {
        m_editor = &host;
        m_set.SetOptions(OptionsOf());
        return m_set.CreateForms(page, this);
    }
    void SelectForRow(int listId, PERM_DESC* row, int rowKind, korrin::perms::MarketRows& marketRows,
                      bool justLoaded) override
    {
        if (row == nullptr)
        {
            m_set.HideForm();
            return;
        }
        if (justLoaded)
            m_set.SetOptions(OptionsOf());
        m_set.SelectForRow(listId, *row, rowKind, marketRows, justLoaded);
    }
    void HideForm() override { m_set.HideForm(); }
    void SetRightsLocked(bool locked) override { m_set.SetRightsLocked(locked); }
    void ToggleAdditionalRights() override { m_set.ToggleAdditionalRights(); }
    bool OnCheckBox(int id, HWND control, PERM_DESC* row, int rowKind) override
    {
        return row != nullptr && m_set.OnCheckBox(id, control, *row, rowKind);
    }
    int OnControlNotify(unsigned code, int id, PERM_DESC* row, int rowKind,
                        korrin::perms::MarketRows& marketRows) override
    {
        return row != nullptr ? m_set.OnControlNotify(static_cast<int>(code), id, *row, rowKind, marketRows) : 0;
    }
    bool ApplyTemplateButton(int buttonId, PERM_DESC* row, int rowKind) override
    {
        return row != nullptr && m_set.ApplyTemplateButton(buttonId, *row, rowKind);
    }
    // The forms' tag list is a plain list box: no list notices of its own.
    LRESULT OnListNotify(NMHDR*) override { return 0; }
    bool IsCodesCountLabel(HWND control) const override { return m_set.IsCodesCountLabel(control); }

    // ---- the forms' host
    bool IsRoleMode() const override { return m_editor != nullptr && m_editor->ForRole(); }
    void SetModified() override
    {
        if (m_editor != nullptr)
            m_editor->SetModified(true);
    }
    MarketRows* GetMarketRows() override { return m_editor != nullptr ? &m_editor->MarketRows() : nullptr; }
    // The tags are read when a form first needs them.
    const TagMap* GetTagMap() override
    {
        if (m_editor == nullptr || m_editor->TagCatalog() == nullptr)
            return nullptr;
        m_editor->EnsureTagsLoaded();
        return &m_editor->Tags();
    }
    void OnFormCommand(int code, int id, HWND control) override
    {
        if (m_editor != nullptr)
            m_editor->OnCommand(static_cast<unsigned>(code), id, control);
    }
    LRESULT OnFormListNotify(WPARAM wparam, LPARAM lparam) override
    {
        if (m_editor != nullptr)
            m_editor->OnListNotify(static_cast<int>(wparam), lparam);
        return 0;
    }
    HBRUSH OnFormCtlColor(HDC, HWND) override { return nullptr; }

private:
    CPermFormSet m_set;
    CPermsEditor* m_editor = nullptr;
};
} // namespace

std::unique_ptr<korrin::perms::IPermForms> MakeEditorForms(CGlobalInfo* globalInfo)
{
    return std::make_unique<CEditorForms>(globalInfo);
}

void InstallPermForms()
{
    korrin::perms::SetPermFormsFactory(MakeEditorForms);
}

} // namespace korrin::forms
