// A second client process: connects once through the connection library
// and tells what happened.
// Arguments: SETTINGS ADDRESS PORT USER PASSWORD
// Prints "result=R" and "status=S" for every status the library reported
// and "error=TEXT"; exits with MA_Connect's result.
#include "parlink/parlink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
std::mutex g_mutex;
std::vector<int> g_statuses;
void OnStatus(std::int32_t status)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_statuses.push_back(status);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    MA_InitStructure2 init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", argv[1]);
    init.nLanguage = 1033;
    init.pfnStatus = &OnStatus;
    std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", argv[2]);
    init.nServerPort = static_cast<std::uint16_t>(std::atoi(argv[3]));
    MA_Init2(&init);
    int result = MA_Connect(argv[4], argv[5]);
    std::printf("result=%d\n", result);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (int status : g_statuses)
            std::printf("status=%d\n", status);
    }
    std::printf("error=%s\n", MA_GetError());
    MA_Destroy();
    return result;
}
