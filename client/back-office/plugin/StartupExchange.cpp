// The start-up exchange: the main module's Init reply, the administrator's
// own rights after each Init reply, the server's options, the sub-broker
// data and the user-rights commands.
#include "plugin/MenuIds.h"
#include "plugin/PluginMivo.h"

#include "kit/Link.h"
#include "kit/Text.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/requests/DomainRequestInfo.h"
#include "velcore/requests/ReplyEnvelope.h"
#include "velcore/rights/MyRolePerms.h"
#include "velcore/rights/OwnRights.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"

#include <algorithm>
#include <cstring>
#include <exception>

using korrin::FormatTextId;
using Library::Utils::CBannedIpAddressExeption;
using Library::Utils::CTarvelException;

namespace
{
// One minute in milliseconds. The two blocking exchanges, GetOptions and SendUserRightsCommand,
// hand it to SendRecv; RequestSubbrokers only sends and needs no limit.
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
constexpr int CATALOG_OPTIONS = 24;
constexpr int CATALOG_SUBBROKERS = 0;
constexpr int CATALOG_USER_COMMANDS = 58;

constexpr int RIGHT_EXPIRY_NOTICE = 126;
constexpr int EDITOR_RIGHTS_TABLE = 137;
using korrin::menus::COMMAND_EDITOR;

enum Texts : unsigned
{
    TEXT_PREVIOUS = 517,
    TEXT_RIGHTS_FAILED = 331,
    TEXT_VLK_UNSUPPORTED = 24513,
    TEXT_EXE_VERSION = 40205,
    TEXT_ERROR_CODE = 40206,
    TEXT_ALREADY_WORKING = 50247,
    TEXT_MODULE_VERSION = 50249,
    TEXT_BANNED_ADDRESS = 50401,
    TEXT_NO_DATABASE = 50402,
};

// Null until SetReportStarters sets them, so OnGetOptions and PluginRun test them before the call.
// They belong to the file and not to an object: all CPluginMivo objects share the same pair.
CPluginMivo::ReportStarter g_expiryNotice = nullptr;
CPluginMivo::ReportStarter g_adminsChange = nullptr;

// The value of an option as text, whatever type it travels as.
std::string OptionValue(CAlert& item)
{
    // The variable read into follows the field's type. A text field "5" and a number field 5 both
    // come out as "5", so OnGetOptions handles one form only.
    switch (item.get_field_type())
    {
    case CAlert::FT_STRING:
    {
        std::string text;
        item >> text;
        return text;
    }
    case CAlert::FT_INT:
    {
        int value = 0;
        item >> value;
        return std::to_string(value);
    }
    default:
        // A field of another type stays unread and gives empty text, which OptionNumber turns into
        // 0.
        return std::string();
    }
}

int OptionNumber(const std::string& text)
{
    // atoi reads the leading digits and ignores the rest: "12px" gives 12, while "abc" and empty
    // text give 0.
    return std::atoi(text.c_str());
}
} // namespace

void CPluginMivo::SetReportStarters(ReportStarter expiryNotice, ReportStarter adminsChange)
{
    g_expiryNotice = expiryNotice;
    g_adminsChange = adminsChange;
}

// ------------------------------------------------------------------ Init

