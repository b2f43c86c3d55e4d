// A list's filters, conditional formatting and sort fields, kept from one
// run of the client to the next in the program's per-user settings store:
// one key per list, "<section path of MIVO>TableSettings\TableSettingsData_
// <kind>_<list key>", with the values "PluginType" (the kind), "szData" (the
// blob's length) and "Data" (the blob, only when not empty).
//
// The blob, little-endian, texts as a 32-bit length and that many bytes:
// marker 101, the list's name, then the filters, the formatting entries and
// the sort fields, each list as a count and its records.
//
// Dialogs call Load after making their list and Save when their window is
// destroyed, before the list goes. User-interface thread only (the list's).
#pragma once

#include <rowvane.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TableSettingsStore
{
// The key of a list's settings, below the current user's root.
std::string KeyPath(int kind, const std::string& listKey);

// Writes the list's settings; failures of the store go unreported, as a lost
// layout is no reason to bother the user.
void Save(int kind, const std::string& name, const std::string& listKey, HWND list);
// Applies the saved settings; a missing key, an empty or damaged blob leaves
// the list as it is. Answers whether something was applied.
bool Load(int kind, const std::string& name, const std::string& listKey, HWND list);

// The blob of the list's current settings.
std::vector<uint8_t> Serialize(const std::string& name, HWND list);
// Reads the whole blob before it touches the list: a count or text running
// past the end, a text longer than its field or bytes left over apply
// nothing and answer false. The marker is not checked and the name not used.
bool Deserialize(const uint8_t* data, std::size_t size, HWND list);

// The records a blob holds, for a caller that reads without a list.
struct Settings
{
    std::string name;
    std::vector<ROWVANE_FILTER> filters;
    std::vector<ROWVANE_FORMATTING> formatting;
    std::vector<SORTFIELD> sortFields;
};
std::vector<uint8_t> Pack(const Settings& settings);
// False, with out unchanged, for a blob that does not read whole.
bool Unpack(const uint8_t* data, std::size_t size, Settings& out);
} // namespace TableSettingsStore
