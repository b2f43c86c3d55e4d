#include "TestClient.h"

#include "parlink/parlink.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

namespace testclient
{
namespace
{
std::mutex g_output;
int g_number = 100;
} // namespace

void Say(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_output);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void SayStatus(std::int32_t status)
{
    Say("status " + std::to_string(status));
}

void IgnoreStatus(std::int32_t)
{
}

void IgnoreReceived(void*, std::int32_t)
{
}

void SayReceived(void* data, std::int32_t size)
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
        // Only a connected user's record is read for its address; other
        // tables' records are shown by table, action and key.
        if (hasObject && table == "MIVO.ACTIVE_USERS")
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

bool RequestInit(std::istringstream& words, int& flag, CAlert& reply)
{
    std::string version;
    std::string moduleVersion;
    words >> version >> moduleVersion;
    CAlert modules;
    CAlert module;
    module << std::string("korrin") << moduleVersion << std::string("test");
    modules << module;
    CAlert data;
    data << version << 1033 << modules;
    if (Request("MIVO", "Init", data, flag, reply))
        return true;
    Say("init none");
    return false;
}

int Run(int argc, char** argv, void (*received)(void*, std::int32_t), void (*status)(std::int32_t),
        const Command& command)
{
    if (argc != 4)
        return 2;
    MA_InitStructure2 init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", argv[1]);
    init.nLanguage = 1033;
    init.pfnRecived = received;
    init.pfnStatus = status;
    std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", argv[2]);
    init.nServerPort = static_cast<std::uint16_t>(std::atoi(argv[3]));
    if (MA_Init2(&init) != 1)
        return 3;

    // Requests come as long hex lines; read through the stream's own
    // buffer, not character by character through stdio. Output goes
    // through stdio only (Say).
    std::ios::sync_with_stdio(false);
    std::string text;
    while (std::getline(std::cin, text))
    {
        std::istringstream words(text);
        std::string name;
        words >> name;
        if (name == "connect")
        {
            std::string user;
            std::string password;
            words >> user >> password;
            const int result = MA_Connect(user.c_str(), password.c_str());
            Say("connect " + std::to_string(result) + " " + (result == 1 ? std::string() : MA_GetError()));
        }
        else if (name == "quit")
            break;
        else
            command(name, words);
    }
    MA_Destroy();
    return 0;
}
} // namespace testclient
