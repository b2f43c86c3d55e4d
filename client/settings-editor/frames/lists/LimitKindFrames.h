// The host-bound frames that link limit kinds ("T" and a number; a cell
// may hold several, separated by commas) to classes or instruments, and to
// settle codes. The main window fills them and, when an instance is left,
// reads them back with the checks of frames/FrameChecks.h.
#pragma once

#include "frames/GridFrame.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// A member's row of LimitKindColumns.def.
struct TLimitKindMember
{
    enum class TKeyColumn
    {
        ByKeyKind,
        Classes,
    };
    TInsertKey insert;
    TKeyColumn keyColumn;
    bool settleCodes;
};

class TLimitKindFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/lists/LimitKindMembers.def"
#include "frames/RowsEnd.h"

    // The titles of the grid's columns.
    std::vector<AnsiString> Titles() const;

protected:
    TLimitKindFrame(vcl::TComponent* owner, const TLimitKindMember& member);
    void Bind();

private:
    // Whether column 1 is checked against the host's classes.
    bool ChecksClasses() const;
    bool AddRow();

    TLimitKindMember member_;
};

// ClassKeys (the key-kind flag) of a member whose column 1 goes by the key
// kind: classes (true, checked against the host's) or instruments; the
// main window sets it.
#define LIMIT_KIND_MEMBER(cls, ...)                                                                                    \
    class cls : public TLimitKindFrame                                                                                 \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit cls(vcl::TComponent* owner);                                                                          \
        static const vcl::PublishedTable& Published();                                                                 \
    };
#include "frames/lists/LimitKindColumns.def"

} // namespace scrivel
