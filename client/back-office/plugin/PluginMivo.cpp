/*
 * Keeps the process's single plug-in object and carries it from start-up to teardown. The
 * constructor seeds the provider switches and the command rights. Init then runs the base's
 * start-up, reads the switches from the settings file, binds the settings editor, exchanges
 * versions with the server and makes the search dialog if the process has none. The destructor
 * undoes what outlives the object or points into it. The remaining methods answer base events,
 * show errors and load, save or query the switches.
 */
#include "plugin/PluginMivo.h"

#include "common/Joined.h"
#include "kit/Link.h"
#include "kit/Text.h"
#include "plugin/MenuIds.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/DlgFind.h"
#include "velcore/dialogs/DlgWait.h"
#include "velcore/plugin/PluginModule.h"

#include "Alert.h"
#include "FileUtils.h"
#include "IniFile.h"
#include "Protocol/RequestVocabulary.h"

#include <cstdio>
#include <vector>

namespace
{
constexpr unsigned TEXT_ERROR_CAPTION = 50130;
constexpr unsigned TEXT_EDITOR_FILE = 2364;
constexpr unsigned TEXT_SEARCH_TITLE = 50287;
using korrin::menus::MAIN_MENU;
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
using korrin::MESSAGE_LIMIT;
constexpr const char* SWITCH_SECTION = "MIVO";

CPluginMivo* g_plugin = nullptr;
} // namespace

CPluginMivo* ThePlugin()
{
    return g_plugin;
}

void SetThePlugin(CPluginMivo* plugin)
{
    g_plugin = plugin;
    // The features reach the plug-in through its services only.
    korrin::SetServices(plugin);
}

IRequestInfo* MIVO::CMivoReqCreator::CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName)
{
    // The global info hands the plug-in's database name; the catalog sets
    // the table it reads.
    return new CRequestInfo(type, databaseName, "", "", nullptr);
}

CPluginMivo::CPluginMivo(HINSTANCE instance) : CPluginZNT(instance, korrin::MAIN_DATABASE)
{
    // Providers start switched on, so one the settings file does not mention stays available. The
    // display name is both the map key here and the entry name in that file.
    for (const korrin::CryptoProviderInfo& provider : korrin::CRYPTO_PROVIDERS)
        m_providerSwitches.emplace(provider.displayName, 1);
    FillCommandRights();
}

CPluginMivo::~CPluginMivo()
{
    // This body runs while the base's members, the global info among them, still exist; the steps
    // below rely on that.
    ReleaseClosedCatalogs();
    // The process-wide search dialog this plug-in made works with its
    // information object, which goes with it.
    if (m_madeFindDialog && CDlgFind::GetInstance() == m_madeFindDialog)
        CDlgFind::SetGlobalDlgFindInstance(nullptr);
    m_madeFindDialog.reset();
    // The wait callback was given the raw address of the global info in CreateGlobalInfo, so it is
    // cleared before the base lets that object go.
    korrin::link::SetWaitCallback(nullptr, nullptr);
    if (m_settingsMenu != nullptr)
        DestroyMenu(m_settingsMenu);
    for (auto& [menu, toolbar] : m_dropDownMenus)
        DestroyMenu(menu);
}

