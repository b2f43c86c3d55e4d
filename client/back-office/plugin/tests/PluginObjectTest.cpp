// The plug-in object without a server: its start values, the provider
// switches of the settings file, its small helpers and the library's
// exports.
#include "tests/KorrinTestSupport.h"

#include "IniFile.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

using namespace korrin_test;

namespace
{
constexpr int COMMAND_CRYPTOPRO_KEYS = 40031;
constexpr int COMMAND_VERBA_KEYS = 40017;

// IsSameId is a template, so the test can hand it this plain struct, with no plug-in type behind
// it.
struct IdRecord
{
    int id;
    int GetId() const { return id; }
};

class KorrinPluginObject : public KorrinFolderTest
{
protected:
    KorrinPluginObject() : KorrinFolderTest("korrin_plugin_object") {}
};
} // namespace

TEST_F(KorrinPluginObject, StartValues)
{
    TestMivo plugin;
    EXPECT_EQ(plugin.GetDataBaseName(), "MIVO");
    EXPECT_EQ(plugin.GetPageSize(), 10000);
    EXPECT_EQ(plugin.GetClientCodeDelimiter(), '/');
    EXPECT_EQ(plugin.GetMinPasswordLength(), 8);
    EXPECT_TRUE(plugin.WarnOnManagerTemplate());
    EXPECT_FALSE(plugin.CryptoStorageOnServer());
    EXPECT_FALSE(plugin.IsVlkVersion2());
    EXPECT_EQ(plugin.GetDealerLibraryKey(), "TESSARY");
    EXPECT_EQ(plugin.GetMenuResourceID(), 194);
    EXPECT_TRUE(plugin.CanDisconnect());
    ASSERT_EQ(plugin.ProviderSwitches().size(), 8u);
    // With each switch at 1 from the start, a settings file only has to name the providers it
    // turns off.
    for (const auto& [name, value] : plugin.ProviderSwitches())
        EXPECT_EQ(value, 1) << name;
}

TEST_F(KorrinPluginObject, ProviderSwitchesFromTheSettingsFile)
{
    struct Case
    {
        const char* text;
        int cryptoPro;
        int verba;
    };
    // A 0 switches off only the provider it names, and 5 comes back as 5, since loading keeps the
    // number. A key in another section is ignored. In the last row "x" is no number, so CryptoPro
    // stays at 1, while the other key's 0 still takes effect.
    const Case cases[] = {
        {"[MIVO]\nCryptoPro=0\n", 0, 1},
        {"[MIVO]\nCryptoPro=5\n", 5, 1},
        {"[Other]\nCryptoPro=0\n", 1, 1},
        {"[MIVO]\n\xC2\xE5\xF0\xE1\xE0 OW=0\nCryptoPro=x\n", 1, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh object per case starts from switches of 1; a shared one would carry the first
        // row's 0 into the third, which expects 1.
        TestMivo plugin;
        plugin.LoadProviderSwitches(Settings(c.text));
        EXPECT_EQ(plugin.IsKeyCommandSwitchedOn(COMMAND_CRYPTOPRO_KEYS), c.cryptoPro) << c.text;
        EXPECT_EQ(plugin.IsKeyCommandSwitchedOn(COMMAND_VERBA_KEYS), c.verba) << c.text;
        EXPECT_EQ(plugin.IsKeyCommandSwitchedOn(40009), 1) << "other commands are never switched";
    }
    TestMivo plugin;
    plugin.LoadProviderSwitches((m_folder / "missing.ini").string());
    EXPECT_EQ(plugin.IsKeyCommandSwitchedOn(COMMAND_CRYPTOPRO_KEYS), 1) << "a missing file changes nothing";
}

TEST_F(KorrinPluginObject, SaveProviderSwitchesWritesZeroAndOne)
{
    const std::string path = Settings("[MIVO]\nCryptoPro=0\nKA=7\n");
    TestMivo plugin;
    // SaveProviderSwitches takes no path, so the settings file has to be set here first.
    plugin.SetModulePaths(m_folder.string(), path);
    plugin.LoadProviderSwitches(path);
    plugin.SaveProviderSwitches();
    // Opened after the save, so the values come from the written file: 0 stays 0, 7 becomes 1, and
    // OpenSSL, absent before, is added as 1.
    Library::Ini::CIniFile ini(path);
    EXPECT_EQ(ini.GetValue("MIVO", "CryptoPro", std::string()), "0");
    EXPECT_EQ(ini.GetValue("MIVO", "KA", std::string()), "1");
    EXPECT_EQ(ini.GetValue("MIVO", "OpenSSL", std::string()), "1");
}

TEST_F(KorrinPluginObject, JoinIdsAndIsSameId)
{
    EXPECT_EQ(CPluginMivo::JoinIds({}, ", "), "");
    // The ids come out in ascending order, not in the order given.
    EXPECT_EQ(CPluginMivo::JoinIds({3, 1, 2}, ", "), "1, 2, 3");
    EXPECT_EQ(CPluginMivo::JoinIds({-4}, ";"), "-4");
    const IdRecord a{5};
    const IdRecord b{5};
    const IdRecord c{6};
    // Two separate objects with id 5 match, so the ids are compared and not the addresses.
    EXPECT_TRUE(CPluginMivo::IsSameId(&a, &b));
    EXPECT_FALSE(CPluginMivo::IsSameId(&a, &c));
    // The type is spelled out because a bare nullptr gives template deduction nothing to work
    // with.
    EXPECT_THROW(CPluginMivo::IsSameId<IdRecord>(nullptr, &a), std::invalid_argument);
    EXPECT_THROW(CPluginMivo::IsSameId<IdRecord>(&a, nullptr), std::invalid_argument);
}

TEST_F(KorrinPluginObject, ShowErrorTextBoundsTheArgument)
{
    TestMivo plugin;
    const std::string huge(5000, 'z');
    // The expected box and its answer are set up before the call that shows it.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Request of effective access rights");
    plugin.ShowErrorText(331, huge.c_str());
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_LE(log[0].text.size(), 1024u);
    EXPECT_NE(log[0].type & MB_ICONERROR, 0u);
    // A conversion in the argument is text, not a format.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "%s%n");
    // Used as a format, %s and %n would read and write through arguments that were never passed.
    plugin.ShowErrorText(331, "%s%n");
}

TEST_F(KorrinPluginObject, LibraryExportsTheEightEntries)
{
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps
    // the library's names out of the RTLD_DEFAULT lookup below, so a leaked export would show as a
    // difference.
    void* library = dlopen(KORRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"PLUGIN_Init", "PLUGIN_AlertRecieved", "PLUGIN_CheckDataBase", "PLUGIN_CreateMenu",
                             "PLUGIN_GetMivoOptiopnsTitle", "PLUGIN_OnCommand", "PLUGIN_OnKeyPush", "PLUGIN_SetFonts"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Nothing else of the plug-in leaves the library.
    EXPECT_EQ(dlsym(library, "PLUGIN_LoadCatalog"), dlsym(RTLD_DEFAULT, "PLUGIN_LoadCatalog"));
    using Forward = long (*)(void*);
    auto check = reinterpret_cast<Forward>(dlsym(library, "PLUGIN_CheckDataBase"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check(nullptr), -1) << "a null handle gets the core's fixed answer";
    // The pointers from dlsym must not be used past this point.
    EXPECT_EQ(dlclose(library), 0);
}
