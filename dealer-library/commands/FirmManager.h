// The firm registry of the dealer-library function layer and the four calls
// of it that the module's file functions and special commands make. A
// library is, for now, the settings reader over the library text together
// with the memory registry through which it hands texts out.
//
// Contract: one library per firm name for the whole process. The registry
// takes no lock of its own; the module calls it only while it holds its
// module lock, so no two calls overlap. Texts handed out by
// MDL_SaveSettingsToMemory belong to the firm's memory registry until they
// come back through MDL_FreeMemory or the library is unloaded.
#pragma once

#include "MdlTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TIniParser;
class TMemory;

namespace DL
{

// One loaded library: its settings and its memory registry.
class TInfoStorage
{
public:
    TInfoStorage();
    ~TInfoStorage();
    TInfoStorage(const TInfoStorage&) = delete;
    TInfoStorage& operator=(const TInfoStorage&) = delete;

    // Reads the library text; false when the reader takes nothing.
    bool LoadFromText(const std::string& text);
    // Reads the library file; false when it cannot be read.
    bool LoadFromFile(const std::string& path);
    // The settings as normalised text: the sections in dictionary order,
    // each line ended by CR LF and an empty line after each section.
    std::string SaveToText() const;

    TIniParser& Parser() { return *m_parser; }
    TMemory& Memory() { return *m_memory; }

private:
    std::unique_ptr<TIniParser> m_parser;
    std::unique_ptr<TMemory> m_memory;
};

// The registry of loaded libraries by firm name, compared byte by byte.
class TFirmManager
{
public:
    // The one registry of the process.
    static TFirmManager& Instance();

    // Files the library under the name, freeing one filed there before.
    void AddInfoStorage(const std::string& firm, std::unique_ptr<TInfoStorage> library);
    // The library of the firm, or null.
    TInfoStorage* Find(const std::string& firm);
    // Drops and frees the firm's library; false when none is filed.
    bool Remove(const std::string& firm);

private:
    std::map<std::string, std::unique_ptr<TInfoStorage>> m_libraries;
};

} // namespace DL

// Builds a library from source (kind 2: the library text; kind 1: a file
// name) and files it under firm. 0, 2 when it could not be built or filed,
// 3 for a null argument or another kind. Errors of the settings reader
// propagate.
int32_t MDL_LoadSettingsForFirm(const char* firm, const char* source, int32_t kind);
// The same for a text that may hold any byte.
int32_t MDL_LoadSettingsForFirmFromText(const char* firm, const std::string& text);
// The firm's library as normalised text into *text (the firm's memory
// registry owns it): 0; 2 when no library is filed; 3 for a null argument.
int32_t MDL_SaveSettingsToMemory(const char* firm, char** text);
// Takes back what the firm's library handed out: 2 without a library,
// otherwise the memory registry's answer (0 released, 3, 4).
int32_t MDL_FreeMemory(const char* firm, void** holder);
// Drops and frees the firm's library: 0, or 4 when none is filed.
int32_t MDL_FinishWorkWithFirm(const char* firm);
