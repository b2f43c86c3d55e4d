// Included in a frame's class whose base declares some of the controls its
// rows place (so that the class declares its own fields itself), just
// before its rows: each handler row that names its event type declares the
// frame's handler of that signature, as FrameRowsAsFields.h does; the
// component rows declare nothing. RowsEnd.h after the rows. No include
// guard.
#include "frames/RowsBegin.h"
#define VCL_ROW(...)
#undef FRAME_HANDLER
#define FRAME_HANDLER(name, ...) __VA_OPT__(::scrivel::FrameHandlerOf<::vcl::__VA_ARGS__> name;)
