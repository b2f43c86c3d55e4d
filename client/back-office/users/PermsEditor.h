// The rights editor: the rights of one user (the user card) or of one trade
// role (the role's rights dialog) by security class and by market. Each
// class row carries a rights mode (a text of right letters), the firm code,
// the code on the dealer's side, the client codes and the security tags;
// each market row summarises its classes. The editor drives page 221 (the
// two tables live in CUserPermsPanel) and the client-code forms, which show
// and change the selected row; the card's operations page runs its bulk
// changes through it.
//
// Ownership: the editor owns every row (marketRows below); the panel's maps
// and the forms only point into them, so a row pointer stays good until
// the next Refill.
//
// The forms are another part of the plug-in: the editor reaches them
// through IPermForms and makes them with MakePermForms (the plug-in's form
// set unless a test installed another maker).
// Window thread only.
#pragma once

#include "tables/CatalogNames.h"
#include "common/panels/PermsByClasses.h"
#include "common/panels/UserPermsTable.h"
#include "users/forms/FormsIds.h"

#include "velcore/records/PermDesc.h"
#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"

#include "Domain/CInfoSecurityTag.h"
#include "Domain/CInfoUser.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGlobalInfo;
class CPermsEditor;

namespace korrin::perms
{
// A market's row with its classes, by market identifier. Market -1 holds
// the classes of no known market and is never summarised.
using MarketRows = std::map<int, CInfoUserMarketsClasses>;
inline constexpr int NO_MARKET = -1;

// Kinds of rows as the forms see them.
inline constexpr int ROW_CLASS = 1;
inline constexpr int ROW_MARKET = 2;

// Page 221 controls the editor handles beside the panel's (the forms' own).
inline constexpr int IDC_FORM_HOST = korrin::rights::IDC_RIGHTS_FRAME; // 3450, the forms' placeholder
inline constexpr int IDC_NO_PERMS = korrin::forms::FormsIds::IDC_TEMPLATE_NO_PERMS;
inline constexpr int IDC_CLIENT_TEMPLATE = korrin::forms::FormsIds::IDC_TEMPLATE_CLIENT;
inline constexpr int IDC_SUBADMIN_TEMPLATE = korrin::forms::FormsIds::IDC_TEMPLATE_SUBADMIN;
inline constexpr int IDC_MANAGER_TEMPLATE = korrin::forms::FormsIds::IDC_TEMPLATE_MANAGER;
inline constexpr int IDC_FIRM_EDIT = korrin::forms::FormsIds::IDC_FIRM_EDIT;
inline constexpr int IDC_CLIENT_CODES = korrin::forms::FormsIds::IDC_CODES;
inline constexpr int IDC_FIRM_LIST = korrin::forms::FormsIds::IDC_FIRM_LIST;
inline constexpr int IDC_EDIT_CODES = korrin::forms::FormsIds::IDC_CODES_EDIT;
inline constexpr int IDC_DEALER_CODE = korrin::forms::FormsIds::IDC_DEALER_CODE;
inline constexpr int IDC_ADDITIONAL_RIGHTS = korrin::forms::FormsIds::IDC_TAGS_CAPTION;

// Texts.
inline constexpr unsigned TEXT_RIGHTS_NOT_SET = 30120; // "Class rights on %s were not set\n..."
inline constexpr unsigned TEXT_ATTENTION = 50125;
inline constexpr unsigned TEXT_INFORMATION = 50105;
inline constexpr unsigned TEXT_CODES_ADDED = 2144;
inline constexpr unsigned TEXT_CODES_DELETED = 2146;
inline constexpr unsigned TEXT_NO_CLIENT_CLASSES = 2142;

// The 30 rights letters of the operations page (rows of RightsLetters.def,
// same order, same row numbers: "c" stands in rows 6 and 7).
struct RightsLetterRow
{
    char letter;
    unsigned text;
};
const std::vector<RightsLetterRow>& RightsLetterRows();
inline constexpr int ROW_CLASS_AVAILABLE = 0; // 'v'
inline constexpr int ROW_TIME_AND_SALES = 6;  // 'c', an inverted letter

// Whether "Class available" and "Time and Sales" are among the letters of
// one operation; absent when the operation names no rows.
struct LetterPair
{
    bool classAvailable = false;
    bool timeAndSales = false;
};

// The letter rules on one class row; answer whether the row changed. A
// refused letter changes nothing. nonSubbroker: the logged-in administrator
// is not a sub-broker administrator.
bool GrantLetter(PERM_DESC& row, char letter, const LetterPair* pair, bool nonSubbroker);
bool RevokeLetter(PERM_DESC& row, char letter, const LetterPair* pair, bool nonSubbroker);

// A mode with its letters in ascending byte order (how the server keeps it).
std::string SortedMode(const std::string& mode);

// What the editor asks of the client-code forms (the form set).
class IPermForms
{
public:
    virtual ~IPermForms() = default;
    // The forms inside the placeholder 3450 of page 221; false when the
    // placeholder is missing or a form cannot be made.
    virtual bool CreateForms(HWND page, CPermsEditor& host) = 0;
    // listId: 2263/3268 for a class row, 2264/3269 for a market row.
    virtual void SelectForRow(int listId, PERM_DESC* row, int rowKind, MarketRows& marketRows, bool justLoaded) = 0;
    virtual void HideForm() = 0;
    virtual void SetRightsLocked(bool locked) = 0;
    virtual void ToggleAdditionalRights() = 0;
    virtual bool OnCheckBox(int id, HWND control, PERM_DESC* row, int rowKind) = 0;
    // 1 when the row changed.
    virtual int OnControlNotify(unsigned code, int id, PERM_DESC* row, int rowKind, MarketRows& marketRows) = 0;
    virtual bool ApplyTemplateButton(int buttonId, PERM_DESC* row, int rowKind) = 0;
    virtual LRESULT OnListNotify(NMHDR* header) = 0;
    virtual bool IsCodesCountLabel(HWND control) const = 0;
    // The row passes the current form's own checks (false: keep the row
    // selected and say why).
    virtual bool CheckRow(PERM_DESC* row, int rowKind) { return row != nullptr && rowKind != 0; }
    virtual std::string AdditionalRightName(int id) const { return std::to_string(id); }
};

using PermFormsFactory = std::function<std::unique_ptr<IPermForms>(CGlobalInfo* globalInfo)>;
// Installs the form set's maker (empty: the plug-in's forms) and answers
// the previous one; a maker that answers null leaves the editor without
// forms.
PermFormsFactory SetPermFormsFactory(PermFormsFactory factory);
std::unique_ptr<IPermForms> MakePermForms(CGlobalInfo* globalInfo);

// The editor of a rights part (null when the part runs another editor).
CPermsEditor* EditorOf(CPermsByClasses& part);
// Lower case on the plug-in's code page.
std::string Lower(const std::string& text);
} // namespace korrin::perms

