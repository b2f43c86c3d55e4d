// The button with a kind: a push button whose kind gives its caption (in
// the text language) and modal result.
#pragma once

#include "vcl/StdCtrls.h"

namespace vcl
{

enum TBitBtnKind
{
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll,
};

class TBitBtn : public TButton
{
public:
    explicit TBitBtn(TComponent* owner);

    TBitBtnKind Kind() const { return kind_; }
    // Sets the caption and modal result of the kind (and Default for OK,
    // Cancel for Cancel), as the class library does.
    void SetKind(TBitBtnKind kind);

    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

private:
    TBitBtnKind kind_ = bkCustom;
};

} // namespace vcl
