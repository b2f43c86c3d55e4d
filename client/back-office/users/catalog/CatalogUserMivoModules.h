// The client modules of one user (default user -1): the window of main-menu
// command 40059, and without a window the loader of one user's modules for
// the user card. The chain and the saves are CCatalogPluginModules'.
#pragma once

#include "common/catalogs/CatalogPluginModules.h"

class CCatalogUserMivoModules : public CCatalogPluginModules
{
public:
    static constexpr int MODULE_CLASS = 0;
    static constexpr int PERM_ID = 131;
    static constexpr unsigned TEXT_TITLE = 25416;

    // Sends nothing when made.
    CCatalogUserMivoModules(CGlobalInfo* globalInfo, int userId) : CCatalogPluginModules(globalInfo, userId, 0) {}

    int GetModuleClass() const override { return MODULE_CLASS; }
    int GetCatalogPermId() override { return PERM_ID; }
    std::string GetCatalogTitle() override;
};
