// A host for the editor's tests: one C function per host callback of the
// contract, registered through the real DL_RegisterCallback, answering
// from what the test put into it (classes, users, libraries and their
// files, the delimiter, the main firm, the rights) and recording every
// call. Every buffer it hands out is kept under the address of the
// caller's variable; FreeMemory must give each back with that address, and
// the test asks at its end whether all came back (AllHandedBack) and
// whether any FreeMemory named something never handed out (BadFrees).
//
// One host at a time: the newest live RecordingHost answers the callbacks.
// Making one empties the editor's registry, so each test registers anew.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "velcore/plugin/DLEditorInterface.h"

namespace scrivel::testing
{

// The callbacks, in the contract's order, with C linkage.
extern "C"
{
#define SCRIVEL_RECORDING_CALLBACK(name, result, parameters) result Recording##name parameters;
    DL_HOST_CALLBACKS(SCRIVEL_RECORDING_CALLBACK)
#undef SCRIVEL_RECORDING_CALLBACK
}

// The editor's exports, built into the test program as into each library.
extern "C"
{
    int DL_RegisterCallback(void* function, const char* name);
    int DL_ShowEditor();
}

// The callbacks' names in the order the plug-in registers them.
const std::vector<std::string>& HostCallbackNames();

class RecordingHost
{
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    static RecordingHost* Current();

    // Registers every callback under its own name, in the contract's order,
    // leaving out the names given.
    void RegisterAll(const std::set<std::string>& except = {});
    // Every callback registered and resolved into the editor's slots, and
    // the host's classes loaded as an opening of a library loads them;
    // false, nothing loaded, when the callbacks did not resolve.
    bool RegisterAndLoadClasses();
    // Registers one callback (or any address) under a name.
    static int Register(void* address, const char* name);
    // The recording function of a callback name, null for an unknown name.
    static void* CallbackOf(const std::string& name);

    // ---- what the host answers

    // GetRights writes this (nothing when empty).
    std::optional<int> rights = 3;
    // GetClasses and GetClassesEx hand these out. With nullClassArray they
    // answer the count and a null array.
    std::vector<DL_CLASS_INFO> classes;
    std::vector<DL_CLASS_INFO_EX> classesEx;
    bool nullClassArray = false;
    // Classes whose code is also both their names, their ids following
    // those already in classesEx.
    void AddClasses(std::initializer_list<const char*> codes);
    // FindUser and FindUserEx know these users (by userId); FindUserEx
    // answers findUserExAnswer.
    std::vector<DL_USER_INFO> users;
    int findUserExAnswer = 1;
    // SelectClass writes this code and answers 1 (0 when empty); SelectUser
    // fills the record of this user (0 when empty or unknown).
    std::optional<std::string> classChoice;
    std::optional<int> userChoice;
    // GetDLList hands out these names; it answers getDLListAnswer, or throws
    // getDLListThrows, or gives a null array (nullLibraryArray) or a null
    // name at nullLibraryAt.
    std::vector<std::string> libraries;
    int getDLListAnswer = 1;
    std::optional<std::string> getDLListThrows;
    bool nullLibraryArray = false;
    int nullLibraryAt = -1;
    // FindDL writes the library's file (libraryFiles) to fileFolder as
    // "DLFile.tmp" and answers 1; 0 for a library without a file. A library
    // held by another user, or asked read-only, comes read-only; otherwise
    // this user holds it until SaveDL or UnlockDL. With reportedPath the
    // host writes nothing and answers that path. findDLThrows makes it
    // throw.
    std::map<std::string, std::string> libraryFiles;
    std::set<std::string> heldByOther;
    std::string fileFolder;
    std::optional<std::string> reportedPath;
    std::optional<std::string> findDLThrows;
    // SaveDL keeps the bytes of the file it is handed under the library's
    // name and answers saveAnswer; SaveDL and UnlockDL end this user's hold.
    int saveAnswer = 1;
    // UnlockDL throws this.
    std::optional<std::string> unlockThrows;
    std::map<std::string, std::string> saved;
    std::set<std::string> held;
    char delimiter = '/';
    std::string mainFirm;

    // ---- what the editor did

    // Every call, in order: the name and its arguments, "FindDL(A,0)".
    std::vector<std::string> calls;
    int CallCount(const std::string& name) const;
    // The owner windows the pickers were given.
    std::vector<HWND> pickerOwners;
    // The buffers handed out and not given back, by variable address.
    std::size_t Outstanding() const { return handedOut_.size(); }
    bool AllHandedBack() const { return handedOut_.empty(); }
    // FreeMemory addresses that named nothing handed out (a test that
    // expects one takes it out).
    std::vector<void*> badFrees;
    const std::vector<void*>& BadFrees() const { return badFrees; }
    // How many buffers were handed out at all.
    int HandedOutCount() const { return handedOutCount_; }

    // ---- for the callbacks
    void Record(std::string call) { calls.push_back(std::move(call)); }
    void HandOut(void* variable, std::function<void()> release);
    int Free(void* variable);

private:
    RecordingHost* previous_ = nullptr;
    std::map<void*, std::function<void()>> handedOut_;
    int handedOutCount_ = 0;
};

// A class record of GetClasses / GetClassesEx with its texts (cut to their
// fields, as the host cuts them).
DL_CLASS_INFO ClassInfo(int id, const std::string& code, const std::string& name, const std::string& text = {});
DL_CLASS_INFO_EX ClassInfoEx(int id, const std::string& code, const std::string& nameRus, const std::string& nameEng,
                             const std::string& text = {});
DL_USER_INFO UserInfo(int id, const std::string& first, const std::string& middle, const std::string& last);

} // namespace scrivel::testing
