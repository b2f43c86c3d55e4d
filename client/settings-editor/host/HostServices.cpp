/*
 * Wraps the host's callbacks in calls that take and give the editor's own types. LoadClassList
 * reads the host's classes into one shared table, which ClassExists and HostClassList then answer
 * from without asking the host again. The other functions go to the host on each call and use
 * their slots directly, so ResolveHostCallbacks must have succeeded first. The library list, the
 * library fetch and the user lookup report trouble through TellMessage and not to their caller.
 */
#include "host/HostServices.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "host/HostCallbacks.h"
#include "resources/Texts.h"
#include "text/MessageSink.h"
#include "velcore/plugin/DLEditorInterface.h"

using namespace vcl;

namespace scrivel
{
namespace
{

constexpr std::size_t kCodeLength = 12;
constexpr std::size_t kNameLength = 128;
constexpr std::size_t kTextLength = 2048;

// The records and the codes are filled together by Append and emptied together by LoadClassList.
// The owner window is separate and outlives a reload.
struct ClassTables
{
    std::vector<TDEClassRecord> classes;
    TStringList codes;
    HWND owner = nullptr;

    ClassTables()
    {
        // Sorted for the lookup by Find. A code the host gives twice, in whatever case, is held
        // once here, while both records stay in the class list.
        codes.SetSorted(true);
        codes.SetDuplicates(dupIgnore);
        codes.SetCaseSensitive(false);
    }
};

ClassTables& Tables()
{
    static ClassTables tables;
    return tables;
}

// The text of a field of the given width, at most maxChars of it, never
// past the field.
template <std::size_t N>
AnsiString FieldText(const char (&field)[N], std::size_t maxChars)
{
    // A field filled to its last byte has no terminator; the length is then the field's width or
    // the limit, whichever is smaller.
    return AnsiString(field, strnlen(field, std::min(N, maxChars)));
}

AnsiString BufferText(const char* buffer, std::size_t width, std::size_t maxChars)
{
    return AnsiString(buffer, strnlen(buffer, std::min(width - 1, maxChars)));
}

// "Last First Middle", each name read within its field.
AnsiString DisplayName(const DL_USER_INFO& user)
{
    return FieldText(user.lastName, kNameLength) + " " + FieldText(user.firstName, kNameLength) + " " +
           FieldText(user.middleName, kNameLength);
}

// The result refers either to the exception's own message or to the store, so both must outlive
// its use.
const AnsiString& ExceptionText(const std::exception& error, AnsiString& store)
{
    if (const auto* own = dynamic_cast<const vcl::Exception*>(&error))
    {
        return own->Message();
    }
    store = error.what();
    return store;
}

// The library name as the host takes it: at most 128 characters.
struct LibraryName
{
    char text[DL_NAME_CELL] = {};
    // The cell starts zeroed, so a name shorter than it is followed by zeros. A name over 128
    // characters is cut.
    explicit LibraryName(const AnsiString& name) { std::memcpy(text, name.data(), std::min(name.size(), kNameLength)); }
};

void Append(ClassTables& tables, TDEClassRecord record)
{
    // The code is taken before the record is moved from; in the other order it could be empty.
    tables.codes.Add(record.Code);
    tables.classes.push_back(std::move(record));
}

TDEClassRecord FromExtended(const DL_CLASS_INFO_EX& host)
{
    TDEClassRecord record;
    record.Extended = true;
    record.ClassId = host.classId;
    record.Code = FieldText(host.code, kCodeLength);
    record.Name = RussianBuild() ? FieldText(host.nameRus, kNameLength) : FieldText(host.nameEng, kNameLength);
    record.Text = FieldText(host.tag, kTextLength);
    record.Attribute1 = host.flags;
    record.Attribute2 = host.marketId;
    record.Attribute3 = host.type;
    record.Attribute4 = host.subType;
    // A 64-bit value goes into two halves, the low one first: 0x100000002 gives 2 and 1. The
    // unsigned cast keeps the sign from spreading into the shift.
    record.Attribute5[0] = static_cast<std::int32_t>(static_cast<std::uint64_t>(host.behavior) & 0xFFFFFFFFu);
    record.Attribute5[1] = static_cast<std::int32_t>(static_cast<std::uint64_t>(host.behavior) >> 32);
    record.Attribute6[0] = static_cast<std::int32_t>(static_cast<std::uint64_t>(host.specialBehavior) & 0xFFFFFFFFu);
    record.Attribute6[1] = static_cast<std::int32_t>(static_cast<std::uint64_t>(host.specialBehavior) >> 32);
    return record;
}

// The plain record has no type, subtype or behavior fields, so Extended and the attributes from 3
// on keep their defaults.
TDEClassRecord FromPlain(const DL_CLASS_INFO& host)
{
    TDEClassRecord record;
    record.ClassId = host.classId;
    record.Code = FieldText(host.code, kCodeLength);
    record.Name = FieldText(host.name, kNameLength);
    record.Text = FieldText(host.tag, kTextLength);
    record.Attribute1 = host.flags;
    record.Attribute2 = host.marketId;
    return record;
}

// Reads the records of the array the host's list callback hands out (a
// null array with a count reads as none) and hands the array back.
template <class Record, class List, class Convert>
void ReadClasses(ClassTables& tables, const THostCallbacks& host, List list, Convert convert)
{
    Record* array = nullptr;
    int count = 0;
    list(&array, &count);
    if (array != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            Append(tables, convert(array[i]));
        }
    }
    // Handing the array back comes last, once each record's texts have been copied out of it. It
    // is done for a null array too.
    if (host.FreeMemory != nullptr)
    {
        host.FreeMemory(&array);
    }
}

} // namespace

