/*
 * Asks a question with as many buttons as the caller has answers, and returns the index of the one
 * pressed. AskChoice creates the form, has Arrange build the buttons, shows it and reads Answer.
 * The index travels in the modal result: Arrange adds it to a base number and Answer takes it off
 * again.
 */
#include "dialogs/ChoiceDialogs.h"

#include <algorithm>
#include <memory>

#include "resources/Texts.h"
#include "grids/ClassRows.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The modal results of the answer buttons: clear of the standard ones.
constexpr int kFirstAnswerResult = 100;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;

} // namespace

#define FORM_CLASS TformAskChoice
#define FORM_FIELDS "dialogs/AskChoiceFields.def"
#define ROWS_FILE "dialogs/AskChoice.def"
#include "dialogs/FormPublished.h"

TformAskChoice::TformAskChoice(TComponent* owner) : TForm(owner)
{
    LoadForm(ClassRows<TformAskChoice>(), Published());
}

void TformAskChoice::Arrange(const AnsiString& text, const AnsiString& buttons)
{
    lblText->SetCaption(text);
    std::size_t start = 0;
    std::vector<AnsiString> captions;
    // With <= an empty text still gives one button without a caption, and "Yes\r" gives two, the
    // second blank. "Yes\rNo" is cut at 3, then start is 4, then 7, past the size of 6.
    while (start <= buttons.size())
    {
        std::size_t end = buttons.find('\r', start);
        if (end == AnsiString::npos)
        {
            end = buttons.size();
        }
        captions.push_back(buttons.substr(start, end - start));
        start = end + 1;
    }
    count_ = static_cast<int>(captions.size());
    int left = lblText->Left();
    const int top = lblText->Top() + lblText->Height() + 16;
    for (int i = 0; i < count_; ++i)
    {
        auto* button = new TButton(this);
        button->SetName("btnChoice" + IntToStr(i));
        button->SetParent(this);
        button->SetCaption(captions[static_cast<std::size_t>(i)]);
        button->SetModalResult(kFirstAnswerResult + i);
        button->SetBounds(left, top, kButtonWidth, kButtonHeight);
        button->SetDefault(i == 0);
        left += kButtonWidth + kButtonGap;
    }
    // Takes off the gap after the last button: two buttons need 2 * 98 - 8 = 188.
    lblText->SetWidth(std::max(lblText->Width(), left - kButtonGap - lblText->Left()));
    FitFormToControls(*this, 12, false);
}

int TformAskChoice::Answer() const
{
    // 101 gives 1; a standard result such as mrCancel (2) gives -98 and so -1.
    const int answer = ModalResult() - kFirstAnswerResult;
    return answer >= 0 && answer < count_ ? answer : -1;
}

int AskChoice(const AnsiString& title, const AnsiString& text, const AnsiString& buttons)
{
    auto form = std::make_unique<TformAskChoice>(Application);
    form->SetCaption(title);
    form->Arrange(text, buttons);
    form->ShowModal();
    return form->Answer();
}

} // namespace scrivel
