#include "ADProvider.h"

#include "MivoConstants.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "ModuleInterface.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <mutex>
#include <system_error>

namespace
{
constexpr std::size_t kErrorSize = 1024;

// The binding of the process; changed only under its lock.
struct Binding
{
    std::mutex lock;
    HMODULE library = nullptr;
    bool initResolved = false;
    PFN_AD_Init init = nullptr;
    PFN_AD_Login login = nullptr;
};

Binding& TheBinding()
{
    // Never destroyed: a validation may still run while the module unloads.
    static Binding* binding = new Binding();
    return *binding;
}

[[noreturn]] void RaiseLoadError()
{
    ThrowDatabaseLost(AD_LOAD_ERROR);
}
} // namespace

bool AD_Validate(const std::string& settingsFile, int kind, char* login, std::size_t loginSize, const char* credential,
                 std::size_t credentialLength)
{
    Binding& binding = TheBinding();
    PFN_AD_Login call = nullptr;
    {
        std::lock_guard<std::mutex> guard(binding.lock);
        if (binding.library == nullptr)
        {
            // From the program folder only: the provider sees every
            // password, so it is never searched for along library paths.
            const std::string path =
                Library::FileUtils::GetFullPath(Library::FileUtils::GetPlatformName("ad_provider"));
            binding.library = LoadLibrary(path.c_str());
            if (binding.library == nullptr)
            {
                devent(0, "ERROR: %s", AD_LOAD_ERROR);
                RaiseLoadError();
            }
        }
        if (!binding.initResolved)
        {
            Library::Ini::CIniFile settings(settingsFile);
            const std::string distinguishedName = settings.GetValue("auth", "AD_DCDistinguishedName", std::string());
            const std::string domainName = settings.GetValue("auth", "AD_DomainName", std::string());
            binding.init = GetProcAddressAs<PFN_AD_Init>(binding.library, "AD_Init");
            char error[kErrorSize] = {};
            const bool ready = binding.init != nullptr &&
                               binding.init(distinguishedName.c_str(), domainName.c_str(), error, sizeof error);
            if (!ready)
            {
                // A provider that failed to start is asked again on the next
                // validation: a directory service may come back.
                error[sizeof error - 1] = '\0';
                devent(0, "AD INIT ERROR: %s", error);
                RaiseLoadError();
            }
            binding.initResolved = true;
        }
        if (binding.login == nullptr)
        {
            binding.login = GetProcAddressAs<PFN_AD_Login>(binding.library, "AD_Login");
            if (binding.login == nullptr)
            {
                devent(0, "ERROR: %s", AD_LOAD_ERROR);
                RaiseLoadError();
            }
        }
        call = binding.login;
    }
    char error[kErrorSize] = {};
    const bool accepted = call(kind, login, loginSize, credential, credentialLength, error, sizeof error);
    if (!accepted)
    {
        error[sizeof error - 1] = '\0';
        devent(0, "AD Login user: (%s) failed: %s", login, error);
    }
    return accepted;
}
