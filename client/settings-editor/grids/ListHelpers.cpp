#include "grids/ListHelpers.h"

#include <algorithm>
#include <array>

#include "grids/GridUtils.h"
#include "model/Indexes.h"
#include "model/ListOrderings.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A count from a list that may be absent.
template <class List>
int CountOf(const List* list)
{
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

AnsiString CountOrEmpty(int value)
{
    return value < 0 ? AnsiString() : IntToStr(value);
}

// The codes under "Securities", then the row to select: the record's, else
// the one current before the fill kept within the new rows.
void FillCodes(TStringGrid& grid, const std::vector<AnsiString>& codes, int recordRow)
{
    const int current = grid.Row();
    const int count = static_cast<int>(codes.size());
    PrepareGridRows(grid, count);
    grid.SetCells(0, 0, Text(TextId::TitleInstruments));
    for (int i = 0; i < count; ++i)
    {
        grid.SetCells(0, i + 1, codes[static_cast<std::size_t>(i)]);
    }
    int row = 0;
    if (count > 0)
    {
        row = recordRow > 0 ? recordRow : std::clamp(current, 1, count);
    }
    grid.SetEditorMode(false);
    grid.FocusCell(0, row);
}

template <class T, class Code>
void FillInstrumentCodes(TStringGrid& grid, const TOwnedList<T>* list, const T* record, Code code)
{
    std::vector<AnsiString> codes;
    int recordRow = -1;
    if (list != nullptr)
    {
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            codes.push_back(code(*(*list)[i]));
            if (record != nullptr && (*list)[i].get() == record)
            {
                recordRow = static_cast<int>(i) + 1;
            }
        }
    }
    FillCodes(grid, codes, recordRow);
}

// The text a record's classes and instruments compare by: the classes as
// one comma text, then the instruments a line each, case ignored.
AnsiString ClassesAndItemsText(const TStrings& classes, const TStrings& items)
{
    return UpperCase(classes.CommaText() + "\r\n" + items.Text());
}

// The characters of a group code, as its input box's key filter takes
// them: Latin letters of either case, digits and "-".
bool GroupCodeCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

} // namespace

// ---------------------------------------------------------------- fillers

void FillMinOrderQuantityGrid(TStringGrid& grid, const TOwnedList<TMinOrderQuantityInSetTime>* list)
{
    PrepareGridRows(grid, CountOf(list));
    SetGridTitles(grid,
                  {Text(TextId::TitleClass), Text(TextId::TitleInstruments), Text(TextId::GridsTitleOrderQuantity),
                   Text(TextId::TitleInterval), Text(TextId::GridsTitleOrdersQuantity)});
    for (int i = 0; i < CountOf(list); ++i)
    {
        const TMinOrderQuantityInSetTime& r = *(*list)[static_cast<std::size_t>(i)];
        const int row = i + 1;
        grid.SetCells(0, row, AnsiString(r.classCode));
        grid.SetCells(1, row, r.security);
        grid.SetCells(2, row, IntToStr(r.quantity));
        grid.SetCells(3, row, CountOrEmpty(r.interval));
        grid.SetCells(4, row, CountOrEmpty(r.count));
        MarkGridRow(grid, row, &r);
    }
}

void FillStringsGrid(TStringGrid& grid, const TStrings* list, const AnsiString& title)
{
    const int count = list == nullptr ? 0 : list->Count();
    PrepareGridRows(grid, count);
    grid.SetCells(0, 0, title);
    for (int i = 0; i < count; ++i)
    {
        grid.SetCells(0, i + 1, list->Strings(i));
    }
}

void FillClassTwoValuesFrame(TClassGridFrame& frame, const TOwnedList<TRestOrdVolumeByAvgTurnover>* list)
{
    TStringGrid& grid = *frame.grid;
    const int count = CountOf(list);
    PrepareGridRows(grid, count);
    if (count == 0)
    {
        for (int col = 0; col < grid.ColCount(); ++col)
        {
            grid.SetCells(col, 0, "");
        }
        grid.SetCells(0, 0, Text(TextId::NoClasses));
        return;
    }
    SetGridTitles(grid, {Text(TextId::GridsTitleLimitClass), Text(TextId::GridsTitleLimitPercent),
                         Text(TextId::GridsTitleAlarmPercent), Text(TextId::GridsTitleValuationClass)});
    for (int i = 0; i < count; ++i)
    {
        const TRestOrdVolumeByAvgTurnover& r = *(*list)[static_cast<std::size_t>(i)];
        const int row = i + 1;
        grid.SetCells(0, row, r.classes.CommaText());
        grid.SetCells(1, row, FloatToStrOrEmpty(r.first));
        grid.SetCells(2, row, FloatToStrOrEmpty(r.second));
        grid.SetCells(3, row, AnsiString(r.code));
    }
}

void FillInstrumentsGrid(TStringGrid& grid, const TOwnedList<TAllowedSecurity>* list, const TAllowedSecurity* record)
{
    FillInstrumentCodes(grid, list, record, [](const TAllowedSecurity& r) { return r.classCode; });
}

void FillInstrumentsGrid(TStringGrid& grid, const TOwnedList<TSecuritySideTermAndClassCodes>* list,
                         const TSecuritySideTermAndClassCodes* record)
{
    FillInstrumentCodes(grid, list, record, [](const TSecuritySideTermAndClassCodes& r) { return r.security; });
}

