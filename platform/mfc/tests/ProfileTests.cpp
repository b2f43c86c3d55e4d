// The application profile: integers, texts and binary data in the
// program's ini file, and in the registry once a registry key is set.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"

namespace
{

// A file that cannot be opened gives an empty string and no error, so a check that some text is
// absent also passes when the file does not exist.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A model with the registry kept in a fresh folder of its own, removed after
// the test.
class TempRegistryTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // mkdtemp writes the chosen name over the six X letters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mfc-profile-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        win32ui::SetRegistryDirectory(folder);
    }
    void TearDown() override
    {
        win32ui::SetRegistryDirectory("");
        // With an error code passed in, remove_all reports failure through it and does not throw,
        // so a failed cleanup cannot skip the base TearDown below.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        ModelTest::TearDown();
    }

    std::string folder;
};

// Gives each test a current application object whose ini file lies in the temporary folder, so no
// run sees values left by another.
class ProfileTest : public TempRegistryTest
{
protected:
    void SetUp() override
    {
        TempRegistryTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the set-up would go on with an empty folder and name the ini file "/ProfileTest.ini", in
        // the root directory.
        if (HasFatalFailure())
        {
            return;
        }
        app = new CWinApp("ProfileTest");
        ASSERT_EQ(app, AfxGetApp());
        // The ini file beside the program by default; here in the folder.
        app->SetCurrentHandles();
        // The application holds this name as a malloc block, so the old one goes through free and
        // the new one comes from strdup. SetCurrentHandles must run before this, because it fills
        // in the default name that is replaced here.
        std::free(const_cast<char*>(app->m_pszProfileName));
        ini = folder + "/ProfileTest.ini";
        app->m_pszProfileName = strdup(ini.c_str());
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also works when SetUp stopped before the application
        // was made.
        delete app;
        TempRegistryTest::TearDown();
    }

    std::string ini;
    CWinApp* app = nullptr;
};

TEST_F(ProfileTest, DefaultProfileIsAnIniFileBesideTheProgram)
{
    // The fixture's application is removed first, so that the one made below can become the
    // current application.
    delete app;
    app = nullptr;
    {
        CWinApp fresh;
        EXPECT_EQ(&fresh, AfxGetApp());
        fresh.SetCurrentHandles();
        char program[4096] = {};
        GetModuleFileName(nullptr, program, sizeof program);
        EXPECT_EQ(std::string(program) + ".ini", fresh.m_pszProfileName);
        EXPECT_STREQ("mfc_tests", fresh.m_pszAppName);
        EXPECT_STREQ("mfc_tests", AfxGetAppName());
    }
    EXPECT_EQ(nullptr, AfxGetApp());
    app = new CWinApp("ProfileTest");
}

TEST_F(ProfileTest, IntegersAndStringsInTheIniFile)
{
    EXPECT_EQ(5u, app->GetProfileInt("Columns", "0", 5));
    EXPECT_STREQ("none", app->GetProfileString("Dialog", "WindowPlacement", "none"));
    EXPECT_TRUE(app->WriteProfileInt("Columns", "0", -120));
    EXPECT_TRUE(app->WriteProfileString("Dialog", "WindowPlacement", "1,2,3,4,1,0"));
    // GetProfileInt returns an unsigned value, so the stored -120 comes back as 4294967176; the
    // cast gives the expected side the same form.
    EXPECT_EQ(static_cast<UINT>(-120), app->GetProfileInt("Columns", "0", 5));
    EXPECT_STREQ("1,2,3,4,1,0", app->GetProfileString("Dialog", "WindowPlacement"));
    const std::string text = ReadFile(ini);
    EXPECT_NE(std::string::npos, text.find("[Columns]\n0=-120\n"));
    EXPECT_NE(std::string::npos, text.find("[Dialog]\nWindowPlacement=1,2,3,4,1,0\n"));

    // A null value removes the entry; a null entry the whole section.
    EXPECT_TRUE(app->WriteProfileString("Dialog", "WindowPlacement", nullptr));
    EXPECT_STREQ("", app->GetProfileString("Dialog", "WindowPlacement"));
    EXPECT_TRUE(app->WriteProfileString("Columns", nullptr, nullptr));
    EXPECT_EQ(std::string::npos, ReadFile(ini).find("[Columns]"));
}

TEST_F(ProfileTest, LongValuesComeBackWhole)
{
    // Long enough that a read through a small fixed buffer would cut the value short.
    const std::string value(10000, 'v');
    EXPECT_TRUE(app->WriteProfileString("Big", "Value", value.c_str()));
    EXPECT_EQ(value, std::string(app->GetProfileString("Big", "Value").GetString()));
}

TEST_F(ProfileTest, BinaryDataInTheIniFile)
{
    // Each nibble is a letter counted from 'A'. 0x1F has the low nibble 15, 'P', and the high
    // nibble 1, 'B', and so becomes "PB"; 0xA5 becomes "FK".
    BYTE data[] = {0x00, 0x1F, 0xA5, 0xFF};
    EXPECT_TRUE(app->WriteProfileBinary("State", "Blob", data, sizeof data));
    // Two letters a byte, low nibble first.
    EXPECT_NE(std::string::npos, ReadFile(ini).find("Blob=AAPBFKPP"));
    BYTE* back = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app->GetProfileBinary("State", "Blob", &back, &size));
    ASSERT_EQ(sizeof data, size);
    EXPECT_EQ(0, std::memcmp(data, back, size));
    // GetProfileBinary allocates the buffer with new[] and the caller owns it.
    delete[] back;
    // 'Z' lies outside the letters 'A' to 'P' that stand for a nibble, so decoding fails. The
    // pointer still holds the buffer just deleted, so the call must set it to null and the size to
    // 0.
    EXPECT_TRUE(app->WriteProfileString("State", "Broken", "AZ"));
    EXPECT_FALSE(app->GetProfileBinary("State", "Broken", &back, &size));
    EXPECT_EQ(nullptr, back);
    EXPECT_EQ(0u, size);
}

