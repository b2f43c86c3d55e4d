#include "RecordTable.h"

namespace DLRecords
{

const char* FieldKindName(FieldKind kind) noexcept
{
    static constexpr const char* kNames[] = {"text",      "int",      "int64",       "char", "bool",   "double",
                                             "text_list", "int_list", "double_list", "list", "section"};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "?";
}

const std::vector<RecordInfo>& Registry()
{
    // The definition files' tables in the order of RecordDefinitions.inc.
    static const std::vector<RecordInfo> rows = []
    {
        std::vector<RecordInfo> all;
#define DL_TABLE(Name) Tables::Name(all);
#include "RecordTables.inc"
#undef DL_TABLE
        return all;
    }();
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
