// Table requests come from clients: whatever bytes a request carries, the
// request context either parses them or throws the alert's own exception,
// and builds its replies from what it parsed.
#include "MHDX.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Operation operation = static_cast<Operation>(data[0] % 8);
    CAlert alert(data + 1, static_cast<unsigned>(size - 1));
    try
    {
        MHDX request(nullptr, operation, alert, 1, nullptr);
        (void)request.GetRequestParameters();
        request.CreateGetDataReply();
        request.CreateModifyDataReply(true, 1, 1, -1);
        request.CreateErrorReply(1005);
    }
    catch (const CAlertException&)
    {
    }
    return 0;
}
