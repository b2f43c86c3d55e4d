// A client process of the log-on tests: one connection through the client
// connection library, driven line by line from standard input, telling on
// standard output what happened (one line per event, flushed at once).
//
// Arguments: SETTINGS ADDRESS PORT
// Commands:
//   connect USER PASSWORD     -> "connect R <error>"
//   init VERSION MODULEVERSION -> "init flag=F check=C status=S user=U name=<N> version=<V>
//                                  last=<time>|<address>|<same>|<success>"
//   call TARGET FUNCTION      -> "reply flag=F" (empty request data)
//   blockstatus               -> "reply flag=F blocked=B"
//   disconnect, quit
// Events: "status N"; "notice TABLE ACTION KEY ADDRESS" for change
// notifications; "alert TARGET FUNCTION" for any other alert.
#include "Alert.h"
#include "LastLoginInfo.h"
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

void OnReceived(void* data, std::int32_t size)
{
    try
    {
        CAlert alert(data, static_cast<unsigned>(size));
        std::string target;
        std::string function;
        int number = 0;
        alert >> target >> function >> number;
        if (function != "TableChanged")
        {
            Say("alert " + target + " " + function);
            return;
        }
        int error = 0;
        std::string table;
        int action = 0;
        int kind = 0;
        int key = 0;
        bool hasObject = false;
        alert >> error >> table >> action >> kind >> key >> hasObject;
        std::string address = "-";
        if (hasObject)
        {
            CAlert object;
            alert >> object;
            int user = 0;
            int state = 0;
            bool self = false;
            object >> user >> state >> self >> address;
        }
        Say("notice " + table + " " + std::to_string(action) + " " + std::to_string(key) + " " + address);
    }
    catch (const std::exception& e)
    {
        Say(std::string("alert-error ") + e.what());
    }
}

int g_number = 100;

// Sends the request and answers the reply's fields after the envelope;
// false when no reply came.
bool Request(const std::string& target, const std::string& function, const CAlert* data, int& flag, CAlert& reply)
{
    CAlert request;
    request << target << function << ++g_number;
    if (data != nullptr)
        request << *data;
    else
        request << CAlert();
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
    if (!Request("MIVO", "Init", &data, flag, reply))
    {
        Say("init none");
        return;
    }
    std::ostringstream line;
    line << "init flag=" << flag;
    try
    {
        int check = 0;
        int status = 0;
        int user = 0;
        std::string name;
        std::string serverVersion;
        int zero = 0;
        CAlert versions;
        CAlert last;
        reply >> check >> status >> user >> name >> serverVersion >> zero >> versions >> last;
        int marker = 0;
        CAlert record;
        last >> marker >> record;
        LastLoginInfo info;
        info.FromAlert(record);
        line << " check=" << check << " status=" << status << " user=" << user << " name=<" << name
             << "> version=<" << serverVersion << "> last=" << info.GetStrLastLogin() << "|" << info.GetLastIP()
             << "|" << (info.IsIPSame() ? 1 : 0) << "|" << (info.IsSuccess() ? 1 : 0);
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
        else if (command == "init")
        {
            std::string version;
            std::string moduleVersion;
            words >> version >> moduleVersion;
            Init(version, moduleVersion);
        }
        else if (command == "call")
        {
            std::string target;
            std::string function;
            words >> target >> function;
            int flag = -1;
            CAlert reply;
            Say(Request(target, function, nullptr, flag, reply) ? "reply flag=" + std::to_string(flag)
                                                                 : std::string("reply none"));
        }
        else if (command == "blockstatus")
        {
            int flag = -1;
            CAlert reply;
            if (!Request("SERVICE_BASENAME", "CHECK_USER_BLOCK_STATUS", nullptr, flag, reply))
            {
                Say("reply none");
                continue;
            }
            int blocked = -1;
            if (reply.get_fields_count() > 0 && reply.get_field_type() == CAlert::FT_INT)
                reply >> blocked;
            Say("reply flag=" + std::to_string(flag) + " blocked=" + std::to_string(blocked));
        }
        else if (command == "disconnect")
        {
            MA_DisConnect();
            Say("disconnected");
        }
        else if (command == "quit")
            break;
    }
    MA_Destroy();
    return 0;
}
