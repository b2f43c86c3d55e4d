// The user card: the edit panel of the users catalog over dialog 131. It
// shows one user of the catalog's store with its five pages and keeps, for
// every sub-table of that user held on the server (addresses, contacts,
// rights, keys, roles, the master user ...), the copy the server returned
// and the copy the pages edit. A sub-table is read with its own GetTable
// request when the card is filled and written only when the two copies
// differ.
//
// The card edits a record of its own (a copy of the store's user taken when
// it is filled); the store changes only when the server answered a save, so
// "Cancel" needs to touch nothing but the card.
//
// The pages' own behaviour belongs to later work: until then each page is a
// plain child dialog with the controls the card itself reads and writes,
// and the working copies are reached through the card's accessors.
//
// Window thread only; the synchronous reads and saves block it for at most
// 60000 ms each.
#pragma once

#include "users/CommonPageIds.h"
#include "users/DlgUserIds.h"
#include "users/OperationsPageIds.h"
#include "users/SecurityPageIds.h"
#include "users/UserTradeRolesPageIds.h"
#include "users/CardKeySaving.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/panels/PermsByClasses.h"
// ---- common ----
#include "users/UserTradeRolesPage.h"
// (end of common)

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/records/KeyRecords.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"

#include "common/CatalogCacheTypes.h"
#include "Domain/CInfoUser.h"
#include "NullableValue.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CCatalogMivoUsers;
// ---- security ----
namespace korrin::card
{
class CSecurityPage;
}
// (end of security)

namespace korrin::card
{
// The window's ids by their short names.
using enum DlgUserIds::Dialog;
using enum DlgUserIds::Control;

// Pages in tab order.
enum Page : int
{
    PAGE_COMMON = 0,
    PAGE_SECURITY = 1,
    PAGE_TRADE_ROLES = 2,
    PAGE_CLASSES = 3,
    PAGE_OPERATIONS = 4,
    PAGE_COUNT = 5,
};
// (221, the rights-by-classes page, is a panel of the rights tables.)
inline constexpr unsigned long PAGE_DIALOGS[PAGE_COUNT] = {
    korrin::common::CommonPageIds::IDD_COMMON_PAGE, SecurityPageIds::IDD_SECURITY_PAGE,
    UserTradeRolesPageIds::IDD_TRADE_ROLES_PAGE, 221, korrin::perms::OperationsPageIds::IDD_OPERATIONS};
inline constexpr unsigned PAGE_TITLES[PAGE_COUNT] = {24003, 24006, 40551, 2023, 24008};

// Controls of the "Common rights" page the card reads.
using enum korrin::common::CommonPageIds::Control;

// Controls of the "Security" page the card reads.
using enum SecurityPageIds::Control;

// Texts.
inline constexpr unsigned TEXT_ERROR = 50130;
inline constexpr unsigned TEXT_ATTENTION = 50125;
inline constexpr unsigned TEXT_NOT_DEFINED = 43002;
inline constexpr unsigned TEXT_MASTER_UID = 43000;
inline constexpr unsigned TEXT_BLANK_FIELD = 50148;
inline constexpr unsigned TEXT_PERIOD = 50158;
inline constexpr unsigned TEXT_BAD_EMAILS = 42000;
inline constexpr unsigned TEXT_RECEIVE_FOR_GROUP = 2160;
inline constexpr unsigned TEXT_ASK_SAVE = 50126;
inline constexpr unsigned TEXT_NO_MODIFY_RIGHT = 50006;
inline constexpr unsigned TEXT_EDIT = 50110;
inline constexpr unsigned TEXT_VIEW = 50109;
inline constexpr unsigned TEXT_NO_PERMISSIONS = 2060;
inline constexpr unsigned TEXT_NEWS_SAVE_FAILED = 2084;
inline constexpr unsigned TEXT_ASK_IMPORT = 522;
inline constexpr unsigned TEXT_UNREADABLE_REPLY = 2036;

// Catalog types of the card's requests.
enum CardType : int
{
    TYPE_USERS = 9,
    TYPE_USER_SP = 10,
    TYPE_USER_SF = 11,
    TYPE_USER_SC = 12,
    TYPE_USER_EI = 13,
    TYPE_USER_NA = 14,
    TYPE_USER_IP = 15,
    TYPE_USER_2AUTH = 16,
    TYPE_VERBA_KEY = 18,
    TYPE_RSA_KEY = 19,
    TYPE_CRYPTO_KEY = 20,
    TYPE_USER_MCP = 22,
    TYPE_MSG_GROUP = 26,
    TYPE_MSG_GROUPS = 27,
    TYPE_USER_MP = 28,
    TYPE_MODULES = 30,
    TYPE_CLIENTS_OF = 34,
    TYPE_TRADE_ROLES_CHANGED = 35,
    TYPE_USER_TEMPLATES = 41,
    TYPE_2AUTH_PROVIDERS = 62,
    TYPE_USER_2AUTH_PROVIDERS = 63,
    TYPE_TRADE_ROLES = 67,
    TYPE_CLASS_RIGHTS_CHANGED = 68,
    TYPE_FIRMS_CHANGED = 69,
    TYPE_PARENTS = 72,
    TYPE_USER_ST = 74,
};

// ---- common ----
// The "Trade roles" page is CUserTradeRolesPage (UserTradeRolesPage.h).
// (end of common)

// USER_ST entries: key to the nested alert's image.
using SecTable = std::map<int, std::string>;
} // namespace korrin::card