bool CPluginMivo::OnInit(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    int versionAccepted = 0;
    int status = 0;
    int userId = 0;
    std::string userName;
    std::string serverVersion;
    // Read only to move the reply past its sixth field, so that the two optional blocks below are
    // found at the next position.
    int unused = 0;
    *reply >> versionAccepted >> status >> userId >> userName >> serverVersion >> unused;

    int initFormat = 0;
    // The plain server version stands in unless the parameters name an EXECUTABLE_VERSION.
    std::string executableVersion = serverVersion;
    // The server module of this build; the text only names it.
    std::string moduleName = "libvanmoor.so";
    std::string moduleVersion;
    std::string userAddress;
    if (reply->get_field_type() == CAlert::FT_ALERT)
    {
        CAlert parameters;
        *reply >> parameters;
        // Each parameter is an alert of its own holding a name and a value; the first field that
        // is no alert ends the loop. Unknown names are passed over, and of a repeated name the
        // last value counts. initFormat stays 0 when its parameter does not come, and the choice
        // of the version message below depends on that.
        while (parameters.get_field_type() == CAlert::FT_ALERT)
        {
            CAlert item;
            parameters >> item;
            std::string name;
            std::string value;
            item >> name >> value;
            if (name == "INIT_FORMAT_VERSION")
                initFormat = OptionNumber(value);
            else if (name == "EXECUTABLE_VERSION")
                executableVersion = value;
            else if (name == "MODULE_NAME")
                moduleName = value;
            else if (name == "MODULE_VERSION")
                moduleVersion = value;
            else if (name == "USERS_IP_ADDRESS")
                userAddress = value;
        }
    }
    if (reply->get_field_type() == CAlert::FT_ALERT)
    {
        CAlert extras;
        *reply >> extras;
        while (extras.get_field_type() == CAlert::FT_INT)
        {
            int kind = 0;
            CAlert data;
            // Both fields are taken out whatever the kind. If the data of an unused kind were left
            // unread, the next field would be an alert and not a number, and the loop would stop
            // before the remaining pairs.
            extras >> kind >> data;
            if (kind == 1)
                m_lastLogin.FromAlert(data);
        }
    }

    // Admitted: the reply router tells the program who logged on and fetches
    // the own rights once this answers.
    if (versionAccepted != 0 && status == 1)
        return true;

    // Each path from here on ends in a throw, so the unload has to come first.
    DoUnloadAndDisconnect();
    using korrin::FormatText;
    if (versionAccepted != 0)
    {
        // The status counts only when the version was accepted; otherwise it is ignored and the
        // versions are compared below. For status 2 and user 17 the text ends in " (UID=17)".
        switch (status)
        {
        case 2:
            throw CTarvelException(FormatText("%s (UID=%d)", korrin::Text(TEXT_ALREADY_WORKING).c_str(), userId));
        case 3:
            throw CTarvelException(korrin::Text(TEXT_NO_DATABASE));
        case 4:
            // This refusal has an exception type of its own, so a caller can tell it from the
            // others by type.
            throw CBannedIpAddressExeption(
                FormatTextId(TEXT_BANNED_ADDRESS, korrin::Bounded(userAddress).c_str()).c_str());
        default:
            throw CTarvelException(FormatTextId(TEXT_ERROR_CODE, status));
        }
    }
    // The message names what differs. With a nonzero initFormat, own module "2.0", the server's
    // "2.1" and equal executables, it holds the module text alone. With initFormat 0 the module is
    // named only when the executables match, because then they cannot be what was refused.
    std::string message;
    if (initFormat != 0 && m_moduleVersion != moduleVersion)
        message = FormatTextId(TEXT_MODULE_VERSION, m_moduleVersion.c_str(), korrin::Bounded(moduleName).c_str(),
                               korrin::Bounded(moduleVersion).c_str());
    else if (initFormat == 0 && m_exeVersion == executableVersion)
    {
        // Without a version from the server the module's name gets the TEXT_PREVIOUS wording
        // added, since the version placed after it is empty.
        const std::string name = moduleVersion.empty() ? moduleName + " " + korrin::Text(TEXT_PREVIOUS) : moduleName;
        message = FormatTextId(TEXT_MODULE_VERSION, m_moduleVersion.c_str(), korrin::Bounded(name).c_str(),
                               korrin::Bounded(moduleVersion).c_str());
    }
    if (m_exeVersion != executableVersion)
    {
        // The separator is needed only when the module text is already there: if both differ, the
        // executable's text follows on a second line.
        if (!message.empty())
            message += ";\n";
        message += FormatTextId(TEXT_EXE_VERSION, m_exeVersion.c_str(), korrin::Bounded(executableVersion).c_str());
    }
    throw CTarvelException(message);
}

// ------------------------------------------------------------ own rights

void CPluginMivo::RequestOwnRights(bool onlyIfNeeded, int right, RightsCallback callback, bool check)
{
    MyRolePerms& perms = MyRolePerms::Instance();
    try
    {
        // Rights already read are reused only when onlyIfNeeded is true; with false they are
        // fetched again even if initialized.
        if (!perms.IsInitialized() || !onlyIfNeeded)
        {
            // Through the client core, which hands them to every plug-in
            // that waits for them.
            velcore::own_rights::Fetch(true);
            // The address of a pointer to the shared instance is passed, not the instance itself.
            // The program is notified last, after the fetch and this read, and gets the same
            // instance together with m_lastLogin.
            void* data = &perms;
            GetDataFromNeighbor(velcore::NEIGHBOUR_RIGHTS_READ, &data);
            if (m_programTable.CLIENT_Notify)
                m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_RIGHTS,
                                             reinterpret_cast<std::uintptr_t>(&perms),
                                             reinterpret_cast<std::uintptr_t>(&m_lastLogin), 0);
        }
        // With check false, allowed is false whatever the right says. The callback still gets the
        // rights object, which distinguishes this case from a failure, where the pointer is null.
        const bool allowed = check && perms.CanRead(right);
        callback(*this, allowed, &perms);
    }
    catch (const std::exception& error)
    {
        // A callback has to accept a null perms. It runs before the error is shown, so the denial
        // is already applied when the user reads the message.
        callback(*this, false, nullptr);
        ShowErrorText(TEXT_RIGHTS_FAILED, error.what());
    }
}

