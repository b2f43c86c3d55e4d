// The administrator-creation tool reads a key file that a person hands it.
// Whatever the file holds, the record it fills keeps every text inside its
// field and zero-terminated, and holds what the file says: the key text
// cut to its fields, the key id cut to its field (upper case when it is
// hexadecimal), the secret flag "y" or "n"; a file without a section fills
// nothing and answers false.
#include "AdminCreationTool.h"
#include "IniFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <std::size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

const std::string& KeyFile()
{
    static const std::string path = []
    {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/fuzz_key_file." +
               std::to_string(::getpid()) + ".ini";
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A key file is text: a NUL byte has no place in it.
    if (std::memchr(data, 0, size) != nullptr)
        return 0;
    {
        std::FILE* file = std::fopen(KeyFile().c_str(), "wb");
        if (file == nullptr)
            return 0;
        if (size != 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const Library::Ini::CIniFile ini(KeyFile());
    const std::vector<std::string> sections = ini.GetSections();
    // What the file says, as the settings reader reads it.
    std::string keyText;
    std::string keyId;
    if (!sections.empty())
    {
        keyText = ini.GetValue(sections.front(), "KEY", std::string());
        keyId = ini.GetValue(sections.front(), "KEYID", std::string());
    }

    hestor::admintool::CRSA_INSAccessor record;
    const bool read = hestor::admintool::ReadKeyFile(KeyFile(), record);
    std::remove(KeyFile().c_str());
    Check(read == !sections.empty());
    if (!read)
        return 0;

    Check(Terminated(record.RSA_KEY_ID) && Terminated(record.KEY_SECRET) && Terminated(record.KEY_DISABLED));
    Check(std::strcmp(record.KEY_SECRET, "y") == 0 || std::strcmp(record.KEY_SECRET, "n") == 0);
    Check(std::strcmp(record.KEY_DISABLED, "n") == 0);
    std::string key;
    for (std::size_t part = 0; part < hestor::admintool::CRSA_INSAccessor::KeyParts; ++part)
    {
        Check(Terminated(record.RSA_KEY[part]));
        key += record.RSA_KEY[part];
    }
    Check(key == keyText.substr(0, hestor::admintool::CRSA_INSAccessor::KeyLength));

    const std::string cut = keyId.substr(0, sizeof record.RSA_KEY_ID - 1);
    const bool hex =
        !cut.empty() &&
        std::all_of(cut.begin(), cut.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    std::string upper = cut;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    Check(std::string(record.RSA_KEY_ID) == (hex ? upper : cut));
    return 0;
}
