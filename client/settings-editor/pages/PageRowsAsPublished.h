// Included in a page's VCL_PUBLISH_BEGIN table just before its rows (its
// .def): each component row publishes the page's field of the row's name
// (declared through PageRowsAsFields.h). PageRowsEnd.h after the rows puts
// the row macros of vcl/Forms.h back. No include guard.
#include "pages/PageRowsBegin.h"
#define VCL_ROW(cls, name, ...) VCL_FIELD(name)