class CDlgUser : public CDlgCatalog,
                 public CPermsByClasses,
                 public IUserCard,
                 public korrin::card::TradeRolesCard // ---- common ----
{
public:
    CDlgUser(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* info);
    ~CDlgUser() override;
    CDlgUser(const CDlgUser&) = delete;
    CDlgUser& operator=(const CDlgUser&) = delete;

    // ------------------------------------------------------- dialog slots
    void OnConnectionEvent(int connected) override;
    int OnCancel() override;
    int OnNotify(int id, NMHDR* header) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnDestroy() override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;
    bool SetInfo(const void* row, bool ask) override;
    void UpdateData(int type) override;
    // The users catalog's change notices reach the card here.
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* row) override;
    void FillFieldsByInfo(const void* row) override;
    void GetInfoFromFields(void* row) override;
    bool IsInsertMode(const void* row) override;
    using CDlgCatalog::EnableControls;
    void EnableControls(const void* row) override;
    bool IsChanged(const void* first, const void* second) override;
    int CheckInputFields(int show) override;
    int OnSave() override;

    // ------------------------------------------------------- IUserCard
    bool DispatchReply(const IRequestInfo* request, CAlert& rows) override;
    const Mivo::CInfoUser* GetEditedUser() const override;
    int GetMasterUid(int userId) const override;
    void ReloadPart(int type) override;
    void ForgetUser(int userId) override;

    // ------------------------------------------------------- own operations
    // The reply of a GetTable request of the card; count is the rows the
    // reply announced. False for a type that is not the card's.
    bool DispatchReply(const IRequestInfo* request, int count, CAlert& rows);
    // The user insert or update reply (type 9) and the templates command
    // reply (type 41).
    bool OnUsersReply(const IRequestInfo* request, CAlert& reply);
    TNullableValue<int> GetMasterUidValue(int userId) const;
    void SelectPage(int index);
    // The page shown now (-1: none).
    int ShownPage() const;
    int TabCount() const;

    // Loading (one operation per sub-table; the synchronous ones answer
    // whether the reply came and was handled).
    int LoadSubTables(int userId);
#define USER_CARD_QUERY(operation, table, type, keyed, filter, waits, forArgument, read, ready)                     \
    bool operation(int userId);
