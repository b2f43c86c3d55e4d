// The host services: the only code of the editor that calls the host's
// callbacks (through the slots ShowEditor resolved). Each turns one
// callback into an operation on the editor's own types: the trading
// system's classes, the host's class and user pickers, users' display
// names, the dealer libraries, the local copy of a library's settings file,
// saving and releasing it, the client-code delimiter and the main
// derivatives-market firm.
//
// Texts from the host are read within their fields and never past them: a
// field without its terminating NUL gives its first width - 1 characters
// (a user's names, 128 bytes without room for one, give up to 128). What a
// list callback hands out goes back through FreeMemory with the address the
// editor passed in. Failures are told to the message sink: a message box
// outside a read, a load-errors row within one (the users' look-up, a step
// of the reader).
//
// Everything runs on the host's window thread inside an opening of the
// editor; the class lists and the owner window live as long as the library.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/ClassDirectory.h"
#include "model/DealerEditorTypes.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"
#include "win32ui/windef.h"

namespace scrivel
{

using vcl::AnsiString;

// One class as the editor keeps it. The attributes are the host's; the
// editor carries them and never reads their meaning.
struct TDEClassRecord
{
    std::int32_t ClassId = 0;
    AnsiString Code; // at most 12 characters
    AnsiString Name; // at most 128
    AnsiString Text; // the additional text, at most 2,048
    std::int32_t Attribute1 = 0;
    std::int32_t Attribute2 = 0;
    // Whether the record came from GetClassesEx; the third to sixth
    // attributes (the two 64-bit ones as their halves, in wire order) are
    // zero otherwise.
    bool Extended = false;
    std::int32_t Attribute3 = 0;
    std::int32_t Attribute4 = 0;
    std::int32_t Attribute5[2] = {0, 0};
    std::int32_t Attribute6[2] = {0, 0};
};

// Asks the host for its classes (GetClassesEx when it is registered, else
// GetClasses), keeps them and their codes, hands the host's array back and
// puts copies into the list, which is emptied first. The name is the
// Russian one in the Russian build and the English one in the English
// build (GetClasses gives one name, in the host's language).
void LoadClassList(std::vector<TDEClassRecord>& list);
// The classes of the last LoadClassList, in the host's order.
const std::vector<TDEClassRecord>& HostClassList();
// Whether the code is one of the host's classes, letter case ignored.
bool ClassExists(const AnsiString& code);

// The host's class picker over the owner window: the chosen code (at most
// 12 characters), empty when cancelled.
AnsiString SelectClassCode();
// The host's user picker: the user's identifier and his display name
// ("Last First Middle"), -1 and an empty name when cancelled.
int SelectUserName(AnsiString& display);
// Gives every user his display name from the host; a user the host does
// not know is told once (to the message sink) and dropped. Then sorts the
// users by display name (bytes; equal names keep their order). An empty
// list asks nothing.
void ResolveUsers(std::vector<TUserDE>& users);

// The class directory over the host: its classes (those of the last
// LoadClassList), its client-code delimiter and its users (ResolveUsers);
// the groups of instruments those the given check answers for.
class THostClassDirectory final : public TClassDirectory
{
public:
    using TGroupCheck = std::function<bool(const AnsiString& name)>;
    explicit THostClassDirectory(TGroupCheck groups) : groups_(std::move(groups)) {}

    bool ClassExists(const AnsiString& code) const override;
    bool GroupOfInstrumentsExists(const AnsiString& name) const override;
    char ClientCodeDelimiter() const override;
    void ResolveUsers(std::vector<TUserDE>& users) const override;

private:
    TGroupCheck groups_;
};

// The server's dealer libraries, in the host's order (the list is emptied
// first).
void LoadDealerLibList(vcl::TStrings& list);
// The local copy of a library's settings file: its path (empty when the
// host gave none) and whether this user now holds the library for editing.
void FetchDealerLibFile(const AnsiString& name, AnsiString& path, bool& held, bool viewOnly);
// Hands the written settings file to the host; true when the host stored
// it.
bool SaveDealerLibFile(const AnsiString& name, const AnsiString& path);
// Gives the hold on the library back; the host's answer, which callers
// ignore.
int UnlockDealerLib(const AnsiString& name);

// The client-code delimiter character.
char QueryCharDelimiter();
// The same, in the form the settings model asks it (the argument is not
// used).
using TCharDelimiterQuery = char (*)(void* context);
char QueryCharDelimiterFor(void* context);
// A copy of the main derivatives-market firm's identifier.
AnsiString QueryMainFortsID();

// The window the host's pickers open over; none (0) until set. The main
// window sets itself before each load of a settings file.
void SetHostWindowHandle(HWND window);
HWND HostWindowHandle();

} // namespace scrivel
