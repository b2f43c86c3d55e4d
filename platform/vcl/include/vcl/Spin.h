// The spin edit: an edit of a number with an up-down beside it.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl
{

class TSpinEdit : public TCustomEdit
{
public:
    explicit TSpinEdit(TComponent* owner);

    // The text as a number (MinValue when it is none), kept within
    // MinValue and MaxValue when both are not 0.
    int Value() const;
    void SetValue(int value);
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }
    TUpDown& Button() { return *button_; }

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    bool SetPropertyText(const AnsiString& name, const AnsiString& value) override;

protected:
    bool DoKeyDown(WORD& key, TShiftState shift) override;

private:
    int Clamp(int value) const;
    void UpdateRange();

    TUpDown* button_ = nullptr;
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
};

} // namespace vcl
