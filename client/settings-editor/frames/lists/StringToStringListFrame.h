// A map from a class or group of instruments to a list of values: the keys
// in a grid without a title row, the selected key's values in a memo. Its
// one instance holds the settlement codes for which limits are neither
// calculated nor checked.
#pragma once

#include "frames/GridFrame.h"
#include "model/DealerEditorTypes.h"
#include "model/SectionRecords.h"
#include "vcl/Buttons.h"

namespace scrivel
{

using TStringToStringLists = TOwnedList<TDEStringToStringList>;

class TframeStringToStringList : public TGridFrame
{
public:
    explicit TframeStringToStringList(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/StringToStringListFrame.def"
#include "frames/RowsEnd.h"

    void SetDataAndRefill(TStringToStringLists* list, const TOwnedList<TDEGroupsOfInstrumentsItem>* groups);
    void Refill() override;
    // Shows the entries with the row selected (row 0 when it is outside).
    void Refill(int row);

private:
    TDEStringToStringList* EntryAt(int row) const;
    void ShowValues(int row);
    void Report(int row, const AnsiString& message);

    TStringToStringLists* list_ = nullptr;
    const TOwnedList<TDEGroupsOfInstrumentsItem>* groups_ = nullptr;
};

} // namespace scrivel
