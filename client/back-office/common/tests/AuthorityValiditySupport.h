// What the authority-validity tests share: the change flags a write carries.
#pragma once

#include "Alert.h"

#include <string>

namespace korrin_test
{
// One flag per part, 1 where the record differs from the current one.
inline std::string Flags(const CAlert& data)
{
    CAlert copy(data.get_data(), data.get_size());
    std::string flags;
    for (int part = 0; part < 3; ++part)
    {
        CAlert nested;
        copy >> nested;
        int changed = -1;
        nested >> changed;
        flags += std::to_string(changed);
    }
    return flags;
}
} // namespace korrin_test
