// The registry's row of one record: its reader, in-place reader, writer and
// map behind AnyRecord, and its field manifest. Each definition file's rows
// are made in a translation unit of their own (RecordTable.cpp.in, one per
// file of RecordDefinitions.inc): every record's reader and writer in one
// unit took the compiler tens of minutes and gigabytes. The registry joins
// the files' tables in the order of RecordDefinitions.inc.
#pragma once

#include "RecordRegistry.h"
#include "Records.h"

#include <memory>
#include <vector>

namespace DLRecords::Tables
{

// One table per definition file, appending that file's rows in file order.
#define DL_TABLE(Name) void Name(std::vector<RecordInfo>& rows);
#include "RecordTables.inc"
#undef DL_TABLE

template <class R>
class Holder final : public AnyRecord
{
public:
    bool Read(std::vector<unsigned char>& payload) override
    {
        if constexpr ((R::kFlags & R::READ) != 0)
        {
            return CDealerAPIPayload::LoadDataForMDeallibAPI(m_record, payload);
        }
        return false;
    }
    bool Write(std::vector<unsigned char>& payload) override
    {
        if constexpr ((R::kFlags & R::WRITE) != 0)
        {
            CDealerAPIPayload::StoreDataForMDealerAPI(m_record, payload);
            return true;
        }
        return false;
    }
    bool ReadInPlace(const std::vector<unsigned char>& payload) override { return ReadPayload(m_record, payload); }
    void Map(Storage& storage, HSSECTION section, bool store) override
    {
        m_record.SerializeMap(&storage, section, store);
    }
    void Restart() override { DLRecords::Restart(m_record); }
    std::size_t PackedSize() const override { return PayloadSize(&m_record, LayoutOf<R>()); }
    void Pack(PayloadSink& sink) const override { PackPayload(&m_record, LayoutOf<R>(), sink); }
    bool Equals(const AnyRecord& other) const override
    {
        const auto* same = dynamic_cast<const Holder*>(&other);
        return same != nullptr && same->m_record == m_record;
    }

private:
    R m_record{};
};

template <class R>
RecordInfo Row()
{
    static_assert(R::kFlags == (R::kFlags & (R::READ | R::WRITE)), "a row is marked READ, WRITE or ELEMENT");
    static_assert(R::READ == kRecordRead && R::WRITE == kRecordWrite);
    RecordInfo info{R::kName, R::kFlags, {}, [] { return std::unique_ptr<AnyRecord>(new Holder<R>()); }};
    for (const FieldSlot& slot : LayoutOf<R>().fields)
    {
        info.fields.push_back({slot.key, slot.ops->kind, slot.ops->element});
    }
    return info;
}

} // namespace DLRecords::Tables
