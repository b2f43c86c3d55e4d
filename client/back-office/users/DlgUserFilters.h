// The filter panel of the users catalog window: it edits one user-search
// filter, hands it to the users catalog, and keeps named presets (four
// built-in ones and those the administrator saved). Saved presets and the
// name of the preset last in use live in "<plug-in folder>/filters/filters.dat",
// so every users window of the plug-in and the next start see the same list.
// User-interface thread only.
#pragma once

#include "users/DlgUserFiltersIds.h"
#include "users/catalog/DlgEditFilterName.h"
#include "common/UserFilterParams.h"

#include "velcore/dialogs/DlgFilters.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korrin::userfilters
{
// The window's ids by their short names.
using enum DlgUserFiltersIds::Dialog;
using enum DlgUserFiltersIds::Control;

// The timer that gives up waiting for the server's filtered answer.
constexpr UINT_PTR kResponseTimer = 100;
constexpr unsigned kResponseTimeoutMs = 60000;
// Posted to the catalog's table window: the list takes the keyboard focus.
constexpr UINT kFocusListMessage = WM_USER + 111;
constexpr int kClientCodeLimit = 12;
constexpr int kLastLoginLimit = 4;

// The presets file's current version; later versions are not read.
constexpr std::int32_t kPresetsVersion = 9;

// What the presets file holds.
struct PresetsFile
{
    NamedUserFilters presets;
    std::string currentName;
    // Some of the file could not be read whole: it is no presets file (too
    // short for its version, a version below 1) or was cut or spoilt. Only
    // the presets read whole are in presets.
    bool damaged = false;
};

// Reads a presets file's bytes. False (out untouched) when the version is
// above the current one (a later program's file). False, with out emptied
// and damaged set, when the version cannot be read or is below 1 or far
// beyond any version (another kind of file). Otherwise
// out's presets are replaced by those read whole: a record that ends early,
// or a string whose length is negative or longer than what is left, ends
// the read there, is left out and sets damaged, and so does a missing
// current name. Never allocates beyond the bytes given.
bool ParsePresets(const std::string& bytes, PresetsFile& out);
// The bytes of a version-9 file with every preset in name order.
std::string FormatPresets(const NamedUserFilters& presets, const std::string& currentName);
// Reads the file whole (false when it cannot be opened or is not a presets
// file of a readable version; out.damaged tells a spoilt file from these).
bool ReadPresetsFile(const std::string& path, PresetsFile& out);
// Puts a damaged presets file aside, beside it, so that the next save does
// not write over what could not be read: answers the new name, empty when
// the rename failed (the file then stays where it was).
std::string KeepDamagedPresetsFile(const std::string& path);
// Writes through a temporary file in the same folder renamed over the old
// one, creating the folder; a failure leaves the old file whole.
bool WritePresetsFile(const std::string& path, const NamedUserFilters& presets, const std::string& currentName);
// "<plug-in folder>/filters/filters.dat" of the running plug-in; empty when
// no plug-in runs.
std::string PresetsFilePath();
} // namespace korrin::userfilters

class CDlgUserFilters : public CDlgFilters
{
public:
    // How the users catalog takes a filter to send: called where the panel
    // applies its edited record. Without one the window is not a users
    // catalog and only the base hand-over runs.
    using FilterHandler = std::function<void(const korrin::UserFilterParams&)>;

    CDlgUserFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo);
    ~CDlgUserFilters() override;
    CDlgUserFilters(const CDlgUserFilters&) = delete;
    CDlgUserFilters& operator=(const CDlgUserFilters&) = delete;

    void SetFilterHandler(FilterHandler handler) { m_filterHandler = std::move(handler); }

    void OnConnectionEvent(int connected) override;
    void EnableControls() override;
    int OnNotify(int id, NMHDR* header) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnTimer(int id, TIMERPROC proc) override;
    std::string FilterUpperStr() override;
    // The edited record (a korrin::UserFilterParams living as long as the
    // panel), or null when it is the default record.
    const void* GetInfo() override;
    bool ApplyToCatalog(bool clear) override;
    // A korrin::UserFilterParams or null: selects its preset's entry, then
    // shows it.
    void SetInfo(const void* info) override;

    // Another panel (or this one) saved or deleted a preset: the list is
    // reread from the file.
    void OnPresetsChanged(bool deleted, const char* name);
    // True when the filter last handed to the catalog is not the default.
    bool IsFilterApplied() const;
    // The users catalog's answer to the filtered request arrived: the wait
    // ends and the catalog window takes the filter.
    void OnFilterAnswered();

    // Reads the presets file into the saved presets; the last preset in use
    // becomes the edited one and, with apply, is applied.
    void LoadPresets(bool apply);
    void SavePresets();
    // Shows the record, or the selected entry's with null.
    void ShowFilter(const korrin::UserFilterParams* filter);
    // Refills the list, selecting name (or the entry selected before).
    void RefillPresetList(const char* name);
    void ResetFilter();

    const korrin::UserFilterParams& EditedFilter() const { return m_editedFilter; }
    const korrin::UserFilterParams& AppliedFilter() const { return m_appliedFilter; }
    const korrin::NamedUserFilters& BuiltInPresets() const { return m_builtInPresets; }
    const korrin::NamedUserFilters& UserPresets() const { return m_userPresets; }
    const std::string& CurrentPresetName() const { return m_currentPresetName; }
    // For tests and the temporary panel: the file the presets live in.
    void SetPresetsPath(std::string path) { m_presetsPath = std::move(path); }

private:
    friend bool HasSavedUserFilter(ICatalogWindow* catalog, CGlobalInfo* globalInfo);

    void ApplyEditedFilter();
    void MakeBuiltInPresets();
    void SetControlTexts();
    void FillCombos();
    void DeleteSelectedPreset();
    void SaveAs();
    std::string SelectedPresetText();
    void SelectPreset(const std::string& name);
    void OnComparisonChanged(int comboId);
    void OnSwitchWithCombo(int boxId);
    void ReadDate(int pickerId);
    void NotifyOtherPanels(bool deleted, const char* name);

    FilterHandler m_filterHandler;
    std::string m_presetsPath;
    std::string m_currentPresetName;
    korrin::NamedUserFilters m_builtInPresets;
    korrin::NamedUserFilters m_userPresets;
    korrin::UserFilterParams m_editedFilter;
    korrin::UserFilterParams m_appliedFilter;
    bool m_clearingDays = false;
    bool m_showing = false;
    bool m_resetting = false;
};

// Whether the presets file names a last preset that filters anything: the
// users catalog asks before its first query, so that it does not ask for an
// unfiltered page it would throw away.
bool HasSavedUserFilter(ICatalogWindow* catalog, CGlobalInfo* globalInfo);