// Takes the arguments RequestOwnRights gives its callback; a null perms after a failed fetch is
// passed on as it is.
void CPluginMivo::ApplyMainRights(CPluginMivo& plugin, bool allowed, const MyRolePerms* perms)
{
    plugin.ApplyModulePerms(allowed, perms);
}

// Settles the state of COMMAND_EDITOR first and then tells the program, because the notification
// reads the result back through IsCommandEnabled.
void CPluginMivo::ApplyEditorAccess(CPluginMivo& plugin, bool allowed, const MyRolePerms* perms)
{
    // Without the settings editor the command stays denied.
    if (allowed && perms != nullptr && plugin.HasSettingsEditor())
        plugin.ApplyPermAccess(*perms, EDITOR_RIGHTS_TABLE, COMMAND_EDITOR);
    else
        plugin.m_disabledCommands.insert(COMMAND_EDITOR);
    // Neither 0 nor -1 is taken as a program menu id. The notification is then left out, but the
    // state kept in the plug-in has been updated all the same.
    const int menuId = plugin.FindAppMenuIdByPluginMenuId(COMMAND_EDITOR);
    if (menuId != 0 && menuId != -1 && plugin.m_programTable.CLIENT_Notify)
        plugin.m_programTable.CLIENT_Notify(plugin.m_module->programHandle, CLIENT_NOTIFY_MENU_ITEM_STATE,
                                            static_cast<std::uintptr_t>(menuId),
                                            plugin.IsCommandEnabled(COMMAND_EDITOR) ? 1 : 0, 0);
}

// m_disabledCommands lists what is denied, so a command that was never put there counts as
// enabled. The id -1 is refused before the lookup.
bool CPluginMivo::IsCommandEnabled(int pluginMenuId)
{
    if (pluginMenuId == -1)
        return false;
    return m_disabledCommands.count(pluginMenuId) == 0;
}

// --------------------------------------------------------------- options

void CPluginMivo::GetOptions()
{
    CRequestInfo request(CATALOG_OPTIONS, GetDataBaseName(), Requests::GetOptions, "", this);
    RegisterAlert(&request);
    // The same number goes into the message and into UnRegisterAlert, which ties the registration
    // to this one exchange.
    const int number = request.GetRequestID();
    CAlert names;
    names << "MivoOptions";
    CAlert alert;
    alert << GetDataBaseName() << Requests::GetOptions << number << names;
    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (korrin::link::SendRecv(alert, SYNC_TIMEOUT_MS, &reply, &replySize))
    {
        try
        {
            ParseAlert(static_cast<char*>(reply), replySize, nullptr);
        }
        catch (...)
        {
            // An exception from parsing would skip the clean-up at the end, so the buffer and the
            // registration are released here before it goes on to the caller.
            korrin::link::FreeReply(reply);
            UnRegisterAlert(static_cast<unsigned>(number));
            throw;
        }
    }
    korrin::link::FreeReply(reply);
    UnRegisterAlert(static_cast<unsigned>(number));
}

