// Included in a page's placed callback of PlacePageFrames (whose parameters
// are name and frame) just before its frame rows (its <Page>Frames.def,
// which undefines PAGE_FRAME at its end): each row's frame is taken by the
// page's member of the row's instance name (TakeFrameNamed). No include
// guard.
#undef PAGE_FRAME
#define PAGE_FRAME(cls, instance, place, left, top, width, height) TakeFrameNamed(name, #instance, instance, frame);
