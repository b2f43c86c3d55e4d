// The main module in this process on a seeded database of its own, as the
// report tests run it: the deriving fixture seeds the database and calls
// Start; the server's callbacks are cleared around each test.
#pragma once

#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reporttest
{
class ReportModuleTest : public ::testing::Test
{
protected:
    ReportModuleTest() : database(folder), log(folder) { testserver::Clear(); }
    ~ReportModuleTest() override { testserver::Clear(); }

    // Initialises the module on the port with XML reports on and the text
    // appended to the instance's settings; the users then read English
    // texts, as after an Init in English.
    void Start(int port, const std::string& instance, const std::vector<int>& users)
    {
        serverSettings = folder.Write("hestor.ini", "[General]\nbuildxmlreport=1\n");
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini", instance), serverSettings);
        initialized = db.Initialize(record, port);
        for (int user : users)
            db.SetUserLocale(user, 1033);
    }

    vanmoortest::TempFolder folder;
    vanmoortest::ModuleDatabase database;
    vanmoortest::EventsLog log;
    std::string serverSettings;
    TMIVODB db;
    bool initialized = false;
};
} // namespace reporttest