bool CPluginMivo::OnGetOptions(int number, CAlert* body)
{
    // The base class sees the reply first. False from it, a missing body or another name than
    // "MivoOptions" leaves the members below unchanged.
    if (!CPluginZNT::OnGetOptions(number, body) || body == nullptr)
        return false;
    std::string name;
    *body >> name;
    if (name != "MivoOptions")
        return false;
    CAlert options;
    if (body->get_field_type() == CAlert::FT_ALERT)
        *body >> options;

    // Back to defaults before reading, so that an option missing from this reply does not keep its
    // value from an earlier one: without min_password_length the minimum is 8 again. Options not
    // reset here, such as PageSize, keep the value they had.
    m_vlkFeatures = false;
    m_vlkVersion = 0;
    m_cryptoStorageOnServer = false;
    m_mainForts.clear();
    m_optionsTitle.clear();
    m_minPasswordLength = 8;

    bool subbrokerAsked = false;
    while (options.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert item;
        options >> item;
        std::string key;
        item >> key;
        const std::string value = OptionValue(item);
        if (key == "PageSize")
            // Paging needs at least one row a page.
            m_pageSize = std::max(1, OptionNumber(value));
        else if (key == "ClientCodeDelimiter")
            m_clientCodeDelimiter = value.empty() ? '\0' : value[0];
        else if (key == "VLKFeatures")
            m_vlkFeatures = OptionNumber(value) != 0;
        else if (key == "VLKVersion")
            m_vlkVersion = OptionNumber(value);
        else if (key == "CryptoProServerStorage")
            m_cryptoStorageOnServer = OptionNumber(value) != 0;
        else if (key == "MainFORTS")
            m_mainForts = value;
        else if (key == korrin::OPTION_SUBBROKER)
        {
            // The server names the sub-broker; one request covers every one.
            if (!subbrokerAsked && !value.empty() && value != "0")
            {
                // Set before the request, so that further sub-broker options in the same reply
                // send nothing more. The flag is local: the next options reply may ask again.
                subbrokerAsked = true;
                RequestSubbrokers();
            }
        }
        else if (key == "CanEditMoreUserRights")
            m_moreRightsEditors = value;
        else if (key == "WarningOnManagerTemplate")
            m_warnOnManagerTemplate = OptionNumber(value) == 1;
        else if (key == "Title")
            m_optionsTitle = value;
        else if (key == "min_password_length")
            m_minPasswordLength = OptionNumber(value);
    }
    StoreMainFortsId();

    // Sent only after the whole list has been read, so that whoever reacts to it finds the new
    // values in the members.
    if (m_programTable.CLIENT_Notify)
        m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_OPTIONS, 0, 0, 0);
    if (g_expiryNotice != nullptr && MyRolePerms::Instance().CanRead(RIGHT_EXPIRY_NOTICE))
        g_expiryNotice(*this);
    // Any version but 2 is reported when the features are on, also the 0 left when the reply names
    // no version. The options stay in force and the reply still counts as handled.
    if (m_vlkFeatures && m_vlkVersion != 2)
        ShowErrorText(TEXT_VLK_UNSUPPORTED, nullptr);
    return true;
}

// ------------------------------------------------------------ sub-broker

void CPluginMivo::RequestSubbrokers()
{
    CRequestInfo request(CATALOG_SUBBROKERS, korrin::MAIN_DATABASE, Requests::CommandOnTable, korrin::TABLE_SUBBROKERS,
                         this);
    // Registered before sending, because OnSubbrokersReply accepts only a number it finds
    // registered. This method does not wait: after a successful send the registration stays for
    // the reply, and only a failed send removes it here.
    RegisterAlert(&request);
    CAlert table;
    table << "TABLENAME" << korrin::TABLE_SUBBROKERS;
    CAlert command;
    command << "COMMAND"
            << "READ";
    CAlert empty;
    empty << "";
    CAlert parameters;
    parameters << table << command << empty;
    CAlert alert;
    alert << korrin::MAIN_DATABASE << Requests::CommandOnTable << request.GetRequestID() << parameters;
    if (!korrin::link::SendAlert(alert))
        UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
}

bool CPluginMivo::OnSubbrokersReply(const IRequestInfo& request, CAlert& body)
{
    // The reply must match in three ways: its number is registered, it concerns the main database,
    // and this very object asked. Otherwise false is returned with the body unread and the stored
    // data unchanged.
    if (FindRegisteredAlert(request.GetRequestID()) == nullptr || request.GetDatabaseName() != korrin::MAIN_DATABASE ||
        request.GetFrom() != static_cast<const void*>(this))
        return false;
    // The modify-reply fields come first: table, result, error texts, two
    // numbers.
    body.ignore(6);
    // Cleared before the data is looked at, so a reply without data leaves empty texts and codes
    // instead of those of the previous reply.
    for (std::string& text : m_subbrokerText)
        text.clear();
    m_subbrokerCodes.clear();
    if (body.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert data;
        body >> data;
        if (data.get_field_type() == CAlert::FT_STRING)
            data >> m_subbrokerText[0] >> m_subbrokerText[1] >> m_subbrokerText[2];
        if (data.get_field_type() == CAlert::FT_ALERT)
        {
            CAlert group;
            data >> group;
            int count = 0;
            CAlert list;
            group >> count >> list;
            // Bounded by both the announced count and the fields present: a count of 5 with three
            // pairs reads three, and a count of 2 with three pairs reads two.
            for (int i = 0; i < count && list.get_field_type() == CAlert::FT_ALERT; ++i)
            {
                CAlert pair;
                list >> pair;
                std::string code;
                std::string value;
                pair >> code >> value;
                m_subbrokerCodes.emplace(code, value);
            }
        }
    }
    // Called even when no data came, so that the rules always follow the three texts as they now
    // stand.
    m_subbrokerRules.SetRules(m_subbrokerText[0], m_subbrokerText[1], m_subbrokerText[2]);
    return true;
}

