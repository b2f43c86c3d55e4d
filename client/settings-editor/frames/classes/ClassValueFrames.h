// The list-filled frames of rows keyed by a class code: one value per class
// (TfrmTableClassAndValue) or a value and a currency per class
// (TfrmTableClassValueAndCurr). The main window fills them through Fill,
// which also sets how values are typed and how rows sort, and reads the
// grid back when an instance is left (frames/FrameChecks.h). The frames
// give the grid mechanics: Add through the host's class picker, the rows
// re-sorted as the selection moves, value checks, key filters and Delete.
//
// The family's mechanics are written once in TClassValueFrame over its
// member's row of ClassValueColumns.def (its columns, Enter,
// Add, Delete and fill); a member of the family is that row and the rows
// of its layout.
#pragma once

#include <vector>

#include "frames/ColumnTable.h"
#include "frames/GridFrame.h"
#include "grids/GridUtils.h"
#include "model/DealerEditorTypes.h"
#include "resources/Texts.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// A column's field of a class-and-value row.
enum class TClassValueField
{
    Class,
    Value,
    Currency,
};

// A member's row of ClassValueColumns.def, read.
struct TClassValueMember
{
    enum class TEnter
    {
        Toggle,
        Across,
    };
    enum class TAdder
    {
        ClassValue,
        ClassVolumeCurrency,
    };
    enum class TFill
    {
        Value,
        Currency,
    };
    TextId deleteQuestion;
    TEnter enter;
    TAdder adder;
    TFill fill;
    // The columns in order, fields by TClassValueField.
    std::vector<TTableColumn> columns;
    // The rows the frame is laid out by: a grid strClasses of as many
    // columns, Add bBtnClassCodeAdd and Delete bBtnClassCodeDel (null: the
    // member class loads its own).
    vcl::FormDefinition (*layout)() = nullptr;
};

// The row of a member; a class without one is a fault (std::out_of_range).
const TClassValueMember& ClassValueMember(const char* className);
// A row's columns from their text (the fields class, value, currency).
std::vector<TTableColumn> ClassValueColumns(const char* spec);

class TClassValueFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/classes/ClassValueMembers.def"
#include "frames/RowsEnd.h"

    // A frame of the family made from a row alone, laid out by its rows.
    TClassValueFrame(vcl::TComponent* owner, const TClassValueMember& member);
    // The family's controls and handlers, every member's.
    static const vcl::PublishedTable& Published();

    // Set by Fill: the value column's title, whole numbers only, rows by the
    // class code as text (else as a number), negative values shown empty
    // (an empty value then reads back as not set).
    AnsiString ValueTitle;
    bool IntegerValues = false;
    bool SortByText = true;
    bool EmptyNegative = false;

    // The member's fill (ClassValueColumns.def); a null list shows no rows.
    void Fill(const TOwnedList<TClassValueLine>* list, int type, const AnsiString& title);

    const TClassValueMember& Member() const
    {
        return member_;
    }

protected:
    // A member class: its row by its name, its layout loaded.
    template <class F>
    TClassValueFrame(vcl::TComponent* owner, F* self, const char* className)
        : TGridFrame(owner), member_(ClassValueMember(className))
    {
        LoadRows(self);
        Bind();
    }
    void Bind();
    // A key typed into the value column: whole numbers or decimals.
    char FilterValueKey(char key) const;

private:
    bool CheckColumns();
    void MoveOnEnter();
    char FilterKey(char key);
    bool AddRow();

    TClassValueMember member_;
};

// The members the pages name, one class per row of ClassValueColumns.def:
// the row by the class's name and the layout of its own rows.
#define CLASS_VALUE_MEMBER(cls, ...)                                                                                   \
    class cls : public TClassValueFrame                                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit cls(vcl::TComponent* owner);                                                                          \
    };
#include "frames/classes/ClassValueColumns.def"

template <>
vcl::FormDefinition ClassRows<TfrmTableClassAndValue>();
template <>
vcl::FormDefinition ClassRows<TfrmTableClassValueAndCurr>();

// The records as the grid fillers take them.
std::vector<TClassOrInstrumentRow> ClassValueRows(const TOwnedList<TClassValueLine>& list);

} // namespace scrivel
