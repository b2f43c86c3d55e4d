// The plug-in's toolbar: its buttons under the program's menu ids, their
// pictures, and the key-catalog menu that drops down from the keys button.
#include "plugin/PluginMivo.h"
#include "plugin/MenuIds.h"

#include <afxtoolbar.h>

#include <cstring>
#include <vector>

namespace
{
// Names two resources: the button list read by ReadToolbar and the picture strip loaded in
// LoadToolBar.
constexpr UINT TOOLBAR = 224;
constexpr UINT KEY_MENU = korrin::menus::KEY_MENU;
// The plug-in's own id, so it is compared with the ids from the resource and not with the
// program's ids on the buttons.
constexpr int COMMAND_KEYS = 40073;
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;

// The toolbar resource: version 1, picture width and height, the number of
// buttons, then their command ids (0: a separator), all 16-bit.
struct ToolbarResource
{
    int width = 0;
    int height = 0;
    std::vector<int> commands;
};

bool ReadToolbar(HINSTANCE instance, ToolbarResource& out)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(TOOLBAR), RT_TOOLBAR);
    if (found == nullptr)
        return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = static_cast<const unsigned char*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    const DWORD size = SizeofResource(instance, found);
    // Joins two bytes, low one first: 0x2C 0x01 gives 0x012C, that is 300. It checks no bounds, so
    // the size tests have to come before each use.
    auto word = [bytes](std::size_t at) { return static_cast<int>(bytes[at] | (bytes[at + 1] << 8)); };
    if (bytes == nullptr || size < 8 || word(0) != 1)
        return false;
    const auto count = static_cast<std::size_t>(word(6));
    // The header takes 8 bytes and each id 2: three buttons need 14 bytes. The output is filled
    // only after this test, so a refused resource leaves it untouched.
    if (size < 8 + 2 * count)
        return false;
    out.width = word(2);
    out.height = word(4);
    for (std::size_t i = 0; i < count; ++i)
        out.commands.push_back(word(8 + 2 * i));
    return true;
}
} // namespace

int CPluginMivo::LoadToolBar(CMFCToolBar* toolbar, CMFCToolBarImages* images)
{
    ToolbarResource resource;
    if (toolbar == nullptr || images == nullptr || !ReadToolbar(m_instance, resource))
        return FALSE;
    // Turns a plug-in command into the program's menu id. An id already assigned is reused and
    // only an unknown command gets a new one, so buttons and drop-down entries with the same
    // command share an id.
    auto programId = [this](int command)
    {
        const int known = FindAppMenuIdByPluginMenuId(command);
        return known != -1 ? known : AddMenuItemID(command);
    };
    std::vector<UINT> ids;
    // A 0 stays 0 and gets no program id, because SetButtons takes it as a separator.
    for (int command : resource.commands)
        ids.push_back(command == 0 ? 0u : static_cast<UINT>(programId(command)));

    // An empty image list learns the pictures' size from the resource, so
    // that it counts the strip's pictures.
    if (images->GetImageSize().cx <= 0 && resource.width > 0 && resource.height > 0)
        images->SetImageSize(SIZE{resource.width, resource.height});
    if (!images->Load(TOOLBAR, m_instance, TRUE) || !toolbar->SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;

    // The list may already hold other pictures, so numbering starts where this strip begins.
    // Separators use up no picture: with offset 10 the sequence button, separator, button gets 10,
    // none, 11.
    const int offset = images->GetResourceOffset(TOOLBAR);
    int image = offset;
    int keys = -1;
    for (int i = 0; i < toolbar->GetCount(); ++i)
    {
        CMFCToolBarButton* button = toolbar->GetButton(i);
        if (button == nullptr)
            continue;
        if (offset > 0 && !button->IsSeparator())
            button->SetImage(image++);
        button->m_nStyle &= ~static_cast<UINT>(TBBS_DISABLED);
        button->SetVisible(TRUE);
        // The index fits both sequences because SetButtons makes one button per id, separators
        // included.
        if (!button->IsSeparator() && resource.commands[static_cast<std::size_t>(i)] == COMMAND_KEYS)
            keys = i;
    }

    if (keys != -1)
    {
        HMENU menu = LoadMenuA(m_instance, MAKEINTRESOURCEA(KEY_MENU));
        if (menu != nullptr)
        {
            // The index moves on only when an entry stays. Removing one shifts the next into its
            // place, so stepping on as well would skip it.
            for (int i = 0; i < GetMenuItemCount(menu);)
            {
                MENUITEMINFOA info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE | MIIM_ID;
                if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR))
                {
                    ++i;
                    continue;
                }
                const int command = static_cast<int>(info.wID);
                if (!IsKeyCommandSwitchedOn(command))
                {
                    RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
                    continue;
                }
                MENUITEMINFOA set{};
                set.cbSize = sizeof set;
                set.fMask = MIIM_ID | MIIM_STATE;
                // The switch and the enabled state are asked with the plug-in's command; only the
                // finished entry carries the program's id.
                set.wID = static_cast<UINT>(programId(command));
                set.fState = IsCommandEnabled(command) ? 0 : GREYED;
                SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &set);
                ++i;
            }
            CMFCToolBarButton* button = toolbar->GetButton(keys);
            // The new button takes over id, picture and text, so they are read before
            // ReplaceButton removes the old one.
            const CMFCToolBarMenuButton dropDown(button->m_nID, menu, button->GetImage(), button->m_strText);
            toolbar->ReplaceButton(button->m_nID, dropDown);
            // Remembers which toolbar the menu belongs to; the handle is not destroyed here
            // because the drop-down button goes on using it.
            m_dropDownMenus[menu] = toolbar;
        }
    }
    return toolbar->GetCount() > 0;
}
