// What the trade-roles and active-users catalog tests share: the popup
// menus the catalogs open, recorded with their items (text, command,
// greyed) and answered with the command the test chooses; the rows of a
// GetTable reply of domain records.
#pragma once

#include "MenuDialogsSupport.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"

#include <win32ui/Presenter.h>
#include <windows.h>

#include <string>
#include <vector>

namespace rolescat_test
{
struct MenuItemSeen
{
    std::string text;
    int command;
    bool greyed;

    bool operator==(const MenuItemSeen& other) const
    {
        return text == other.text && command == other.command && greyed == other.greyed;
    }
};

// Installed for its life; the popups it saw, each as its items.
class RecordingMenus : public korrin_test::MenuOnlyDialogs
{
public:
    UINT ChooseMenuCommand(HWND, HMENU menu, POINT, UINT) override
    {
        std::vector<MenuItemSeen> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[128] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            const int command = static_cast<int>(GetMenuItemID(menu, i));
            items.push_back({text, (state & MF_SEPARATOR) ? 0 : command, (state & MF_GRAYED) != 0});
        }
        opened.push_back(std::move(items));
        return choice;
    }

    UINT choice = 0;
    std::vector<std::vector<MenuItemSeen>> opened;
};

// A written alert as the receiver reads it: from its start.
inline CAlert FromStart(const CAlert& written)
{
    return CAlert(written.get_data(), written.get_size());
}

// The rows of a GetTable reply: one nested alert per record, in the
// record's own alert form.
template <class Record>
CAlert Rows(const std::vector<Record>& records)
{
    CAlert rows;
    for (const Record& record : records)
    {
        CAlert row;
        CToAlertDomainVisitor writer(&row);
        record.Accept(&writer);
        rows << row;
    }
    return rows;
}
} // namespace rolescat_test
