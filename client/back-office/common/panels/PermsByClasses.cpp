/*
 * Joins a catalog edit dialog to a rights editor it knows through an interface. MakePermsEditor
 * asks the installed factory first and falls back on LeastPermsEditor, so the constructor of
 * CPermsByClasses ends up with an editor whatever the factory answers. The page's messages and the
 * sets go to that editor, which drives a CUserPermsPanel; class codes are read back from the same
 * panel. The rows shown in the panel are raw pointers to objects the editor owns, so the panel has
 * to be emptied before those objects go.
 */
#include "common/panels/PermsByClasses.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/helpers/Helpers.h"

#include <utility>
#include <vector>

namespace korrin::rights
{
namespace
{
// Until the rights editor is installed: the sets it is given are kept and
// handed back, and each class with letters is one row of the class table.
class LeastPermsEditor : public IPermsEditor
{
public:
    explicit LeastPermsEditor(CGlobalInfo* globalInfo) : m_panel(globalInfo) {}

    CUserPermsPanel& Panel() override { return m_panel; }

    void OnPageMessage(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const Mivo::CInfoUser&) override
    {
        switch (message)
        {
        case WM_INITDIALOG:
            m_panel.Init(page);
            break;
        case WM_COMMAND:
            m_panel.OnCommand(HIWORD(wparam), LOWORD(wparam));
            // OnCommand may refill the table still on show but does not change tables; the switch
            // is made here, after it.
            if (HIWORD(wparam) == BN_CLICKED &&
                (LOWORD(wparam) == IDC_SHOW_CLASSES || LOWORD(wparam) == IDC_SHOW_MARKETS))
                m_panel.SwitchTable(LOWORD(wparam));
            break;
        case WM_TIMER:
            if (wparam == PERMS_FILTER_TIMER)
                m_panel.OnFilterTimer();
            break;
        case PAGE_LIST_MESSAGE:
            // The panel sends this notice to its own dialog when the choice between all rows and
            // rows with rights changes; the refill happens once the page hands it on.
            if (static_cast<int>(wparam) == NOTICE_REFILL)
                m_panel.RefillActiveTable();
            break;
        default:
            break;
        }
        (void)lparam;
    }

    void Refill(const CInfoUserSecClient&, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                const ClassTags& tags, const Mivo::CInfoUser&, int) override
    {
        m_firm = firm;
        m_perm = perm;
        m_tags = tags;
        // The panel is emptied before the entries are freed: its maps and list rows hold their
        // bare addresses.
        m_panel.ClearAll();
        m_entries.clear();
        for (const auto& entry : m_perm.m_classPerms)
        {
            auto row = std::make_unique<PERM_DESC>();
            row->SetID(entry.first);
            // No catalog is asked for a code, so class 17 gets the code "17".
            row->SetCode(std::to_string(entry.first));
            row->SetMode(entry.second.m_perms);
            if (auto* firmEntry = m_firm.GetFirmIdClientCode(entry.first))
                row->SetFirmCode(firmEntry->m_firmId);
            // The panel may blank the row's letters. It changes the row and not m_perm, so
            // CollectPerms still hands back the letters that came in.
            m_panel.AddClassPerm(row.get());
            // Moving the unique_ptr leaves the object where it is, so the address just given to
            // the panel stays valid.
            m_entries.push_back(std::move(row));
        }
        m_panel.RefillActiveTable();
    }

    void CollectPerms(CInfoUserSecClient&, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm, ClassTags& tags) override
    {
        firm = m_firm;
        perm = m_perm;
        tags = m_tags;
    }

    bool IsChanged() const override { return m_changed; }
    void SetChanged(bool changed) override { m_changed = changed; }
    void RefreshActiveTable() override {}
    void RefreshFirms() override {}
    std::string GetAdditionalRightName(int) override { return {}; }
    bool IsMarkedControl(HWND) override { return false; }

private:
    CUserPermsPanel m_panel;
    CInfoUserSecFirm m_firm;
    CInfoUserSecPerm m_perm;
    ClassTags m_tags;
    std::vector<std::unique_ptr<PERM_DESC>> m_entries;
    bool m_changed = false;
};

PermsEditorFactory& Factory()
{
    // Built on first use, so a factory can be installed even while other static objects are being
    // initialised.
    static PermsEditorFactory factory;
    return factory;
}
} // namespace

PermsEditorFactory SetPermsEditorFactory(PermsEditorFactory factory)
{
    // The previous factory is handed back so that a caller, such as a test, can put it back
    // afterwards.
    PermsEditorFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<IPermsEditor> MakePermsEditor(CGlobalInfo* globalInfo, int roleFlag)
{
    // An installed factory may answer null for a role flag it does not serve; the least editor
    // then steps in, so callers need no null check.
    if (Factory())
        if (auto editor = Factory()(globalInfo, roleFlag))
            return editor;
    return std::make_unique<LeastPermsEditor>(globalInfo);
}
} // namespace korrin::rights

CPermsByClasses::CPermsByClasses(CGlobalInfo* globalInfo, CDlgCatalog* owner, int roleFlag)
    : m_owner(owner), m_editor(korrin::rights::MakePermsEditor(globalInfo, roleFlag))
{
}

CPermsByClasses::~CPermsByClasses()
{
    if (m_brush)
        DeleteObject(m_brush);
}

void CPermsByClasses::OnDestroy()
{
    // The list windows go but the editor stays, so its sets and class codes can still be read
    // after this.
    m_editor->Panel().DestroyLists();
    m_rightsWindow = nullptr;
}

std::string CPermsByClasses::GetClassCode(int classId) const
{
    std::string code = m_editor->Panel().GetClassCode(classId);
    return code.empty() ? std::to_string(classId) : code;
}

std::string CPermsByClasses::GetAdditionalRightName(int id) const
{
    return m_editor->GetAdditionalRightName(id);
}

// The background colour is set for unmarked texts too, although they get a null brush back. The
// brush is a member because the control paints with it after this call has returned; the
// destructor deletes it.
HBRUSH CPermsByClasses::OnCtlColorStatic(HWND, UINT, HDC dc, HWND control)
{
    if (m_owner == nullptr || m_rightsWindow == nullptr)
        return nullptr;
    const bool marked = m_editor->IsMarkedControl(control);
    if (marked)
        SetTextColor(dc, HexToCOLORREF(korrin::rights::MARKED_TEXT_COLOUR));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    if (m_brush == nullptr)
        m_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return marked ? m_brush : nullptr;
}
