// Arbitrary bytes into the unpacker, half of them behind a valid header so
// that the fuzzer spends its time inside the tree. Nothing may read outside
// the bytes, crash or leak, and whatever was kept must pack into a buffer
// that loads whole and packs again into the same bytes.
#include "InMemStorage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sis = StorageNamed::InMemStorageSpace;

namespace
{

std::vector<unsigned char> Pack(const sis::CInMemStorage& storage)
{
    CMemoryObjectEx block;
    const std::size_t size = storage.PackToSolidBuffer(&block);
    std::size_t held = 0;
    const unsigned char* bytes = block.get(&held);
    if (size != held)
    {
        std::abort();
    }
    return std::vector<unsigned char>(bytes, bytes + held);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> input;
    if (size > 0 && (data[0] & 1))
    {
        input.assign(std::begin(sis::PayloadFormat::kMagic), std::end(sis::PayloadFormat::kMagic));
        input.push_back(sis::PayloadFormat::kVersion);
        input.insert(input.end(), data + 1, data + size);
    }
    else
    {
        input.assign(data, data + size);
    }
    // A block of exactly the input's bytes: a read past them is caught.
    CMemoryObjectEx block(input.data(), input.size());
    sis::CInMemStorage storage;
    const std::size_t used = storage.LoadFromSolidBuffer(&block);
    if (used > input.size())
    {
        std::abort();
    }

    const std::vector<unsigned char> once = Pack(storage);
    CMemoryObjectEx again(once.data(), once.size());
    sis::CInMemStorage reloaded;
    bool whole = false;
    if (reloaded.LoadFromSolidBuffer(&again, &whole) != once.size() || !whole || Pack(reloaded) != once)
    {
        std::abort();
    }
    return 0;
}
