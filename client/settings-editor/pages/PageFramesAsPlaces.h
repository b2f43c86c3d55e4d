// Included in a page's array of TPageFramePlace just before its frame rows
// (its <Page>Frames.def, which undefines PAGE_FRAME at its end): each row
// becomes the place of its frame. No include guard.
#undef PAGE_FRAME
#define PAGE_FRAME(cls, instance, place, left, top, width, height) {#instance, #place, left, top, width, height},
