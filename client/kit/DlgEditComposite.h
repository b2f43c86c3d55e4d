// An edit panel assembled from part dialogs, and the additional-rights panel
// built on it.
//
//  - TDlgEditComposite<TBase, TConfig>: besides its own dialog the panel owns
//    child dialogs (parts), groups them into pages and the pages into
//    configurations named by a TConfig value. Selecting a configuration
//    stacks the parts of its current page below the panel's own controls and
//    resizes the panel to fit; with a tab control the pages become tabs. Its
//    ItemHandle also searches the parts, so every control helper, data
//    exchange and check of the edit-panel base works on controls in parts.
//  - CDlgSecurityTags: the panel of the additional-rights catalog (dialog
//    300, part 301 with the values list 4207). It only shows a right: key,
//    name, type and, for a list right, its values. It saves nothing.
//
// Ownership: the panel owns its parts (one per dialog id) and their windows
// live as children of the panel's window. Threads: the window thread only.
#pragma once

#include "kit/DlgEditBase.h"
#include "kit/DlgSecurityTagsIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"

#include "Domain/CInfoSecurityTag.h"

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korrin::composite
{
// The tab control calls every instance of the template makes.
// The item data of the tab's item (0 for none or a bad index).
LPARAM TabData(HWND tab, int index);
// The item data of the selected item (0 for none).
LPARAM SelectedTabData(HWND tab);
// A new last item.
void InsertTab(HWND tab, const std::string& caption, LPARAM data);
} // namespace korrin::composite

template <class TBase, class TConfig>
class TDlgEditComposite : public TBase
{
public:
    // One part dialog of the panel. Everything its window receives goes to
    // the panel's procedure, so that commands and notices of its controls
    // reach the panel's handlers as the panel's own; only the part's own
    // window life (destruction) and size stay with the part: the panel's
    // teardown and its size report must not run for a part.
    class CDlgPartComposite : public CDlg
    {
    public:
        CDlgPartComposite(unsigned long dialogId, CGlobalInfo* globalInfo, TDlgEditComposite* owner)
            : CDlg(dialogId, globalInfo), m_owner(owner)
        {
        }

        // The part's window, then its client rectangle.
        HWND CreateDlg(HWND parent, int show) override
        {
            HWND window = CDlg::CreateDlg(parent, show);
            if (window)
                GetClientRect(window, &m_rect);
            return window;
        }

        INT_PTR WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam) override
        {
            if (message == WM_DESTROY || message == WM_NCDESTROY || message == WM_SIZE || m_owner == nullptr)
                return CDlg::WinProcDlg(window, message, wparam, lparam);
            return m_owner->WinProcDlg(window, message, wparam, lparam);
        }

        unsigned long DialogId() const { return m_templateId; }
        const RECT& Rect() const { return m_rect; }

