// Hexadecimal and Base64 decoding and the digest that identifies a stored key.
#include "velcore/helpers/Helpers.h"
#include "velcore/records/KeyRecords.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// The value of the leading hexadecimal digits of at most two characters, as
// "%02X" reads them; 0 when the first is none.
unsigned char HexPair(const char* pair, std::size_t length)
{
    int value = 0;
    for (std::size_t i = 0; i < length && i < 2; ++i)
    {
        const int digit = velcore::HexDigitValue(pair[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<unsigned char>(value);
}

// The 6-bit value of a Base64 character, -1 for one outside the alphabet
// (the padding '=' included).
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

constexpr int kProviderKa = 5;

// A KA key keeps its serial number in the subject; it is hashed as the
// upper-case hexadecimal of each character's signed code, as the keys
// already stored were hashed.
std::string KaSubject(const std::string& subject)
{
    std::string out;
    char buffer[16];
    for (const char c : subject)
    {
        std::snprintf(buffer, sizeof(buffer), "%X",
                      static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c))));
        out += buffer;
    }
    return out;
}

} // namespace

int Hex2Binary(const char* hex, unsigned char* out, unsigned size)
{
    if (out == nullptr)
        return -1;
    std::memset(out, 0, size);
    if (hex == nullptr)
        return 0;
    const std::size_t length = std::strlen(hex);
    unsigned written = 0;
    for (std::size_t at = 0; at < length && written < size; at += 2)
        out[written++] = HexPair(hex + at, length - at);
    return static_cast<int>(written);
}

COLORREF HexToCOLORREF(std::string text)
{
    if (text.size() != 8)
        return 0;
    const unsigned red = HexPair(text.c_str() + 2, 2);
    const unsigned green = HexPair(text.c_str() + 4, 2);
    const unsigned blue = HexPair(text.c_str() + 6, 2);
    return red + green * 0x100 + blue * 0x10000;
}

int Base64ToBinary(const std::string& text, unsigned char* out, unsigned outSize)
{
    if (out == nullptr || outSize == 0)
        return -1;
    // One byte of out is kept for the zero after the decoded bytes.
    const unsigned limit = outSize - 1;
    unsigned written = 0;
    std::size_t at = 0;
    const std::size_t length = text.size();
    const auto put = [&](unsigned value)
    {
        if (written >= limit)
            return false;
        out[written++] = static_cast<unsigned char>(value);
        return true;
    };
    while (at < length)
    {
        if (text[at] == '\r' || text[at] == '\n')
        {
            ++at;
            continue;
        }
        int v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = at + static_cast<std::size_t>(i) < length ? Base64Value(text[at + static_cast<std::size_t>(i)]) : -1;
        at += 4;
        if (v[0] < 0 || v[1] < 0)
            break;
        if (!put(static_cast<unsigned>((v[0] << 2) | (v[1] >> 4))))
            break;
        if (v[2] < 0)
            break;
        if (!put(static_cast<unsigned>(((v[1] & 0xF) << 4) | (v[2] >> 2))))
            break;
        if (v[3] < 0)
            break;
        if (!put(static_cast<unsigned>(((v[2] & 0x3) << 6) | v[3])))
            break;
    }
    out[written] = 0;
    return static_cast<int>(written);
}

std::string MakeHashSumm(CInfoCryptoKey* key, std::string* error)
{
    const auto fail = [error](const std::string& text)
    {
        if (error != nullptr)
            *error = text;
        return std::string();
    };
    if (key == nullptr)
        return fail("No key record to make the hash sum of");

    const std::string subject = key->m_cryptoType == kProviderKa ? KaSubject(key->m_subject) : key->m_subject;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr)
        return fail("Failed loading \"libcrypto\"");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    // Each text goes in with its terminating zero.
    const bool done = EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1 &&
                      EVP_DigestUpdate(context, key->m_issuer.c_str(), key->m_issuer.size() + 1) == 1 &&
                      EVP_DigestUpdate(context, subject.c_str(), subject.size() + 1) == 1 &&
                      EVP_DigestUpdate(context, key->m_number.c_str(), key->m_number.size() + 1) == 1 &&
                      EVP_DigestFinal_ex(context, digest, &digestLength) == 1;
    EVP_MD_CTX_free(context);
    if (!done)
        return fail("Failed loading \"libcrypto\"");

    std::string result;
    char buffer[4];
    for (unsigned i = 0; i < digestLength; ++i)
    {
        std::snprintf(buffer, sizeof(buffer), "%02X", digest[i]);
        result += buffer;
    }
    return result;
}
