// Included in a frame's VCL_PUBLISH_BEGIN table just before its rows (its
// .def): each component row publishes the frame's field of the row's name.
// FrameHandlersAsPublished.h and the rows again then publish its handlers,
// RowsEnd.h closes. No include guard.
#include "frames/RowsBegin.h"
#define VCL_ROW(cls, name, ...) VCL_FIELD(name)
