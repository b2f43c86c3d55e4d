// The handlers of one part of the command rows.
#include "CommandRowHandlers.h"

#define DL_ROWS_PART 3
#include "CommandRows.inc"