#include "users/UserCardTables.def"
#undef USER_CARD_QUERY
    bool LoadRsaSecurName(int userId);
    bool LoadModules(int userId);
    bool QueryParents();
    bool QueryAdminAccess();
    void OnUserChanged(int userId);

    // Saving.
    void SaveUser();
    int SaveSubTables();
    void SaveUserExtra();
    void SaveSendMsg();
    void SaveNewsPerm();
    void SaveAddressIP();
    void SaveMivo2Auth();
    void SaveMarketsPerm();
    void SaveMarketsClientsPerm();
    void SaveMsgGroup();
    void SaveModules();
    void SaveTradeRoles();
    void SaveMasterUid();
    void SavePerson();
    // Registers, sends and hands the reply to the plug-in; newRow gets the
    // reply's new row (-1 without). False when no reply came or the reply
    // was an error.
    bool SendRecvSync(CAlert& alert, IRequestInfo& request, int* newRow = nullptr);

    // Checks.
    bool CheckMessageGroup();
    std::vector<std::string> CollectBadEmails() const;

    // Small operations of the pages.
    void ShowMasterUser(const TNullableValue<int>& master);
    void ShowNewsCodes();
    bool SelectMsgGroup(const std::string& group);
    void SetEditViewCaption(HWND window, int control, bool edit);
    bool SyncFlagLetter(HWND window, int checkBox, char letter);
    void ShowTradeRolesLabel();
    void ShowPermissionWarning();
    void UpdateTabs();
    HWND PageWindow(int page) const { return page >= 0 && page < korrin::card::PAGE_COUNT ? m_pages[page] : nullptr; }

    // The working copies the pages edit (the pages' own behaviour is later
    // work; these are what they call).
    CInfoAddressIP& WorkingAddressIP() { return m_addressIP; }
    const CInfoAddressIP& LoadedAddressIP() const { return m_addressIPOrig; }
    CInfoUserExtra& WorkingUserExtra() { return m_userExtra; }
    const CInfoUserExtra& LoadedUserExtra() const { return m_userExtraOrig; }
    CInfoUserSecPerm& WorkingSecPerm() { return m_secPerm; }
    const CInfoUserSecPerm& LoadedSecPerm() const { return m_secPermOrig; }
    CInfoUserSecClient& WorkingSecClient() { return m_secClient; }
    CInfoUserSecFirm& WorkingSecFirm() { return m_secFirm; }
    const korrin::card::SecTable& WorkingSecTable() const { return m_secTable; }
    CInfoUserPermNews& WorkingNewsPerm() { return m_newsPerm; }
    const CInfoUserPermNews& LoadedNewsPerm() const { return m_newsPermOrig; }
    CInfoSendMsg& WorkingSendMsg() { return m_sendMsg; }
    CInfoMarketsPerm& WorkingMarketsPerm() { return m_marketsPerm; }
    CInfoMarketsClientsPerm& WorkingMarketsClientsPerm() { return m_marketsClientsPerm; }
    CInfoMivo2Auth& WorkingMivo2Auth() { return m_mivo2Auth; }
    const std::string& WorkingMsgGroup() const { return m_msgGroup; }
    const std::set<std::string>& MsgGroups() const { return m_msgGroups; }
    korrin::card::CUserTradeRolesPage& TradeRolesPage() { return m_tradeRoles; }
    const std::set<int>& LoadedTradeRoles() const { return m_tradeRolesOrig; }
    const TNullableValue<int>& WorkingMasterUid() const { return m_masterUid; }
    const std::map<int, int>& Parents() const { return m_parents; }
    const std::set<int>& NoMasterUsers() const { return m_noMasterUsers; }
    const korrin::ModulesSet& ClientModules() const { return m_clientModules; }
    const korrin::ModulesSet& TechModules() const { return m_techModules; }
    const korrin::card::RsaKeyMap& RsaKeys() const { return m_cardKeys.RsaKeys(); }
    const korrin::card::CryptoKeyMap& CryptoKeys(int providerType) const { return m_cardKeys.CryptoKeys(providerType); }
    bool IsAdminUser() const { return m_isAdmin; }
    bool IsLoaded(int type) const;
    // The card's own record of the shown user (null: none).
    Mivo::CInfoUser* EditedRecord();
    // How many times the rights-by-classes part was rebuilt.
    int RightsRebuilds() const { return m_rightsRebuilds; }

    // ---- common ----
    // What the "Common rights" page and the frame's buttons reach.
    std::string& WorkingMsgGroupText() { return m_msgGroup; }
    std::map<int, Mivo::CInfoOrg>& WorkingSendOrgs() { return m_sendOrgs; }
    korrin::ModulesSet& WorkingClientModules() { return m_clientModules; }
    korrin::ModulesSet& WorkingTechModules() { return m_techModules; }
    // The module rights of all modules without the "Security" page's ones,
    // of the kind only unless -1; false when they cannot be had.
    bool LoadModuleList(korrin::ModulesSet& modules, int kind);
    void RefreshOrgCache();
    void ShowAttorneyCount();
    // The client modules list 3084: one row per module that names itself,
    // the row's datum its index here.
    void ShowClientModules();
    const std::vector<CInfoMivoModule>& ClientModuleRows() const
    {
        return m_clientModuleRows;
    }
    // "Edit..." 3427 and "Select..." 3429 of the frame.
    void EditUserAndOrganization();
    void SelectMasterUser();
    // TradeRolesCard
    bool RolesConnected() override { return Connected(); }
    void OnRolesChanged() override { ShowTradeRolesLabel(); }
    void TakeRoleRights(const RolesPermsInfo& rights) override;
    void ClearRoleRights() override;
    void KeepRightsAsOwn() override;
    const CPermsByClasses* ClassNames() override { return this; }
    // The pickers show the dates a user without them would get; they reach
    // the record only once the administrator changes a picker.
    bool ShowsDefaultDates() const { return m_defaultDates; }
    void SetShowsDefaultDates(bool shown) { m_defaultDates = shown; }
    // (end of common)

    // A sub-table read of UserCardTables.def, as the request is made.
    struct QueryShape
    {
        const char* table;
        int type;
        bool keyed;
        const char* filter;
        bool waits;
        bool forArgument;
    };