    private:
        RECT m_rect{0, 0, 0, 0};
        TDlgEditComposite* m_owner;
    };

    // A page: its id (also the text id of its tab caption) and its parts.
    struct PageDescription
    {
        int pageId = 0;
        std::vector<unsigned long> parts;
    };
    // A configuration: its value, its pages, and parts appended to its last
    // page.
    struct ConfigDescription
    {
        TConfig value{};
        std::vector<PageDescription> pages;
        std::vector<unsigned long> lastPageParts;
    };

    // The base panel over dialogId; every description is registered; the
    // part of footerId (0: none) becomes the footer. tabId 0: no tabs.
    TDlgEditComposite(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo, unsigned long dialogId,
                      unsigned long footerId, int tabId, const std::vector<ConfigDescription>& configs)
        : TBase(catalog, request, dialogId, globalInfo), m_tabId(tabId)
    {
        for (const ConfigDescription& config : configs)
            RegisterConfig(config);
        if (m_footer == nullptr)
            m_footer = PartOf(footerId);
    }
    ~TDlgEditComposite() override = default;
    TDlgEditComposite(const TDlgEditComposite&) = delete;
    TDlgEditComposite& operator=(const TDlgEditComposite&) = delete;

    // A value registered once: a second description of it is ignored.
    void RegisterConfig(const ConfigDescription& config)
    {
        if (m_configs.count(config.value) != 0)
            return;
        std::vector<Page>& pages = m_configs[config.value];
        for (const PageDescription& description : config.pages)
        {
            Page* page = FindPage(pages, description.pageId);
            if (page == nullptr)
            {
                pages.push_back(Page{description.pageId, {}});
                page = &pages.back();
            }
            AppendParts(*page, description.parts);
        }
        if (!config.lastPageParts.empty())
        {
            // Parts for the last page of a configuration without pages get a
            // page of their own (id 0) rather than being dropped.
            if (pages.empty())
                pages.push_back(Page{0, {}});
            AppendParts(pages.back(), config.lastPageParts);
        }
    }

    // ---- new operations
    virtual bool IsPageShown(int) { return true; }
    virtual bool IsPartShown(unsigned long) { return true; }
    // Nothing for an unregistered value; otherwise it becomes current, the
    // tabs are rebuilt (two pages or more and a tab control) and the parts
    // laid out.
    virtual void SelectConfig(TConfig value)
    {
        auto found = m_configs.find(value);
        if (found == m_configs.end())
            return;
        m_current = value;
        std::vector<Page>& pages = found->second;
        if (m_tabId != 0 && pages.size() >= 2)
        {
            HWND tab = ItemHandle(m_tabId);
            if (tab == nullptr)
                return;
            const auto* remembered = reinterpret_cast<const Page*>(korrin::composite::SelectedTabData(tab));
            const int rememberedId = remembered ? remembered->pageId : 0;
            const bool hadSelection = remembered != nullptr;
            SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0);
            for (Page& page : pages)
                if (IsPageShown(page.pageId))
                    korrin::composite::InsertTab(tab, korrin::edit::Text(static_cast<unsigned>(page.pageId)),
                                                 reinterpret_cast<LPARAM>(&page));
            int selected = 0;
            const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
            for (int i = 0; hadSelection && i < count; ++i)
            {
                const auto* page = reinterpret_cast<const Page*>(korrin::composite::TabData(tab, i));
                if (page != nullptr && page->pageId == rememberedId)
                {
                    selected = i;
                    break;
                }
            }
            SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
        }
        Layout();
    }

    // ---- CDlg and the edit-panel base
    // Fonts, texts and controls as the base panel has them, the panel's own
    // rectangle, every part's window, the first configuration; 1.
    int OnInitDialog(WPARAM, LPARAM) override
    {
        if (this->m_hWnd && this->m_fonts.m_fontDialogs)
            SetDlgFont(this->m_hWnd, this->m_fonts.m_fontDialogs);
        this->LoadTexts();
        this->EnableControls(static_cast<const void*>(nullptr));
        if (this->m_hWnd)
            GetClientRect(this->m_hWnd, &m_panelRect);
        for (const std::unique_ptr<CDlgPartComposite>& part : m_parts)
            part->CreateDlg(this->m_hWnd, 0);
        if (!m_configs.empty())
            SelectConfig(m_configs.begin()->first);
        this->LoadTexts();
        this->EnableControls(static_cast<const void*>(nullptr));
        return 1;
    }

    int OnNotify(int id, NMHDR* header) override
    {
        if (m_tabId != 0 && header != nullptr && header->code == static_cast<UINT>(TCN_SELCHANGE))
            Layout();
        return TBase::OnNotify(id, header);
    }

    // The panel's own control, else the first of the shown parts of the
    // current configuration's shown pages, else (search-all) of any part.
    // Nothing is logged for a missing control.
    HWND ItemHandle(int id) override
    {
        if (this->m_hWnd)
            if (HWND own = ::GetDlgItem(this->m_hWnd, id))
                return own;
        auto found = m_configs.find(m_current);
        if (found != m_configs.end())
            for (const Page& page : found->second)
            {
                if (!IsPageShown(page.pageId))
                    continue;
                for (CDlgPartComposite* part : page.parts)
                    if (IsPartShown(part->DialogId()))
                        if (HWND control = PartItem(part, id))
                            return control;
            }
        if (m_searchAll)
            for (const std::unique_ptr<CDlgPartComposite>& part : m_parts)
                if (HWND control = PartItem(part.get(), id))
                    return control;
        return nullptr;
    }

    // For tests and the panels.
    TConfig CurrentConfig() const { return m_current; }
    const RECT& PanelRect() const { return m_panelRect; }
    CDlgPartComposite* FindPart(unsigned long dialogId) const
    {
        for (const std::unique_ptr<CDlgPartComposite>& part : m_parts)
            if (part->DialogId() == dialogId)
                return part.get();
        return nullptr;
    }
    CDlgPartComposite* Footer() const { return m_footer; }
    // The page ids of a configuration in order (empty when unregistered).
    std::vector<int> PageIds(TConfig value) const
    {
        std::vector<int> ids;
        auto found = m_configs.find(value);
        if (found != m_configs.end())
            for (const Page& page : found->second)
                ids.push_back(page.pageId);
        return ids;
    }
    // The page the layout shows: its id, or false when there is none.
    bool CurrentPageId(int& pageId)
    {
        const Page* page = CurrentPage();
        if (page != nullptr)
            pageId = page->pageId;
        return page != nullptr;
    }

