// The additional rights' panel is the kit's composite panel: its ids live
// beside its code, and this header brings them to the rows of
// resources/securitytags.rc.def.
#pragma once

#include "kit/DlgSecurityTagsIds.h"
