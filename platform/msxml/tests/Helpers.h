// Shared pieces of the document tests: a document made as the client makes
// it, code page 1251 text from the UTF-8 literals of the test sources
// (converted by iconv, independently of the library), and a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "msxml6.h"
#include "win32ui/winbase_ui.h"

namespace msxml_test
{

inline std::string Iconv(const std::string& text, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "<no iconv>";
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1))
        return "<iconv failed>";
    out.resize(out.size() - outLeft);
    return out;
}

// A UTF-8 literal as the client holds it: code page 1251 bytes.
inline std::string Cp(const char* utf8)
{
    return Iconv(utf8, "UTF-8", "CP1251");
}

inline MSXML2::IXMLDOMDocument2Ptr NewDocument()
{
    MSXML2::IXMLDOMDocument2Ptr doc;
    const HRESULT hr = CoCreateInstance(MSXML2::CLSID_DOMDocument60, nullptr, CLSCTX_ALL, MSXML2::IID_IXMLDOMDocument2,
                                        reinterpret_cast<void**>(&doc));
    EXPECT_EQ(hr, S_OK);
    return doc;
}

// The text of a _bstr_t in code page 1251.
inline std::string Narrow(const _bstr_t& text)
{
    return static_cast<const char*>(text);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/msxml-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

} // namespace msxml_test
