// The code-substitution page: the exchange client code and trading account
// that the broker's code and account replace, one grid row each, and the
// two switches of the substitution. One frame the editing window places on
// its substitution sheet (MountClientSubstPage).
//
// The grid is taken over into the settings model when its panel is left,
// and only when every row passes the row check; the check boxes store at
// once when clicked.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "pages/SettingsPage.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// Why a code typed for the substitution (an account when asked) cannot be
// kept, empty when it can. Besides the host's delimiter, the characters
// that would break a line of the settings file count as delimiters.
AnsiString SubstitutionCodeProblem(const AnsiString& code, bool account, char delimiter);
// The same for a code of any length typed into a prompt: the delimiter
// reason for the host's delimiter or a character that breaks a line of the
// file, the blank reason for a blank; empty when the code can be kept.
AnsiString CodeCharactersProblem(const AnsiString& code, char delimiter);
// A new client code asked through the input box (the adding caption, the
// prompt given, the host's delimiter refused as typed), trimmed; empty when
// none was given or when the one given has a CodeCharactersProblem, which
// has then been shown.
AnsiString AskNewClientCode(const AnsiString& prompt);

class TClientSubstPage : public TNodePage<8>
{
public:
    explicit TClientSubstPage(vcl::TComponent* owner);

    // The page's loader: shows the model.
    void FillClientSubstPage();
    // Every row's codes and accounts valid and no pair repeated; else the
    // reason is shown and the offending cell opened.
    bool CheckRows();

#include "pages/PageRowsAsFields.h"
#include "pages/clients/ClientSubstPage.def"
#include "pages/PageRowsEnd.h"
#include "pages/PageHandlersAsMembers.h"
#include "pages/clients/ClientSubstPageHandlers.def"
#include "pages/PageHandlersEnd.h"

private:
    bool HasDataRows() const;
    void SetTitles();
    // The cross-trade switch only means something while there are rows.
    void ApplyCrossTradeRule();

    bool sorting_ = false;
};

TClientSubstPage* MountClientSubstPage(vcl::TWinControl* sheet, TOptDealer& model);

} // namespace scrivel