class CPermsEditor : public korrin::rights::IPermsEditor
{
public:
    // forRole: 1 for a trade role's rights, 0 for a user's.
    CPermsEditor(CGlobalInfo* globalInfo, int forRole);
    ~CPermsEditor() override;
    CPermsEditor(const CPermsEditor&) = delete;
    CPermsEditor& operator=(const CPermsEditor&) = delete;

    // ------------------------------------------------ the rights part's calls
    CUserPermsPanel& Panel() override { return m_panel; }
    void OnPageMessage(HWND page, UINT message, WPARAM wparam, LPARAM lparam, const Mivo::CInfoUser& user) override;
    // flag: read-only (the user is in trade roles).
    void Refill(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                const korrin::rights::ClassTags& tags, const Mivo::CInfoUser& user, int flag) override;
    // Writes the rows back into the sets; the problem classes are dropped
    // without a word (SetPerms names them).
    void CollectPerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                      korrin::rights::ClassTags& tags) override;
    bool IsChanged() const override { return m_modified; }
    void SetChanged(bool changed) override { m_modified = changed; }
    void RefreshActiveTable() override { RefreshSelection(); }
    void RefreshFirms() override;
    std::string GetAdditionalRightName(int id) override;
    bool IsMarkedControl(HWND control) override;

    // ------------------------------------------------ the editor's own
    // user null: the panel forgets its view state. Answers whether the page
    // was redrawn.
    int Refill(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
               const korrin::rights::ClassTags& tags, const Mivo::CInfoUser* user, bool readOnly);
    // Rows into the sets (emptied first). noDealerCode: subadministrator
    // classes without a code on the dealer's side (left out of the rights);
    // noFirmCode: classes with rights but no firm code (user mode only).
    // Classes with tags but no rights are named in text 30120. True when
    // both maps stay empty.
    bool SetPerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                  korrin::rights::ClassTags& tags, std::map<int, std::string>& noDealerCode,
                  std::map<int, std::string>& noFirmCode);

    // Page 221's messages (the owner's page procedure forwards them).
    int OnInitPage(HWND page, const Mivo::CInfoUser* user);
    void OnCommand(unsigned code, int id, HWND control);
    void OnListNotify(int code, LPARAM lparam);
    void OnTimer(UINT_PTR timer);

    // Bulk operations of the operations page; each answers whether a row
    // changed and sets the modified flag to that answer.
    bool ChangeClientCodes(const std::set<std::string>& codes, bool add);
    // rows: numbers of RightsLetterRows().
    bool ChangeRights(const std::vector<int>& rows, bool grant);
    bool SetFirmCode(const std::vector<int>& classIds, const std::string& firmCode);
    bool ApplyTemplate(const CInfoTemplate& rightsTemplate);

    void SelectClass(int classId);
    // Message 3024 code 5 for the active table: the selected row again.
    void RefreshSelection();
    void RefreshPanel();

    // ------------------------------------------------ for the forms
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    bool ForRole() const { return m_forRole; }
    bool IsRefilling() const { return m_refilling; }
    korrin::perms::MarketRows& MarketRows() { return m_marketRows; }
    const korrin::perms::MarketRows& MarketRows() const { return m_marketRows; }
    // The class row of a class, null when none.
    PERM_DESC* FindClassRow(int classId);
    CInfoUserMarketsClasses::ClassPermsDescription* FindClassEntry(int classId);
    PERM_DESC* FindMarketRow(int marketId);
    // The row the forms show: the panel's selection of the active table.
    PERM_DESC* SelectedRow() const;
    // ROW_CLASS or ROW_MARKET for the active table, 0 without a page.
    int SelectedRowKind() const;
    // The code-list working copies of the selected row and their snapshots.
    std::vector<std::string>& WorkingClassCodes() { return m_workingCodes; }
    std::vector<std::string>& WorkingMarketCodes(int which) { return m_workingMarketCodes[which % 3]; }
    const PERM_DESC& SelectionBefore() const { return m_selectionBefore; }
    const PERM_DESC& SelectionSnapshot() const { return m_selectionSnapshot; }
    // A snapshot of the selected row and its code lists.
    void TakeSnapshot();
    // Tags of the editor's own tags catalog (empty / null when missing).
    const std::map<int, Mivo::CInfoSecurityTag>& Tags() const;
    const Mivo::CInfoSecurityTag* FindTag(const std::string& name) const;
    // Asks the server for the tags once, when none are held.
    void EnsureTagsLoaded();
    std::string TagText(const std::string& name) const;
    Mivo::CCatalogSecurityTags* TagCatalog() const { return m_tagCatalog; }
    std::string PanelText(int index) const;
    bool CheckRow(PERM_DESC* row, int rowKind);
    // The panel drops the row (the "No perms" template on a filtered view).
    void RemovePerm(PERM_DESC* row);
    korrin::perms::IPermForms* Forms() const { return m_forms.get(); }
    HWND PageWindow() const { return m_pageWindow; }
    int CurrentView() const { return m_currentView; }
    CGlobalInfo* GlobalInfo() const { return m_globalInfo; }
    const Mivo::CInfoUser& CurrentUser() const { return m_currentUser; }

