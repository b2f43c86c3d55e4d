// Included in a frame's class just before its rows (its .def): each
// component row declares the frame's field of the row's class and name, so
// that a component is named once, in its row. RowsEnd.h after the rows. No
// include guard.
#include "frames/RowsBegin.h"
#define VCL_ROW(cls, name, ...) ::vcl::cls* name = nullptr;
