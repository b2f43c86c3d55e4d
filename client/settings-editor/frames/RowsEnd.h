// Closes the rows opened through RowsBegin.h: the row macros of vcl/Forms.h
// again, and a frame's handler rows nothing, as in its form's rows (each
// pop gives the macro back the definition it had, or none). No include
// guard.
#pragma pop_macro("VCL_FORM")
#pragma pop_macro("VCL_ROW")
#pragma pop_macro("VCL_ITEM")
#pragma pop_macro("VCL_NODE")
#pragma pop_macro("VCL_IMAGE")
#pragma pop_macro("FRAME_HANDLER")
#pragma pop_macro("FRAME_FIELD")
