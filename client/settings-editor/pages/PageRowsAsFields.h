// Included in a page's class just before its rows (its .def): each
// component row declares the page's field of the row's class and name, so
// a component is named once, in its row. PageRowsEnd.h after the rows puts
// the row macros of vcl/Forms.h back. No include guard: a class includes
// it once for each of its row files.
#include "pages/PageRowsBegin.h"
#define VCL_ROW(cls, name, ...) ::vcl::cls* name = nullptr;
