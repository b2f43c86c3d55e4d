// What a frame class's rows make of it, written once for every frame: the
// definition its constructor loads (LoadRows) and its published table (the
// components of its rows, then the handlers of its FRAME_HANDLER rows).
// Included in the frame's source inside namespace scrivel, once the frame
// has named its class and rows, before its constructor:
//
//   #define FRAME_CLASS TfrmTagWithMemo
//   #define FRAME_ROWS "frames/lists/TagWithMemo.def"
//   #include "frames/FrameOutline.h"
//
// FRAME_OWN_TABLE where the class writes its published table itself (its
// fields and handlers by the groups its family shares). The macros are
// undefined at the end. No include guard.

#define ROWS_CLASS FRAME_CLASS
#define ROWS_FILE FRAME_ROWS
#include "grids/ClassRowsOf.h"

#ifndef FRAME_OWN_TABLE
VCL_PUBLISH_BEGIN(FRAME_CLASS)
#include "frames/FrameRowsAsPublished.h"
#include FRAME_ROWS
#include "frames/FrameHandlersAsPublished.h"
#include FRAME_ROWS
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()
#endif

#undef FRAME_CLASS
#undef FRAME_ROWS
#undef FRAME_OWN_TABLE