bool CPluginMivo::IsClientCodeAllowed(const char* code)
{
    // The rules bind sub-brokers only; for other users each code is allowed without looking at it.
    if (!MyRolePerms::Instance().IsSubbroker())
        return true;
    return m_subbrokerRules.IsCodeAllowed(code);
}

// False means that no codes are loaded, and then the caller's list is left as it was. Once codes
// are loaded the answer is true even if none matches, with the list emptied. The text may stand
// anywhere in the value, with case respected: "AB" finds "XABY" but not "xaby".
bool CPluginMivo::FindSubbrokerCodes(std::vector<std::string>& codes, const std::string& text) const
{
    if (m_subbrokerCodes.empty())
        return false;
    codes.clear();
    for (const auto& [code, value] : m_subbrokerCodes)
        if (value.find(text) != std::string::npos)
            codes.push_back(code);
    return true;
}

// ------------------------------------------------------ user-rights commands

int CPluginMivo::SendUserRightsCommand(const std::string& command, int userId)
{
    // Sends one command about one user and waits for the answer. The result is 0 when the exchange
    // fails, -1 when the server reports an error or the answer cannot be read, and otherwise the
    // number the server gave.
    CDomainRequestInfo request(CATALOG_USER_COMMANDS, korrin::MAIN_DATABASE, Requests::CommandOnTable,
                               korrin::TABLE_USERS, this);
    CAlert table;
    table << "TABLENAME" << korrin::TABLE_USERS;
    CAlert word;
    word << "COMMAND"
         << "REQUEST_USER_RIGHTS";
    CAlert data;
    data << command << userId;
    CAlert dataPair;
    dataPair << "DATA" << data;
    CAlert parameters;
    parameters << table << word << dataPair;
    CAlert alert;
    alert << GetDataBaseName() << Requests::CommandOnTable << request.GetRequestID() << parameters;
    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (!korrin::link::SendRecv(alert, SYNC_TIMEOUT_MS, &reply, &replySize))
        return 0;
    int answer = 0;
    try
    {
        CAlert whole(static_cast<const char*>(reply), static_cast<unsigned>(replySize));
        velcore::ReplyEnvelope envelope = velcore::ReadReply(whole);
        if (envelope.errorFlag != 0)
            answer = -1;
        else
        {
            CAlert& body = envelope.body;
            // Skips the six leading fields, as OnSubbrokersReply does; the answer is the first
            // field of the alert after them.
            body.ignore(6);
            CAlert result;
            body >> result;
            result >> answer;
        }
    }
    catch (const CAlertException&)
    {
        // An unreadable answer grants nothing.
        answer = -1;
    }
    korrin::link::FreeReply(reply);
    return answer;
}

bool CPluginMivo::CheckAdminAccess(int userId)
{
    // A negative id is refused without a request. Only an answer above 0 grants access, so a
    // failed exchange (0) and an error (-1) both deny it.
    return userId >= 0 && SendUserRightsCommand("CHECK_ADMIN_ACCESS", userId) > 0;
}

bool CPluginMivo::CheckTradeRights(int userId)
{
    return userId >= 0 && SendUserRightsCommand("CHECK_TRADE_RIGHTS", userId) > 0;
}

void CPluginMivo::ResetTradeRights(int userId)
{
    // The result is dropped, so a caller does not learn whether the reset succeeded.
    if (userId >= 0)
        SendUserRightsCommand("RESET_TRADE_RIGHTS", userId);
}

// ------------------------------------------------------------- PluginRun

int CPluginMivo::PluginRun()
{
    // The base class runs first, and its 0 ends the start before the report can begin.
    if (CPluginZNT::PluginRun() == 0)
        return 0;
    if (g_adminsChange != nullptr && MyRolePerms::Instance().IsTarvel())
        g_adminsChange(*this);
    return 1;
}
