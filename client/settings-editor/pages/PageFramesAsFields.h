// Included in a page's class just before its frame rows (its
// <Page>Frames.def, which undefines PAGE_FRAME at its end): each row
// declares the page's member of the row's instance name, of the row's
// class, null until the frame is made (PageFramesAsTaken.h), so that a frame
// the page holds is named once, in its row; the row's class needs no
// declaration before it. No include guard.
#undef PAGE_FRAME
#define PAGE_FRAME(cls, instance, place, left, top, width, height) class cls* instance = nullptr;
