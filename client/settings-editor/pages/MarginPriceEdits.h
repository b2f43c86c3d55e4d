// The minimum margin and the deviations from the previous and the last
// trade price of a margin record, edited alike on the client leverage page
// and the templates page (rows of MarginPriceEdits.def): the edit that was
// left read, refused at the edit with its message, or kept in the record.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <limits>
#include <span>

#include "model/DealerEditorTypes.h"
#include "resources/Texts.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// A row's largest value when any number is taken.
inline constexpr double kAnyValue = std::numeric_limits<double>::infinity();

// How a number read is kept: as it is; below zero as not set; as a price
// percent, unless not set.
enum class TMarginKeep
{
    AsRead,
    NegativeUnset,
    PricePercent,
};

// What makes a price percent not set: the edit left empty (the client
// leverage page), or the number read being the not-set value (the templates
// page, where that number typed counts the same).
enum class TMarginUnsetBy
{
    EmptyEdit,
    NotSetValue,
};

struct TMarginPriceEdit
{
    vcl::TEdit* edit;
    double TDEClientMargin::*field;
    double notSet;
    double largest;
    TMarginKeep keep;
    double shownFrom;
    TextId message;
};

// The edit of the rows that is sender read into the record: true once kept;
// false when sender is none of them, when it still shows the record's value
// (kept as read: a file's value passed through is not checked again), or
// when its text is no number or above the row's largest (refuse then has the
// edit and the row's message, and the record keeps its value).
bool TakeMarginPriceEdit(const vcl::TObject* sender, std::span<const TMarginPriceEdit> edits, TMarginUnsetBy unsetBy,
                         TDEClientMargin& record,
                         const std::function<void(vcl::TWinControl& edit, const AnsiString& message)>& refuse);

// A minimum discount rate of a margin record as the leverage pages show it:
// empty when the record gives none.
AnsiString MinDiscRateText(double rate);
// The minimum discount rate of the edit left, of a record holding held: true
// with the rate for a text that still shows held (kept as read), an empty
// text (none given), the global rate -1 the file may give, or a number from
// 0 to 1; false for any other text.
bool TakeMinDiscRate(const vcl::TEdit& edit, double held, double& rate);

} // namespace scrivel
