// The command switch's table: what each command of the menus, the toolbar
// and the catalog windows opens. The catalogs, tool dialogs and reports
// register their creators here; a command without one opens nothing, as a
// catalog that could not be made.
#pragma once
#include <vector>

#include "velcore/plugin/PluginTypes.h"

#include <afx.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

class CPluginMivo;
class CCatalog;
class CReportInterface;

namespace korrin
{
// The map from command to right; a command registered twice raises.
class CommandToPermMap
{
public:
    void Insert(int command, int right);
    const std::map<int, int>& Rows() const { return m_rows; }

private:
    std::map<int, int> m_rows;
};
// The plug-in's map, filled from CommandRights.def.
CommandToPermMap MakeCommandToPermMap();

using CatalogCreator = CCatalog* (*)(CPluginMivo& plugin, int command);
using ReportCreator = CReportInterface* (*)(CPluginMivo& plugin, int command);

void RegisterCatalogCreator(int command, CatalogCreator creator);
void RegisterReportCreator(int command, ReportCreator creator);
CatalogCreator FindCatalogCreator(int command);
ReportCreator FindReportCreator(int command);

// What reopens a catalog the program saved in its workspace, by catalog
// type; it may take its own part of the saved state out of the parameters.
using SavedCatalogCreator = CCatalog* (*)(CPluginMivo& plugin, int type, _SHOW_CATALOG_PARAMS& params);
void RegisterSavedCatalogCreator(int type, SavedCatalogCreator creator);
SavedCatalogCreator FindSavedCatalogCreator(int type);
// Whether a reopened catalog of the type asks the server for its rows at
// once.
bool QueriesAtOnce(int type);
// Whether the bytes begin as a catalog's saved state does: a 32-bit
// version, then the title as a 32-bit length and that many bytes.
bool IsReadableCatalogState(const unsigned char* state, int length);
// The same for the modules window's state, which holds its module kind as a
// 32-bit value between the version and the title.
bool IsReadableModulesState(const unsigned char* state, int length);
// The saved state of a window whose catalog comes in kinds (the modules
// window, a certificate provider's keys): the 32-bit kind alone, as a window
// the program opens anew is given it (taken out of the parameters), or a
// modules-window state with the kind between its version and the rest (the
// archive left open on the rest, for the catalog to read on). False, and
// nothing read, for any other state.
struct SavedKind
{
    std::int32_t kind = -1;
    UINT version = 0;
    std::unique_ptr<CMemFile> file;
    // Made after the file, so closed before it.
    std::unique_ptr<CArchive> archive;
};
bool ReadSavedKind(_SHOW_CATALOG_PARAMS& params, SavedKind& saved);
// A readable saved state whose title holds " #", with the title cut there
// and every other byte kept; empty when there is nothing to cut (the users
// window is one window and takes no number from a saved layout).
std::vector<unsigned char> WithoutTitleNumber(const unsigned char* state, int length);

// The report kind a report command runs as; 0 for commands without one.
int ReportKindOfCommand(int command);

// A tool window of the plug-in (a row of ToolDialogs.def): the menu command
// that opens it, its dialog and kind, what opens it and the text it is shown
// with, from which LoadTool reopens it.
struct ToolDialog;
using ToolOpener = long (*)(CPluginMivo& plugin, const ToolDialog& tool, HWND parent);
struct ToolDialog
{
    int command = 0;
    unsigned long dialogId = 0;
    int kind = 0;
    ToolOpener open = nullptr;
    std::string text;
};
// The row of a menu command or of a kept text; null when there is none.
const ToolDialog* FindToolByCommand(int command);
const ToolDialog* FindToolByText(const std::string& text);
} // namespace korrin
