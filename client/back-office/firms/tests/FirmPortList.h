// What the firms server tests share: the firms catalog opened as the program
// opens it, and what their hestor keeps of the firm order, the port's list
// in its settings file (FIRMSCAT_INSTANCE).
#pragma once

#include "firms/CatalogFirms.h"
#include "tests/CatalogTemplateTestSupport.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace firms_test
{
// A new firms catalog, registered with the plug-in, shown in the host and
// read from the server, in catalog; its table's list window in list.
template <class Plugin>
void OpenFirms(Plugin& plugin, HWND host, CCatalogFirms*& catalog, HWND& list)
{
    catalog = new CCatalogFirms(plugin.GetPluginGlobalInfo(), false);
    plugin.AddCatalog(catalog);
    ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
    ASSERT_TRUE(catalog->Requery(catalog->GetObjectsMap()));
    catalog->Fill();
    list = catalog->GetTable()->GetListWnd();
    ASSERT_NE(list, nullptr);
}

// The FirmID list of the settings file, without trailing blanks or carriage
// returns; the last such line counts.
inline std::string PortList()
{
    std::ifstream file(server_test::Env("FIRMSCAT_INSTANCE"));
    std::string line;
    std::string value;
    while (std::getline(file, line))
        if (line.rfind("FirmID=", 0) == 0)
            value = line.substr(7);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}
} // namespace firms_test
