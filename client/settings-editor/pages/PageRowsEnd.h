// Closes the rows opened by PageRowsAsFields.h or PageRowsAsPublished.h:
// the row macros of vcl/Forms.h again. No include guard.
#include "frames/RowsEnd.h"
