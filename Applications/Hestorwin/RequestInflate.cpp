#include "RequestInflate.h"

#include "ZAlert.h"

#include <ravek/events.h>

#include <exception>
#include <string>

namespace
{

// The code of the server core's error reply to a request it cannot read
// (HestorwinRouting.cpp, kErrorException) and the text it gives it.
constexpr int kErrorException = 4;
constexpr char kDamagedText[] = "Probably invalid protocol version [";

} // namespace

bool InflateRequest(CAlert& request, std::uint8_t& flags)
{
    if ((flags & ZAlert::COMPRESSED) == 0)
        return true;
    unsigned char zflags = flags;
    std::string failure;
    try
    {
        ZAlert::Inflate(request, zflags);
        flags = zflags;
        return true;
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    flags = zflags;
    devent(0, "Error: inflate error: %s", failure.c_str());

    CAlert data;
    data << std::string() << std::string() << kErrorException << std::string(kDamagedText) + failure + "]";
    request.clear();
    request << std::string() << std::string() << 0 << 1 << data;
    return false;
}
