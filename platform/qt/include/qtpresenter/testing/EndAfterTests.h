// For a test program that shows pages: the presenter ends after its last
// test, inside main, and the browser's engine stops with the Qt
// application instead of running on while the process exits.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "qtpresenter/Presenter.h"

namespace qtpresenter::testing
{

class EndAfterTests final : public ::testing::Environment
{
public:
    void TearDown() override { for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) { std::ifstream f(e.path() / "comm"); std::string c; std::getline(f, c); fprintf(stderr, " %s", c.c_str()); } fprintf(stderr, "\nBEFORE\n"); qtpresenter::End(); int n=0; for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) { (void)e; ++n; } fprintf(stderr, "THREADS %d\n", n); for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) { std::ifstream f(e.path() / "comm"); std::string c; std::getline(f, c); fprintf(stderr, " %s", c.c_str()); } fprintf(stderr, "\nCHILDREN"); for (auto& e : std::filesystem::directory_iterator("/proc/self/task")) { std::ifstream f(e.path() / "children"); std::string c; std::getline(f, c); fprintf(stderr, " [%s]", c.c_str()); } fprintf(stderr, "\n"); }
};

inline ::testing::Environment* const kEndAfterTests = ::testing::AddGlobalTestEnvironment(new EndAfterTests);

} // namespace qtpresenter::testing
