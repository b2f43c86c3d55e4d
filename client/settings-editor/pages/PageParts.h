// What a page's rows make of it, written once for every page: the array of
// its component rows, its published table (the components of its rows and
// the handlers of its handler rows) and its LoadParts (declared with the
// component fields, PageRowsAsFields.h), which loads the components from
// their rows. Included once in the page's source, after its includes, once
// the page has named its class and rows:
//
//   #define PAGE_CLASS TUsersPage
//   #define PAGE_ROWS "pages/clients/UsersPage.def"
//   #define PAGE_HANDLERS "pages/clients/UsersPageHandlers.def"
//   #define PAGE_FRAMES_BY_NAME "pages/clients/UsersPageFrames.def"
//   #include "pages/PageParts.h"
//
// PAGE_HANDLERS where the page has handler rows. With PAGE_FRAMES_BY_NAME,
// LoadParts then makes the grid frames of the page's frame rows, each taken
// by the page's member of the row's instance name (PageFramesAsTaken.h);
// with PAGE_FRAMES instead, the rows are the places of kPageFramePlaces,
// which the page hands to PlacePageFrames itself. The macros are undefined
// at the end. No include guard.

#include "pages/PageFrames.h"
#include "vcl/Forms.h"

namespace scrivel
{

namespace
{

const ::vcl::FormRow kPageRows[] = {
#include PAGE_ROWS
};

// The rows' file name alone, for the loader's error texts.
constexpr const char* PageRowsFile(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/')
            name = c + 1;
    return name;
}

#ifdef PAGE_FRAMES
const TPageFramePlace kPageFramePlaces[] = {
#include "pages/PageFramesAsPlaces.h"
#include PAGE_FRAMES
};
#endif

} // namespace

VCL_PUBLISH_BEGIN(PAGE_CLASS)
#include "pages/PageRowsAsPublished.h"
#include PAGE_ROWS
#include "pages/PageRowsEnd.h"
VCL_HANDLER_LIST
#ifdef PAGE_HANDLERS
#include "pages/PageHandlersAsPublished.h"
#include PAGE_HANDLERS
#include "pages/PageHandlersEnd.h"
#endif
VCL_PUBLISH_END()

void PAGE_CLASS::LoadParts()
{
    LoadFrame(::vcl::Definition(PageRowsFile(PAGE_ROWS), kPageRows), Published());
#ifdef PAGE_FRAMES_BY_NAME
    static const TPageFramePlace places[] = {
#include "pages/PageFramesAsPlaces.h"
#include PAGE_FRAMES_BY_NAME
    };
    PlacePageFrames(*this, places,
                    [this](const ::vcl::AnsiString& name, TGridFrame* frame)
                    {
#include "pages/PageFramesAsTaken.h"
#include PAGE_FRAMES_BY_NAME
                    });
#endif
}

} // namespace scrivel

#undef PAGE_CLASS
#undef PAGE_ROWS
#undef PAGE_HANDLERS
#undef PAGE_FRAMES_BY_NAME
#undef PAGE_FRAMES
