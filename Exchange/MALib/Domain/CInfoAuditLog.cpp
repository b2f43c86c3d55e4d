#include "CInfoAuditLog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Maudit
{

void ByteToCharEncode(const unsigned char* bytes, std::size_t length, char* out)
{
    static const struct Encoding
    {
        char of[256];
        Encoding()
        {
            for (unsigned byte = 0; byte < 256; ++byte)
            {
                const bool keep = byte == '\n' || byte == '\r' || (byte >= 32 && byte <= 127) || byte >= 192;
                of[byte] = keep ? static_cast<char>(byte) : ' ';
            }
        }
    } encoding;
    for (std::size_t i = 0; i < length; ++i)
        out[i] = encoding.of[bytes[i]];
}

std::string ByteToCharEncode(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    if (!bytes)
        return text;
    text.resize(length);
    ByteToCharEncode(bytes, length, text.data());
    return text;
}

int CInfoAuditLogBase::GetPrevEventID() const
{
    const auto found = Parameters.find(PREV_EVENT_PARAMETER);
    if (found == Parameters.end())
        return -1;
    // The number must lie strictly inside the 32-bit range: the ends of the
    // range are what an overflowing conversion gives.
    errno = 0;
    const long value = std::strtol(found->second.c_str(), nullptr, 10);
    if (errno == ERANGE || value == 0 || value >= INT_MAX || value <= INT_MIN)
        return -1;
    return static_cast<int>(value);
}

bool CInfoAuditLogBase::BaseEqual(const CInfoAuditLogBase& other) const
{
    return ActionTime == other.ActionTime && Action == other.Action && ActionID == other.ActionID &&
           AdminUid == other.AdminUid && UserUid == other.UserUid && DbUser == other.DbUser &&
           ActionDetails == other.ActionDetails && Parameters == other.Parameters;
}

std::string CInfoAuditLog::GetBlobText() const
{
    return std::string(Blob.begin(), Blob.end());
}

std::string CInfoAuditLog::GetBlobTextForXml() const
{
    return ByteToCharEncode(Blob.data(), Blob.size());
}

} // namespace Maudit
