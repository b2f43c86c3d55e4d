// The contract between the back-office plug-in and the dealer-library
// settings editor: two libraries built apart that share only this header.
// The plug-in registers the host callbacks below with the editor's
// DL_RegisterCallback, by name, and opens the editor with DL_ShowEditor;
// the editor reaches the system through those callbacks alone.
//
// The records are handed across as raw memory, so their layouts are fixed
// byte for byte (the assertions at the end hold them): little-endian, texts
// zero-terminated in code page 1251 inside fixed arrays, "int" a signed
// 32-bit value. Every function uses the C calling convention; a result
// described as a flag is an int, 1 true and 0 false.
//
// Ownership: a buffer a list callback stores in the caller's pointer
// variable stays the host's; the editor gives it back by passing that
// variable's address to FreeMemory. Texts the host answers (GetMainFortsID)
// stay the host's too. Every callback runs on the program's window thread,
// inside DL_ShowEditor.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The class record of GetClasses.
struct DL_CLASS_INFO
{
    std::int32_t classId;  // SECURITY_CLASS_ID
    std::int32_t flags;    // FLAGS
    std::int32_t marketId; // MARKET_ID, -1 for none
    char code[13];         // at most 12 characters
    char name[129];        // in the interface language, at most 128
    char tag[2049];        // CURTAG, at most 2048
    // One byte of alignment follows; it is never written.
};

// The class record of GetClassesEx.
struct DL_CLASS_INFO_EX
{
    std::int32_t classId;
    std::int32_t flags;
    std::int32_t type;
    std::int32_t subType;
    std::int64_t behavior;
    std::int64_t specialBehavior;
    std::int32_t marketId;
    char code[13];
    char nameRus[129];
    char nameEng[129];
    char tag[2049];
    // Four bytes of alignment follow; they are never written.
};

// The user record of FindUser, FindUserEx and SelectUser.
struct DL_USER_INFO
{
    std::int32_t personId;
    std::int32_t orgId;
    std::int32_t orgCode;
    std::int32_t userId;
    std::int32_t provider2FAId;
    std::int32_t beginDate; // YYYYMMDD
    std::int32_t endDate;   // YYYYMMDD
    char firstName[128];
    char middleName[128];
    char lastName[128];
    char orgName[128];
    char mode[31];
    char cryptoType[13];
};

// One name cell of the GetDLList block: at most 128 characters.
inline constexpr std::size_t DL_NAME_CELL = 129;
// The path buffer the editor gives FindDL: at most 2,048 characters.
inline constexpr std::size_t DL_PATH_BUFFER = 2049;

// What the plug-in's three file requests carry; it never crosses into the
// editor. The same record serves both directions:
//   "GetDLFile":  name = the library asked for, requestFlag = read-only
//                 wanted; the reply fills libraryFlag (1 read-only, 0 the
//                 edit lock is now this user's), libraryName and data.
//   "SaveDLFile": libraryName and data (empty when only releasing) and
//                 libraryFlag = "CANCEL" (0 store, 1 release only); the
//                 reply fills requestFlag with the result code (0 stored)
//                 and name with the library name the server answers.
struct DL_FILE_DATA
{
    std::string name;
    std::int32_t requestFlag = 0;
    std::int32_t libraryFlag = 0;
    std::string libraryName;
    std::string data;
};

// The fourteen host callbacks, in the order the plug-in registers them:
// X(name, result, parameters).
#define DL_HOST_CALLBACKS(X)                                                                                           \
    X(GetClasses, int, (DL_CLASS_INFO * *buffer, int* count))                                                          \
    X(GetClassesEx, int, (DL_CLASS_INFO_EX * *buffer, int* count))                                                     \
    X(SelectClass, int, (HWND owner, char* code))                                                                      \
    X(SelectUser, int, (HWND owner, DL_USER_INFO * user))                                                              \
    X(FindUser, int, (int userId, DL_USER_INFO* user))                                                                 \
    X(FindUserEx, int, (int count, const int* userIds, DL_USER_INFO** users))                                          \
    X(GetDLList, int, (char*** list, int* count))                                                                      \
    X(FindDL, int, (const char* library, char* path, int* readOnly))                                                   \
    X(SaveDL, int, (const char* library, const char* path))                                                            \
    X(UnlockDL, int, (const char* library))                                                                            \
    X(GetCharDelimiter, char, ())                                                                                      \
    X(GetMainFortsID, const char*, ())                                                                                 \
    X(FreeMemory, int, (void* variable))                                                                               \
    X(GetRights, int, (int* rights))

