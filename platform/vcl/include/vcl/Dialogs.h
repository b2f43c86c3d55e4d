// Message dialogs and the file dialogs.
//
// ShowMessage, MessageDlg and Application->MessageBox raise the window
// model's MessageBoxA, so a presenter or the test kit answers them and
// win32ui::MessageBoxLog() records them; the answers are the model's
// (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7), which are the modal results. The
// buttons are labelled in the thread's text language (vcl::TextLanguage).
#pragma once

#include "vcl/Forms.h"

namespace vcl
{

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom,
};

enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set |= 1u << b;
    return set;
}
inline constexpr TMsgDlgButtons mbYesNo = (1u << mbYes) | (1u << mbNo);
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | (1u << mbCancel);
inline constexpr TMsgDlgButtons mbOKCancel = (1u << mbOK) | (1u << mbCancel);
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = (1u << mbAbort) | (1u << mbRetry) | (1u << mbIgnore);

// A box with the program's title as its caption and one OK button.
void ShowMessage(const AnsiString& text);
// A box of the type's caption and icon with the buttons asked for; the
// model's boxes offer OK, OK/Cancel, Yes/No, Yes/No/Cancel, Retry/Cancel
// and Abort/Retry/Ignore, so other sets get the nearest of those.
int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);

enum TOpenOption
{
    ofReadOnly = 1 << 0,
    ofOverwritePrompt = 1 << 1,
    ofHideReadOnly = 1 << 2,
    ofPathMustExist = 1 << 3,
    ofFileMustExist = 1 << 4,
    ofNoChangeDir = 1 << 5,
    ofEnableSizing = 1 << 6,
};
using TOpenOptions = unsigned;

// The file to open (GetOpenFileNameA); Execute answers false when the
// choice was cancelled. Filter is "Text files|*.txt|All files|*.*".
class TOpenDialog : public TComponent
{
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    virtual bool Execute();
    AnsiString FileName;
    AnsiString Filter;
    int FilterIndex = 1;
    AnsiString InitialDir;
    AnsiString DefaultExt;
    AnsiString Title;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;

protected:
    bool Run(bool save);
};

class TSaveDialog : public TOpenDialog
{
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    bool Execute() override;
};

} // namespace vcl
