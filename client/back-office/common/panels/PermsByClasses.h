// The rights by classes and markets that a catalog edit dialog (the user
// card, the trade-role panel) embeds: the rights editor over page 221, the
// end of that page, the class code of a class identifier and the colours
// of the rights pages' static texts.
//
// The rights editor itself is another area's; this part reaches it through
// IPermsEditor and makes it through a factory that the editor's area (or a
// test) installs. Without one a least editor stands in: it keeps the sets
// it is given and hands them back, one row per class in the tables.
// Window thread only.
#pragma once

#include "common/panels/UserPermsTable.h"

#include "velcore/records/UserRecords.h"

#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoUser.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class CDlgCatalog;
class CGlobalInfo;

namespace korrin::rights
{
// The tag values of a role or user, by class.
using ClassTags = std::map<int, Mivo::CInfoUserSeccTag>;

// The private message the classes page hands to the editor beside its
// dialog messages (the list notices).
inline constexpr UINT PAGE_LIST_MESSAGE = LIST_NOTIFY_MESSAGE;

// What the rights-by-classes part needs of the rights editor.
class IPermsEditor
{
public:
    virtual ~IPermsEditor() = default;
    virtual CUserPermsPanel& Panel() = 0;
    // The page's messages WM_INITDIALOG, WM_COMMAND, WM_TIMER and 3024 with
    // the host's user record.
    virtual void OnPageMessage(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const Mivo::CInfoUser& user) = 0;
    // Rebuilds the editor's view from the sets.
    virtual void Refill(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                        const ClassTags& tags, const Mivo::CInfoUser& user, int flag) = 0;
    // The editor's current content into the sets (emptied first).
    virtual void CollectPerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                              ClassTags& tags) = 0;
    virtual bool IsChanged() const = 0;
    virtual void SetChanged(bool changed) = 0;
    // The active rights table's refresh (message 3024 code 5 to the page).
    virtual void RefreshActiveTable() = 0;
    // The firms catalog changed.
    virtual void RefreshFirms() = 0;
    virtual std::string GetAdditionalRightName(int id) = 0;
    // Whether the rights page marks the control (its text is coloured).
    virtual bool IsMarkedControl(HWND control) = 0;
};

using PermsEditorFactory = std::function<std::unique_ptr<IPermsEditor>(CGlobalInfo* globalInfo, int roleFlag)>;
// Installs the factory (empty: the least editor) and answers the previous one.
PermsEditorFactory SetPermsEditorFactory(PermsEditorFactory factory);
std::unique_ptr<IPermsEditor> MakePermsEditor(CGlobalInfo* globalInfo, int roleFlag);

// The colour of a marked rights-page text.
inline constexpr const char* MARKED_TEXT_COLOUR = "0x204080";
} // namespace korrin::rights

class CPermsByClasses
{
public:
    // roleFlag: 1 for the trade-role panel, 0 for the user card.
    CPermsByClasses(CGlobalInfo* globalInfo, CDlgCatalog* owner, int roleFlag);
    virtual ~CPermsByClasses();
    CPermsByClasses(const CPermsByClasses&) = delete;
    CPermsByClasses& operator=(const CPermsByClasses&) = delete;

    // Both rights lists destroyed and the rights window cleared.
    virtual void OnDestroy();

    // The class code of the class entry, else the identifier in decimal.
    std::string GetClassCode(int classId) const;
    std::string GetAdditionalRightName(int id) const;
    // A static text of a rights page: the marked ones dark blue on the button
    // face (the brush made once); null for the others, and for all without
    // owner or rights window.
    HBRUSH OnCtlColorStatic(HWND page, UINT message, HDC dc, HWND control);

    HWND RightsWindow() const { return m_rightsWindow; }
    void SetRightsWindow(HWND window) { m_rightsWindow = window; }
    korrin::rights::IPermsEditor& Editor() const { return *m_editor; }

protected:
    CDlgCatalog* m_owner;
    HWND m_rightsWindow = nullptr;
    std::unique_ptr<korrin::rights::IPermsEditor> m_editor;
    HBRUSH m_brush = nullptr;
};
