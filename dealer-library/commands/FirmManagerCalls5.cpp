// The hub calls of one part of HubCalls.def.
#include "FirmManagerCalls.h"

#define HUB_CALLS_PART 5
#include "FirmManagerCalls.inc"
