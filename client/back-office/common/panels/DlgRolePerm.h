// The edit panel of the trade-roles catalog (dialog 545): a role's
// identifier, name, organization, description and number of users, and its
// rights on two pages: "Common rights" (news view and news agencies,
// CDlgCommonPerms) and "Classes permissions " (the rights by classes and
// markets, CPermsByClasses over page 221).
//
// The server keeps a role's rights in the users' rights tables under the
// role's identifier. A stored role shown without unsaved changes is read in
// five synchronous requests (users in the role, agencies, letters, firms,
// tags); the rights are written after the role record in two requests
// (classes through "USER_SP_SF_ST", then the agencies). A rights save that
// fails has already told the administrator why (the server's message or
// the error list) and ends the save silently; the panel stays changed.
// Window thread only.
#pragma once

#include "common/panels/DlgRolePermIds.h"

#include "common/panels/DlgCommonPerms.h"
#include "kit/DlgEditBase.h"
#include "common/panels/PermsByClasses.h"

#include "kit/Services.h"

#include "Domain/CInfoRolePerm.h"
#include "Domain/CInfoUser.h"

#include "velcore/records/UserRecords.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class CAlert;

// The rights one role hands to another, or the server's combined rights of
// a set of roles or a user.
struct RolesPermsInfo
{
    bool newsView = false;
    CInfoUserPermNews news;
    CInfoUserSecPerm perm;
    CInfoUserSecFirm firm;
    korrin::rights::ClassTags tags;
};

namespace korrin::rights
{
inline constexpr int CATALOG_TYPE_TRADE_ROLES = 35;
inline constexpr int CATALOG_TYPE_USERS_IN_ROLE = 66;
inline constexpr int CATALOG_TYPE_CLASS_PERMS = 10;
inline constexpr int CATALOG_TYPE_CLASS_FIRMS = 11;
inline constexpr int CATALOG_TYPE_CLASS_TAGS = 74;
inline constexpr int CATALOG_TYPE_RIGHTS_SAVE = 25;
inline constexpr const char* TABLE_USERS_IN_ROLE = "NUM_USERS_IN_ROLE";
inline constexpr const char* TABLE_CLASS_PERMS = "USER_SP";
inline constexpr const char* TABLE_CLASS_FIRMS = "USER_SF";
inline constexpr const char* TABLE_CLASS_TAGS = "USER_ST";
inline constexpr const char* TABLE_RIGHTS_SAVE = "USER_SP_SF_ST";

inline constexpr const char* ERROR_CLASS_RIGHTS = "Error saving security class permissions.";
inline constexpr const char* ERROR_SECC_PERM_FIRM = "Error saving SeccPermFirm.";
inline constexpr const char* ERROR_NEWS_RIGHTS = "Error saving news agencies permissions.";

// The letters of a class in ascending character order.
std::string SortedLetters(std::string letters);
// Equal sets of letters, firms and tags by class (the user ids not counted).
bool SameLetters(const CInfoUserSecPerm& a, const CInfoUserSecPerm& b);
bool SameFirms(const CInfoUserSecFirm& a, const CInfoUserSecFirm& b);
// The data of the class rights save: TABLENAME, NEWROW (one row per class
// with letters, ascending), KEYROW [USER_ID, IS_TRADE_ROLE 1].
CAlert ClassRightsData(int roleId, const CInfoUserSecPerm& perm, const CInfoUserSecFirm& firm, const ClassTags& tags);

// The combined rights of a set of identifiers (the trade-roles catalog's
// request): the answer's low byte 1 when an answer came, the high byte 1
// when it held no conflict. Installed by the trade-roles catalog's area;
// without one the import reports the failure.
using RolesPermsRequest = std::function<int(const std::set<int>& ids, RolesPermsInfo& out)>;
RolesPermsRequest SetRolesPermsRequest(RolesPermsRequest request);
} // namespace korrin::rights

class CDlgRolePerm : public TDlgEditBaseEx<Mivo::CInfoRolePerm>, public CPermsByClasses, public DlgRolePermIds
{
public:
    static constexpr COLORREF USERS_LABEL_COLOUR = RGB(32, 64, 128);

    CDlgRolePerm(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgRolePerm() override;

    // ---- CDlg / CDlgCatalog / the edit base
    int OnCancel() override;
    int OnNotify(int id, NMHDR* header) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnDestroy() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;
    bool SetInfo(const void* record, bool ask) override;
    using TDlgEditBaseEx<Mivo::CInfoRolePerm>::SetInfo;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* row) override;
    void UpdateData(int type) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    void EnableControls(const void* record) override;
    using TDlgEditBaseEx<Mivo::CInfoRolePerm>::EnableControls;
    bool IsChanged(const void* first, const void* second) override;
    void ClearFields() override;
    int CheckInputFields(int show) override;
    int OnSave() override;
    void BeforSave() override;
    void AfterSave() override;
    void LoadTexts() override;
    void DataToControls() override;
    void ControlsToData() override;

    // ---- what the trade-roles catalog calls
    bool ShowAddRolePerm(Mivo::CInfoRolePerm& record);
    void ResetRolePerms();
    void GetRolesPermsInfo(RolesPermsInfo& info) const;
    void SetRolesPermsInfo(const RolesPermsInfo& info, bool clearSaved);
    void OnRolePermsReply(const IRequestInfo* request, int rowCount, CAlert& reply);
    // The users-in-role read for the panel's role; false when unanswered.
    static bool QueryNumUsersInRole(CDlgRolePerm* panel, int roleId);

    // ---- for the catalog and tests
    CDlgCommonPerms* CommonPage() const { return m_commonPage.get(); }
    HWND ClassesPage() const { return RightsWindow(); }
    const korrin::OrganizationsMap& Organizations() const { return m_organizations; }
    const CInfoUserSecPerm& Perm() const { return m_perm; }
    const CInfoUserSecPerm& SavedPerm() const { return m_savedPerm; }
    const CInfoUserSecFirm& SavedFirm() const { return m_savedFirm; }
    const korrin::rights::ClassTags& SavedTags() const { return m_savedTags; }
    bool IsSaving() const { return m_saving; }
    static INT_PTR CALLBACK ClassesPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void FillOrganizations();
    void LoadRights();
    bool QueryRights(int catalogType, const char* table, int roleId);
    void ShowUsersCount();
    void ShowPage(int index, bool show);
    void EditNameAndOrganization();
    void ImportUserRights();
    // Throws ReportedError when the rights could not be saved.
    void SaveClassRights();
    void ReadRolePermsReply(int catalogType, int roleId, int rowCount, CAlert& reply);
    void RefillAfterAllAnswers();
    bool RightsEqualSaved() const;

    korrin::OrganizationsMap m_organizations;
    RECT m_pageArea{};
    int m_countRoleId = -1;
    int m_countValue = -1;
    HWND m_tabs = nullptr;
    std::unique_ptr<CDlgCommonPerms> m_commonPage;
    RECT m_commonRect{};
    CInfoUserSecClient m_client;
    Mivo::CInfoUser m_user;
    CInfoUserSecPerm m_perm;
    CInfoUserSecPerm m_savedPerm;
    bool m_spReceived = false;
    CInfoUserSecFirm m_firm;
    CInfoUserSecFirm m_savedFirm;
    bool m_sfReceived = false;
    korrin::rights::ClassTags m_tags;
    korrin::rights::ClassTags m_savedTags;
    bool m_stReceived = false;
    RECT m_classesRect{};
    bool m_saving = false;
};
