/*
 * Implements the filtering edit and the two small dialogs, the input box and the radio choice.
 * Typed and pasted characters go through the same KeyFilter. Each dialog's constructor loads its
 * components from generated tables; the caller then sets the caption and calls Arrange, which
 * measures the font and places the controls, before showing it. The caption comes first because
 * the radio dialog's width depends on it.
 */
#include <algorithm>
#include <cmath>
#include <mutex>

#include "dialogs/EditIQ.h"
#include "grids/ClassRows.h"
#include "vcl/Clipbrd.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
bool TEditIQ::DoKeyPress(char& key)
{
    if (KeyFilter)
    {
        // The filter is outside code and may bring about the edit's destruction. The token is
        // taken beforehand and outlives the edit; once it reads false, no member may be touched.
        auto alive = AliveToken();
        KeyFilter(key);
        if (!*alive || key == '\0')
            return false;
    }
    return TEdit::DoKeyPress(key);
}

LRESULT TEditIQ::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PASTE || !KeyFilter || ReadOnly())
        return TEdit::WndProc(msg, wParam, lParam);
    // A one-line edit takes no control characters from the clipboard.
    AnsiString kept;
    for (const char c : Clipboard()->AsText())
    {
        // The cast matters where char is signed: letters above 127 would be negative and be
        // dropped as control characters. Line breaks and tabs go, so "ab\tc\r\n" leaves "abc" for
        // the filter.
        if (static_cast<unsigned char>(c) < ' ')
            continue;
        char key = c;
        KeyFilter(key);
        // The filter may have changed the character, so its version is kept and not the
        // clipboard's.
        if (key != '\0')
            kept += key;
    }
    SetSelText(kept);
    // The base class is not called, as it would insert the unfiltered text as well.
    return 0;
}

void RegisterEditorDialogClasses()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterComponentClass<TEditIQ>("TEditIQ"); });
}

int TDialogUnits::X(int units) const
{
    // Four horizontal units make one average character: with x at 6, 50 units are 75 pixels.
    // Vertically eight units make the character height.
    return MulDiv(units, x, 4);
}

int TDialogUnits::Y(int units) const
{
    return MulDiv(units, y, 8);
}

TDialogUnits DialogUnitsOf(TCustomForm& form)
{
    // The average width over the Latin letters, as the class library
    // measures a dialog's font.
    static const AnsiString kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TCanvas& canvas = form.Canvas();
    canvas.Font().Assign(form.Font());
    TDialogUnits units;
    // The string has 52 letters, so dividing by 26 gives twice the average, and adding 1 before
    // halving rounds it: 340 pixels give 13, then 7.
    units.x = (canvas.TextWidth(kLetters) / 26 + 1) / 2;
    units.y = canvas.TextHeight(kLetters);
    return units;
}

// ------------------------------------------------------------ input box

#define FORM_CLASS TformInputQuery
#define FORM_FIELDS "dialogs/InputQueryFields.def"
#define ROWS_FILE "dialogs/InputQuery.def"
#include "dialogs/FormPublished.h"

TformInputQuery::TformInputQuery(TComponent* owner) : TForm(owner)
{
    // Must precede LoadForm, which creates the edit by its class name.
    RegisterEditorDialogClasses();
    LoadForm(ClassRows<TformInputQuery>(), Published());
}

void TformInputQuery::Arrange(const AnsiString& prompt)
{
    const TDialogUnits u = DialogUnitsOf(*this);
    SetClientWidth(u.X(180));
    SetClientHeight(u.Y(63));
    // DialogUnitsOf left the form's font on the canvas; the prompt has to be measured in the
    // label's own.
    Canvas().Font().Assign(lblPrompt->Font());
    lblPrompt->SetCaption(prompt);
    lblPrompt->SetBounds(u.X(8), u.Y(8), Canvas().TextWidth(prompt), Canvas().TextHeight(prompt));
    edtValue->SetBounds(lblPrompt->Left(), u.Y(19), u.X(164), edtValue->Height());
    const int top = u.Y(41);
    btnOk->SetBounds(u.X(38), top, u.X(50), u.Y(14));
    btnCancel->SetBounds(u.X(92), top, u.X(50), u.Y(14));
}

// --------------------------------------------------------- radio choice

#define FORM_CLASS TformRadioChoice
#define FORM_FIELDS "dialogs/RadioChoiceFields.def"
#define ROWS_FILE "dialogs/RadioChoice.def"
#include "dialogs/FormPublished.h"

TformRadioChoice::TformRadioChoice(TComponent* owner) : TForm(owner)
{
    LoadForm(ClassRows<TformRadioChoice>(), Published());
}

void TformRadioChoice::Arrange(const AnsiString& groupCaption, const AnsiString& items)
{
    const TDialogUnits u = DialogUnitsOf(*this);
    SetClientWidth(u.X(230));
    SetClientHeight(u.Y(120));
    TCanvas& canvas = Canvas();
    rGrpChoice->SetCaption(groupCaption);
    int width = std::max(canvas.TextWidth(Caption()), canvas.TextWidth(groupCaption)) + 16;
    TStrings& lines = rGrpChoice->Items();
    lines.BeginUpdate();
    std::size_t start = 0;
    // The comparison includes the end, so "A\r" gives "A" and an empty item, and an empty string
    // gives one empty item. "A\rB" gives exactly two.
    while (start <= items.size())
    {
        std::size_t end = items.find('\r', start);
        if (end == AnsiString::npos)
            end = items.size();
        const AnsiString item = items.substr(start, end - start);
        lines.Add(item);
        width = std::max(width, canvas.TextWidth(item) + u.X(16));
        start = end + 1;
    }
    lines.EndUpdate();
    const int height = u.Y(static_cast<int>(std::lround(lines.Count() * canvas.TextHeight("Test") * 1.5)));
    width += 28;
    rGrpChoice->SetBounds(u.X(8), u.Y(8), width, height);
    rGrpChoice->SetItemIndex(0);
    const int top = rGrpChoice->Top() + rGrpChoice->Height() + 16;
    const int right = rGrpChoice->Left() + rGrpChoice->Width();
    btnOk->SetBounds(rGrpChoice->Left() + 8, top, u.X(50), u.Y(14));
    btnCancel->SetBounds(right - 8 - u.X(50), top, u.X(50), u.Y(14));
    // Replaces the provisional size set at the top, now that the widest text and the number of
    // items have fixed the group's bounds.
    SetClientWidth(right + 16);
    SetClientHeight(top + u.Y(14) + 16);
}

} // namespace scrivel
