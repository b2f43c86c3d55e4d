// Included in a frame's class just before its rows (its .def): each
// component row declares the frame's field of the row's class and name, so
// that a component is named once, in its row; a family's base declares the
// controls its members' rows share from FRAME_FIELD rows of its own. Each
// handler row that names its event type (FRAME_HANDLER(name, TNotifyEvent))
// declares the frame's handler of that signature; a handler row without
// one names a handler the class or its base declares itself. RowsEnd.h
// after the rows. No include guard.
#include "frames/RowsBegin.h"
#define VCL_ROW(cls, name, ...) ::vcl::cls* name = nullptr;
#undef FRAME_FIELD
#define FRAME_FIELD(cls, name) ::vcl::cls* name = nullptr;
#undef FRAME_HANDLER
#define FRAME_HANDLER(name, ...) __VA_OPT__(::scrivel::FrameHandlerOf<::vcl::__VA_ARGS__> name;)
