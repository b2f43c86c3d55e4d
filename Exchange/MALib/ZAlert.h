// Compression of alerts with zlib.
//
// Compressed alert (itself an alert image, count 2):
//   field 1, FT_INT:   length of the uncompressed image, count included
//   field 2, FT_ALERT: 4-byte length L, then L bytes of zlib stream
//                      (header, deflate data, Adler-32) of that image;
//                      carried with the nested-alert code, never read as one.
// The caller keeps a flag byte beside the alert (on the wire the frame's
// flag byte): bit ZAlert::COMPRESSED marks the compressed form; the other
// bits belong to the caller and are never touched.
#pragma once

#include "Alert.h"

namespace zlib
{

// One-call deflate into an output area that the caller owns and keeps
// alive for the object's lifetime.
class CZlibDeflate
{
public:
    CZlibDeflate(char* area, unsigned long areaSize) noexcept : m_area(area), m_size(areaSize) {}

    // Deflates length bytes (default level, zlib format) into at most
    // min(length, area size) bytes. True when the whole stream fitted; the
    // recorded size then is the compressed length.
    bool Deflate(const char* data, unsigned long length);

    char* data() const noexcept { return m_area; }
    unsigned long size() const noexcept { return m_size; }

private:
    char* m_area;
    unsigned long m_size;
};

// Inflates one complete zlib stream into an output area that the caller
// owns (and has sized); it allocates nothing. Output beyond what the
// stream produces keeps its bytes. A size that somebody else states is
// inflated with zlib::InflateClaimed (Inflate.h) instead.
class CZlibInflate
{
public:
    CZlibInflate(char* area, unsigned long areaSize) noexcept : m_area(area), m_size(areaSize) {}

    // True when the stream ended within the area (an empty input is true at
    // once); false for a damaged or cut stream, or one that would need more
    // room than the area has.
    bool Inflate(const char* data, unsigned long length);

    char* data() const noexcept { return m_area; }
    unsigned long size() const noexcept { return m_size; }
    // Bytes the last Inflate produced.
    unsigned long produced() const noexcept { return m_produced; }

private:
    char* m_area;
    unsigned long m_size;
    unsigned long m_produced = 0;
};

} // namespace zlib

class ZAlert
{
public:
    ZAlert() = delete;

    // Flag bit of the compressed form.
    static constexpr unsigned char COMPRESSED = 0x02;

    // Replaces the alert by its compressed form and sets COMPRESSED in flags
    // when the zlib stream is no longer than the image; otherwise (and for
    // an image beyond Wire::MaxInflatedSize, which no reader would inflate)
    // leaves both as they are: the alert then travels uncompressed.
    static void Deflate(CAlert& alert, unsigned char& flags);

    // When COMPRESSED is set in flags: clears it and replaces the alert by
    // the inflated image, readable from its first field. The stated size is
    // a claim, inflated under the one rule of zlib::InflateClaimed
    // (Inflate.h): a stated size beyond Wire::MaxInflatedSize or beyond what
    // the stream's bytes can produce (checked before any allocation), a
    // damaged stream, or one that yields more or fewer bytes than stated,
    // throws std::runtime_error "Inflate error!" and leaves the alert
    // cleared. A malformed compressed alert throws CAlertException.
    static void Inflate(CAlert& alert, unsigned char& flags);
};

// The background compressor and decompressor live in their own header.
#include "ThreadCompress.h"
