// Every record of the definition files by name, with its reader, its writer
// and its field manifest: what the tests, the fuzz targets and payload_dump
// reach the records through without naming each one.
//
// The registry is built once, on first use, and is read-only afterwards, so
// any thread may read it. A record made through it belongs to its caller.
#pragma once

#include "RecordEngine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace DLRecords
{

struct FieldInfo
{
    const char* key;
    FieldKind kind;
    // The element record of a list or section field, else null.
    const char* element;
};

// One record of some type, at its start values when made.
class AnyRecord
{
public:
    virtual ~AnyRecord() = default;
    // The record's request reader; false when the record has none (nothing
    // read) or the payload was not a packed storage read whole.
    virtual bool Read(std::vector<unsigned char>& payload) = 0;
    // The record's reply writer; false with the payload unchanged when the
    // record has none.
    virtual bool Write(std::vector<unsigned char>& payload) = 0;
    // The payload reader's engine run on any record, marked READ or not:
    // the fields loaded straight from the packed payload; true when it was
    // read whole.
    virtual bool ReadInPlace(const std::vector<unsigned char>& payload) = 0;
    // The record's SerializeMap over one section, either way.
    virtual void Map(Storage& storage, HSSECTION section, bool store) = 0;
    // The record back at its start values for the next read, the storage
    // of its texts and lists kept (DLRecords::Restart).
    virtual void Restart() = 0;
    // The writer's engine run on any record through a sink: the packed
    // size and the bytes handed over, in order.
    virtual std::size_t PackedSize() const = 0;
    virtual void Pack(PayloadSink& sink) const = 0;
    virtual bool Equals(const AnyRecord& other) const = 0;
};

struct RecordInfo
{
    const char* name;
    // READ (1) and WRITE (2) as the row marks them; 0 for an element only.
    unsigned flags;
    std::vector<FieldInfo> fields;
    std::unique_ptr<AnyRecord> (*make)();
};

inline constexpr unsigned kRecordRead = 1;
inline constexpr unsigned kRecordWrite = 2;

// Every row of every definition file, in file order.
const std::vector<RecordInfo>& Registry();
// The row of that name, or null.
const RecordInfo* FindRecord(std::string_view name);

} // namespace DLRecords
