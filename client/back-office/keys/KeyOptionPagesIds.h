// The ids of the key pages of the program's options window (the power of
// attorney page and the providers page), named here once for their code and
// their rows in resources/keyoptions.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::keys
{
struct KeyOptionPagesIds
{
#include "resources/KeyOptionPagesIds.def"
};
} // namespace korrin::keys
