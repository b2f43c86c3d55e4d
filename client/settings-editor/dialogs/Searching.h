// The shared search dialog: a value looked for in a field of a list's
// records or in a grid column, forward or backward from the last match.
// The editor makes the one instance when it opens and keeps it as long as
// the library chooser; after each match it shows, the main window calls
// SearchList again, so the dialog comes back until it is closed.
#pragma once

#include <variant>

#include "text/DealerEditorUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// A search value: a text (searched exactly, as a part or as a beginning)
// or an integer (searched exactly).
using TSearchValue = std::variant<AnsiString, int>;

class TformSearching : public vcl::TForm
{
public:
    explicit TformSearching(vcl::TComponent* owner);
    ~TformSearching() override;
    static const vcl::PublishedTable& Published();

#define FORM_FIELDS "dialogs/SearchingFields.def"
#include "dialogs/FormMembers.h"

    // The index of the record found, -1 when the dialog was closed (or no
    // field function is given).
    int SetupListSearch(vcl::TList& list, const TRecordField& field, const TSearchValue& start,
                        const AnsiString& title);
    // Goes on from the last match of the list search.
    int SearchList();
    // The row found, -1 when closed or no grid is given.
    int SetupGridSearch(vcl::TStringGrid* grid, int col, const AnsiString& start, const AnsiString& title);

private:
    void Prepare(const AnsiString& title);
    int SearchGrid();

    vcl::TList* list_ = nullptr;
    TRecordField field_;
    TSearchValue value_;
    vcl::TStringGrid* grid_ = nullptr;
    int col_ = 0;
    AnsiString lastText_;
    int lastInteger_ = 0;
    int position_ = -1;
    // Whether the grid search has found a row since it was set up.
    bool matched_ = false;
};

// The editor's instance, null before it is made.
TformSearching* SearchingDialog();

} // namespace scrivel
