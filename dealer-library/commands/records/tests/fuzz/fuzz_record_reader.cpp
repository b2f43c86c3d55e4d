// Arbitrary bytes into the reader of a record picked through the registry by
// the first two bytes; the rest is the payload, behind a valid header when the
// third byte is odd. The record read must write back (by its map) into
// bytes that read into the same record again. Every record, whether it has
// a reader or not, must also come out the same read straight from the bytes
// as loaded from a storage the bytes were unpacked into, with the same
// read-whole flag.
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

// The record loaded by its map from a storage the bytes were unpacked into;
// whether they were read whole.
bool LoadThroughStorage(DLRecords::AnyRecord& record, const std::vector<unsigned char>& bytes)
{
    DLRecords::Storage storage;
    CMemoryObjectEx block(bytes.data(), bytes.size());
    bool whole = false;
    storage.LoadFromSolidBuffer(&block, &whole);
    record.Map(storage, nullptr, false);
    return whole;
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

    auto direct = info.make();
    const bool directWhole = direct->ReadInPlace(payload);
    auto loaded = info.make();
    if (LoadThroughStorage(*loaded, payload) != directWhole || Echo(*direct) != Echo(*loaded))
    {
        std::abort();
    }

    auto record = info.make();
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
        LoadThroughStorage(*record, payload);
    }
    std::vector<unsigned char> reply = payload;
    record->Write(reply);

    // Compared as bytes, so that a NaN read from the fuzz input compares.
    const std::vector<unsigned char> echoed = Echo(*record);
    auto again = info.make();
    if (!LoadThroughStorage(*again, echoed) || Echo(*again) != echoed)
    {
        std::abort();
    }
    return 0;
}
