// Arbitrary bytes into the reader of a record picked through the registry by
// the first two bytes; the rest is the payload, behind a valid header when the
// third byte is odd. The record read must write back (by its map) into
// bytes that read into the same record again.
#include "RecordRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

namespace fmt = StorageNamed::InMemStorageSpace::PayloadFormat;

std::vector<unsigned char> Echo(DLRecords::AnyRecord& record)
{
    DLRecords::Storage storage;
    record.Map(storage, nullptr, true);
    CMemoryObjectEx block;
    storage.PackToSolidBuffer(&block);
    std::size_t size = 0;
    const unsigned char* bytes = block.get(&size);
    return std::vector<unsigned char>(bytes, bytes + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
    {
        return 0;
    }
    // Two bytes pick the row, so every row of a registry of more than 256
    // records is reached.
    const auto& registry = DLRecords::Registry();
    const DLRecords::RecordInfo& info = registry[(data[0] | data[1] << 8) % registry.size()];
    std::vector<unsigned char> payload;
    if (data[2] & 1)
    {
        payload.assign(std::begin(fmt::kMagic), std::end(fmt::kMagic));
        payload.push_back(fmt::kVersion);
    }
    payload.insert(payload.end(), data + 3, data + size);
    const std::vector<unsigned char> request = payload;

    auto record = info.make();
    DLRecords::Storage storage;
    if (info.flags & DLRecords::kRecordRead)
    {
        record->Read(payload);
        if (payload != request)
        {
            std::abort();
        }
    }
    else
    {
        CMemoryObjectEx block(payload.data(), payload.size());
        storage.LoadFromSolidBuffer(&block);
        record->Map(storage, nullptr, false);
    }
    std::vector<unsigned char> reply = payload;
    record->Write(reply);

    // Compared as bytes, so that a NaN read from the fuzz input compares.
    const std::vector<unsigned char> echoed = Echo(*record);
    auto again = info.make();
    DLRecords::Storage reread;
    CMemoryObjectEx block(echoed.data(), echoed.size());
    bool whole = false;
    reread.LoadFromSolidBuffer(&block, &whole);
    again->Map(reread, nullptr, false);
    if (!whole || Echo(*again) != echoed)
    {
        std::abort();
    }
    return 0;
}
