// The key files the key editors open: a product key file (".txk", an ini
// file of one section per key) and a Verba key file (its first word). A
// damaged file is refused or read as far as it holds; a refused file leaves
// the offered keys as they were; reading changes no file.
#include "common/keys/KeyFiles.h"

#include "ClientFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = clientfuzz::WriteFile("keys.txk", data, size);
    const std::string before = clientfuzz::ReadFile(path);

    std::vector<korrin::keys::RsaKeyEntry> entries(1);
    entries.front().name = "kept";
    if (!korrin::keys::ReadRsaKeyFile(path, entries))
        clientfuzz::Require(entries.size() == 1 && entries.front().name == "kept",
                            "a refused key file changed the offered keys");
    for (const korrin::keys::RsaKeyEntry& entry : entries)
        (void)korrin::keys::CheckRsaKeyBits(nullptr, entry.key);
    clientfuzz::TakeBoxes();

    std::string word = "kept";
    if (korrin::keys::ReadVerbaKeyWord(path, word))
        clientfuzz::Require(word.find_first_of(" \t\r\n") == std::string::npos, "a key word with a blank in it");
    clientfuzz::Require(clientfuzz::ReadFile(path) == before, "the key file changed by reading it");
    return 0;
}
