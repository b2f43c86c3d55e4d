/*
 * Does the small jobs the providers share: bounded error texts, little-endian and hexadecimal
 * conversion, the validator call and the reading of a PEM key. Failures travel as text, and
 * TakeOpenSslErrors sits in the middle: WithOpenSslReason puts the queued reasons into a message,
 * while ReadPrivateKeyFile empties the queue and uses its own words.
 */
#include "Common.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstring>

namespace secprov
{

void SetError(char* err, uint32_t errSize, std::string_view text)
{
    if (err == nullptr || errSize == 0)
    {
        return;
    }
    // errSize is at least 1 here, so the subtraction cannot wrap. With errSize 8, a 10-byte text
    // is cut to 7 bytes and the terminator goes to err[7].
    std::size_t n = text.size() < errSize - 1 ? text.size() : errSize - 1;
    std::memcpy(err, text.data(), n);
    err[n] = '\0';
}

void ClearError(char* err, uint32_t errSize)
{
    if (err != nullptr && errSize > 0)
    {
        err[0] = '\0';
    }
}

std::string TakeOpenSslErrors()
{
    std::string text;
    unsigned long code;
    while ((code = ERR_get_error()) != 0)
    {
        const char* reason = ERR_reason_error_string(code);
        char buffer[256];
        if (reason == nullptr)
        {
            // A code without a registered reason still gets a text. buffer lives for this pass
            // only, so it must be appended before the pass ends.
            ERR_error_string_n(code, buffer, sizeof buffer);
            reason = buffer;
        }
        if (!text.empty())
        {
            text += "; ";
        }
        text += reason;
    }
    return text;
}

std::string WithOpenSslReason(std::string message)
{
    std::string reason = TakeOpenSslErrors();
    if (!reason.empty())
    {
        message += " (";
        message += reason;
        message += ")";
    }
    return message;
}

SecureString FieldText(const uint8_t* record, std::size_t offset, std::size_t size)
{
    const char* start = reinterpret_cast<const char*>(record + offset);
    std::size_t n = 0;
    // The bound is tested first, so no byte past the field is read.
    while (n < size && start[n] != '\0')
    {
        ++n;
    }
    return SecureString(start, n);
}

uint32_t ReadLe32(const uint8_t* p)
{
    // Each byte is widened before its shift, since a plain int could not hold a top byte of 0x80
    // or more moved up by 24. Bytes 78 56 34 12 give 0x12345678.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ReadLe64(const uint8_t* p)
{
    return uint64_t(ReadLe32(p)) | uint64_t(ReadLe32(p + 4)) << 32;
}

void WriteLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void WriteLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        p[i] = uint8_t(v >> (8 * i));
    }
}

void WriteLe64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
    {
        p[i] = uint8_t(v >> (8 * i));
    }
}

std::string HexText(const uint8_t* data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text;
}

bool AskValidator(CPD_Validator validator, cpd_context* self, void* user, uint8_t* record, uint32_t recordSize,
                  std::string& reason)
{
    // Starts zeroed, so a validator that writes nothing leaves an empty reason.
    char text[CPD_ERROR_TEXT_SIZE] = {};
    int answer = validator(self, user, record, recordSize, text, sizeof text);
    text[sizeof text - 1] = '\0';
    reason = text;
    return answer != 0;
}

std::string Refusal(std::string text, const std::string& reason)
{
    if (!reason.empty())
    {
        text += ": ";
        text += reason;
    }
    return text;
}

PKey ReadPrivateKeyFile(const std::string& path, pem_password_cb* callback, void* callbackData, std::string& error)
{
    Bio file(BIO_new_file(path.c_str(), "r"));
    if (!file)
    {
        // Emptied so that these reasons do not turn up in a later, unrelated message.
        TakeOpenSslErrors();
        error = "Cannot open the key file [" + path + "]";
        return nullptr;
    }
    PKey key(PEM_read_bio_PrivateKey(file.get(), nullptr, callback, callbackData));
    if (!key)
    {
        // The reason queue would tell "bad decrypt" for a wrong password;
        // the message below says the same in words.
        TakeOpenSslErrors();
        error = "Cannot read the key file [" + path + "]: wrong password or damaged file";
        return nullptr;
    }
    return key;
}

} // namespace secprov
