/*
 * Runs a table of steps on a text field, each once on a new field and once on a field that already
 * holds a long text. A step gets the field by reference and changes it or leaves it alone. One
 * shared block of checks then reads the result by conversion, size, C text, iterators, comparison,
 * copy and concatenation, so a new table row gets them all without further code.
 */
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "text/RecordText.h"

namespace scrivel::testing
{
namespace
{

// Each step from a field that holds nothing and from one that holds a text
// longer than a string keeps in itself: the value read back, and the same
// value through the AnsiString the field reads as.
TEST(RecordTextTest, AFieldReadsAsTheTextLastSetFromEmptyOrHeld)
{
    const AnsiString held = "a text longer than a short string's own room";
    struct Case
    {
        const char* name;
        std::function<void(TRecordText&)> step;
        AnsiString fromEmpty;
        AnsiString fromHeld;
    };
    // A step that replaces the text wants the same result from both starts, while one that adds to
    // it wants held in front: adding ",B" gives ",B" from empty and held + ",B" otherwise.
    const Case cases[] = {
        {"nothing done", [](TRecordText&) {}, "", held},
        {"an empty text set", [](TRecordText& t) { t = AnsiString(); }, "", ""},
        {"an empty C text set", [](TRecordText& t) { t = ""; }, "", ""},
        {"a short text set", [](TRecordText& t) { t = AnsiString("x"); }, "x", "x"},
        {"a moved text set",
         [](TRecordText& t)
         {
             AnsiString text = "moved in";
             t = std::move(text);
         },
         "moved in", "moved in"},
        {"an empty text moved in",
         [](TRecordText& t)
         {
             AnsiString text;
             t = std::move(text);
         },
         "", ""},
        {"appended", [](TRecordText& t) { t += ",B"; }, ",B", held + ",B"},
        {"nothing appended", [](TRecordText& t) { t += AnsiString(); }, "", held},
        {"cleared", [](TRecordText& t) { t.clear(); }, "", ""},
        {"filled in place", [](TRecordText& t) { t.Edit() += "!"; }, "!", held + "!"},
        {"emptied in place", [](TRecordText& t) { t.Edit().clear(); }, "", ""},
        {"copied from an empty field",
         [](TRecordText& t)
         {
             // This source was never set, so the copy must also remove a text that the target
             // already holds.
             const TRecordText other;
             t = other;
         },
         "", ""},
        {"copied from a set field",
         [](TRecordText& t)
         {
             TRecordText other;
             other = "other";
             t = other;
             // Changing the source after the copy shows that t has a text of its own, which must
             // still read "other".
             other = "changed after";
         },
         "other", "other"},
        {"itself", [](TRecordText& t) { t = static_cast<const TRecordText&>(t); }, "", held},
        {"moved from a set field",
         [](TRecordText& t)
         {
             TRecordText other;
             other = "other";
             t = std::move(other);
         },
         "other", "other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool fromHeld : {false, true})
        {
            TRecordText field;
            if (fromHeld)
            {
                field = held;
            }
            c.step(field);
            const AnsiString& want = fromHeld ? c.fromHeld : c.fromEmpty;
            // The reference makes the field convert to AnsiString, and it stays valid even if that
            // conversion yields a temporary.
            const AnsiString& read = field;
            EXPECT_EQ(read, want);
            EXPECT_EQ(field.empty(), want.empty());
            EXPECT_EQ(field.size(), want.size());
            EXPECT_EQ(std::string(field.c_str()), want);
            EXPECT_EQ(AnsiString(field.begin(), field.end()), want);
            EXPECT_TRUE(field == want);
            EXPECT_FALSE(field != want);
            EXPECT_TRUE(field == want.c_str());
            // A text with "?" added differs from want, so this catches a comparison that is true
            // for everything.
            EXPECT_FALSE(field == want + "?");

            const TRecordText copy(field);
            EXPECT_TRUE(copy == field);
            EXPECT_EQ("[" + copy + "]", "[" + want + "]");
        }
    }
}

} // namespace
} // namespace scrivel::testing
