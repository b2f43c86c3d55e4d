#include "velcore/PluginPerm.h"

#include "RecordMembers.h"

#include "PluginPermMembers.def"