private:
    void BuildRows(const CInfoUserSecClient& client, const CInfoUserSecFirm& firm, const CInfoUserSecPerm& perm,
                   const korrin::rights::ClassTags& tags);
    bool WritePerms(CInfoUserSecClient& client, CInfoUserSecFirm& firm, CInfoUserSecPerm& perm,
                    korrin::rights::ClassTags& tags, std::map<int, std::string>& noDealerCode,
                    std::map<int, std::string>& noFirmCode, bool warn);
    // The edited row redrawn; a row the filter would hide and the
    // administrator keeps out puts the working code lists back later.
    void UpdateSelected(PERM_DESC* row);
    void ShowClasses();
    void ShowMarkets();
    void SummariseMarkets();
    void PushMarketsDown();
    void ShowSelectionInForms(int listId, bool justLoaded);
    // Switches to the classes view for a bulk change; answers whether the
    // markets view must come back.
    bool EnterClassesView();
    void LeaveClassesView(bool back);
    void ReselectAfterBulk(int id, int kind);
    void ResetWorkingCopy();
    bool NonSubbroker() const;
    bool IsKnownFirm(const std::string& code) const;

    CGlobalInfo* m_globalInfo;
    bool m_forRole;
    bool m_refilling = false;
    Mivo::CInfoUser m_currentUser;
    // The owner's user as the last page message carried it.
    Mivo::CInfoUser m_ownerUser;
    korrin::perms::MarketRows m_marketRows;
    std::vector<std::string> m_workingCodes, m_workingCodesSnapshot;
    std::vector<std::string> m_workingMarketCodes[3], m_workingMarketCodesSnapshot[3];
    CUserPermsPanel m_panel;
    std::unique_ptr<korrin::perms::IPermForms> m_forms;
    PERM_DESC m_selectionBefore;
    PERM_DESC m_selectionSnapshot;
    bool m_restorePending = false;
    int m_lastListNotification = 0;
    Mivo::CCatalogSecurityTags* m_tagCatalog = nullptr;
    bool m_tagsAsked = false;
    bool m_modified = false;
    HWND m_pageWindow = nullptr;
    PERM_DESC m_rowToReselect;
    bool m_hasRowToReselect = false;
    int m_currentView = korrin::rights::IDC_SHOW_CLASSES;
    bool m_marketsStale = false;
};
