// The row macros of vcl/Forms.h put aside, and the rows that are not
// components made nothing, for PageRowsAsFields.h and PageRowsAsPublished.h,
// which then say what a component row becomes. No include guard.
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
#define VCL_ITEM(...)
#define VCL_NODE(...)
#define VCL_IMAGE(...)
