// The library chooser, the editor's first window: the server's dealer
// libraries, opened one at a time for editing or for viewing in a main
// window made afresh for each. It keeps the rights the host gave (bit 1
// view, bit 2 edit); they only shape the buttons, the server checks its
// own.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

class TformDealerLibs : public vcl::TForm
{
public:
    explicit TformDealerLibs(vcl::TComponent* owner);
    ~TformDealerLibs() override;
    static const vcl::PublishedTable& Published();

    int Rights() const { return rights_; }
    void SetRights(int rights) { rights_ = rights; }

#define FORM_FIELDS "shell/DealerLibsFields.def"
#include "dialogs/FormMembers.h"

    // Opens the selected library, for viewing only or for editing: asks the
    // host for its settings file (which also tries to hold it for this
    // user), runs the main window's session on it and destroys the window
    // again.
    void OpenLibrary(bool viewOnly);

private:
    int rights_ = 0;
};

} // namespace scrivel
