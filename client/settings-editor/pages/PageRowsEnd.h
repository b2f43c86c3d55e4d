// Closes the rows opened by PageRowsAsFields.h or PageRowsAsPublished.h:
// the row macros of vcl/Forms.h again. No include guard.
#undef VCL_FORM
#undef VCL_ROW
#undef VCL_ITEM
#undef VCL_NODE
#undef VCL_IMAGE
#pragma pop_macro("VCL_FORM")
#pragma pop_macro("VCL_ROW")
#pragma pop_macro("VCL_ITEM")
#pragma pop_macro("VCL_NODE")
#pragma pop_macro("VCL_IMAGE")
