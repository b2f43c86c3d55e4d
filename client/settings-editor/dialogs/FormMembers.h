// The component fields and event handlers of a dialog, declared in its
// class from the dialog's fields file: the one list its published table
// (dialogs/FormPublished.h) is made from as well, so a control is named
// once in code. Included in the class body, after
//
//   #define FORM_FIELDS "dialogs/SessionPeriodFields.def"
//
// which it undefines again. A fields file has a row per component,
// FORM_FIELD(type, name), and then a row per handler,
// FORM_HANDLER(name, (parameters)). No include guard.

#define FORM_FIELD(type, name) type* name = nullptr;
#define FORM_HANDLER(name, parameters) void name parameters;
#include FORM_FIELDS
#undef FORM_FIELD
#undef FORM_HANDLER
#undef FORM_FIELDS
