// Included in a page's class just before its rows (its .def): each
// component row declares the page's field of the row's class and name, so
// a component is named once, in its row. PageRowsEnd.h after the rows puts
// the row macros of vcl/Forms.h back. No include guard: a class includes
// it once for each of its row files.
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
#define VCL_ROW(cls, name, ...) ::vcl::cls* name = nullptr;
#define VCL_ITEM(...)
#define VCL_NODE(...)
#define VCL_IMAGE(...)
