// How the text runner of the hub calls reads arguments into several shapes
// and writes what the call handed out.
#include "HubCallShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using DL::HubCallShapes::Call;
using DL::HubCallShapes::InInt;
using DL::HubCallShapes::InText;
using DL::HubCallShapes::OutDouble;
using DL::HubCallShapes::OutInt;

// A call of two texts and two outs: it answers 3 for a null pointer and
// otherwise hands out the first text's length and the number.
int32_t TwoTextsTwoOuts(const char* name, const char* code, int* length, double* number)
{
    if (name == nullptr || code == nullptr || length == nullptr || number == nullptr)
        return 3;
    *length = static_cast<int>(std::string(name).size() + std::string(code).size());
    *number = 2.5;
    return 0;
}

struct ShapeCase
{
    std::vector<std::string> args;
    bool runs;
    int32_t code;
    std::string out;
};

TEST(HubCallShapes, SeveralShapesReadTheirTextsInOrder)
{
    const ShapeCase cases[] = {
        {{"AB", "C", "-", "-"}, true, 0, "3 / 2.5"},
        {{"AB", "C"}, true, 0, "3 / 2.5"},           // trailing outs left out
        {{"AB", "\"\""}, true, 0, "2 / 2.5"},        // an empty text
        {{"null", "C"}, true, 3, ""},                // a null text
        {{"AB", "C", "null"}, true, 3, ""},          // a null out
        {{"AB"}, false, -1, ""},                     // an "In" argument missing
        {{"AB", "C", "-", "-", "x"}, false, -1, ""}, // one argument too many
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.args));
        int32_t code = -1;
        std::string out = "stale";
        const bool ran = Call<InText, InText, OutInt, OutDouble>::Invoke(TwoTextsTwoOuts, c.args, code, out);
        EXPECT_EQ(ran, c.runs);
        if (!ran)
            continue;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(out, c.out);
    }
}

TEST(HubCallShapes, AnInShapeThatDoesNotReadRunsNothing)
{
    bool called = false;
    const auto call = [&called](int)
    {
        called = true;
        return 0;
    };
    int32_t code = -1;
    std::string out;
    EXPECT_FALSE(Call<InInt>::Invoke(call, {"12x"}, code, out));
    EXPECT_FALSE(called);
    EXPECT_TRUE(Call<InInt>::Invoke(call, {"12"}, code, out));
    EXPECT_TRUE(called);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
}
} // namespace
