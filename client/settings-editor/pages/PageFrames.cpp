/*
 * Builds a page's embedded grid frames from a table of places, in table order, and hands each
 * finished frame to the page's callback.
 */
#include "pages/PageFrames.h"

#include "frames/GridFrame.h"
#include "frames/Instances.h"

namespace scrivel
{

void PlacePageFrames(vcl::TFrame& page, const TPageFramePlace* places, std::size_t count,
                     const std::function<void(const AnsiString& instance, TGridFrame* frame)>& placed)
{
    // Frames are made by class name.
    RegisterFrameClasses();
    for (std::size_t i = 0; i < count; ++i)
    {
        const TPageFramePlace& p = places[i];
        const TFrameInstance* row = FindFrameInstance(p.instance);
        // Null both when the page has no such component and when it is not a windowed control;
        // either way only this place is skipped.
        auto* parent = dynamic_cast<vcl::TWinControl*>(page.FindComponent(p.place));
        TGridFrame* frame = row != nullptr && parent != nullptr ? CreateFrameInstance(*row, &page) : nullptr;
        if (frame == nullptr)
            continue;
        frame->SetParent(parent);
        frame->SetBounds(p.left, p.top, p.width, p.height);
        // Called once parent and bounds are set; an empty callback is allowed.
        if (placed)
            placed(p.instance, frame);
    }
}

} // namespace scrivel
