// The editing window's save hands the host what the person did not change
// as the library had it: the dealer library reads the stored file, and
// reads the writer's own spelling of some lines otherwise.
#include <string>

#include <gtest/gtest.h>

#include "EditorWindowFixture.h"

namespace scrivel::testing
{
namespace
{

using SavedAsRead = WindowPagesTest;

TEST_F(SavedAsRead, AnUnchangedSessionHandsOverTheLinesAsTheLibraryHadThem)
{
    const std::string library = "[GENERAL]\r\nLimitKinds=0\r\nMDPlusMinMarginCalcRate=0.255\r\n"
                                "MultiCurrInstrClasses=tqtf\r\nIgnoreRestShortSecurity=1\r\n\r\n"
                                "[NoSuchSection]\r\nA=1\r\n\r\n";
    const std::string saved = Saved(library, [](TformDealerEditor&) {});
    for (const char* line : {"LimitKinds=0\r\n", "MDPlusMinMarginCalcRate=0.255\r\n", "MultiCurrInstrClasses=tqtf\r\n",
                             "IgnoreRestShortSecurity=1\r\n", "[NoSuchSection]\r\nA=1\r\n"})
    {
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << saved;
    }
}

} // namespace
} // namespace scrivel::testing
