// The reply router in front of the base's handler map: whose alert it is,
// the dealer-library module's replies, the pushed table changes, the
// multi-part class saves, and afterwards the replies of modifying requests:
// their error texts, the spread of a stored change over the open catalogs
// and the special replies the waiting windows take.
#include "common/RoutedCatalogs.h"

#include "plugin/PluginMivo.h"
#include "plugin/SettingsEditor.h"
#include "rights/RightsImportDialogs.h"
#include "kit/Subscriber.h"
#include "kit/Text.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/records/ReferenceRecords.h"

#include "Alert.h"
#include "Domain/AlertForm.h"
#include "Domain/CInfoRolePerm.h"
#include "Domain/ChangeNotification.h"
#include "Protocol/RequestVocabulary.h"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace korrin;

namespace
{
enum Texts : unsigned
{
    TEXT_TRANSACTION_CAPTION = 2344,
    TEXT_TRANSACTION_SIGNED = 2345,
    TEXT_DS_SAVE_FAILED = 2350,
    TEXT_EDITOR_VERSION = 40083,
    TEXT_ROLE_IN_USE = 40549,
    TEXT_ERROR_CAPTION = 50130,
    TEXT_SAVE_FAILED = 50151,
    TEXT_INIT_FAILED = 50152,
};

constexpr int RIGHT_MODULE = 1;
constexpr int RIGHT_EDITOR = 2;

constexpr const char* TABLE_VERBA_KEY = "VERBA_KEY";
constexpr const char* TABLE_CRYPTO_KEY = "CRYPTO_KEY";
constexpr const char* TABLE_MARKETS = "MARKETS";
constexpr const char* TABLE_SECCLASSES = "SECCLASSES";

bool Same(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool IsModifyFunction(const std::string& function)
{
    for (const char* name :
         {Requests::UpdateTable, Requests::InsertIntoTable, Requests::DeleteFromTable, Requests::ReplaceTable})
        if (Same(function, name))
            return true;
    return false;
}

// A fresh reader over the whole of a reply's data: every party reads it from
// its first field, whatever the one before it read.
CAlert FromStart(const CAlert& body)
{
    return CAlert(body.get_data(), body.get_size());
}

// The sender of a request is kept as an untyped pointer; a catalog set it
// from its own class, so both its address as ICatalog and as the whole
// object are compared.
template <class T>
bool IsSender(T* candidate, const void* from)
{
    return candidate != nullptr && from != nullptr &&
           (static_cast<const void*>(candidate) == from || dynamic_cast<const void*>(candidate) == from);
}

std::string TableOf(ICatalog* catalog)
{
    IRequestInfo* own = catalog->GetCatalogReqInfo();
    return own != nullptr ? own->GetTableName() : std::string();
}

korrin::IUsersCatalogRouting* UsersRouting(ICatalog* catalog)
{
    return catalog->IsCatalogType(CATALOG_USERS) ? dynamic_cast<korrin::IUsersCatalogRouting*>(catalog) : nullptr;
}

// The authority-validity setting of a command reply: a text and two nested
// rules of three ints.
void ReadDateInfo(CAlert& rule, DATE_INFO& info)
{
    rule >> info.m_on >> info.m_inYears >> info.m_count;
}

std::unique_ptr<CInfoAuthorityValidity> ReadAuthorityValidity(CAlert& body)
{
    if (body.get_field_type() != CAlert::FT_ALERT)
        return nullptr;
    CAlert nested;
    body >> nested;
    if (nested.get_field_type() == 0)
        return nullptr;
    auto record = std::make_unique<CInfoAuthorityValidity>();
    CAlert rsa;
    CAlert certificates;
    nested >> record->m_dateEnd >> rsa >> certificates;
    ReadDateInfo(rsa, record->m_onRsa);
    ReadDateInfo(certificates, record->m_onCert);
    return record;
}
} // namespace

// ------------------------------------------------------------ the router

bool CPluginMivo::CheckBaseName(std::string name)
{
    return CPluginZNT::CheckBaseName(name) || strcasecmp(name.c_str(), m_dealerLibraryKey.c_str()) == 0;
}

bool CPluginMivo::ParseAlert(char* data, int length, int* result)
{
    std::string target;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    bool readable = data != nullptr && length > 0;
    if (readable)
    {
        try
        {
            CAlert header = CAlert::head_of(data, static_cast<unsigned>(length), 4);
            header >> target;
            if (!CheckBaseName(target))
                return false;
            header >> function >> number >> errorFlag;
        }
        catch (const CAlertException&)
        {
            readable = false;
        }
    }
    // An unreadable header is the base's to report.
    if (!readable)
        return CPluginZNT::ParseAlert(data, length, result);

    const bool fromDealerLibrary = strcasecmp(target.c_str(), m_dealerLibraryKey.c_str()) == 0;
    const bool ownExactly = target == GetDataBaseName();
    const bool isInit = Same(function, Requests::Init);
    if (isInit && errorFlag == 1)
    {
        if (fromDealerLibrary)
        {
            ApplyEditorAccess(*this, false, nullptr);
            ShowErrorText(TEXT_INIT_FAILED, m_dealerLibraryKey.c_str());
            return true;
        }
        if (ownExactly)
            ApplyModulePerms(false, nullptr);
    }

    if (ownExactly && function == FUNCTION_TABLE_CHANGED)
    {
        CAlert alert(data, static_cast<unsigned>(length));
        const ChangeNotification notification = ChangeNotification::ConvertFrom(alert);
        PublishChangeNotification(notification);
        return true;
    }

    try
    {
        CAlert::check_nested(data, static_cast<unsigned>(length), 4);
    }
    catch (const CAlertException&)
    {
        return CPluginZNT::ParseAlert(data, length, result);
    }
    // The body is read here only for the replies read here as well; the
    // base reads the body of every reply, a page of records among them.
    const bool dealerLibraryFiles =
        Same(function, "GetDLList") || Same(function, "GetDLFile") || Same(function, "SaveDLFile");
    const bool readsBody = number == MERGED_CLASS_SAVE || isInit || dealerLibraryFiles;
    // Made in place: an alert moved from one that reads received bytes would
    // take a copy of them.
    CAlert body = readsBody ? ReplyBody(data, length) : CAlert();

    if (number == MERGED_CLASS_SAVE)
        OnMergedClassSave(number, errorFlag, body);

    if (errorFlag != 0)
    {
        // A failed question of the trade-role conflicts store: the next use
        // asks the server again instead of trusting a half-filled store.
        IRequestInfo* registered = FindRegisteredAlert(number);
        if (registered != nullptr && registered->GetFrom() == &Mivo::CInfoRolePerm::m_conflictRolesInfo)
            Mivo::CInfoRolePerm::m_conflictRolesInfo.Clear();
    }

    // ---- import ----
    // A rights-import step the server refused outright: the base shows the
    // error and forgets the request, and the dialog that sent it ends its
    // run instead of waiting for a reply that never comes.
    IRightsImportRouting* failedImport = nullptr;
    std::unique_ptr<IRequestInfo> failedImportRequest;
    if (errorFlag != 0)
        if (IRequestInfo* registered = FindRegisteredAlert(number))
            if (registered->GetTableName() == KEY_IMPORT)
                for (CDlg* dialog : m_dialogs)
                    if (IsSender(dialog, registered->GetFrom()))
                        if ((failedImport = dynamic_cast<IRightsImportRouting*>(dialog)) != nullptr)
                        {
                            failedImportRequest.reset(registered->CreateCopy());
                            break;
                        }
    // (end of import)

    // The dealer-library module's Init is read here alone: the base would
    // hand it to the main module's Init reader, which would take its flags
    // for an access refusal and unload the plug-in.
    if (!(fromDealerLibrary && isInit))
    {
        const bool taken = CPluginZNT::ParseAlert(data, length, result);
        // ---- import ----
        if (failedImport != nullptr && failedImportRequest &&
            std::find(m_dialogs.begin(), m_dialogs.end(), dynamic_cast<CDlg*>(failedImport)) != m_dialogs.end())
            failedImport->OnImportFailed(*failedImportRequest);
        // (end of import)
        if (!taken && FindRegisteredAlert(number) == nullptr)
            return false;
    }

    if (dealerLibraryFiles)
    {
        CAlert replyData = FromStart(body);
        if (CBRLRequestInfo::ReadReplyInto(FindRegisteredAlert(number), function, replyData))
            UnRegisterAlert(static_cast<unsigned>(number));
        return true;
    }
    if (isInit)
        return OnInitReply(target, body);
    return true;
}

bool CPluginMivo::OnInitReply(const std::string& target, CAlert& body)
{
    int firstFlag = 0;
    int secondFlag = 0;
    int userId = 0;
    std::string name;
    body >> firstFlag >> secondFlag >> userId >> name;
    if (strcasecmp(target.c_str(), m_dealerLibraryKey.c_str()) == 0)
    {
        m_dealerFlags[0] = firstFlag;
        m_dealerFlags[1] = secondFlag;
        RequestOwnRights(true, RIGHT_EDITOR, &CPluginMivo::ApplyEditorAccess, firstFlag != 0 && secondFlag != 0);
        if (firstFlag == 0)
            ShowErrorText(TEXT_EDITOR_VERSION, nullptr);
        return true;
    }
    if (m_programTable.CLIENT_Notify)
        m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_USER, static_cast<std::uintptr_t>(userId),
                                     reinterpret_cast<std::uintptr_t>(name.c_str()), 0);
    RequestOwnRights(false, RIGHT_MODULE, &CPluginMivo::ApplyMainRights, true);
    return true;
}

