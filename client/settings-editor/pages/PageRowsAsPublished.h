// Included in a page's VCL_PUBLISH_BEGIN table just before its rows (its
// .def): each component row publishes the page's field of the row's name
// (declared through PageRowsAsFields.h). PageRowsEnd.h after the rows puts
// the row macros of vcl/Forms.h back. No include guard.
#pragma push_macro("VCL_FORM")
#pragma push_macro("VCL_ROW")
#pragma push_macro("VCL_ITEM")
#pragma push_macro("VCL_NODE")
#pragma push_macro("VCL_IMAGE")
#undef VCL_FORM
#undef VCL_ROW
#undef VCL_ITEM
#undef VCL_NODE
#undef VCL_IMAGE
#define VCL_FORM(...)
#define VCL_ROW(cls, name, ...) VCL_FIELD(name)
#define VCL_ITEM(...)
#define VCL_NODE(...)
#define VCL_IMAGE(...)
