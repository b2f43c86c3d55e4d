// The rules of PageGrids.h that pages of different rooms share: the checks
// of a typed client code, the taking over of a one-column class grid into
// its list and of the position-limits frame into its records.
#include "pages/PageGrids.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/ListMemoHelpers.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "host/HostServices.h"
#include "model/CodeValidators.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "text/DealerEditorDefs.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// ";" cuts a line of the file, "=" splits key from value, "," the pair,
// "[" and "]" make a section name; control characters end or break a line.
bool BreaksFileLine(const AnsiString& code)
{
    for (const char c : code)
    {
        if (static_cast<unsigned char>(c) < ' ' || c == ';' || c == '=' || c == ',' || c == '[' || c == ']')
            return true;
    }
    return false;
}

} // namespace

AnsiString SubstitutionCodeProblem(const AnsiString& code, bool account, char delimiter)
{
    AnsiString reason;
    const bool valid =
        account ? ValidateTrdAcc(code, false, delimiter, reason) : ValidateClientCode(code, delimiter, reason);
    if (code.empty() || code.size() > 12)
        return reason;
    if (BreaksFileLine(code))
        return Text(account ? TextId::TrdAccDelimiter : TextId::ClientCodeDelimiter);
    return valid ? AnsiString() : reason;
}

AnsiString CodeCharactersProblem(const AnsiString& code, char delimiter)
{
    if (BreaksFileLine(code) || (delimiter != 0 && code.find(delimiter) != AnsiString::npos))
        return Text(TextId::ClientCodeDelimiter);
    if (code.find(' ') != AnsiString::npos)
        return Text(TextId::ClientCodeBlank);
    return {};
}

AnsiString AskNewClientCode(const AnsiString& prompt)
{
    const char delimiter = QueryCharDelimiter();
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), prompt, "", delimiter, code);
    code = Trim(code);
    if (code.empty())
        return code;
    const AnsiString problem = CodeCharactersProblem(code, delimiter);
    if (problem.empty())
        return code;
    ShowMessage(problem);
    return {};
}

int RepeatedGridCode(const TStringGrid& grid, const TStrings& held, std::vector<AnsiString>& codes)
{
    codes.clear();
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        const auto seen = std::count(codes.begin(), codes.end(), code);
        int heldTimes = 0;
        for (int i = 0; i < held.Count(); ++i)
            heldTimes += Trim(held.Strings(i)) == code ? 1 : 0;
        if (seen > 0 && seen >= heldTimes)
            return r;
        codes.push_back(code);
    }
    return -1;
}

bool TakeClassGrid(TStringGrid& grid, TStringList& list, TClassGridRule rule)
{
    const bool rows = HasDataRows(grid);
    if (rule == TClassGridRule::C1 || rule == TClassGridRule::C2)
    {
        std::vector<AnsiString> values;
        if (const int r = RepeatedGridCode(grid, list, values); r >= 1)
        {
            ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, r)));
            FocusGridCell(grid, 0, r);
            return false;
        }
        list.Clear();
        for (const AnsiString& value : values)
            list.Add(value);
        return true;
    }
    if (rule == TClassGridRule::C4)
    {
        std::unique_ptr<TStringList> taken;
        GridColumnToStrings(grid, taken);
        list.Clear();
        for (int i = 0; i < taken->Count(); ++i)
            list.Add(taken->Strings(i));
        return true;
    }
    list.Clear();
    for (int r = 1; rows && r < grid.RowCount(); ++r)
        list.Add(grid.Cells(0, r));
    FillStringsGrid(grid, &list, Text(TextId::FramesTitleClasses));
    return true;
}

bool TakeMaxPositionLimits(TfrmMaxPositionLimit& frame, TOwnedList<TMaxPositionLimit>& list,
                           const std::function<void()>& selectNode)
{
    TStringGrid& grid = *frame.strGrid;
    const bool rows = grid.FixedRows() > 0;
    // Each refusal: the page's node selected again, the message, and the
    // offending cell opened; the list as it was.
    const auto refuse = [&](const AnsiString& message, int col, int row)
    {
        selectNode();
        ShowMessage(message);
        PutOnBadCell(grid, col, row);
        return false;
    };
    const int empty = FirstFailingRow(grid, 0, true, [](const AnsiString& text) { return !text.empty(); });
    if (empty >= 1)
        return refuse(Text(TextId::OnlyNonEmpty), 0, empty);
    AnsiString repeated;
    const int repeatedRow = rows ? FindRepeatedListEntry(grid, 0, true, repeated) : -1;
    if (repeatedRow > 0)
        return refuse(Text(TextId::VolumePositionLimitsExist) + "\"" + repeated + "\"", 0, repeatedRow);
    for (const auto& column : {std::pair{1, TextId::FramesBadLongLimit}, std::pair{2, TextId::FramesBadShortLimit}})
    {
        const int bad = FirstFailingRow(grid, column.first, false,
                                        [](const AnsiString& text)
                                        {
                                            std::int64_t value = 0;
                                            return ReadInt64(text, value);
                                        });
        if (bad >= 1)
            return refuse(Text(column.second) + " " + grid.Cells(column.first, bad), column.first, bad);
    }
    TOwnedList<TMaxPositionLimit> taken;
    for (int r = 1; rows && r < grid.RowCount(); ++r)
    {
        const AnsiString instruments = SemicolonsAsCommas(grid.Cells(0, r));
        if (Trim(instruments).empty())
            continue;
        auto record = std::make_unique<TMaxPositionLimit>();
        CommaItems(instruments, record->instruments);
        std::int64_t value = 0;
        record->longLimit = ReadInt64(Trim(grid.Cells(1, r)), value) ? value : -1;
        record->shortLimit = ReadInt64(Trim(grid.Cells(2, r)), value) ? value : -1;
        AddRecord(taken, std::move(record));
    }
    SortRecords(taken, [](const TMaxPositionLimit* a, const TMaxPositionLimit* b)
                { return JoinStringsWith(a->instruments, ", ").compare(JoinStringsWith(b->instruments, ", ")); });
    list = std::move(taken);
    const int row = grid.Row();
    const int col = grid.Col();
    frame.Fill(&list);
    if (row >= 1 && row < grid.RowCount())
        grid.FocusCell(col, row);
    return true;
}

} // namespace scrivel