extern "C"
{
#define DL_CALLBACK_TYPE(name, result, parameters) typedef result(*DL_##name##_Callback) parameters;
    DL_HOST_CALLBACKS(DL_CALLBACK_TYPE)
#undef DL_CALLBACK_TYPE

    // The editor's two exports.
    typedef int (*DL_RegisterCallback_Function)(void* function, const char* name);
    typedef int (*DL_ShowEditor_Function)();
}

inline constexpr char DL_REGISTER_CALLBACK_EXPORT[] = "DL_RegisterCallback";
inline constexpr char DL_SHOW_EDITOR_EXPORT[] = "DL_ShowEditor";

// The layouts, byte for byte.
static_assert(sizeof(DL_CLASS_INFO) == 2204 && alignof(DL_CLASS_INFO) == 4);
static_assert(offsetof(DL_CLASS_INFO, classId) == 0);
static_assert(offsetof(DL_CLASS_INFO, flags) == 4);
static_assert(offsetof(DL_CLASS_INFO, marketId) == 8);
static_assert(offsetof(DL_CLASS_INFO, code) == 12);
static_assert(offsetof(DL_CLASS_INFO, name) == 25);
static_assert(offsetof(DL_CLASS_INFO, tag) == 154);

static_assert(sizeof(DL_CLASS_INFO_EX) == 2360 && alignof(DL_CLASS_INFO_EX) == 8);
static_assert(offsetof(DL_CLASS_INFO_EX, classId) == 0);
static_assert(offsetof(DL_CLASS_INFO_EX, flags) == 4);
static_assert(offsetof(DL_CLASS_INFO_EX, type) == 8);
static_assert(offsetof(DL_CLASS_INFO_EX, subType) == 12);
static_assert(offsetof(DL_CLASS_INFO_EX, behavior) == 16);
static_assert(offsetof(DL_CLASS_INFO_EX, specialBehavior) == 24);
static_assert(offsetof(DL_CLASS_INFO_EX, marketId) == 32);
static_assert(offsetof(DL_CLASS_INFO_EX, code) == 36);
static_assert(offsetof(DL_CLASS_INFO_EX, nameRus) == 49);
static_assert(offsetof(DL_CLASS_INFO_EX, nameEng) == 178);
static_assert(offsetof(DL_CLASS_INFO_EX, tag) == 307);

static_assert(sizeof(DL_USER_INFO) == 584 && alignof(DL_USER_INFO) == 4);
static_assert(offsetof(DL_USER_INFO, personId) == 0);
static_assert(offsetof(DL_USER_INFO, orgId) == 4);
static_assert(offsetof(DL_USER_INFO, orgCode) == 8);
static_assert(offsetof(DL_USER_INFO, userId) == 12);
static_assert(offsetof(DL_USER_INFO, provider2FAId) == 16);
static_assert(offsetof(DL_USER_INFO, beginDate) == 20);
static_assert(offsetof(DL_USER_INFO, endDate) == 24);
static_assert(offsetof(DL_USER_INFO, firstName) == 28);
static_assert(offsetof(DL_USER_INFO, middleName) == 156);
static_assert(offsetof(DL_USER_INFO, lastName) == 284);
static_assert(offsetof(DL_USER_INFO, orgName) == 412);
static_assert(offsetof(DL_USER_INFO, mode) == 540);
static_assert(offsetof(DL_USER_INFO, cryptoType) == 571);

static_assert(sizeof(std::int32_t) == sizeof(int), "the callbacks' int is the records' int");
