// The program's system dialogs replaced for an object's life by a person who
// chooses no file and no folder; the class made on it answers the popup
// menus.
#pragma once

#include <win32ui/Presenter.h>

#include <string>

namespace korrin_test
{
class MenuOnlyDialogs : public win32ui::ISystemDialogs
{
public:
    MenuOnlyDialogs() : m_previous(win32ui::GetSystemDialogs()) { win32ui::SetSystemDialogs(this); }
    ~MenuOnlyDialogs() override { win32ui::SetSystemDialogs(m_previous); }
    MenuOnlyDialogs(const MenuOnlyDialogs&) = delete;
    MenuOnlyDialogs& operator=(const MenuOnlyDialogs&) = delete;

    bool ChooseFile(HWND, bool, const std::string&, const std::string&, DWORD&, std::string&, DWORD) override
    {
        return false;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string&) override { return false; }

private:
    win32ui::ISystemDialogs* m_previous;
};
} // namespace korrin_test
