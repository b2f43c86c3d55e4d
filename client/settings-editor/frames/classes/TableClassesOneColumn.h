// The one-column class list: a setting that is a plain list of class codes
// (and, by instance, REPO class sets or groups of instruments). Codes are
// never typed: Add obtains them by the instance's Tag, Delete removes them,
// and leaving the frame checks every code; a self-bound instance then
// writes the grid back into its string list. Host-bound instances are
// filled and read back by the main window.
#pragma once

#include <vector>

#include "frames/GridFrame.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

struct TDEGroupsOfInstrumentsItem;

class TfrmTableClassesOneColumn : public TGridFrame
{
public:
    explicit TfrmTableClassesOneColumn(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

    // The list takes the height its place gives, the buttons under it, so
    // the frame fits a place lower than its design.
    void SetBounds(int left, int top, int width, int height) override;

#include "frames/FrameRowsAsFields.h"
#include "frames/classes/TableClassesOneColumn.def"
#include "frames/RowsEnd.h"

    // Keeps both references (either may be null: no groups, or a
    // host-bound grid); an empty title is "Классы" / "Classes". The title
    // goes into the grid's Hint and row 0; the grid shows the list's codes.
    // The caller keeps both lists alive while the frame is bound.
    void SetDataAndRefill(const TOwnedList<TDEGroupsOfInstrumentsItem>* groups, vcl::TStringList* list,
                          const AnsiString& title = AnsiString());
    vcl::TStringList* BoundList() const { return list_; }
    // A host-bound grid: the list the page fills it from and takes it back
    // into (FillHostClassGrid). A code either list holds passes the exit
    // check as read.
    void SetHeldList(const vcl::TStrings* list)
    {
        held_ = list;
    }

private:
    // The code Add obtains by the Tag; empty: nothing to add.
    AnsiString ObtainCode();
    bool CodeAccepted(const AnsiString& code) const;

    const TOwnedList<TDEGroupsOfInstrumentsItem>* groups_ = nullptr;
    vcl::TStringList* list_ = nullptr;
    const vcl::TStrings* held_ = nullptr;
};

// A host-bound grid of classes filled from the list the page holds
// (FillStringsGrid); a one-column class frame the grid belongs to keeps the
// list for its exit check.
void FillHostClassGrid(vcl::TStringGrid& grid, const vcl::TStrings* list, const AnsiString& title);

// How the main window binds a placement (rows of OneColumnBindings.def).
enum class TOneColumnScope
{
    Host,
    Global,
    Client,
    Template,
};

struct TOneColumnBinding
{
    const char* name;
    TOneColumnScope scope;
    bool groups;
    // The title's text; Count for the default title.
    int title;
    const char* captionRu;
    const char* captionEn;
    bool ownHandlers;

    // The label beside the frame in the build's language, code page 1251,
    // lines separated by "\n".
    AnsiString Caption() const;
    AnsiString Title() const;
};

const std::vector<TOneColumnBinding>& OneColumnBindings();
// Null for a name the table does not hold.
const TOneColumnBinding* FindOneColumnBinding(const AnsiString& name);
// Binds a self-bound placement by its row: its title, the groups where the
// row allows them, and the list (null when no owner is selected). A
// host-bound placement is left to the main window.
void BindOneColumnFrame(TfrmTableClassesOneColumn& frame, const TOwnedList<TDEGroupsOfInstrumentsItem>* groups,
                        vcl::TStringList* list);

} // namespace scrivel
