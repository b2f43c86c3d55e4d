// Closes the handler rows opened by PageHandlersAsMembers.h or
// PageHandlersAsPublished.h. No include guard.
#undef PAGE_HANDLER
#undef PAGE_HANDLER_Notify
#undef PAGE_HANDLER_KeyPress
#undef PAGE_HANDLER_KeyDown
#undef PAGE_HANDLER_SelectCell
#undef PAGE_HANDLER_SetEditText
