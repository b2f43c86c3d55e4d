// The published table of a dialog from its fields file (see
// dialogs/FormMembers.h) and, with ROWS_FILE, its ClassRows from its rows
// file (grids/ClassRowsOf.h), inside namespace scrivel, before the class's
// constructor:
//
//   #define FORM_CLASS TformInputSessionPeriod
//   #define FORM_FIELDS "dialogs/SessionPeriodFields.def"
//   #define ROWS_FILE "dialogs/SessionPeriod.def"
//   #include "dialogs/FormPublished.h"
//
// The macros are undefined at the end. No include guard.

VCL_PUBLISH_BEGIN(FORM_CLASS)
#define FORM_FIELD(type, name) VCL_FIELD(name)
#define FORM_HANDLER(name, parameters)
#include FORM_FIELDS
#undef FORM_FIELD
#undef FORM_HANDLER
VCL_HANDLER_LIST
#define FORM_FIELD(type, name)
#define FORM_HANDLER(name, parameters) VCL_HANDLER(name)
#include FORM_FIELDS
#undef FORM_FIELD
#undef FORM_HANDLER
VCL_PUBLISH_END()

#ifdef ROWS_FILE
#define ROWS_CLASS FORM_CLASS
#include "grids/ClassRowsOf.h"
#endif

#undef FORM_CLASS
#undef FORM_FIELDS
