// A private temporary folder for one test, removed with everything in it
// when the test ends; tests run in parallel and never share one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class UtilsTempDir
{
public:
    UtilsTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "malib_utils_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~UtilsTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    UtilsTempDir(const UtilsTempDir&) = delete;
    UtilsTempDir& operator=(const UtilsTempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes the bytes as they are (no line-end translation).
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string p = file(name);
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