void CPluginMivo::OnMergedClassSave(int number, int errorFlag, const CAlert& body)
{
    if (errorFlag != 0)
    {
        IRequestInfo* registered = FindRegisteredAlert(number);
        if (registered == nullptr)
            return;
        ICatalog* sender = SenderCatalog(*registered);
        if (sender == nullptr)
            return;
        // The error reply: request type, table, code, then the text.
        CAlert fields = FromStart(body);
        fields.ignore(3);
        std::string text;
        fields >> text;
        registered->SetErrorDesc(text);
        if (auto* classes = dynamic_cast<ISecClassesRouting*>(sender))
            classes->OnMergedSaveFailed(*registered);
        return;
    }
    CAlert fields = FromStart(body);
    std::unique_ptr<IRequestInfo> merged(CreateMergedRequest(number, &fields));
    if (merged == nullptr || merged->GetSuccess() != 0)
        return;
    if (auto* classes = dynamic_cast<ISecClassesRouting*>(SenderCatalog(*merged)))
        classes->OnMergedSaveFailed(*merged);
}

ICatalog* CPluginMivo::SenderCatalog(const IRequestInfo& request) const
{
    for (ICatalog* catalog : m_catalogs)
        if (IsSender(catalog, request.GetFrom()))
            return catalog;
    return nullptr;
}