private:
    bool Query(const QueryShape& shape, int userId);
    // A read of a row of UserCardTables.def, with its row's guards.
    bool ReadSubTable(const QueryShape& shape, int userId, bool needsRecord, int ready, bool rolesHold);
    // A class-rights sub-table read in: the working set with the edited
    // user's identifier, its ready flag, for the edited user the saved copy
    // too; then the rights rebuilt once all of them are in.
    template <class Rights>
    void TakeRights(Rights& working, Rights& saved, const Rights& read, int ready, int type, int uid);
    CCatalogMivoUsers* Users() const;
    int EditedId() const;
    bool Connected();
    bool InTradeRoles() const { return m_tradeRoles.InTradeRoles(); }
    void MarkLoaded(int type, int uid);
    // A part read for the edited user is its saved copy too, and is marked
    // loaded; a part read for another user (a trade role's) is not.
    template <class Kept>
    void KeepIfEdited(Kept& saved, const Kept& read, int type, int uid);
    void CreatePages();
    void DetachPages();
    void FillHeader(const Mivo::CInfoUser* user);
    void FillCommonPage();
    void ReadCommonPage();
    void EnableFrame(const Mivo::CInfoUser* user);
    void ShowBlockedLabels();
    void ShowAddresses();
    void ShowRoles();
    void FillMsgGroupChoices();
    void RebuildRightsIfReady();
    void RebuildRights();
    void InsertTab(int position, int page);
    int CurrentTab() const;
    void ShowPage(int page);
    bool Fail(int page, int focus, const std::string& text, int show);
    void ShowError(const std::string& text);
    void ImportRights();
    std::string Database();

    // Reply readers, one per sub-table.
    void ReadAddressIP(CAlert& rows, int count);
    void ReadSendMsg(CAlert& rows, int count, int uid);
    void ReadMarketsPerm(CAlert& rows, int count, int uid);
    void ReadMarketsClientsPerm(CAlert& rows, int count, int uid);
    void ReadMsgGroup(CAlert& rows, int count, int uid);
    void ReadMsgGroups(CAlert& rows, int count);
    void ReadNewsPerm(CAlert& rows, int count, int uid);
    void ReadMivo2Auth(CAlert& rows, int count);
    void ReadRsaKeys(CAlert& rows, int count);
    void ReadCryptoKeys(CAlert& rows, int count);
    void ReadVerbaKeys(CAlert& rows, int count);
    void ReadTradeRoles(CAlert& rows, int uid);
    void ReadUserExtra(CAlert& rows, int count);
    void ReadParents(CAlert& rows);
    void ReadSecClient(CAlert& rows, int count, int uid);
    void ReadSecFirm(CAlert& rows, int count, int uid);
    void ReadSecPerm(CAlert& rows, int count, int uid);
    void ReadSecTable(CAlert& rows, int uid);

    HWND m_tabs = nullptr;
    std::array<HWND, korrin::card::PAGE_COUNT> m_pages{};
    int m_previousTab = 0;
    int m_headerHeight = 0;
    korrin::card::CUserTradeRolesPage m_tradeRoles;
    std::vector<CInfoSecClass> m_classes;

    Mivo::CInfoUser m_record;
    bool m_hasRecord = false;
    Mivo::CInfoUser m_user;
    bool m_justInserted = false;
    bool m_isAdmin = false;

    CInfoUserSecClient m_secClientOrig, m_secClient;
    CInfoUserSecPerm m_secPermOrig, m_secPerm;
    CInfoUserSecFirm m_secFirmOrig, m_secFirm;
    korrin::card::SecTable m_secTableOrig, m_secTable;
    bool m_rightsChanged = false;
    std::set<int> m_tradeRolesOrig;
    TNullableValue<int> m_masterUid, m_masterUidOrig;
    std::map<int, int> m_parents;
    std::set<int> m_noMasterUsers;
    CInfoAddressIP m_addressIPOrig, m_addressIP;
    CInfoUserExtra m_userExtraOrig, m_userExtra;
    CInfoSendMsg m_sendMsgOrig, m_sendMsg;
    std::map<int, Mivo::CInfoOrg> m_sendOrgs;
    CInfoUserPermNews m_newsPermOrig, m_newsPerm;
    CInfoMarketsPerm m_marketsPermOrig, m_marketsPerm;
    CInfoMarketsClientsPerm m_marketsClientsPermOrig, m_marketsClientsPerm;
    // USER_SP, USER_SF, USER_SC, USER_ST replies arrived.
    std::array<bool, 4> m_ready{};
    int m_rightsRebuilds = 0;
    CInfoMivo2Auth m_mivo2AuthOrig, m_mivo2Auth;
    korrin::card::CCardKeys m_cardKeys;
    korrin::ModulesSet m_clientModulesOrig, m_clientModules;
    korrin::ModulesSet m_techModulesOrig, m_techModules;
    korrin::ModulesSet m_moduleRights3Orig, m_moduleRights3;
    korrin::ModulesSet m_allModuleRights;
    CInfoRsaSecurName m_login, m_loginOrig;
    std::set<std::string> m_msgGroups;
    std::string m_msgGroupOrig, m_msgGroup;
    std::map<int, CInfoRefresh> m_refresh;
    HBRUSH m_faceBrush = nullptr;

    // ---- security ----
