// Looks up the password of one settings entry in the outside password store
// (libkevra.so.3), so that passwords are never written into the settings
// files.
//
// The store is loaded on first use from the program's own folder, by its
// full path: never from the library search path, so whoever starts the
// program cannot slip in another store.
//
// A lookup asks the store under the program's own name and the entry name
// "<section>.<key>"; without an answer it asks once more under a fallback
// entry of the store, which the settings file may name in
// [PasswordStorage] FallbackApplication and FallbackEntry (defaults
// "MivoAdministrator" and "Password"). The password itself is never logged.
//
// An object serves one lookup at a time; separate objects may look up in
// parallel.
#pragma once

#include "IniFile.h"

#include <string>

class PasswordsStorage
{
public:
    // The store's code for "no entry for these arguments".
    static constexpr unsigned int ErrorNoEntry = 8;
    // The code kept when the store itself cannot be loaded (the system's
    // code for a module that cannot be found).
    static constexpr unsigned int ErrorStoreNotLoaded = 126;
    // The file name of the store, looked for in the program's folder.
    static constexpr const char* StoreFileName = "libkevra.so.3";

    // Where the settings file may override the fallback entry.
    static constexpr const char* FallbackSection = "PasswordStorage";
    static constexpr const char* FallbackApplicationKey = "FallbackApplication";
    static constexpr const char* FallbackEntryKey = "FallbackEntry";
    static constexpr const char* DefaultFallbackApplication = "MivoAdministrator";
    static constexpr const char* DefaultFallbackEntry = "Password";

    // ini is kept by reference and must outlive the object.
    PasswordsStorage(Library::Ini::CIniFile* ini, const std::string& section, const std::string& key);
    virtual ~PasswordsStorage() = default;

    // True with the password, or false with password unchanged and the
    // store's codes and text kept for GetErrorCode and GetError. A missing
    // entry (code 8) is not logged: callers decide whether a password was
    // needed.
    bool GetPassword(std::string& password);
    // The error code of the last failed lookup; its extended code through
    // extended when not null.
    unsigned int GetErrorCode(unsigned int* extended) const;
    // The error text of the last failed lookup.
    std::string GetError() const { return m_errorText; }

private:
    // 0 no answer, 1 answered, -1 a result the store does not define.
    int Ask(const std::string& application, const std::string& entry, std::string& password);

    Library::Ini::CIniFile* m_ini;
    std::string m_section;
    std::string m_key;
    char m_errorText[1025] = {};
    unsigned int m_errorCode = 0;
    unsigned int m_extendedErrorCode = 0;
};