// ------------------------------------------------------- modify replies

bool CPluginMivo::OnCommandOnTable(int number, CAlert* body)
{
    return OnTableModifyReply(number, body, nullptr);
}

bool CPluginMivo::OnTableModifyReply(int number, CAlert* body, int* result)
{
    // What the catalogs and dialogs read is the reply data from its start;
    // the merged request reads the result fields off the original.
    CAlert empty;
    CAlert& fields = body != nullptr ? *body : empty;
    const CAlert whole = FromStart(fields);
    std::unique_ptr<IRequestInfo> merged(CreateMergedRequest(number, body));
    if (merged == nullptr)
        return false;
    if (result != nullptr)
        *result = merged->GetNewRowID();
    const int type = merged->GetCatalogType();

    std::string text;
    if (type == CATALOG_CERTIFICATE_STORAGE && merged->GetSuccess() == 0)
    {
        // The store says which of its commands failed ("Error of adding
        // action!"), where the general box could only name the table.
        UpdateCatalogInfo(merged.get());
        UnRegisterAlert(static_cast<unsigned>(number));
        return false;
    }
    // ---- import ----
    // A failed step of a rights import still reaches the dialog that sent
    // it, so that the run ends instead of waiting for a reply that never
    // comes; a busy server is the dialog's to tell, under its own title.
    if (merged->GetSuccess() == 0 && merged->GetTableName() == KEY_IMPORT)
    {
        CAlert data;
        if (fields.get_field_type() == CAlert::FT_ALERT)
            fields >> data;
        IRightsImportRouting* import = nullptr;
        for (CDlg* dialog : std::vector<CDlg*>(m_dialogs))
            if (IsSender(dialog, merged->GetFrom()))
                if ((import = dynamic_cast<IRightsImportRouting*>(dialog)) != nullptr)
                    break;
        std::string status;
        CAlert peek = FromStart(data);
        if (peek.get_field_type() == CAlert::FT_STRING)
            peek >> status;
        UnRegisterAlert(static_cast<unsigned>(number));
        if (import != nullptr && status == "Database is busy")
        {
            CAlert reply = FromStart(data);
            import->OnImportReply(*merged, reply);
            return false;
        }
        if (IsError(merged.get(), text))
            MessageBoxA(m_module->firstWindow, text.c_str(), Text(TEXT_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
        if (import != nullptr)
            import->OnImportFailed(*merged);
        return false;
    }
    // (end of import)
    if (IsError(merged.get(), text))
    {
        // The security-classes catalog reports its multi-part saves itself.
        if (merged->GetRequestID() != MERGED_CLASS_SAVE)
            MessageBoxA(m_module->firstWindow, text.c_str(), Text(TEXT_ERROR_CAPTION).c_str(), MB_OK | MB_ICONERROR);
        if (type == CATALOG_USER_COMMANDS)
            NoticeUsersCatalogs(*merged, nullptr);
        UnRegisterAlert(static_cast<unsigned>(number));
        return false;
    }

    const std::string function = merged->GetFunction();
    if (IsModifyFunction(function))
    {
        if (!Same(function, Requests::DeleteFromTable) &&
            (type == CATALOG_RSA_KEYS || type == CATALOG_CRYPTO_KEYS || type == CATALOG_USERS))
        {
            CAlert data = FromStart(whole);
            ForwardReplyToCatalogs(*merged, data);
        }
        if (type == CATALOG_CLASS_GROUPS &&
            (Same(function, Requests::UpdateTable) || Same(function, Requests::InsertIntoTable)) &&
            merged->GetData() != nullptr)
        {
            std::vector<int> ids;
            if (fields.get_field_type() != 0)
                DomainForm::ReadIntList(fields, ids);
            if (auto* groups = dynamic_cast<IClassGroupsRouting*>(SenderCatalog(*merged)))
                groups->OnMemberIds(*merged, ids, merged->GetNewRowID());
        }
        UpdateCatalogInfo(merged.get());
    }
    else if (Same(function, Requests::CommandOnTable))
    {
        switch (type)
        {
        case CATALOG_USER_TEMPLATES:
        {
            CAlert data = FromStart(whole);
            ForwardReplyToCatalogs(*merged, data);
            break;
        }
        case CATALOG_AUTHORITY_VALIDITY:
        {
            if (std::unique_ptr<CInfoAuthorityValidity> record = ReadAuthorityValidity(fields))
                merged->SetData(record.get());
            UpdateCatalogInfo(merged.get());
            // The waiting sender gives the number back.
            return true;
        }
        case CATALOG_CERTIFICATE_STORAGE:
            // Sent without waiting, so no sender gives the number back: it
            // goes below, once the catalogs have applied the reply.
            UpdateCatalogInfo(merged.get());
            break;
        default:
        {
            if (type == CATALOG_SIGNED_TRANSACTIONS && merged->GetSuccess() != 0)
                MessageBoxA(m_module->firstWindow, Text(TEXT_TRANSACTION_SIGNED).c_str(),
                            Text(TEXT_TRANSACTION_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
            const std::string table = merged->GetTableName();
            if (table == KEY_IMPORT)
            {
                CAlert data;
                if (fields.get_field_type() == CAlert::FT_ALERT)
                    fields >> data;
                for (CDlg* dialog : std::vector<CDlg*>(m_dialogs))
                    if (IsSender(dialog, merged->GetFrom()))
                        if (auto* import = dynamic_cast<IRightsImportRouting*>(dialog))
                        {
                            import->OnImportReply(*merged, data);
                            break;
                        }
            }
            else
                UpdateCatalogInfo(merged.get());
            if (table == TABLE_SUBBROKERS)
            {
                CAlert data = FromStart(whole);
                OnSubbrokersReply(*merged, data);
            }
            CAlert data = FromStart(whole);
            NoticeUsersCatalogs(*merged, &data);
            break;
        }
        }
    }
    UnRegisterAlert(static_cast<unsigned>(number));
    return true;
}

void CPluginMivo::NoticeUsersCatalogs(const IRequestInfo& request, CAlert* body)
{
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
    {
        if (catalog == nullptr || !IsSender(catalog, request.GetFrom()))
            continue;
        IUsersCatalogRouting* users = UsersRouting(catalog);
        if (users == nullptr)
            continue;
        if (body == nullptr)
        {
            if (users->WaitingRequestNumber() != request.GetRequestID())
                continue;
            if (auto* own = dynamic_cast<CCatalog*>(catalog))
            {
                KillTimer(own->HWnd(), USERS_WAIT_TIMER);
                own->UnLockUI();
            }
        }
        else
        {
            CAlert data = FromStart(*body);
            users->ReadModifyReply(request, data);
        }
    }
}

bool CPluginMivo::IsError(const IRequestInfo* request, std::string& text)
{
    text.clear();
    if (request == nullptr || request->GetSuccess() != 0)
        return false;
    if (request->GetCatalogType() == CATALOG_TRADE_ROLES &&
        request->GetErrorDesc() == Mivo::CInfoRolePerm::DELETE_IMPOSSIBLE)
    {
        text = Text(TEXT_ROLE_IN_USE);
        return true;
    }
    const std::string table = request->GetTableName();
    const std::string databaseError = request->GetDatabaseErrorDesc();
    if (table == TABLE_VERBA_KEY)
        text = Text(TEXT_DS_SAVE_FAILED);
    else if (table == TABLE_CRYPTO_KEY || request->GetRequestID() == MERGED_CLASS_SAVE)
        text = request->GetErrorDesc();
    else
    {
        // Only the database's own words follow the table name: the server's
        // general failure text would repeat what the first line says.
        text = Text(TEXT_SAVE_FAILED) + "\n" + table;
        if (!databaseError.empty())
            text += ": ";
    }
    text += databaseError;
    return true;
}

// ------------------------------------------------ spreading a stored change

void CPluginMivo::UpdateCatalogInfo(const IRequestInfo* request)
{
    if (request == nullptr)
        return;
    const std::vector<ICatalog*> catalogs = m_catalogs;
    const int type = request->GetCatalogType();
    const std::string function = request->GetFunction();

    auto* registered = dynamic_cast<CRequestInfo*>(FindRegisteredAlert(request->GetRequestID()));
    if (registered != nullptr && registered->IsFromCatalogTypeUser())
    {
        const int registeredType = registered->GetCatalogType();
        ICatalog* erasing = nullptr;
        for (ICatalog* catalog : catalogs)
        {
            if (catalog == nullptr)
                continue;
            if (catalog->IsCatalogType(CATALOG_USERS))
            {
                if (type == CATALOG_USERS)
                {
                    catalog->OnModifyReply(request);
                    if (Same(function, Requests::DeleteFromTable))
                        erasing = catalog;
                }
                if (IUsersCatalogRouting* users = UsersRouting(catalog))
                    users->RefreshCurrentUserCard(type);
            }
            else if ((registeredType == CATALOG_VERBA_KEYS || registeredType == CATALOG_RSA_KEYS ||
                      registeredType == CATALOG_SENDING_MESSAGES) &&
                     catalog->IsCatalogType(registeredType))
                catalog->QueryCatalog(true);
            else if (registeredType == CATALOG_CRYPTO_KEYS && catalog->IsCatalogType(registeredType))
                catalog->OnModifyReply(request);
        }
        if (erasing != nullptr)
        {
            std::unique_ptr<IRequestInfo> erase(request->CreateCopy());
            erase->SetKey(KEY_ERASE_USER_ON_DELETE, 1);
            erasing->OnModifyReply(erase.get());
        }
    }

    const std::string table = request->GetTableName();
    const bool marketsTable = table == TABLE_MARKETS;
    const bool classesTable = table == TABLE_SECCLASSES;
    bool marketsChanged = false;
    bool classesChanged = false;
    std::vector<IUsersCatalogRouting*> noted;
    for (ICatalog* catalog : catalogs)
    {
        if (catalog == nullptr)
            continue;
        const std::string own = TableOf(catalog);
        if (catalog->IsOwnRequest(request) || own == table)
        {
            catalog->OnModifyReply(request);
            marketsChanged = marketsChanged || own == TABLE_MARKETS;
            classesChanged = classesChanged || own == TABLE_SECCLASSES;
        }
        else if (IUsersCatalogRouting* users = UsersRouting(catalog))
        {
            noted.push_back(users);
            if (!marketsTable && !classesTable)
                users->RefreshCurrentUserCard(type);
        }
        else if (auto* classes = dynamic_cast<ISecClassesRouting*>(catalog))
        {
            if (marketsTable)
                classes->OnMarketChanged(request->GetData());
        }
        else if (catalog->IsCatalogType(CATALOG_ADMIN_ROLES) && (type == CATALOG_PERSONS || type == CATALOG_USERS))
            catalog->QueryCatalog(true);
    }

    UpdateCatalogDialogs(type);

    if (marketsChanged || classesChanged)
        for (IUsersCatalogRouting* users : noted)
            users->RefreshCurrentUserCard(marketsChanged ? 2 : 1);
}

void CPluginMivo::ForwardReplyToCatalogs(const IRequestInfo& request, CAlert& body)
{
    const int type = request.GetCatalogType();
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
    {
        if (catalog == nullptr)
            continue;
        const bool reads =
            (catalog->IsCatalogType(CATALOG_USERS) && (type == CATALOG_USERS || type == CATALOG_USER_TEMPLATES)) ||
            (type == CATALOG_RSA_KEYS && catalog->IsCatalogType(CATALOG_RSA_KEYS)) ||
            (type == CATALOG_CRYPTO_KEYS && catalog->IsCatalogType(CATALOG_CRYPTO_KEYS));
        if (!reads)
            continue;
        if (auto* reader = dynamic_cast<IReplyReader*>(catalog))
        {
            CAlert data = FromStart(body);
            reader->ReadModifyReply(request, data);
        }
    }
}

// ------------------------------------------------------ change publishing

void CPluginMivo::PublishChangeNotification(const ChangeNotification& notification)
{
    Subscriber<const ChangeNotification>::Instance().Notify(notification.GetTableName(), &notification);
}

void CPluginMivo::UpdateCatalogDialogs(int catalogType)
{
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
        if (catalog != nullptr && catalog->IsCatalogType(catalogType))
            catalog->UpdateDlgEditData(catalogType);
}

void CPluginMivo::RefreshSecClassEditDialogs()
{
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
        if (auto* classes = dynamic_cast<ISecClassesRouting*>(catalog))
            classes->RefreshEditDialog();
}

void CPluginMivo::ApplyUserFilterToUsersCatalogs(int action, const std::string& presetName)
{
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
        if (catalog != nullptr)
            if (IUsersCatalogRouting* users = UsersRouting(catalog))
                users->OnUserFilterPreset(action, presetName);
}
