#include "CommandLine.h"

#include "FileUtils.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace hestor
{

namespace
{

// The account name of a user id; false when there is none.
bool AccountName(uid_t uid, std::string& name)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;)
    {
        struct passwd record
        {
        };
        struct passwd* found = nullptr;
        const int rc = ::getpwuid_r(uid, &record, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20))
        {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || found == nullptr || found->pw_name == nullptr)
            return false;
        name = found->pw_name;
        return true;
    }
}

bool Is(const std::string& option, const char* word)
{
    return strcasecmp(option.c_str(), word) == 0;
}

bool StartsWith(const std::string& option, const char* word, std::size_t length)
{
    return option.size() >= length && strncasecmp(option.c_str(), word, length) == 0;
}

} // namespace

bool CheckMatchLinuxUser()
{
    const uid_t current = ::geteuid();
    // An executable whose status cannot be read counts as owned by user 0.
    struct stat st
    {
    };
    ::stat(Library::FileUtils::GetFullModuleName().c_str(), &st);
    const uid_t owner = st.st_uid;

    std::string currentName;
    if (!AccountName(current, currentName))
    {
        std::printf("ERROR: Couldn't get current user name.\n");
        std::fflush(stdout);
        return false;
    }
    std::string ownerName;
    if (!AccountName(owner, ownerName))
    {
        std::printf("ERROR: Couldn't get owner user name.\n");
        std::fflush(stdout);
        return false;
    }
    if (current != owner && ::seteuid(owner) != 0)
    {
        std::printf("ERROR: Service owner user is '%s', but current user is '%s'.\n", ownerName.c_str(),
                    currentName.c_str());
        std::fflush(stdout);
        return false;
    }
    return true;
}

unsigned ParseArgs(int argc, char** argv, const std::string& programName)
{
    if (argc < 2 || argv[1] == nullptr)
        return RUN_DAEMON;
    const char first = argv[1][0];
    if (first != '-' && first != '/')
        return RUN_DAEMON;
    const std::string option(argv[1] + 1);

    if (Is(option, "install") || Is(option, "i"))
        return RUN_INSTALL;
    if (Is(option, "remove") || Is(option, "r"))
        return RUN_REMOVE;
    if (Is(option, "debug") || Is(option, "d"))
        return RUN_DEBUG;
    if (Is(option, "update") || Is(option, "u"))
        return RUN_UPDATE;
    if (Is(option, "version") || Is(option, "v"))
        return RUN_VERSION;
    if (Is(option, "updateplugins") || Is(option, "p"))
        return RUN_UPDATE_PLUGINS;

    const char* name = programName.c_str();
    if (option == "?")
    {
        std::printf("Usage:\n");
        std::printf("\n");
        std::printf("\t%s  -u|-update           to update settings\n", name);
        std::printf("\t%s  -p|-updateplugins    to update plugins settings\n", name);
        std::printf("\t%s  -v|-version          to print current version\n", name);
        std::printf("\n");
        std::fflush(stdout);
        return RUN_NONE;
    }

    // The administrator tool reads its values from the rest of the option.
    if (StartsWith(option, "set-admin-right", 15) || StartsWith(option, "instance", 8) ||
        StartsWith(option, "UID", 3) || StartsWith(option, "MIVO-key-filename", 17))
        return RUN_SET_ADMIN;

    std::printf("%s: has unknown option %s\n", name, option.c_str());
    std::printf("Try: %s -? for more information.\n", name);
    std::fflush(stdout);
    return RUN_NONE;
}

bool ModeLogsToConsole(unsigned mode)
{
    return mode == RUN_DEBUG || mode == RUN_UPDATE || mode == RUN_VERSION || mode == RUN_UPDATE_PLUGINS;
}

} // namespace hestor
