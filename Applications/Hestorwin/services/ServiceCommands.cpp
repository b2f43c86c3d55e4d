// The service functions of this library: see ServiceCommands.h.
#include "ServiceCommands.h"

#include "FileUpdateService.h"

namespace hestor
{
namespace services
{

bool RunServiceFunction(const std::string& function, const ServiceContext& context, CAlert& data, int& errorFlag)
{
    if (function == kGetFilesVersion)
    {
        errorFlag = SrvGetFilesDesc(data, context.settingsPath, context.port, context.userId) != 0 ? 1 : 0;
        return true;
    }
    if (function == kGetFileContent)
    {
        errorFlag = SrvGetFileContent(data, context.settingsPath, context.port, context.userId) ? 1 : 0;
        return true;
    }
    if (function == kStatWriteInfoConnect)
    {
        errorFlag = WriteConnectInfo(context.userId, data, context.statistics);
        return true;
    }
    return false;
}

} // namespace services
} // namespace hestor
