#include "CommandFirms.h"

namespace command_tests
{
std::string Fixture(const std::string& name)
{
    std::string path = HUB_FIXTURES_DIR;
    path += '/';
    path += name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}
} // namespace command_tests
