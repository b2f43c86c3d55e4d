// Included in a frame's VCL_PUBLISH_BEGIN table after its rows published as
// fields (FrameRowsAsPublished.h), just before its rows again: each
// FRAME_HANDLER row publishes the frame's handler of the row's name, the
// handlers its rows' events name. RowsEnd.h after the rows. No include
// guard.
VCL_HANDLER_LIST
#undef VCL_ROW
#undef FRAME_HANDLER
#define VCL_ROW(...)
#define FRAME_HANDLER(name, ...) VCL_HANDLER(name)
