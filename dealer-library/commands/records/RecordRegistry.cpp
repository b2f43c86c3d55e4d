#include "RecordRegistry.h"

#include "Records.h"

namespace DLRecords
{

namespace
{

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
    bool ReadInPlace(const std::vector<unsigned char>& payload) override
    {
        return ReadPayload(m_record, payload);
    }
    void Map(Storage& storage, HSSECTION section, bool store) override
    {
        m_record.SerializeMap(&storage, section, store);
    }
    bool Equals(const AnyRecord& other) const override
    {
        const auto* same = dynamic_cast<const Holder*>(&other);
        return same != nullptr && same->m_record == m_record;
    }

private:
    R m_record{};
};

template <class Kind>
const char* ElementName()
{
    if constexpr (std::is_void_v<typename Kind::Element>)
    {
        return nullptr;
    }
    else
    {
        return Kind::Element::kName;
    }
}

template <class R>
RecordInfo Row()
{
    static_assert(R::kFlags == (R::kFlags & (R::READ | R::WRITE)), "a row is marked READ, WRITE or ELEMENT");
    static_assert(R::READ == kRecordRead && R::WRITE == kRecordWrite);
    RecordInfo info{R::kName, R::kFlags, {}, [] { return std::unique_ptr<AnyRecord>(new Holder<R>()); }};
    const R sample{};
    R::VisitFields(sample, [&info](auto kind, const char* key, const auto&)
                   { info.fields.push_back({key, decltype(kind)::kKind, ElementName<decltype(kind)>()}); });
    return info;
}

} // namespace

const char* FieldKindName(FieldKind kind) noexcept
{
    static constexpr const char* kNames[] = {"text",     "int",      "int64",       "char", "bool",   "double",
                                             "text_list", "int_list", "double_list", "list", "section"};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "?";
}

const std::vector<RecordInfo>& Registry()
{
    // The registry expansion: one row of the table per record row.
    static const std::vector<RecordInfo> rows = {
#define DL_RECORD(Name, flags) Row<Name>(),
#define DL_FIELD(...)
#define DL_FIELD_INIT(...)
#define DL_END
#include "ShapeRecords.def"
#include "FileRecords.def"
#undef DL_RECORD
#undef DL_FIELD
#undef DL_FIELD_INIT
#undef DL_END
    };
    return rows;
}

const RecordInfo* FindRecord(std::string_view name)
{
    for (const RecordInfo& info : Registry())
    {
        if (name == info.name)
        {
            return &info;
        }
    }
    return nullptr;
}

} // namespace DLRecords
