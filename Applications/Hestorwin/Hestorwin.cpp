#include "Hestorwin.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "OdbcEnvironment.h"
#include "PasswordsStorage.h"
#include "ProcessExit.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

namespace
{

// The modules in the order they are loaded.
const char* const kModuleNames[] = {"vanmoor", "tessary", "ostrel", "kivrun"};

// The longest key a module's ModuleInit may write in place.
constexpr std::size_t kModuleKeySize = 261;

std::string LogFileSetting(const hestor::SettingsFile& settings, const char* key, const char* extension)
{
    return Library::FileUtils::GetFullPath(
        settings.GetValue("Files", key, Library::FileUtils::GetModuleName() + extension));
}

std::string ModuleVersion(const tagModuleFunc& entry)
{
    return Library::FileUtils::GetFileVersion(entry.path, Library::FileUtils::VERSION_NUMBER_4);
}

// A port number of an [Instances] record: decimal, 1 to 65535; 0 otherwise.
int ParsePort(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int port = std::atoi(text.c_str());
    return port >= 1 && port <= 65535 ? port : 0;
}

// Replaces password with the one the password store keeps for the settings
// entry. Without an entry in the store the value of the settings file
// stays; any other failure of the store is logged (the store's text, which
// holds no secret) and answers false.
bool LookUpPassword(const std::string& settingsFile, const char* section, const char* key, std::string& password)
{
    Library::Ini::CIniFile ini(settingsFile);
    PasswordsStorage store(&ini, section, key);
    if (store.GetPassword(password) || store.GetErrorCode(nullptr) == PasswordsStorage::ErrorNoEntry)
        return true;
    devent(0, "PasswordsStorage error [%s]", store.GetError().c_str());
    return false;
}

void Wipe(std::string& secret)
{
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

namespace
{
std::atomic<CHestorwin*> g_current{nullptr};
}

CHestorwin::CHestorwin(const std::string& settingsPath) : m_settingsPath(settingsPath)
{
    g_current.store(this);
}

CHestorwin* CHestorwin::GetCurrent()
{
    return g_current.load();
}

std::shared_ptr<TcpServer> GetTCPServerByPort(int port)
{
    CHestorwin* core = CHestorwin::GetCurrent();
    return core != nullptr ? core->GetTCPServerRef(port) : std::shared_ptr<TcpServer>();
}

CHestorwin::~CHestorwin()
{
    CHestorwin* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    // run() may still wait for the stop, or be bringing instances up; its
    // members must outlive it.
    if (running())
        Stop();
    join();
    hestor::ExclusiveLock<hestor::SharedMutex> guard(m_tablesLock);
    m_listeners.clear();
    m_modules.clear();
    s_tablesChanged.fetch_add(1, std::memory_order_release);
}

bool CHestorwin::Start()
{
    const hestor::SettingsFile settings(m_settingsPath);
    m_eventsLogFile = LogFileSetting(settings, "logs", ".log");
    m_errorsLogFile = LogFileSetting(settings, "errors", ".err");
    m_started = true;
    util_init(m_eventsLogFile.c_str(), m_errorsLogFile.c_str(), "MA_S", nullptr);
    return start();
}

void CHestorwin::Stop()
{
    StopOnce();
}

bool CHestorwin::StopOnce()
{
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
        if (m_stopped)
            return false;
        m_stopped = true;
    }

    // The listeners go first, so no request reaches a module being shut down.
    // A module thread may still hold a listener through a server callback:
    // stopped here, it is destroyed by whoever lets go of it last.
    std::map<int, std::shared_ptr<TcpServer>> listeners;
    {
        hestor::ExclusiveLock<hestor::SharedMutex> guard(m_tablesLock);
        listeners.swap(m_listeners);
    }
    for (auto& [port, listener] : listeners)
        listener->network_stop();
    listeners.clear();

    std::vector<PFN_ModuleUnInit> uninit;
    {
        hestor::SharedLock guard(m_tablesLock);
        for (const auto& [key, entry] : m_modules)
            if (entry.ModuleUnInit != nullptr)
                uninit.push_back(entry.ModuleUnInit);
    }
    // Entries that share the gates module's addresses each call it again: the
    // module's own uninitialisation copes with that.
    for (PFN_ModuleUnInit call : uninit)
        call();

    request_termination();
    return true;
}

void CHestorwin::Fail(int code)
{
    // A failure after someone else stopped the core is no failure of the
    // start: that stop ends the process as it meant to.
    if (StopOnce())
        hestor::RequestProcessExit(code);
}

void CHestorwin::run()
{
    MA::SetThreadName("run");
    util_init(m_eventsLogFile.c_str(), m_errorsLogFile.c_str(), "MA_R", nullptr);
    try
    {
        devent(0, "Service Hestorwin start. Version[%s]",
               Library::FileUtils::GetFileVersion(Library::FileUtils::GetFullModuleName(),
                                                  Library::FileUtils::VERSION_NUMBER_4)
                   .c_str());

        if (!hestor::DumpDriversAndDataSources())
        {
            devent(0, "ERROR: Couldn't init ODBC Environment.");
            Fail(1);
            return;
        }

        LoadModules();
        tagModuleFunc mivo;
        if (!FindModule(ModuleKeys::MIVO, mivo))
        {
            devent(0, "ERROR: module %s is missing.", Library::FileUtils::GetPlatformName("vanmoor").c_str());
            Fail(1);
            return;
        }

        const hestor::SettingsFile settings(m_settingsPath);
        ReadGeneralSettings(settings);
        if (!InitMMailService(settings))
        {
            Fail(1);
            return;
        }
        TakeTwoFactorIniData(Library::Ini::CIniFile(m_settingsPath));

        int started = 0;
        for (const auto& record : settings.GetRecords("Instances"))
        {
            InstanceResult result = InstanceResult::Skipped;
            {
                hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
                if (m_stopped)
                    return;
                result = StartInstance(record);
            }
            // Stopping takes the state lock: the failure is handled outside it.
            if (result == InstanceResult::Failed)
            {
                Fail(1);
                return;
            }
            if (result == InstanceResult::Started)
                ++started;
        }

        if (started > 0)
        {
            wait_termination();
            return;
        }
        if (!StopOnce())
            return; // stopped while the instances were brought up
        devent(0, "ERROR: No active instances started. Exiting.");
        hestor::RequestProcessExit(1);
    }
    catch (const std::exception& e)
    {
        devent(0, "unhandled exception in run: %s", e.what());
        Fail(1);
    }
    catch (...)
    {
        devent(0, "unhandled exception in run");
        Fail(1);
    }
}

void CHestorwin::LoadModules()
{
    for (const char* name : kModuleNames)
    {
        const std::string path = Library::FileUtils::PrepareMivoModulePath(name, false);
        HMODULE library = LoadLibrary(path.c_str());
        if (library == nullptr)
        {
            devent(0, "ERROR: can't load library [%s] error=%d", path.c_str(), static_cast<int>(GetLastError()));
            continue;
        }

        tagModuleFunc entry;
        entry.path = path;
        ResolveModuleEntryPoints(entry, [library](const char* name) { return GetProcAddress(library, name); });

        // A library without the required entry points is no module; it stays
        // loaded, unused.
        if (!HasRequiredModuleEntryPoints(entry))
            continue;

        std::string key(kModuleKeySize, '\0');
        int flag = 0;
        entry.ModuleInit(key, &flag);
        // A module may have written its key into the preset characters.
        key.resize(std::strlen(key.c_str()));
        InsertModule(key, entry);
    }
}

void CHestorwin::InsertModule(const std::string& key, const tagModuleFunc& entry)
{
    hestor::ExclusiveLock<hestor::SharedMutex> guard(m_tablesLock);
    m_modules[key] = entry;
    s_tablesChanged.fetch_add(1, std::memory_order_release);
}

void CHestorwin::ReadGeneralSettings(const hestor::SettingsFile& settings)
{
    m_general.concurrentLinks = settings.GetValue("General", "ConcurrentLinks", 4);
    m_general.compress = settings.GetValue("General", "Compress", 1);
    const int sendBuffer = std::clamp(settings.GetValue("General", "SNDBUF", 64), 8, 64);
    m_general.sendChunk = sendBuffer * 1024;
    const unsigned inactive = static_cast<unsigned>(settings.GetValue("General", "InactiveUserDisconnectTimeout", 900));
    m_general.inactiveUserDisconnectTimeout = std::min(inactive, 2000000000u);
    m_general.disconnectWhenSessionLock = settings.GetValue("General", "DisconnectWhenSessionLock", 1) != 0;
    // Separated by commas, semicolons or blanks.
    m_general.trustedProxies.clear();
    std::string proxies = settings.GetValue("General", "TrustedProxies", "");
    std::replace_if(
        proxies.begin(), proxies.end(), [](char c) { return c == ',' || c == ';' || c == '\t'; }, ' ');
    std::istringstream list(proxies);
    for (std::string address; list >> address;)
        m_general.trustedProxies.insert(address);
}

bool CHestorwin::InitMMailService(const hestor::SettingsFile& settings)
{
    return MakeMailService(settings, m_settingsPath, m_mailService);
}

bool CHestorwin::MakeMailService(const hestor::SettingsFile& settings, const std::string& path,
                                 std::shared_ptr<MMailService>& service)
{
    const std::string server = settings.GetValue("mail", "Server", "");
    const auto port = static_cast<std::uint16_t>(settings.GetValue("mail", "Port", 0));
    const std::string user = settings.GetValue("mail", "User", "");
    std::string password = settings.GetValue("mail", "Password", "");
    const std::string fromAddress = settings.GetValue("mail", "FromAddress", "");
    // Asked even when [mail] is empty: the account may live in the store only.
    if (!LookUpPassword(path, "mail", "Password", password))
    {
        Wipe(password);
        return false;
    }
    service.reset();
    try
    {
        service = std::make_shared<MMailService>(server, port, user, password, fromAddress);
    }
    catch (const std::exception& e)
    {
        devent(0, "ERROR: cannot create MMailService: %s", e.what());
    }
    Wipe(password);
    return true;
}

void CHestorwin::TakeTwoFactorIniData(const Library::Ini::CIniFile& settings)
{
    m_twoFactor->Read(settings);
}

CHestorwin::InstanceResult CHestorwin::StartInstance(const hestor::SettingsFile::Record& record)
{
    const std::string& instancePath = record.value;
    const int port = ParsePort(record.key);
    if (port == 0)
    {
        devent(0, "ERROR: [Instances] record [%s] does not name a port from 1 to 65535. Skip.", record.key.c_str());
        return InstanceResult::Skipped;
    }
    if (!Library::FileUtils::IsFileExist(instancePath))
    {
        devent(0, "WARNING: File [%s] for port [%d] not exist. Skip.", instancePath.c_str(), port);
        return InstanceResult::Skipped;
    }

    const hestor::SettingsFile instance(instancePath);
    const std::string name = instance.GetValue("connect", "Name", "");
    std::string password = instance.GetValue("connect", "Password", "");
    if (!LookUpPassword(instancePath, "connect", "Password", password))
    {
        Wipe(password);
        return InstanceResult::Failed;
    }

    TcpServerSettings listenerSettings;
    listenerSettings.owner = this;
    // The instance's own [auth] and [mail] where its file has them.
    listenerSettings.twoFactor = m_twoFactor;
    if (instance.SectionExist("auth"))
    {
        auto own = std::make_shared<TwoFactorIniData>();
        own->Read(Library::Ini::CIniFile(instancePath));
        listenerSettings.twoFactor = own;
    }
    listenerSettings.mail = m_mailService;
    if (instance.SectionExist("mail") && !MakeMailService(instance, instancePath, listenerSettings.mail))
    {
        Wipe(password);
        return InstanceResult::Failed;
    }
    listenerSettings.eventsLogFile = m_eventsLogFile;
    listenerSettings.errorsLogFile = m_errorsLogFile;
    listenerSettings.poolSize = instance.GetValue("DB", "ConcurrentLinks", m_general.concurrentLinks);
    listenerSettings.compress = m_general.compress;
    listenerSettings.sendChunk = m_general.sendChunk;
    listenerSettings.inactivityLimit = m_general.inactiveUserDisconnectTimeout;
    listenerSettings.disconnectOnSessionEvents = m_general.disconnectWhenSessionLock;
    listenerSettings.socketSendBuffer = instance.GetValue("connect", "SNDBUF", -1);
    listenerSettings.settingsPath = m_settingsPath;
    listenerSettings.trustedProxies = m_general.trustedProxies;
    const int keepAlive = instance.GetValue("connect", "check_tmo", 30) / 3;

    std::shared_ptr<TcpServer> listener = std::make_shared<TcpServer>();
    listener->Configure(listenerSettings);
    {
        std::shared_ptr<TcpServer> previous;
        {
            hestor::ExclusiveLock<hestor::SharedMutex> guard(m_tablesLock);
            auto& slot = m_listeners[port];
            previous = std::move(slot);
            slot = listener;
        }
        // A listener of the same port from an earlier record goes here and
        // gives the port up.
        if (previous)
            previous->network_stop();
    }
    const bool listening = listener->init(record.key, name, password, std::string(), keepAlive);
    // The listener keeps its own copy.
    Wipe(password);
    if (!listening)
    {
        devent(250, "Can't initialize server: ServerName=[%s] port=[%s]", name.c_str(), record.key.c_str());
        return InstanceResult::Skipped;
    }
    devent(250, "Initialize server: ServerName=[%s] port=[%s]", name.c_str(), record.key.c_str());

    tagModuleFunc module;
    FindModule(ModuleKeys::MIVO, module);
    devent(0, "Module [%s] init. Version [%s]", ModuleKeys::MIVO, ModuleVersion(module).c_str());
    if (module.InitDB(instancePath, m_settingsPath, port) == 0)
    {
        // The listener stays: the main module answers its clients as for a
        // port it does not know.
        devent(0, "ERROR: failed to establish a connection to the database [%s].", instancePath.c_str());
        return InstanceResult::Skipped;
    }

    if (instance.SectionExist("DealerLibraryOptions") && FindModule(ModuleKeys::TESSARY, module))
    {
        devent(0, "Module [%s] init. Version [%s]", ModuleKeys::TESSARY, ModuleVersion(module).c_str());
        module.InitDB(instance.GetValue("DealerLibraryOptions", "MivoIni", "mivo.ini"), m_settingsPath, port);
    }

    if (FindModule(ModuleKeys::MIVO_AUDIT, module))
    {
        devent(0, "Module [%s] init. Version [%s]", ModuleKeys::MIVO_AUDIT, ModuleVersion(module).c_str());
        module.InitDB(instancePath, m_settingsPath, port);
    }

    if (instance.SectionExist("GateOptions"))
        BindGates(instance, port);
    // The listener took connections since before the modules were bound; from
    // here on every module of the port answers them.
    devent(10, "Instance of port [%d] started", port);
    return InstanceResult::Started;
}

void CHestorwin::BindGates(const hestor::SettingsFile& instance, int port)
{
    const auto records = instance.GetRecords("GateOptions");
    tagModuleFunc gates;
    if (records.empty() || !FindModule(ModuleKeys::GATES, gates))
    {
        devent(0, "Nothing specified in [GateOptions] section");
        return;
    }
    for (const auto& record : records)
    {
        std::string key;
        GetGateDBName(record.key, record.value, key);
        key = Library::Utils::UppercaseConvert(key);
        tagModuleFunc existing;
        if (FindModule(key, existing))
        {
            devent(0, "WARNING: Module [%s] already exist", key.c_str());
            continue;
        }
        InsertModule(key, gates);
        if (gates.InitDB(record.value, key, port) != 0)
            devent(0, "INFO: Accepted [%s] module", key.c_str());
        else
            devent(0, "ERROR: Can't init module [%s]", key.c_str());
    }
}

TcpServer* CHestorwin::GetTCPServer(int port) const
{
    hestor::SharedLock guard(m_tablesLock);
    const auto found = m_listeners.find(port);
    return found == m_listeners.end() ? nullptr : found->second.get();
}

std::shared_ptr<TcpServer> CHestorwin::GetTCPServerRef(int port) const
{
    hestor::SharedLock guard(m_tablesLock);
    const auto found = m_listeners.find(port);
    return found == m_listeners.end() ? std::shared_ptr<TcpServer>() : found->second;
}

bool CHestorwin::FindModule(const std::string& key, tagModuleFunc& entry) const
{
    // The modules this thread found last (a few: requests name few
    // targets), each with the count of changes it was found at.
    struct Found
    {
        const CHestorwin* core = nullptr;
        std::uint64_t changed = 0;
        std::string key;
        tagModuleFunc entry{};
    };
    constexpr std::size_t kFound = 4;
    thread_local Found found[kFound];
    thread_local std::size_t next = 0;
    const std::uint64_t changed = s_tablesChanged.load(std::memory_order_acquire);
    for (const Found& place : found)
        if (place.core == this && place.changed == changed && place.key == key)
        {
            entry = place.entry;
            return true;
        }
    hestor::SharedLock guard(m_tablesLock);
    const auto module = m_modules.find(key);
    if (module == m_modules.end())
        return false;
    entry = module->second;
    Found& place = found[next++ % kFound];
    place.core = this;
    place.changed = s_tablesChanged.load(std::memory_order_relaxed);
    place.key = key;
    place.entry = entry;
    return true;
}

bool CHestorwin::IsComplexDBName(const std::string& name)
{
    return name.find('\\') != std::string::npos;
}

bool CHestorwin::GetGateDBName(const std::string& recordKey, const std::string& /*recordValue*/, std::string& name)
{
    name = std::string(ModuleKeys::GATES_PREFIX) + recordKey;
    return true;
}
