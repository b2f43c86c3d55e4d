// The library text a hub saves, as the hub tests compare it, and the code
// lists the tests hand to the hub.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CodeListArg.h"
#include "StorageHub.h"

inline std::string Saved(const DL::TStorageHub& hub)
{
    std::string text;
    std::string error;
    EXPECT_TRUE(hub.RenderLibrary(text, &error)) << error;
    return text;
}

// The saved text of the hub loads into a hub that saves the same bytes.
inline void ExpectSavedStable(const DL::TStorageHub& hub)
{
    const std::string saved = Saved(hub);
    DL::TStorageHub again(saved);
    EXPECT_EQ(Saved(again), saved);
}

// One section of a saved text up to the blank line that ends it, lines
// without CR; missing when the hub writes no such section.
inline std::string SavedSection(const DL::TStorageHub& hub, const std::string& name, const std::string& missing = "")
{
    const std::string text = Saved(hub);
    const std::string header = "[" + name + "]\r\n";
    const std::size_t at = text.find(header);
    if (at == std::string::npos)
        return missing;
    const std::size_t end = text.find("\r\n\r\n", at);
    std::string lines;
    for (char c : text.substr(at + header.size(), end + 2 - at - header.size()))
        if (c != '\r')
            lines += c;
    return lines;
}

// The lines of one section of a saved text, without its header; present
// tells whether the section is written at all.
inline std::vector<std::string> SectionLines(const std::string& saved, const std::string& name, bool* present = nullptr)
{
    std::vector<std::string> lines;
    std::istringstream in(saved);
    std::string line;
    bool inside = false;
    if (present != nullptr)
        *present = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
        {
            inside = line == "[" + name + "]";
            if (inside && present != nullptr)
                *present = true;
            continue;
        }
        if (inside && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Whether a saved text holds the line whole, at its start or after a line end.
inline bool Holds(const std::string& saved, const std::string& line)
{
    return saved.find("\n" + line + "\r\n") != std::string::npos || saved.rfind(line + "\r\n", 0) == 0;
}
