// Each scanner compares a block of bytes at once with the line feed, the
// comment sign and "=", and stops at the first block holding a line feed or
// comment sign: most lines end in their second or third block, where two
// library searches (line feed, then "=") would each start anew. Loads never
// pass the end: the last bytes short of a block go one at a time.
#include "LineScan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace DL
{
namespace
{
TLineStop scanBytes(const char* p, const char* last, char comment, const char* equals)
{
    for (; p < last; ++p)
    {
        if (*p == '\n' || *p == comment)
        {
            return {p, equals};
        }
        if (*p == '=' && equals == nullptr)
        {
            equals = p;
        }
    }
    return {last, equals};
}

// Without vector comparisons: the library's searches, each bounded by the
// stop found before it.
TLineStop scanPortable(const char* from, const char* last, char comment)
{
    const auto size = static_cast<size_t>(last - from);
    const auto* stop = static_cast<const char*>(std::memchr(from, '\n', size));
    if (stop == nullptr)
    {
        stop = last;
    }
    if (const auto* sign = static_cast<const char*>(std::memchr(from, comment, static_cast<size_t>(stop - from))))
    {
        stop = sign;
    }
    return {stop, static_cast<const char*>(std::memchr(from, '=', static_cast<size_t>(stop - from)))};
}

// The first "=" of a block before its first stop, when one stands there.
inline const char* equalsBefore(const char* block, uint32_t equalsBits, uint32_t stopBits)
{
    if (stopBits != 0)
    {
        equalsBits &= (stopBits - 1) & ~stopBits;
    }
    return equalsBits != 0 ? block + std::countr_zero(equalsBits) : nullptr;
}

#if defined(__x86_64__)
TLineStop scanSse2(const char* from, const char* last, char comment)
{
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i sign = _mm_set1_epi8(comment);
    const __m128i eq = _mm_set1_epi8('=');
    const char* equals = nullptr;
    const char* p = from;
    for (; last - p >= 16; p += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto stops = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, sign))));
        if (equals == nullptr)
        {
            equals = equalsBefore(p, static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eq))), stops);
        }
        if (stops != 0)
        {
            return {p + std::countr_zero(stops), equals};
        }
    }
    return scanBytes(p, last, comment, equals);
}

__attribute__((target("avx2"))) TLineStop scanAvx2(const char* from, const char* last, char comment)
{
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i sign = _mm256_set1_epi8(comment);
    const __m256i eq = _mm256_set1_epi8('=');
    const char* equals = nullptr;
    const char* p = from;
    for (; last - p >= 32; p += 32)
    {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto stops = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), _mm256_cmpeq_epi8(bytes, sign))));
        if (equals == nullptr)
        {
            equals = equalsBefore(p, static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, eq))), stops);
        }
        if (stops != 0)
        {
            return {p + std::countr_zero(stops), equals};
        }
    }
    return scanBytes(p, last, comment, equals);
}
#endif
} // namespace

std::vector<TLineScanner> RunnableLineScanners()
{
#if defined(__x86_64__)
    std::vector<TLineScanner> scanners{scanPortable, scanSse2};
    if (__builtin_cpu_supports("avx2"))
    {
        scanners.push_back(scanAvx2);
    }
    return scanners;
#else
    return {scanPortable};
#endif
}

TLineScanner LineScanner()
{
    static const TLineScanner fastest = RunnableLineScanners().back();
    return fastest;
}
} // namespace DL
