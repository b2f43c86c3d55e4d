// The handlers of one part of the command rows.
#include "CommandRowHandlers.h"

#define DL_ROWS_PART 10
#include "CommandRows.inc"
