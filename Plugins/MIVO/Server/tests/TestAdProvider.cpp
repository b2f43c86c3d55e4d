// A directory-service provider for the module's tests: there is no
// directory service here, so this library stands in for the outside
// provider the module loads as "libad_provider.so" from the program
// folder. It accepts exactly the login and credential named by the
// environment variable AD_TEST_ACCEPT ("login:credential"); AD_TEST_INIT_FAIL
// makes its initialisation fail. AD_TEST_CALLS names a file that receives
// one line per call ("init <dn>|<domain>" or "login <kind> <login>").
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void Record(const std::string& line)
{
    const char* path = std::getenv("AD_TEST_CALLS");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a"))
    {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

void SetError(char* error, std::size_t size, const char* text)
{
    if (error != nullptr && size > 0)
        std::snprintf(error, size, "%s", text);
}
} // namespace

extern "C"
{

    __attribute__((visibility("default"))) bool AD_Init(const char* distinguishedName, const char* domainName,
                                                        char* error, std::size_t errorSize)
    {
        Record(std::string("init ") + distinguishedName + "|" + domainName);
        if (std::getenv("AD_TEST_INIT_FAIL") != nullptr)
        {
            SetError(error, errorSize, "no domain controller");
            return false;
        }
        return true;
    }

    __attribute__((visibility("default"))) bool AD_Login(int kind, const char* login, std::size_t loginSize,
                                                         const char* credential, std::size_t credentialLength,
                                                         char* error, std::size_t errorSize)
    {
        const std::string name(login, strnlen(login, loginSize));
        Record("login " + std::to_string(kind) + " " + name);
        const char* accept = std::getenv("AD_TEST_ACCEPT");
        const std::string given = name + ":" + std::string(credential, credentialLength);
        if (accept != nullptr && given == accept)
            return true;
        SetError(error, errorSize, "invalid credentials");
        return false;
    }
}