std::string CPluginMivo::PluginFolder() const
{
    // The length is bounded by the array size, so a path that fills the array without a
    // terminating zero is still read within bounds.
    std::string folder(m_module->paths[0], strnlen(m_module->paths[0], sizeof m_module->paths[0]));
    // An empty folder stays empty: adding a slash would turn a joined file name into a path from
    // the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

std::string CPluginMivo::SettingsFile() const
{
    return std::string(m_module->paths[1], strnlen(m_module->paths[1], sizeof m_module->paths[1]));
}

void* CPluginMivo::Init(_CLIENT2PL_FUNC* out, const _PL2CLIENT_FUNC* services, _MODULE* module,
                        CZntPluginNameInfo* names, bool skipInitRequest)
{
    if (names != nullptr)
    {
        // "Сервер MIVO" in code page 1251.
        names->SetRusViewName("\xD1\xE5\xF0\xE2\xE5\xF0 MIVO");
        names->SetEngViewName("MIVO Server");
    }
    if (CPluginZNT::Init(out, services, module, names, skipInitRequest) == nullptr)
        return nullptr;
    // Comes after the base's Init because SettingsFile reads m_module.
    LoadProviderSwitches(SettingsFile());
    // The settings editor is only ever taken from the plug-in's own folder.
    m_editorFileName = korrin::Text(TEXT_EDITOR_FILE);
    BindSettingsEditor(m_editorFileName);
    const LCID locale = GetThreadLocale();
    if (!skipInitRequest)
        SendDealerLibraryInit(locale);
    // A search dialog that already exists is left alone and m_madeFindDialog stays empty, which is
    // how the destructor knows there is nothing of its own to withdraw.
    if (m_globalInfo && CheckDatabase() && !CDlgFind::GetInstance())
    {
        CDlgFind::CreateInstance(&searchParams, m_globalInfo.get(),
                                 CDlgFind::Subscriber(m_module->firstWindow, korrin::Text(TEXT_SEARCH_TITLE)));
        m_madeFindDialog = CDlgFind::GetInstance();
    }
    return this;
}

void CPluginMivo::SendDealerLibraryInit(LCID locale)
{
    using Library::FileUtils::GetFileVersion;
    const std::string folder = PluginFolder();
    const std::string editorPath = folder + m_editorFileName;
    // The program file has no extension here.
    const std::string exeName(m_module->exeName, strnlen(m_module->exeName, sizeof m_module->exeName));
    // The request is built from the inside out: the editor's key and two version numbers form one
    // row, the row goes into a list, and the list closes the body after the program's version and
    // the locale.
    CAlert editor;
    editor << m_dealerLibraryKey << GetFileVersion(editorPath, Library::FileUtils::VERSION_NUMBER_3)
           << GetFileVersion(editorPath, Library::FileUtils::VERSION_NUMBER_4);
    CAlert list;
    list << editor;
    CAlert body;
    body << GetFileVersion(folder + exeName, Library::FileUtils::VERSION_NUMBER_3) << static_cast<int>(locale) << list;
    CAlert request;
    request << m_dealerLibraryKey << Requests::Init << GetUniqueRequestNumber() << body;
    void* reply = nullptr;
    std::int32_t replySize = 0;
    // A failed send leaves the editor command as the base set it.
    if (!korrin::link::SendRecv(request, SYNC_TIMEOUT_MS, &reply, &replySize))
        return;
    // The reply buffer has to be given back on both paths, so an exception from parsing frees it
    // before travelling on.
    try
    {
        // The reply router reads it, as any reply of the module.
        ParseAlert(static_cast<char*>(reply), replySize, nullptr);
    }
    catch (...)
    {
        korrin::link::FreeReply(reply);
        throw;
    }
    korrin::link::FreeReply(reply);
}

bool CPluginMivo::OnChangeLocale()
{
    CPluginZNT::OnChangeLocale();
    // Walks a copy, so a catalog that joins or leaves the list meanwhile does not invalidate the
    // loop.
    for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
        if (CCatalog* own = dynamic_cast<CCatalog*>(catalog))
            own->SetResourcesByLocale();
    return true;
}

int CPluginMivo::OnSize(unsigned, int, int)
{
    return 0;
}

void CPluginMivo::OnConnectionEvent(int connected)
{
    if (!connected)
    {
        // Both registrations are emptied before the refresh, so that open roles catalogs are not
        // handed modules of the lost connection.
        m_registeredModules.clear();
        m_moduleGroups.clear();
        RefreshUsersRolesCatalogs();
    }
    CPluginZNT::OnConnectionEvent(connected);
}

bool CPluginMivo::CanDisconnect()
{
    return true;
}

long CPluginMivo::LoadCatalog(_SHOW_CATALOG_PARAMS* params)
{
    return params != nullptr ? LoadSavedCatalog(params->catalogType, params) : 0;
}

int CPluginMivo::GetMenuResourceID()
{
    return MAIN_MENU;
}

CGlobalInfo* CPluginMivo::CreateGlobalInfo()
{
    auto* info = new MIVO::CMIVOPluginInfo(this);
    korrin::link::SetWaitCallback(info, &AskCallback);
    return info;
}

void CPluginMivo::ShowErrorText(unsigned textId, const char* argument)
{
    std::string text = korrin::FormatTextId(textId, korrin::Bounded(argument != nullptr ? argument : "").c_str());
    // The argument was already bounded, but the surrounding text adds to it, so the finished
    // message is cut again.
    if (text.size() > MESSAGE_LIMIT)
        text.resize(MESSAGE_LIMIT);
    const std::string caption = korrin::Text(TEXT_ERROR_CAPTION);
    MessageBoxA(m_module->firstWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void CPluginMivo::LoadProviderSwitches(const std::string& settingsFile)
{
    if (settingsFile.empty())
        return;
    Library::Ini::CIniFile ini(settingsFile);
    if (!ini.IsFile())
        return;
    for (auto& [name, value] : m_providerSwitches)
    {
        // The empty default makes a missing entry and a blank one alike: both keep the current
        // value.
        const std::string text = ini.GetValue(SWITCH_SECTION, name, std::string());
        if (text.empty())
            continue;
        char* end = nullptr;
        const long read = std::strtol(text.c_str(), &end, 10);
        // Only text that starts with a number changes the switch: "0" gives 0, "12x" gives 12,
        // "abc" leaves it as it was.
        if (end != text.c_str())
            value = static_cast<int>(read);
    }
}

void CPluginMivo::SaveProviderSwitches()
{
    const std::string settingsFile = SettingsFile();
    if (settingsFile.empty())
        return;
    Library::Ini::CIniFile ini(settingsFile);
    // Any non-zero value is written as "1", so a switch read as 12 comes back as 1 after a save
    // and reload.
    for (const auto& [name, value] : m_providerSwitches)
        ini.SetValue(SWITCH_SECTION, name, value != 0 ? std::string("1") : std::string("0"));
}

int CPluginMivo::IsKeyCommandSwitchedOn(int command) const
{
    for (const korrin::CryptoProviderInfo& provider : korrin::CRYPTO_PROVIDERS)
        if (provider.command == command)
        {
            auto found = m_providerSwitches.find(provider.displayName);
            return found == m_providerSwitches.end() ? 1 : found->second;
        }
    return 1;
}

std::string CPluginMivo::JoinIds(const std::set<int>& ids, const std::string& separator)
{
    // The set yields the ids ascending and without duplicates: 7, 3 and 12 with the separator ","
    // become "3,7,12".
    return korrin::Joined(ids, separator, [](int id) { return std::to_string(id); });
}
