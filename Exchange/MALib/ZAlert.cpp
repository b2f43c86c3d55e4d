#include "ZAlert.h"

#include "Inflate.h"
#include "WireLimits.h"

#include <climits>
#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace zlib
{

bool CZlibDeflate::Deflate(const char* data, unsigned long length)
{
    // One call: input and output must each fit zlib's 32-bit counters.
    const unsigned long room = length < m_size ? length : m_size;
    if (length > UINT_MAX || room > UINT_MAX)
        return false;

    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(length);
    zs.next_out = reinterpret_cast<Bytef*>(m_area);
    zs.avail_out = static_cast<uInt>(room);
    const int rc = deflate(&zs, Z_FINISH);
    m_size = zs.total_out;
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

bool CZlibInflate::Inflate(const char* data, unsigned long length)
{
    m_produced = 0;
    if (length == 0)
        return true;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;

    // zlib insists on an output pointer even for an area of no bytes.
    Bytef none = 0;
    const Bytef* in = reinterpret_cast<const Bytef*>(data);
    unsigned long inLeft = length;
    Bytef* out = m_size ? reinterpret_cast<Bytef*>(m_area) : &none;
    unsigned long outLeft = m_size;

    bool ended = false;
    for (;;)
    {
        // Feed both sides in slices zlib's 32-bit counters can hold.
        if (zs.avail_in == 0 && inLeft)
        {
            const uInt slice = inLeft > UINT_MAX ? UINT_MAX : static_cast<uInt>(inLeft);
            zs.next_in = const_cast<Bytef*>(in);
            zs.avail_in = slice;
            in += slice;
            inLeft -= slice;
        }
        if (zs.avail_out == 0 && outLeft)
        {
            const uInt slice = outLeft > UINT_MAX ? UINT_MAX : static_cast<uInt>(outLeft);
            zs.next_out = out;
            zs.avail_out = slice;
            out += slice;
            outLeft -= slice;
        }
        if (zs.next_out == nullptr)
            zs.next_out = &none;

        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
        {
            ended = true;
            break;
        }
        // Z_BUF_ERROR: no progress was possible, i.e. the input ran out or
        // the stream needs more room than the area has.
        // Z_OK means progress was made, so the loop ends.
        if (rc != Z_OK)
            break;
    }
    m_produced = zs.total_out;
    inflateEnd(&zs);
    return ended;
}

} // namespace zlib

void ZAlert::Deflate(CAlert& alert, unsigned char& flags)
{
    const unsigned size = alert.get_size();
    // No reader accepts a compressed form that claims more than the bound;
    // such an image travels as it is (and meets the frame bound instead).
    if (size > Wire::MaxInflatedSize)
        return;
    std::vector<char> area(size);
    zlib::CZlibDeflate deflater(area.data(), size);
    if (!deflater.Deflate(alert.get_data(), size))
        return;

    alert.clear();
    flags |= COMPRESSED;
    alert << static_cast<int>(size);
    alert.set_field(area.data(), CAlert::FT_ALERT, static_cast<unsigned>(deflater.size()));
    alert.set_fields_count(alert.get_fields_count() + 1);
}

void ZAlert::Inflate(CAlert& alert, unsigned char& flags)
{
    if (!(flags & COMPRESSED))
        return;
    flags &= static_cast<unsigned char>(~COMPRESSED);

    int size = 0;
    alert >> size;
    CAlert stream;
    alert >> stream;
    alert.clear();

    // The stated size comes from the peer: the one rule of inflation
    // (Inflate.h) bounds it before anything is allocated and grows the
    // image only as the stream yields it.
    std::vector<char> image;
    if (size < 0 || !zlib::InflateClaimed(stream.get_data(), stream.get_size(), static_cast<std::size_t>(size), image))
        throw std::runtime_error("Inflate error!");
    alert.SetData(std::move(image));
}