protected:
    struct Page
    {
        int pageId;
        std::vector<CDlgPartComposite*> parts;
    };

    // 0 gives none; one part per dialog id.
    CDlgPartComposite* PartOf(unsigned long dialogId)
    {
        if (dialogId == 0)
            return nullptr;
        if (CDlgPartComposite* part = FindPart(dialogId))
            return part;
        m_parts.push_back(std::make_unique<CDlgPartComposite>(dialogId, this->m_globalInfo, this));
        return m_parts.back().get();
    }

    // The first page without tabs (or with fewer than two pages), else the
    // selected tab's page; none without pages or selection.
    const Page* CurrentPage()
    {
        auto found = m_configs.find(m_current);
        if (found == m_configs.end() || found->second.empty())
            return nullptr;
        const std::vector<Page>& pages = found->second;
        if (m_tabId == 0 || pages.size() < 2)
            return &pages.front();
        HWND tab = this->m_hWnd ? ::GetDlgItem(this->m_hWnd, m_tabId) : nullptr;
        if (tab == nullptr)
            tab = ItemHandle(m_tabId);
        return tab ? reinterpret_cast<const Page*>(korrin::composite::SelectedTabData(tab)) : nullptr;
    }

    // The current page's shown parts (and the footer) stacked from the
    // bottom of the panel's own rectangle; the panel as tall as they reach.
    void Layout()
    {
        HWND panel = this->m_hWnd;
        HWND parent = panel ? GetParent(panel) : nullptr;
        RedrawLock lock(parent, true);
        const Page* page = CurrentPage();
        if (page == nullptr || panel == nullptr)
            return;
        for (const std::unique_ptr<CDlgPartComposite>& part : m_parts)
            if (part->GetHwnd())
                ShowWindow(part->GetHwnd(), SW_HIDE);
        int y = m_panelRect.bottom;
        HWND previous = nullptr;
        auto place = [&](CDlgPartComposite* part)
        {
            HWND window = part ? part->GetHwnd() : nullptr;
            if (window == nullptr)
                return;
            const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | (previous ? 0 : SWP_NOZORDER);
            SetWindowPos(window, previous, 0, y, 0, 0, flags);
            y += part->Rect().bottom - part->Rect().top;
            previous = window;
        };
        for (CDlgPartComposite* part : page->parts)
            if (IsPartShown(part->DialogId()))
                place(part);
        place(m_footer);
        SetWindowPos(panel, nullptr, 0, 0, m_panelRect.right - m_panelRect.left, y,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TConfig m_current{};
    int m_tabId;
    RECT m_panelRect{0, 0, 0, 0};
    CDlgPartComposite* m_footer = nullptr;
    std::vector<std::unique_ptr<CDlgPartComposite>> m_parts;
    std::map<TConfig, std::vector<Page>> m_configs;
    bool m_searchAll = true;

private:
    static Page* FindPage(std::vector<Page>& pages, int pageId)
    {
        for (Page& page : pages)
            if (page.pageId == pageId)
                return &page;
        return nullptr;
    }
    void AppendParts(Page& page, const std::vector<unsigned long>& ids)
    {
        for (unsigned long id : ids)
            if (CDlgPartComposite* part = PartOf(id))
                page.parts.push_back(part);
    }
    static HWND PartItem(CDlgPartComposite* part, int id)
    {
        HWND window = part ? part->GetHwnd() : nullptr;
        return window ? ::GetDlgItem(window, id) : nullptr;
    }
};

// The configurations of the additional-rights panel.
enum DlgConfigSecurityTagID : unsigned short
{
    DLG_CONFIG_TAG_LIST = 0,  // a right of the list type: the values part shows
    DLG_CONFIG_TAG_OTHER = 1, // any other right: no part
};

class CDlgSecurityTags : public TDlgEditComposite<TDlgEditBaseEx<Mivo::CInfoSecurityTag>, DlgConfigSecurityTagID>,
                         public DlgSecurityTagsIds
{
public:
    using Base = TDlgEditComposite<TDlgEditBaseEx<Mivo::CInfoSecurityTag>, DlgConfigSecurityTagID>;

    CDlgSecurityTags(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    // The values list lets go of its callbacks while it still has a window.
    ~CDlgSecurityTags() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    void LoadTexts() override;
    void DataToControls() override;
    // Nothing is read back: the panel only shows a right.
    void ControlsToData() override {}
    void SetFontSettings(const ZNT_FONT_SETTINGS& fonts) override;
    // Always the "View" form.
    void UpdateTitle(const bool& editable) override;

    HWND ValuesList() const { return m_values; }

    // The list's cell text and row order (the row datum is a value of the
    // shown right).
    static int CALLBACK ValueText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                  tagROWVANE_NUMBER* number);
    static int CALLBACK CompareValues(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                      const _SORTFIELD* fields);

private:
    void ReleaseValuesList();

    HWND m_values = nullptr;
};

namespace korrin::composite
{
// The type text of a right: 4208 "Logical" for 'B', 4209 "List" for 'E',
// empty for any other type. The additional-rights list shows the same.
std::string SecurityTagTypeText(char type);
// Whether the thread's texts are the Russian ones (locale 1049).
bool RussianLocale();
} // namespace korrin::composite
