// Window classes of the core's own tests: a recorder that logs every
// message it gets, and a push button and an edit of our own, so the dialog
// manager is tested on the model alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace coretest
{

struct Logged
{
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recorder windows received, in order.
std::vector<Logged>& Log();
// The log's messages of kind msg, as (window, message) pairs.
std::vector<std::pair<HWND, UINT>> Only(std::initializer_list<UINT> msgs);

// What a recorder window does on creation, given as lpCreateParams.
struct Behaviour
{
    bool refuseNcCreate = false;
    bool failCreate = false;
};

// "CoreRecorder": logs, then DefWindowProcA. "CoreButton": a push button
// (BS_DEFPUSHBUTTON in the style makes it the default) that sends
// BN_CLICKED on a click or BM_CLICK. "CoreEdit": keeps typed characters
// as its text; ES_MULTILINE (4) in the style makes it want every key.
void RegisterClasses();
// The fixture of the core's tests: a clean model with the classes above
// registered and the message and command logs empty.
class CoreTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override;
};

// The lpCreateParams the last recorder window saw in WM_CREATE.
void*& LastCreateParams();

HWND MakeTop(const char* text = "top", DWORD style = WS_OVERLAPPEDWINDOW, HWND owner = nullptr);
HWND MakeChild(HWND parent, int id, DWORD style = WS_VISIBLE, const char* cls = "CoreRecorder");

// A dialog template built in memory, in either binary layout.
class TemplateBuilder
{
public:
    explicit TemplateBuilder(bool extended = false) : extended_(extended) {}
    TemplateBuilder& Dialog(DWORD style, short x, short y, short cx, short cy, const char* title,
                            const char* face = "MS Sans Serif", WORD points = 8);
    TemplateBuilder& Item(const char* cls, WORD ordinal, DWORD id, const char* text, DWORD style, short x, short y,
                          short cx, short cy);
    // The bytes, with the item count filled in.
    std::vector<BYTE> Bytes() const;

private:
    void Word(std::vector<BYTE>& b, WORD w) const;
    void Dword(std::vector<BYTE>& b, DWORD d) const;
    void Text(std::vector<BYTE>& b, const char* s) const;
    bool extended_;
    DWORD style_ = 0;
    short x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
    std::string title_, face_;
    WORD points_ = 8;
    struct ItemRow
    {
        std::string cls;
        WORD ordinal;
        DWORD id;
        std::string text;
        DWORD style;
        short x, y, cx, cy;
    };
    std::vector<ItemRow> items_;
};

// A dialog procedure that ends the dialog on IDOK / IDCANCEL with that id
// and records every WM_COMMAND id it gets.
INT_PTR CALLBACK EndingDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
std::vector<int>& Commands();

} // namespace coretest