void FillTwoColumnGrid(TStringGrid& grid, const TOwnedList<TBoardTag>* list, bool selectRow,
                       const AnsiString& secondTitle, const AnsiString& firstTitle)
{
    const int count = CountOf(list);
    PrepareGridRows(grid, count);
    SetGridTitles(grid, {firstTitle, secondTitle});
    for (int i = 0; i < count; ++i)
    {
        const TBoardTag& r = *(*list)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, r.key);
        grid.SetCells(1, i + 1, r.value);
    }
    if (selectRow)
    {
        grid.FocusCell(0, count > 0 ? 1 : 0);
    }
    else
    {
        grid.FocusCell(0, grid.Row());
    }
}

void SetCreditLagFutPriceTitles(TStringGrid& grid)
{
    grid.SetFixedCols(0);
    SetGridTitles(grid, {Text(TextId::GridsTitleFutInstrument), Text(TextId::GridsTitleLimitingPrice)});
}

// ------------------------------------------------------------ grid contents

void GridColumnToList(const TStringGrid& grid, TStrings* list)
{
    if (list == nullptr)
    {
        return;
    }
    list->Clear();
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        list->Add(grid.Cells(0, row));
    }
}

void ShowTabSheet(TTabSheet& sheet, bool visible)
{
    sheet.SetTabVisible(visible);
    SetControlEnabled(sheet, visible, true);
}

// ----------------------------------------------------------- list records

std::unique_ptr<TMaxSettleDateByAssetType> NewClassListEntry()
{
    auto entry = std::make_unique<TMaxSettleDateByAssetType>();
    entry->assetType = 0;
    entry->side = 0;
    entry->days = 0;
    return entry;
}

int CompareClassListEntries(const TMaxSettleDateByAssetType* a, const TMaxSettleDateByAssetType* b)
{
    const int byClasses = CompareStr(a->classes.Text(), b->classes.Text());
    if (byClasses != 0)
    {
        return byClasses < 0 ? -1 : 1;
    }
    const std::array<int, 3> left = {a->assetType, a->side, a->days};
    const std::array<int, 3> right = {b->assetType, b->side, b->days};
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        if (left[i] != right[i])
        {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

int CompareFirstString(const TBoardTag* a, const TBoardTag* b)
{
    return CompareLocale(a->key, b->key, true);
}

int CompareFirstString(const TTwoStringsItem* a, const TTwoStringsItem* b)
{
    return CompareLocale(a->key, b->key, true);
}

TRestOrdVolumeByAvgTurnover* FindEntryByClassesAndText(const TOwnedList<TRestOrdVolumeByAvgTurnover>& list,
                                                       const AnsiString& classes, const AnsiString& items)
{
    if (classes.empty() && items.empty())
    {
        return nullptr;
    }
    TStringList givenClasses;
    TStringList givenItems;
    SplitToStringList(givenClasses, classes, ",", false);
    SplitToStringList(givenItems, items, ",", false);
    const AnsiString given = ClassesAndItemsText(givenClasses, givenItems);
    for (const auto& entry : list)
    {
        if (ClassesAndItemsText(entry->classes, entry->instruments) == given)
        {
            return entry.get();
        }
    }
    return nullptr;
}

void RemoveClientsFromTemplate(TOptDealer& dealer, const AnsiString& code, const TStrings& clients)
{
    const auto remove = [&clients](TStrings& from)
    {
        for (int i = 0; i < clients.Count(); ++i)
        {
            const int at = from.IndexOf(clients.Strings(i));
            if (at >= 0)
            {
                from.Delete(at);
            }
        }
    };
    if (dealer.FastTemplateGeneral)
    {
        TDEClient* general = dealer.FastTemplateGeneral->FindByCode(code);
        if (general != nullptr && AnsiString(general->Code) == code && general->Clients)
        {
            remove(*general->Clients);
        }
    }
    if (dealer.FastTemplateComisScale)
    {
        TClientCommissionScale* scale = dealer.FastTemplateComisScale->FindByCode(code);
        if (scale != nullptr && AnsiString(scale->code) == code)
        {
            remove(scale->clients);
        }
    }
}

AnsiString ListNamesContaining(const TOwnedList<TCodeList>& list, const AnsiString& value)
{
    AnsiString names;
    for (const auto& entry : list)
    {
        if (entry->list.IndexOf(value) >= 0)
        {
            names += (names.empty() ? "" : ", ") + entry->code;
        }
    }
    return "\"" + names + "\"";
}

// ------------------------------------------------------------- codes, nodes

int SoftModeNodeIndex(int nodeIndex, int softMode)
{
    static constexpr std::array<std::pair<int, int>, 4> kTwins = {{{19, 31}, {24, 32}, {27, 33}, {29, 34}}};
    for (const auto& [hard, soft] : kTwins)
    {
        if (nodeIndex == hard)
        {
            return softMode == 0 ? hard : softMode == 1 ? soft : -1;
        }
    }
    return 0;
}

bool IsValidGroupCode(const AnsiString& code)
{
    return code.size() <= 12 && std::all_of(code.begin(), code.end(), GroupCodeCharacter);
}

} // namespace scrivel
