#include "CommandFirms.h"

namespace command_tests
{
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(HUB_FIXTURES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}
} // namespace command_tests
