// The ids of the second-factor settings per platform, named here once for
// their code and their rows in resources/twofactorproviders.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::providers
{
struct DlgMivo2AuthProvidersIds
{
#include "resources/DlgMivo2AuthProvidersIds.def"
};
} // namespace korrin::providers
