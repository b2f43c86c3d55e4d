// The row macros of vcl/Forms.h put aside, and every row made nothing (the
// handler rows of a frame's .def too), for the headers that then say what a
// component or handler row becomes: the fields and published tables of the
// frames and pages. RowsEnd.h after the rows. No include guard.
#pragma push_macro("VCL_FORM")
#pragma push_macro("VCL_ROW")
#pragma push_macro("VCL_ITEM")
#pragma push_macro("VCL_NODE")
#pragma push_macro("VCL_IMAGE")
#pragma push_macro("FRAME_HANDLER")
#pragma push_macro("FRAME_FIELD")
#undef VCL_FORM
#undef VCL_ROW
#undef VCL_ITEM
#undef VCL_NODE
#undef VCL_IMAGE
#undef FRAME_HANDLER
#undef FRAME_FIELD
#define VCL_FORM(...)
#define VCL_ITEM(...)
#define VCL_NODE(...)
#define VCL_IMAGE(...)
#define FRAME_HANDLER(name, ...)
#define FRAME_FIELD(cls, name)
