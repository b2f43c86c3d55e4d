// How the editing window puts a page on its sheet: the page made owned by
// the sheet and filling it, bound to what it edits, then filled by its
// loader, so that it shows the model from the start.
#pragma once

#include <functional>
#include <utility>

#include "vcl/Controls.h"

namespace scrivel
{

// fill is the page's loader (a member function or a callable taking the
// page); bind are the arguments of the page's Bind.
template <class Page, class Fill, class... BindArgs>
Page* MountPage(vcl::TWinControl* sheet, Fill&& fill, BindArgs&&... bind)
{
    auto* page = new Page(sheet);
    page->SetParent(sheet);
    page->SetAlign(vcl::alClient);
    page->Bind(std::forward<BindArgs>(bind)...);
    std::invoke(std::forward<Fill>(fill), *page);
    return page;
}

} // namespace scrivel
