// The base of a page that edits the settings model: the frame the editing
// window makes on a sheet (MountPage) and binds to the model it shows. A
// page whose binding does more than keep the model declares its own Bind,
// which keeps it too.
#pragma once

#include "model/DealerEditorTypes.h"
#include "vcl/Forms.h"

namespace scrivel
{

class TSettingsPage : public vcl::TFrame
{
public:
    using vcl::TFrame::TFrame;

    void Bind(TOptDealer& model) { model_ = &model; }

protected:
    // The model the page edits, null until the page is bound.
    TOptDealer* model_ = nullptr;
};

} // namespace scrivel