public:
    // The Security page (made on first use) and what it edits of the card.
    korrin::card::CSecurityPage& SecurityPage();
    korrin::card::CCardKeys& CardKeys() { return m_cardKeys; }
    CInfoRsaSecurName& WorkingLogin() { return m_login; }
    const CInfoRsaSecurName& LoadedLogin() const { return m_loginOrig; }
    // The two modules that stand for access to the terminal applications.
    korrin::ModulesSet& WorkingAccessModules() { return m_moduleRights3; }
    const korrin::ModulesSet& LoadedAccessModules() const { return m_moduleRights3Orig; }
    // The saving steps of the login and the keys: the login waits for its
    // reply, the keys go without waiting.
    void SaveRsaSecurName();
    void SaveRsaKeys();
    void SaveKeyLists();

private:
    bool SendKeyAlert(IRequestInfo& request, const CAlert& alert);
    std::unique_ptr<korrin::card::CSecurityPage> m_security;
    // (end of security)
    // ---- perms ----
    // The rights by classes: the checks before a save and the save step
    // (ClassRightsSave.cpp), the "Operations" page and the rights templates
    // it applies (OperationsPage.cpp).
public:
    bool CheckClassRights();
    bool CheckClientCodes();
    // 0: no user, or a step failed (the edits stay, the editor modified).
    int SaveClassRights();
    // The rights editor again from the card's rights of the record (null:
    // of no user).
    void RefillRightsEditor(const Mivo::CInfoUser* record);
    bool RequestTemplates();
    void ReadTemplates(int count, CAlert& templates);
    void FillTemplateList();
    void InitOperationsPage(HWND page);
    void EnableOperationsPage(HWND page);
    void ClearOperationsPage();
    void OnOperationsCommand(HWND page, int id, unsigned code);
    void OnOperationsListNotify(HWND page, int code, LPARAM lparam);
    // The template's user part: news, flags, boxes, access, login, modules.
    void ApplyTemplateToUser(const CInfoTemplate& chosen);
    const std::map<std::string, CInfoTemplate>& Templates() const { return m_templates; }
    const std::vector<CInfoSecClass>& Classes() const { return m_classes; }
    const CInfoUserSecClient& LoadedSecClient() const { return m_secClientOrig; }
    const CInfoUserSecFirm& LoadedSecFirm() const { return m_secFirmOrig; }
    const korrin::card::SecTable& LoadedSecTable() const { return m_secTableOrig; }
    const CInfoRsaSecurName& WorkingLogin() const { return m_login; }

private:
    int SendClassRightsStep(int type, const char* table, const CAlert& rows);
    void ReloadClassRights();
    std::map<std::string, CInfoTemplate> m_templates;
    // (end of perms)
    bool m_defaultDates = false; // ---- common ----
    std::vector<CInfoMivoModule> m_clientModuleRows; // ---- common ----
};