TEST_F(ProfileTest, WithARegistryKeyTheValuesGoToTheRegistry)
{
    // From here on the profile name is the application's name and no longer the path of the ini
    // file, and the same calls read and write the registry.
    app->SetRegistryKey("Hestor Test");
    EXPECT_STREQ("ProfileTest", app->m_pszProfileName);
    EXPECT_TRUE(app->WriteProfileInt("Columns", "1", 77));
    EXPECT_TRUE(app->WriteProfileString("Dialog", "WindowPlacement", "5,6,7,8,1,0"));
    BYTE data[] = {1, 2, 3};
    EXPECT_TRUE(app->WriteProfileBinary("State", "Blob", data, sizeof data));
    EXPECT_EQ(77u, app->GetProfileInt("Columns", "1", 0));
    EXPECT_STREQ("5,6,7,8,1,0", app->GetProfileString("Dialog", "WindowPlacement"));

    // Where the values are: HKCU\Software\<key>\<application>\<section>.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Hestor Test\\ProfileTest\\Columns", 0, KEY_READ, &key));
    DWORD type = 0;
    DWORD value = 0;
    // RegQueryValueExA reads this as the room in the buffer and then stores the number of bytes
    // there, so it must be set before the call.
    DWORD size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "1", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(77u, value);
    RegCloseKey(key);

    BYTE* back = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app->GetProfileBinary("State", "Blob", &back, &bytes));
    EXPECT_EQ(3u, bytes);
    EXPECT_EQ(0, std::memcmp(back, data, 3));
    delete[] back;

    // A value of another kind counts as missing; nothing went to the ini.
    EXPECT_EQ(9u, app->GetProfileInt("Dialog", "WindowPlacement", 9));
    EXPECT_EQ(std::string(), ReadFile(ini));

    // In the registry a section is a key of its own, so a null entry deletes that key and opening
    // it afterwards must fail.
    EXPECT_TRUE(app->WriteProfileString("Dialog", nullptr, nullptr));
    EXPECT_NE(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Hestor Test\\ProfileTest\\Dialog", 0, KEY_READ, &key));
}

} // namespace

#include <afxwinappex.h>

namespace
{

using SettingsStoreTest = TempRegistryTest;

TEST_F(SettingsStoreTest, ListSettingsUnderTheApplicationsSectionPath)
{
    // This test makes its own CWinAppEx, so it uses the fixture that has the temporary registry
    // but no application.
    CWinAppEx app;
    app.SetRegistryKey("Hestor Test");
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = strdup("Tarvel");
    EXPECT_STREQ("Software\\Hestor Test\\Tarvel\\Workspace\\MIVO\\", app.GetRegSectionPath("MIVO"));
    EXPECT_STREQ("Software\\Hestor Test\\Tarvel\\Workspace\\", app.GetRegSectionPath());

    CString section;
    // The section path already ends in a backslash, so none is added before "TableSettings".
    section.Format("%sTableSettings", static_cast<LPCSTR>(app.GetRegSectionPath("MIVO")));
    CString key;
    key.Format("%s\\TableSettingsData_%d_%s", static_cast<LPCSTR>(section), 3, "CDlgNewsAgencies");
    const BYTE blob[] = {0x65, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    {
        // The writing store lives in a block of its own, so it is gone before the reading store
        // opens the same key.
        CSettingsStoreSP store;
        CSettingsStore& reg = store.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(key));
        EXPECT_TRUE(reg.Write("PluginType", 3));
        EXPECT_TRUE(reg.Write("szData", static_cast<int>(sizeof blob)));
        EXPECT_TRUE(reg.Write("Data", blob, sizeof blob));
    }
    {
        CSettingsStoreSP store;
        // The second argument makes this store read-only: CreateKey and Write fail on it, while
        // Open and Read work.
        CSettingsStore& reg = store.Create(FALSE, TRUE);
        EXPECT_FALSE(reg.CreateKey(key + "Other"));
        ASSERT_TRUE(reg.Open(key));
        int kind = 0;
        int size = 0;
        EXPECT_TRUE(reg.Read("PluginType", kind));
        EXPECT_TRUE(reg.Read("szData", size));
        EXPECT_EQ(3, kind);
        EXPECT_EQ(20, size);
        BYTE* data = nullptr;
        UINT bytes = 0;
        ASSERT_TRUE(reg.Read("Data", &data, &bytes));
        EXPECT_EQ(sizeof blob, bytes);
        EXPECT_EQ(0, std::memcmp(blob, data, bytes));
        delete[] data;
        CString text;
        // The value was written as a number, so reading it as text fails and is not converted.
        EXPECT_FALSE(reg.Read("PluginType", text));
        EXPECT_FALSE(reg.Write("PluginType", 4));
        EXPECT_FALSE(reg.Open(section + "\\TableSettingsData_4_CDlgNewsAgencies"));
    }
    // The kind is part of the key: another kind's settings are apart.
    HKEY opened = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened));
    RegCloseKey(opened);
    CSettingsStore writer(FALSE, FALSE);
    // Deletes the parent "TableSettings" key; the settings key lies beneath it and has to go too,
    // which the failing open below confirms.
    EXPECT_TRUE(writer.DeleteKey(section));
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened));
}

} // namespace
