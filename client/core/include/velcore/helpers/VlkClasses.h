// The customer-specific class types and the bits of a security class's
// flags word that carry them, and a file-size query.
#pragma once

#include "velcore/records/RecordShape.h"

#include <cstdint>

// 0: no customer-specific type.
enum VLK_CLASSES_TYPES : int
{
    VLK_CLASS_NONE = 0,
#define VLK_CLASS_ENUM(type, flags, order) VLK_CLASS_##type = type,
#include "velcore/rows/VlkClasses.def"
#undef VLK_CLASS_ENUM
};

// The flag bits of a type; 0 for any other value.
VELCORE_API int GetVlkClassFlag(VLK_CLASSES_TYPES type);
// The type a flags word carries; 0 for none.
VELCORE_API VLK_CLASSES_TYPES GetVlkClassType(std::int64_t flags);
// Kind 10, or a flags word that carries a type.
VELCORE_API bool IsVlkClass(int classKind, std::int64_t flags);
// Clears the type bits (0x1001C000) and keeps all others.
VELCORE_API void ClearFromVLKTypes(int& flags);

// The file's size in bytes; -1, with a line on stderr, when its status
// cannot be read, and -1 for a size that does not fit 32 bits.
VELCORE_API int GetFileSize(const char* path);
