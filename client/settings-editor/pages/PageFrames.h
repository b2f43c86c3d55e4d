// The grid frames a page embeds: each made from its row of
// frames/Instances.def and put on the page's control of the given name,
// at the given bounds. The rows of a page are its <Page>Frames.def.
#pragma once

#include <cstddef>
#include <functional>

#include "frames/GridFrame.h"
#include "vcl/Forms.h"

namespace scrivel
{

struct TPageFramePlace
{
    const char* instance;
    const char* place;
    int left, top, width, height;
};

// What a page does with each frame made for its places.
using TPagePlaced = std::function<void(const AnsiString& instance, TGridFrame* frame)>;

// Makes the frames of the places on the page; placed gets each frame made
// with its instance name. A place whose instance row or parent control is
// missing stays empty.
void PlacePageFrames(vcl::TFrame& page, const TPageFramePlace* places, std::size_t count, const TPagePlaced& placed);

template <std::size_t N>
void PlacePageFrames(vcl::TFrame& page, const TPageFramePlace (&places)[N], const TPagePlaced& placed)
{
    PlacePageFrames(page, places, N, placed);
}

// For a page's placed callback: the frame made for the place of the
// instance named, taken by the page's member of that instance when the
// names match (null when the frame is of another class). A page that keeps
// each frame in the member its row names passes its rows through it
// (PageFramesAsTaken.h).
template <class Frame>
void TakeFrameNamed(const AnsiString& name, const char* instance, Frame*& member, TGridFrame* frame)
{
    if (name == instance)
        member = dynamic_cast<Frame*>(frame);
}

} // namespace scrivel
