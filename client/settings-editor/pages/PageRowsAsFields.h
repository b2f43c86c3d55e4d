// Included in a page's class just before its rows (its .def): each
// component row declares the page's field of the row's class and name, so
// a component is named once, in its row; with them the page's published
// table and LoadParts, which the page's constructor runs first (both made by
// PageParts.h: the components loaded from the rows, and the frames of a page
// that takes them by name placed).
// PageRowsEnd.h after the rows puts the row macros of vcl/Forms.h back. No
// include guard: a class includes it once, for its row file.
static const vcl::PublishedTable& Published();
void LoadParts();
#include "pages/PageRowsBegin.h"
#define VCL_ROW(cls, name, ...) ::vcl::cls* name = nullptr;
