// SHA-256: see Sha256.h.
#include "Sha256.h"

#include <cstring>

// The block function of OpenSSL's SHA-256 takes the hash words in place and
// runs its own tuned code for this processor. Its one-block entry point is
// marked deprecated in favour of the digest objects, which cannot carry our
// caller-owned state record.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define HESTOR_SHA256_X86 1
#endif

namespace
{

constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The 16-byte alignment is needed by ProcessBlocksSha, which reads four constants at a time with
// an aligned load. Its index 4 * g steps by 16 bytes, so every group stays aligned as long as the
// table itself is.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, since n = 0 would shift a 32-bit value left by 32, which is
// undefined. The calls here use 2 to 25.
inline std::uint32_t Rotr(std::uint32_t x, unsigned n)
{
    return (x >> n) | (x << (32 - n));
}

// Puts the word together byte by byte, so p needs no alignment and the host's byte order does not
// matter: the bytes 01 02 03 04 give 0x01020304.
inline std::uint32_t LoadBigEndian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

#if HESTOR_SHA256_X86
// ProcessBlocksSha is compiled for all three instruction sets, so one missing set is enough for
// false. A processor that does not know one of the queried leaves also gives false.
bool DetectShaInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = (c & bit_SSSE3) != 0;
    const bool sse41 = (c & bit_SSE4_1) != 0;
    // This call overwrites all four registers, so the two flags from leaf 1 must be taken out of c
    // before it.
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = (b & bit_SHA) != 0;
    return ssse3 && sse41 && sha;
}
#endif

using BlockFunction = void (*)(std::uint32_t*, const std::uint8_t*, std::size_t);

// The function returned here serves both sha256_update() and sha256_final(). It must change the
// hash words in place and accept data at any address, because whole blocks come straight from the
// caller's bytes.
BlockFunction ChooseBlockFunction()
{
    return &sha256_detail::ProcessBlocksOpenSsl;
}

inline void ProcessBlocks(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks)
{
    // The choice is made at the first call. The language guards the initialisation of a local
    // static, so threads that hash at the same time all see the finished pointer.
    static const BlockFunction function = ChooseBlockFunction();
    function(state, data, blocks);
}

} // namespace