// ------------------------------------------------------------- the classes

void LoadClassList(std::vector<TDEClassRecord>& list)
{
    ClassTables& tables = Tables();
    // Everything is emptied before the host is asked, so when neither callback is there the
    // exception leaves no classes from an earlier load.
    list.clear();
    tables.classes.clear();
    tables.codes.Clear();
    const THostCallbacks& host = HostCallbacks();
    if (host.GetClassesEx != nullptr)
    {
        ReadClasses<DL_CLASS_INFO_EX>(tables, host, host.GetClassesEx, FromExtended);
    }
    else if (host.GetClasses != nullptr)
    {
        ReadClasses<DL_CLASS_INFO>(tables, host, host.GetClasses, FromPlain);
    }
    else
    {
        throw vcl::Exception(Text(TextId::InternalError));
    }
    // The caller gets its own copy. HostClassList refers to the shared table, whose records the
    // next load replaces.
    list = tables.classes;
}

const std::vector<TDEClassRecord>& HostClassList()
{
    return Tables().classes;
}

bool ClassExists(const AnsiString& code)
{
    int index = 0;
    return Tables().codes.Find(code, index);
}

bool THostClassDirectory::ClassExists(const AnsiString& code) const
{
    // The qualifier picks the free function; without it the method would call itself without end.
    return scrivel::ClassExists(code);
}

bool THostClassDirectory::GroupOfInstrumentsExists(const AnsiString& name) const
{
    // With no group lookup set, no group exists.
    return groups_ && groups_(name);
}

char THostClassDirectory::ClientCodeDelimiter() const
{
    return QueryCharDelimiter();
}

void THostClassDirectory::ResolveUsers(std::vector<TUserDE>& users) const
{
    scrivel::ResolveUsers(users);
}

// ------------------------------------------------------- the host's pickers

AnsiString SelectClassCode()
{
    char buffer[DL_PATH_BUFFER] = {};
    // An answer of 0 means no class was chosen and gives an empty code.
    if (HostCallbacks().SelectClass(Tables().owner, buffer) == 0)
    {
        return {};
    }
    return BufferText(buffer, sizeof buffer, kCodeLength);
}

int SelectUserName(AnsiString& display)
{
    display.clear();
    DL_USER_INFO user{};
    if (HostCallbacks().SelectUser(Tables().owner, &user) == 0)
    {
        // No user was chosen: -1, with the display name already emptied.
        return -1;
    }
    display = DisplayName(user);
    return user.userId;
}

