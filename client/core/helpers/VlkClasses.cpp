// The customer-specific class types carried in a class's flags word, and the
// file-size query.
#include "velcore/helpers/VlkClasses.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace
{

struct VlkRow
{
    VLK_CLASSES_TYPES type;
    std::int64_t flags;
    int order;
};

constexpr VlkRow kRows[] = {
#define VLK_CLASS_ENUM(type, flags, order) {VLK_CLASS_##type, flags, order},
#include "velcore/rows/VlkClasses.def"
#undef VLK_CLASS_ENUM
};

// The rows in the order the masks are tested.
constexpr std::array<VlkRow, std::size(kRows)> ByTestOrder()
{
    std::array<VlkRow, std::size(kRows)> rows{};
    for (const VlkRow& row : kRows)
        rows[static_cast<std::size_t>(row.order - 1)] = row;
    return rows;
}
constexpr auto kTestOrder = ByTestOrder();

constexpr int kAllTypeBits = 0x1001C000;
constexpr int kVlkKind = 10;

} // namespace

int GetVlkClassFlag(VLK_CLASSES_TYPES type)
{
    for (const VlkRow& row : kRows)
        if (row.type == type)
            return static_cast<int>(row.flags);
    return 0;
}

VLK_CLASSES_TYPES GetVlkClassType(std::int64_t flags)
{
    if (flags == 0)
        return VLK_CLASS_NONE;
    for (const VlkRow& row : kTestOrder)
        if ((flags & row.flags) == row.flags)
            return row.type;
    return VLK_CLASS_NONE;
}

bool IsVlkClass(int classKind, std::int64_t flags)
{
    return classKind == kVlkKind || GetVlkClassType(flags) != VLK_CLASS_NONE;
}

void ClearFromVLKTypes(int& flags)
{
    flags &= ~kAllTypeBits;
}

int GetFileSize(const char* path)
{
    struct stat status
    {
    };
    if (path == nullptr || ::stat(path, &status) != 0)
    {
        std::perror("Problem getting file information");
        return -1;
    }
    // The answer is 32 bits wide: a larger file has no size it could give.
    if (status.st_size > INT_MAX)
        return -1;
    return static_cast<int>(status.st_size);
}