namespace sha256_detail
{

void ProcessBlocksOpenSsl(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks)
{
    // Only the hash words are filled in, because SHA256_Transform mixes one block into them and
    // neither counts nor pads. Both of those stay with sha256_update() and sha256_final().
    SHA256_CTX context;
    // The copies in and out are plain memory copies, which are right only while OpenSSL's hash
    // word is 32 bits wide.
    static_assert(sizeof(context.h) == 8 * sizeof(std::uint32_t));
    std::memcpy(context.h, state, sizeof(context.h));
    for (std::size_t i = 0; i < blocks; ++i)
        SHA256_Transform(&context, data + 64 * i);
    std::memcpy(state, context.h, sizeof(context.h));
}

void ProcessBlocksPortable(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks)
{
    for (; blocks != 0; --blocks, data += 64)
    {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t)
            w[t] = LoadBigEndian(data + 4 * t);
        // Each word needs words 16, 15, 7 and 2 places before it, so the loop must run upwards:
        // w[16] is made from w[0], w[1], w[9] and w[14]. The sums wrap modulo 2^32, as the
        // algorithm wants.
        for (int t = 16; t < 64; ++t)
        {
            const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t)
        {
            const std::uint32_t S1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + S1 + ch + kRound[t] + w[t];
            const std::uint32_t S0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = S0 + maj;
            // The shift runs from h back to a so that each variable is read before it is
            // overwritten. In particular e takes the old d before d becomes c, and t1 and t2 were
            // computed from the old values.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The words from before the block are added to the result of the rounds, which chains this
        // block to all earlier ones.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if HESTOR_SHA256_X86

bool HaveShaInstructions()
{
    static const bool have = DetectShaInstructions();
    return have;
}

// The SHA extensions work on the state as the two lanes ABEF and CDGH and
// on the message schedule in groups of four words: group g (words 4g to
// 4g+3) is loaded for g < 4 and derived from the four groups before it
// otherwise.
__attribute__((target("sha,sse4.1,ssse3"))) void ProcessBlocksSha(std::uint32_t state[8], const std::uint8_t* data,
                                                                  std::size_t blocks)
{
    // Reverses the bytes inside each 32-bit lane, doing for four words at once what LoadBigEndian
    // does for one.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);

    // The loads are unaligned because state is only sure to be aligned for 32-bit words. The
    // rearranged form is kept across all blocks and turned back once after the loop.
    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    tmp = _mm_shuffle_epi32(tmp, 0xB1);               // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);         // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH

    for (; blocks != 0; --blocks, data += 64)
    {
        const __m128i savedAbef = state0;
        const __m128i savedCdgh = state1;
        // A ring of the last four groups: group g lives in w[g % 4], so group 4 takes the place of
        // group 0.
        __m128i w[4];

#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g)
        {
            if (g < 4)
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
            __m128i msg = _mm_add_epi32(w[g % 4], _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
            // Two rounds turn the old ABEF into the new CDGH, so the result is written over state1
            // and the two variables swap roles. The second call below swaps them back, and after
            // four rounds the names fit again.
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            // The next group needs this group and the one before it still
            // unmixed by sha256msg1.
            if (g >= 3 && g < 15)
            {
                // For g = 3 this makes group 4 in w[0]. The alignr picks words 9 to 12, the ones
                // seven places before words 16 to 19, and w[0] already holds the sha256msg1 result
                // from g = 1.
                const int next = (g + 1) % 4;
                __m128i x = _mm_add_epi32(w[next], _mm_alignr_epi8(w[g % 4], w[(g + 3) % 4], 4));
                w[next] = _mm_sha256msg2_epu32(x, w[g % 4]);
            }
            // sha256rnds2 uses only the two low lanes of msg, so the upper pair is moved down for
            // the second two rounds.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
            // Prepares group g - 1 for its reuse three steps later. The last group needed is 15,
            // which is built on group 11, so nothing is left to prepare after g = 12.
            if (g >= 1 && g <= 12)
                w[(g + 3) % 4] = _mm_sha256msg1_epu32(w[(g + 3) % 4], w[g % 4]);
        }

        state0 = _mm_add_epi32(state0, savedAbef);
        state1 = _mm_add_epi32(state1, savedCdgh);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // ABEF
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), state1);
}

#else

bool HaveShaInstructions()
{
    return false;
}

void ProcessBlocksSha(std::uint32_t state[8], const std::uint8_t* data, std::size_t blocks)
{
    // Gives the same hash words without the instructions, so callers link and work in this build
    // too.
    ProcessBlocksPortable(state, data, blocks);
}

#endif

} // namespace sha256_detail

void sha256_init(sha256_t* ctx)
{
    std::memcpy(ctx->state, kInitial, sizeof(kInitial));
    ctx->count = 0;
    std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void sha256_update(sha256_t* ctx, const std::uint8_t* data, std::size_t size)
{
    // Returning here keeps a null data pointer away from memcpy.
    if (size == 0)
        return;
    // The fill of the buffer is not stored but derived from count, so it must be read before count
    // grows: after 70 bytes, 6 are waiting.
    std::size_t used = static_cast<std::size_t>(ctx->count % 64);
    ctx->count += size;
    if (used != 0)
    {
        // With 60 bytes waiting and 10 new ones, 4 complete the block and the other 6 end up at
        // the start of the buffer.
        const std::size_t take = size < 64 - used ? size : 64 - used;
        std::memcpy(ctx->buffer + used, data, take);
        data += take;
        size -= take;
        used += take;
        if (used < 64)
            return;
        ProcessBlocks(ctx->state, ctx->buffer, 1);
    }
    // Whole blocks straight from the caller's bytes.
    const std::size_t blocks = size / 64;
    if (blocks != 0)
    {
        ProcessBlocks(ctx->state, data, blocks);
        data += blocks * 64;
        size -= blocks * 64;
    }
    // The rest is shorter than a block and goes to the start of the buffer, where count % 64 now
    // equals its size.
    if (size != 0)
        std::memcpy(ctx->buffer, data, size);
}

void sha256_final(sha256_t* ctx, std::uint8_t digest[SHA256_DIGEST_SIZE])
{
    // Taken from count alone, so the padding bytes written below do not enter the message length.
    const std::uint64_t bits = ctx->count * 8;
    std::size_t used = static_cast<std::size_t>(ctx->count % 64);
    // There is always room for this byte, because a full buffer is processed at once and used is
    // at most 63 here.
    ctx->buffer[used++] = 0x80;
    // The last 8 bytes of the final block hold the length. A 55-byte message gives used = 56 and
    // still fits; a 56-byte one gives 57 and needs a second block.
    if (used > 56)
    {
        std::memset(ctx->buffer + used, 0, 64 - used);
        ProcessBlocks(ctx->state, ctx->buffer, 1);
        used = 0;
    }
    std::memset(ctx->buffer + used, 0, 56 - used);
    // Writes the length with its highest byte first: a 3-byte message has 24 bits, so buffer[63]
    // becomes 0x18 and the seven bytes before it 0.
    for (int i = 0; i < 8; ++i)
        ctx->buffer[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    ProcessBlocks(ctx->state, ctx->buffer, 1);
    for (int i = 0; i < 8; ++i)
    {
        digest[4 * i] = static_cast<std::uint8_t>(ctx->state[i] >> 24);
        digest[4 * i + 1] = static_cast<std::uint8_t>(ctx->state[i] >> 16);
        digest[4 * i + 2] = static_cast<std::uint8_t>(ctx->state[i] >> 8);
        digest[4 * i + 3] = static_cast<std::uint8_t>(ctx->state[i]);
    }
    sha256_init(ctx);
}

void sha256_hash(const std::uint8_t* data, std::size_t size, std::uint8_t digest[SHA256_DIGEST_SIZE])
{
    sha256_t ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, data, size);
    sha256_final(&ctx, digest);
}
