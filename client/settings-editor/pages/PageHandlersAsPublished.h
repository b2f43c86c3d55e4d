// Included in a page's VCL_PUBLISH_BEGIN table after VCL_HANDLER_LIST, just
// before its handler rows (its <Page>Handlers.def): each row publishes the
// page's handler of the row's name (declared through
// PageHandlersAsMembers.h). PageHandlersEnd.h after the rows. No include
// guard.
#undef PAGE_HANDLER
#define PAGE_HANDLER(kind, name) VCL_HANDLER(name)
