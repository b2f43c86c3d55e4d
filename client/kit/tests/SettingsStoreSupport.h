// A per-user settings store of the program's own for a test: an empty
// registry folder of the test's, and an application object named as the
// program's, so that the lists' settings are written and read where the
// program keeps them. All of it goes again with the object.
#pragma once

#include "kit/TableSettingsStore.h"

#include <afxsettingsstore.h>
#include <afxwinappex.h>

#include "win32ui/SystemSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace korrin_test
{
class TestSettingsStore
{
public:
    explicit TestSettingsStore(const std::string& stem) : m_folder(Folder(stem))
    {
        std::filesystem::create_directories(m_folder);
        win32ui::SetRegistryDirectory(m_folder.string());
        m_app = new CWinAppEx();
        m_app->SetRegistryKey("Hestor Test");
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_app->m_pszProfileName = strdup("Tarvel");
    }
    ~TestSettingsStore()
    {
        delete m_app;
        win32ui::SetRegistryDirectory("");
        std::filesystem::remove_all(m_folder);
    }
    TestSettingsStore(const TestSettingsStore&) = delete;
    TestSettingsStore& operator=(const TestSettingsStore&) = delete;

private:
    // One folder a test and a process, so that runs side by side never share one.
    static std::filesystem::path Folder(const std::string& stem)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::temp_directory_path() /
               (stem + "_" + (test != nullptr ? std::string(test->name()) : std::string()) + "_" +
                std::to_string(getpid()));
    }

    std::filesystem::path m_folder;
    CWinAppEx* m_app = nullptr;
};

// The settings the store keeps for the list of that kind and key, read back
// as the store wrote them: a failure when the key, its kind or its blob is
// missing, or the blob does not read whole.
inline ::testing::AssertionResult StoredSettings(int kind, const std::string& key,
                                                 TableSettingsStore::Settings& out)
{
    CSettingsStoreSP holder;
    CSettingsStore& store = holder.Create(FALSE, TRUE);
    if (!store.Open(TableSettingsStore::KeyPath(kind, key).c_str()))
        return ::testing::AssertionFailure() << "no settings of kind " << kind << " under " << key;
    int storedKind = -1;
    if (!store.Read("PluginType", storedKind) || storedKind != kind)
        return ::testing::AssertionFailure() << "the key holds kind " << storedKind << ", not " << kind;
    BYTE* data = nullptr;
    UINT length = 0;
    if (!store.Read("Data", &data, &length))
        return ::testing::AssertionFailure() << "the key holds no blob";
    const bool read = TableSettingsStore::Unpack(data, length, out);
    delete[] data;
    if (!read)
        return ::testing::AssertionFailure() << "the blob does not read whole";
    return ::testing::AssertionSuccess();
}
} // namespace korrin_test
