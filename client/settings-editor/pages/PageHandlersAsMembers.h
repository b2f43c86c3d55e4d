// Included in a page's class just before its handler rows (its
// <Page>Handlers.def): each row declares the page's event handler of the
// row's name with the signature of the row's kind of event, so that a
// handler is declared and published from one row. PageHandlersEnd.h after
// the rows. No include guard: a class includes it once for each of its
// handler files.
#undef PAGE_HANDLER
#define PAGE_HANDLER(kind, name) PAGE_HANDLER_##kind(name);
#define PAGE_HANDLER_Notify(name) void name(vcl::TObject* sender)
#define PAGE_HANDLER_KeyPress(name) void name(vcl::TObject* sender, char& key)
#define PAGE_HANDLER_KeyDown(name) void name(vcl::TObject* sender, WORD& key, vcl::TShiftState shift)
#define PAGE_HANDLER_SelectCell(name) void name(vcl::TObject* sender, int col, int row, bool& canSelect)
#define PAGE_HANDLER_SetEditText(name) void name(vcl::TObject* sender, int col, int row, const vcl::AnsiString& value)
