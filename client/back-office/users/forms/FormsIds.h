// The ids of the client-code forms of the rights editor (securities,
// instructions, customer-specific), of the client codes editors (class,
// market) and of the pictures of the forms' arrows, named here once for
// their code and their rows in resources/forms.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace korrin::forms
{
struct FormsIds
{
#include "resources/FormsIds.def"
};
} // namespace korrin::forms
