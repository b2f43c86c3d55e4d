// A registry of our own: keys and values in one file per user.
//
// HKEY_CURRENT_USER lives in "registry-user.dat", HKEY_LOCAL_MACHINE in
// "registry-machine.dat" beside it, in the folder $HESTOR_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/hestor, else ~/.config/hestor (a test names its own with
// win32ui::SetRegistryDirectory, win32ui/SystemSettings.h). The other
// predefined keys hold nothing and cannot be written. The file format is the
// README's ("System calls beside windows").
//
// Key and value names are compared without regard to case (code page 1251)
// and keep the spelling they were made with. Subkeys enumerate in the order
// of their upper-cased names, values in the order they were first set.
// Values are kept as the bytes written, whatever their type.
//
// Every write reaches the file before the call returns: the file is written
// anew beside the old one and renamed over it under a lock that other
// processes take too, so a value is never lost or half-written. A file
// another process changed is read again at the next call. A damaged file is
// logged, kept aside as "<name>.bad" and read as empty.
//
// Calls answer ERROR_SUCCESS or a Win32 error code; they do not set the last
// error. Every call is safe from any thread. A key handle names its key by
// path: a key deleted under an open handle makes its calls answer
// ERROR_KEY_DELETED.
#pragma once

#include "win32ui/winbase_ui.h"

typedef HKEY* PHKEY;
typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
// With the standard rights bits of home (read control, delete, ...), which
// change nothing here.
#define KEY_READ 0x00020019L
#define KEY_WRITE 0x00020006L
#define KEY_EXECUTE 0x00020019L
#define KEY_ALL_ACCESS 0x000F003FL

#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Opens subKey (null or "": the key itself, a new handle) with the access
// asked: a handle without KEY_QUERY_VALUE cannot read values, without
// KEY_SET_VALUE cannot write or delete them, without KEY_CREATE_SUB_KEY
// cannot make subkeys, without KEY_ENUMERATE_SUB_KEYS cannot enumerate
// subkeys (ERROR_ACCESS_DENIED). Path parts are separated by '\\'; a
// leading '\\' answers ERROR_BAD_PATHNAME, a part longer than 255 bytes
// ERROR_INVALID_PARAMETER, a missing key ERROR_FILE_NOT_FOUND.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens subKey, making every missing part of it; *disposition tells which.
// The class and security arguments are accepted and not kept; a volatile key
// is kept like any other.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                        LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// ERROR_INVALID_HANDLE for a handle that is not open; a predefined key
// closes successfully and stays usable.
LSTATUS RegCloseKey(HKEY key);
// Data copied as stored. A null data with a size answers the size; a size
// smaller than the data answers ERROR_MORE_DATA with the size needed (and
// the type); a missing value answers ERROR_FILE_NOT_FOUND. A null or empty
// name is the key's default value.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Stores size bytes of data under the name (replacing an older value in its
// place); a null data with a size is ERROR_INVALID_PARAMETER.
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes subKey, which must have no subkeys (else ERROR_ACCESS_DENIED).
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
// The index-th subkey: its name (*nameSize: buffer size in, length without
// the NUL out; ERROR_MORE_DATA when it does not fit) and its last write
// time; the class is empty. ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD classSize, PFILETIME lastWriteTime);
// The index-th value: its name as in RegEnumKeyExA, its type and its data
// as in RegQueryValueExA. ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);
// Counts and longest lengths (names without the NUL, data in bytes) of the
// key's subkeys and values, and its last write time. Every pointer may be
// null. The class is empty and there is no security descriptor (size 0).
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);
