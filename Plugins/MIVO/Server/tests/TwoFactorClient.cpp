// A client process of the two-factor tests: one connection through the
// client connection library, driven line by line from standard input,
// telling on standard output what happened (one line per event, flushed at
// once).
//
// Arguments: SETTINGS ADDRESS PORT
// Commands:
//   connect USER PASSWORD  -> "connect R <error>"
//   settings               -> "2fa flag=F kind=K timeout=T retrieve=R status=S" (command 1)
//   send                   -> "2fa flag=F result=R status=S" (command 2)
//   check CODE             -> "2fa flag=F result=R status=S" (command 3; "-" checks the empty code)
//   call TARGET FUNCTION   -> "reply flag=F" and, for an error reply, " error=<text>"
//   init VERSION MODULEVERSION -> "init flag=0 check=C status=S user=U", or "init flag=1 error=<text>"
//   quit
// A request without a reply answers "<command> none"; a failed reply
// "<command> flag=1 error=<text>". Events: "status N".
#include "Alert.h"
#include "parlink/parlink.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace
{
std::mutex g_output;

void Say(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_output);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void OnStatus(std::int32_t status)
{
    Say("status " + std::to_string(status));
}

void OnReceived(void*, std::int32_t) {}

int g_number = 100;

// Sends the request; false when no reply came.
bool Request(const std::string& target, const std::string& function, const CAlert& data, int& flag, CAlert& reply)
{
    CAlert request;
    request << target << function << ++g_number << data;
    void* bytes = nullptr;
    std::int32_t size = 0;
    if (MA_SendRecv(request.get_data(), static_cast<std::int32_t>(request.get_size()), &bytes, &size, 30000) != 1)
        return false;
    CAlert answer(bytes, static_cast<unsigned>(size));
    MA_FreeRdata(bytes);
    std::string t;
    std::string f;
    int n = 0;
    answer >> t >> f >> n >> flag;
    if (answer.get_fields_count() > 0)
        answer >> reply;
    return true;
}

// The message of a server error reply {function, "", code, text}.
std::string ErrorText(CAlert& reply)
{
    try
    {
        std::string function;
        std::string empty;
        int code = 0;
        std::string text;
        reply >> function >> empty >> code >> text;
        return text;
    }
    catch (const std::exception& e)
    {
        return std::string("unreadable ") + e.what();
    }
}

void Init(const std::string& version, const std::string& moduleVersion)
{
    CAlert modules;
    CAlert module;
    module << std::string("korrin") << moduleVersion << std::string("test");
    modules << module;
    CAlert data;
    data << version << 1033 << modules;
    int flag = -1;
    CAlert reply;
    if (!Request("MIVO", "Init", data, flag, reply))
    {
        Say("init none");
        return;
    }
    std::ostringstream line;
    line << "init flag=" << flag;
    if (flag != 0)
    {
        line << " error=" << ErrorText(reply);
        Say(line.str());
        return;
    }
    try
    {
        int check = 0;
        int status = 0;
        int user = 0;
        reply >> check >> status >> user;
        line << " check=" << check << " status=" << status << " user=" << user;
    }
    catch (const std::exception& e)
    {
        line << " unreadable " << e.what();
    }
    Say(line.str());
}

void TwoFactor(const std::string& name, const CAlert& data)
{
    int flag = -1;
    CAlert reply;
    if (!Request("2FA", "Request", data, flag, reply))
    {
        Say(name + " none");
        return;
    }
    std::ostringstream line;
    line << "2fa flag=" << flag;
    if (flag != 0)
    {
        line << " error=" << ErrorText(reply);
        Say(line.str());
        return;
    }
    try
    {
        if (name == "settings")
        {
            CAlert settings;
            int kind = -1, timeout = -1, retrieve = -1, status = -1;
            reply >> settings >> status;
            settings >> kind >> timeout >> retrieve;
            line << " kind=" << kind << " timeout=" << timeout << " retrieve=" << retrieve << " status=" << status;
        }
        else
        {
            int result = -1, status = -1;
            reply >> result >> status;
            line << " result=" << result << " status=" << status;
        }
    }
    catch (const std::exception& e)
    {
        line << " unreadable " << e.what();
    }
    Say(line.str());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    MA_InitStructure2 init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", argv[1]);
    init.nLanguage = 1033;
    init.pfnRecived = &OnReceived;
    init.pfnStatus = &OnStatus;
    std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", argv[2]);
    init.nServerPort = static_cast<std::uint16_t>(std::atoi(argv[3]));
    if (MA_Init2(&init) != 1)
        return 3;

    std::string text;
    while (std::getline(std::cin, text))
    {
        std::istringstream words(text);
        std::string command;
        words >> command;
        if (command == "connect")
        {
            std::string user;
            std::string password;
            words >> user >> password;
            const int result = MA_Connect(user.c_str(), password.c_str());
            Say("connect " + std::to_string(result) + " " + (result == 1 ? std::string() : MA_GetError()));
        }
        else if (command == "settings" || command == "send" || command == "check")
        {
            CAlert data;
            data << (command == "settings" ? 1 : command == "send" ? 2 : 3);
            if (command == "check")
            {
                std::string code;
                words >> code;
                data << (code == "-" ? std::string() : code);
            }
            TwoFactor(command, data);
        }
        else if (command == "call")
        {
            std::string target;
            std::string function;
            words >> target >> function;
            int flag = -1;
            CAlert reply;
            if (!Request(target, function, CAlert(), flag, reply))
                Say("reply none");
            else if (flag != 0)
                Say("reply flag=" + std::to_string(flag) + " error=" + ErrorText(reply));
            else
                Say("reply flag=0");
        }
        else if (command == "init")
        {
            std::string version;
            std::string moduleVersion;
            words >> version >> moduleVersion;
            Init(version, moduleVersion);
        }
        else if (command == "quit")
            break;
    }
    MA_Destroy();
    return 0;
}
