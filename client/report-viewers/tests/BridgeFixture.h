// The report bridge as the client core uses it: loaded by path from a
// program folder of the test's own (with or without the runtime beside
// it), CrystalReport called on the test thread.
#pragma once
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "commctrl.h"
#include "reportrt/ReportRuntime.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

namespace viewers_testing
{

namespace fs = std::filesystem;
using namespace win32ui::testing;

using CheckFn = BOOL (*)();
using ReportFn = void (*)(const char*, const char*, int, int, int);

constexpr const char* kFormClass = "PelmarchMainForm";

inline std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A schema for a root with an optional Params element and rows of Id
// (required integer) and Name.
inline std::string Schema(const std::string& root)
{
    return R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name=")" +
           root + R"(">
    <xs:complexType><xs:sequence>
      <xs:element name="Params" minOccurs="0"><xs:complexType>
        <xs:attribute name="DayFrom"/><xs:attribute name="DayTo"/>
        <xs:attribute name="DateFrom"/><xs:attribute name="DateTo"/><xs:attribute name="Date"/>
      </xs:complexType></xs:element>
      <xs:element name="Row" minOccurs="0" maxOccurs="unbounded"><xs:complexType>
        <xs:attribute name="Id" type="xs:int" use="required"/><xs:attribute name="Name"/>
      </xs:complexType></xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>
)";
}

inline std::string Data(const std::string& root, int rows, const std::string& id = "")
{
    std::string out = "<?xml version=\"1.0\"?>\n<" + root +
                      "><Params DayFrom=\"2024-03-05\" DayTo=\"2024-03-06T10:00:00\" DateFrom=\"2024-03-05T00:00:00\" "
                      "DateTo=\"2024-03-06\" Date=\"2024-03-07\"/>";
    for (int i = 1; i <= rows; ++i)
        out += "<Row Id=\"" + (id.empty() ? std::to_string(i) : id) + "\" Name=\"n" + std::to_string(i) + "\"/>";
    return out + "</" + root + ">\n";
}

inline std::vector<HWND> Forms()
{
    std::vector<HWND> out;
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL
        {
            char name[64] = "";
            GetClassNameA(h, name, sizeof name);
            if (std::string(name) == kFormClass)
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

inline std::string TextOf(HWND h)
{
    char text[512] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

template <class Base = ModelTest>
class BridgeFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        app = fs::path(TestFolder()) / "app";
        bin = app / "bin";
        fs::create_directories(bin);
        fs::copy(fs::path(VIEWERS_SOURCE_DIR) / "resources" / "Reports", app / "Reports", fs::copy_options::recursive);
        fs::copy(fs::path(VIEWERS_SOURCE_DIR) / "resources" / "CRLibrary", bin / "CRLibrary",
                 fs::copy_options::recursive);
        // A copy of its own: each test loads a fresh bridge from its folder.
        fs::copy_file(fs::path(VIEWERS_BIN_DIR) / "libpelmarch.so", bin / "libpelmarch.so");
        ASSERT_EQ(chdir(bin.c_str()), 0);
    }
    void TearDown() override
    {
        for (HWND f : Forms())
            DestroyWindow(f);
        ASSERT_EQ(chdir(oldCwd.c_str()), 0);
        Base::TearDown();
    }

    void WithRuntime() { fs::create_symlink(fs::path(VIEWERS_BIN_DIR) / "libreportrt.so", bin / "libreportrt.so"); }

    void* LoadBridge()
    {
        void* h = dlopen((bin / "libpelmarch.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(h, nullptr) << dlerror();
        return h;
    }

    // The bridge loaded, CrystalReport called and the library released at
    // once, as the client core does.
    void Report(const std::string& root, int type, int subtype, int languageId = 1033, int rows = 2,
                const std::string& name = "d")
    {
        std::ofstream(bin / (name + ".xsd")) << Schema(root);
        std::ofstream(bin / (name + ".xml")) << Data(root, rows);
        CallReport(name, type, subtype, languageId);
    }
    void CallReport(const std::string& name, int type, int subtype, int languageId)
    {
        void* h = LoadBridge();
        auto report = reinterpret_cast<ReportFn>(dlsym(h, "CrystalReport"));
        ASSERT_NE(report, nullptr);
        report((bin / (name + ".xml")).c_str(), (bin / (name + ".xsd")).c_str(), type, languageId, subtype);
        dlclose(h);
    }

    // Runs the thread's messages until done() holds (the worker posts
    // when it is ready); false when it never does.
    bool PumpUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 1000; ++i)
        {
            PumpMessages();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    HWND WaitForForm(std::size_t count = 1)
    {
        EXPECT_TRUE(PumpUntil([&] { return Forms().size() >= count; }));
        auto forms = Forms();
        return forms.size() >= count ? forms[count - 1] : nullptr;
    }
    bool WaitForBoxes(std::size_t count)
    {
        return PumpUntil([&] { return win32ui::MessageBoxLog().size() >= count; });
    }

    static HWND Viewer(HWND form) { return GetWindow(form, GW_CHILD); }
    static HWND Strip(HWND form) { return GetDlgItem(Viewer(form), reportrt::kViewerToolStripId); }
    static HWND Table(HWND form) { return GetDlgItem(Viewer(form), reportrt::kViewerTableId); }

    // The runtime the bridge uses (the same library, so the same object).
    reportrt::IRuntime* Runtime()
    {
        void* h = dlopen((bin / "libreportrt.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(h, nullptr);
        auto open = reinterpret_cast<ReportRuntimeOpenFn>(dlsym(h, "ReportRuntimeOpen"));
        dlclose(h);
        return open(reportrt::kInterfaceVersion);
    }

    // Opens the save button's drop-down.
    void OpenSaveMenu(HWND form)
    {
        RECT rc{};
        ASSERT_TRUE(SendMessageA(Strip(form), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc)));
        win32ui::input::ClickAt(Strip(form), POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        PumpMessages();
    }

    std::string oldCwd;
    fs::path app, bin;
};

} // namespace viewers_testing
