// The host-bound frames that link limit kinds ("T" and a number; a cell
// may hold several, separated by commas) to classes or instruments, and to
// settle codes. The main window fills them and, when an instance is left,
// reads them back with the checks of frames/FrameChecks.h.
#pragma once

#include "frames/GridFrame.h"
#include "vcl/Buttons.h"

namespace scrivel
{

class TLimitKindFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/lists/LimitKindMembers.def"
#include "frames/RowsEnd.h"

    // The titles of the grid's columns.
    virtual std::vector<AnsiString> Titles() const = 0;

protected:
    explicit TLimitKindFrame(vcl::TComponent* owner);
    void Bind(TInsertKey insert);
    // Whether column 1 is checked against the host's classes.
    virtual bool ChecksClasses() const = 0;
    virtual bool AddRow() = 0;
};

// ClassKeys (the key-kind flag): column 1 holds classes (true, checked
// against the host's) or instruments; the main window sets it.
class TfrmLimitKindAndClasses : public TLimitKindFrame
{
public:
    explicit TfrmLimitKindAndClasses(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
    std::vector<AnsiString> Titles() const override;

protected:
    bool ChecksClasses() const override { return ClassKeys; }
    bool AddRow() override;
};

class TfrmLimitKindAndClassesAndSettleCodes : public TLimitKindFrame
{
public:
    explicit TfrmLimitKindAndClassesAndSettleCodes(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
    std::vector<AnsiString> Titles() const override;

protected:
    bool ChecksClasses() const override { return true; }
    bool AddRow() override;
};

} // namespace scrivel
