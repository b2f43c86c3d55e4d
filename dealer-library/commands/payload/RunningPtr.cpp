#include "RunningPtr.h"

#include <cstring>

namespace StorageNamed::InMemStorageSpace
{

std::size_t GetPackedNameEntrySize(const std::string& name) noexcept
{
    return std::strlen(name.c_str()) + 1;
}

std::size_t PackNameEntry(const std::string& name, running_ptr& cursor) noexcept
{
    const std::size_t length = GetPackedNameEntrySize(name);
    return cursor.write(name.c_str(), length) ? length : 0;
}

std::size_t UnPackNameEntry(std::string& name, running_ptr& cursor)
{
    std::string_view found;
    const std::size_t used = UnPackNameEntry(found, cursor);
    if (used != 0)
    {
        name.assign(found);
    }
    return used;
}

} // namespace StorageNamed::InMemStorageSpace