void ResolveUsers(std::vector<TUserDE>& users)
{
    if (users.empty())
    {
        return;
    }
    std::vector<int> ids;
    ids.reserve(users.size());
    for (const TUserDE& user : users)
    {
        ids.push_back(user.UserId);
    }
    // Sized once and not grown afterwards, because the pointers handed to the host point into it.
    std::vector<DL_USER_INFO> records(users.size());
    std::vector<DL_USER_INFO*> pointers;
    pointers.reserve(users.size());
    for (DL_USER_INFO& record : records)
    {
        pointers.push_back(&record);
    }
    // On a refusal the users stay exactly as they were, names and order included.
    if (HostCallbacks().FindUserEx(static_cast<int>(ids.size()), ids.data(), pointers.data()) == 0)
    {
        TellMessage(Text(TextId::UsersDataError));
        return;
    }
    std::vector<TUserDE> known;
    known.reserve(users.size());
    for (std::size_t i = 0; i < users.size(); ++i)
    {
        // The host marks an id it does not know by setting its pointer to null. Such a user is
        // told by id and dropped from the list; the others go on.
        if (pointers[i] == nullptr)
        {
            TellMessage(Text(TextId::UserNotFound) + IntToStr(ids[i]));
            continue;
        }
        TUserDE user = std::move(users[i]);
        user.UserName = DisplayName(*pointers[i]);
        known.push_back(std::move(user));
    }
    // Stable, so users of the same name keep their order.
    std::stable_sort(known.begin(), known.end(),
                     [](const TUserDE& a, const TUserDE& b) { return a.UserName.compare(b.UserName) < 0; });
    users = std::move(known);
}

// ------------------------------------------------------------ the libraries

void LoadDealerLibList(TStrings& list)
{
    // Emptied first, so a failed call leaves an empty list and not the previous one.
    list.Clear();
    const THostCallbacks& host = HostCallbacks();
    char** array = nullptr;
    int count = 0;
    int answer = 0;
    try
    {
        answer = host.GetDLList(&array, &count);
    }
    catch (const std::exception& error)
    {
        AnsiString store;
        TellMessage(Text(TextId::LibraryListError) + ExceptionText(error, store));
        return;
    }
    if (answer == 0)
    {
        return;
    }
    if (array == nullptr)
    {
        TellMessage(Text(TextId::LibraryListNoBuffer));
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        if (array[i] == nullptr)
        {
            TellMessage(Text(TextId::LibraryListNoItem) + IntToStr(i) + Text(TextId::LibraryListNoItemEnd));
            // Leaves the loop and not the function: the names read so far stay and the array is
            // still given back below.
            break;
        }
        list.Add(AnsiString(array[i], strnlen(array[i], kNameLength)));
    }
    host.FreeMemory(&array);
}

void FetchDealerLibFile(const AnsiString& name, AnsiString& path, bool& held, bool viewOnly)
{
    path.clear();
    held = false;
    const AnsiString prefix = Text(TextId::LibraryFileError) + name + ": ";
    const LibraryName library(name);
    char buffer[DL_PATH_BUFFER] = {};
    // The flag goes both ways: 1 asks for viewing only, and the host may change it. The library
    // counts as held only if the flag is 0 after the call, so a request to edit that comes back
    // with 1 gives a path but no hold.
    int flag = viewOnly ? 1 : 0;
    try
    {
        if (HostCallbacks().FindDL(library.text, buffer, &flag) == 0)
        {
            // A plain refusal shows no message here; the caller sees it by the empty path.
            return;
        }
    }
    catch (const std::exception& error)
    {
        AnsiString store;
        TellMessage(prefix + ExceptionText(error, store));
        return;
    }
    path = BufferText(buffer, sizeof buffer, DL_PATH_BUFFER - 1);
    held = flag == 0;
}

bool SaveDealerLibFile(const AnsiString& name, const AnsiString& path)
{
    const LibraryName library(name);
    // Only an answer of exactly 1 is a success. Unlike the fetch, an exception from the host
    // passes on to the caller.
    return HostCallbacks().SaveDL(library.text, path.c_str()) == 1;
}

int UnlockDealerLib(const AnsiString& name)
{
    const LibraryName library(name);
    return HostCallbacks().UnlockDL(library.text);
}

// ------------------------------------------------------ the host's options

char QueryCharDelimiter()
{
    return HostCallbacks().GetCharDelimiter();
}

// The argument is ignored; the answer is the same for any.
char QueryCharDelimiterFor(void*)
{
    return QueryCharDelimiter();
}

AnsiString QueryMainFortsID()
{
    const char* text = HostCallbacks().GetMainFortsID();
    // A null answer from the host becomes an empty id.
    return text != nullptr ? AnsiString(text) : AnsiString();
}

void SetHostWindowHandle(HWND window)
{
    // The window is passed as owner to the host's class and user pickers, so it must be set before
    // they open.
    Tables().owner = window;
}

HWND HostWindowHandle()
{
    return Tables().owner;
}

} // namespace scrivel
