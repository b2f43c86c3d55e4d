// The row macros of vcl/Forms.h put aside, and the rows that are not
// components made nothing, for PageRowsAsFields.h and PageRowsAsPublished.h,
// which then say what a component row becomes. No include guard.
#include "frames/RowsBegin.h"
