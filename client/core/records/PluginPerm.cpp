#include "velcore/records/PluginPerm.h"

#include "RecordMembers.h"

#include "PluginPermMembers.def"
