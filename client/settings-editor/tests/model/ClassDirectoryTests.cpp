// The model's two seams without a host or a window: the classes, groups and
// delimiter of a listed directory, and what the model tells recorded by a
// sink of the test's own.
#include <gtest/gtest.h>

#include "ScrivelFixture.h"
#include "model/ClassDirectory.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "text/MessageSink.h"
#include "win32ui/Presenter.h"

namespace scrivel::testing
{
namespace
{

class ClassDirectoryTest : public EditorTest
{
protected:
    const TListedClassDirectory directory_{{"TQBR", "SPBFUT"}, {"G1"}, '|'};
    TClassDirectoryScope directoryScope_{directory_};
    TRecordedMessages told_;
    TMessageSinkScope sinkScope_{told_};
};

TEST_F(ClassDirectoryTest, ClassListsAgainstTheDirectorysClassesAndGroups)
{
    struct Case
    {
        const char* list;
        bool groups;
        const char* unknown;
    };
    for (const Case& c : {Case{"tqbr, SPBFUT", false, ""}, Case{"TQBR, G1, X", false, "G1"},
                          Case{"TQBR, G1, X", true, "X"}, Case{"g1", true, "g1"}, Case{"", true, ""}})
    {
        EXPECT_EQ(FindUnknownClass(c.list, c.groups), c.unknown) << c.list << " " << c.groups;
    }
    // A line read keeps its known classes; the others are told, in order.
    AnsiString kept = "TQBR,XXXX";
    EXPECT_TRUE(KeepKnownClasses("TQBR,XXXX=SBER", kept));
    EXPECT_EQ(kept, "TQBR");
    AnsiString none = "YYYY";
    EXPECT_FALSE(KeepKnownClasses("YYYY=GAZP", none));
    ASSERT_EQ(told_.messages.size(), 2u);
    EXPECT_EQ(told_.messages[0], InvalidClassesMessage("TQBR,XXXX=SBER", "XXXX"));
    EXPECT_EQ(told_.messages[1], InvalidClassesMessage("YYYY=GAZP", "YYYY"));
    // Nothing reached a box.
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(ClassDirectoryTest, ClientCodeKeysRefuseTheDirectorysDelimiter)
{
    EXPECT_EQ(FilterClientCodeKey('|'), '\0');
    EXPECT_EQ(FilterClientCodeKey('/'), '/');
    EXPECT_EQ(FilterClientCodeKey('A'), 'A');
}

// The directory and the sink set before come back when a scope ends.
TEST_F(ClassDirectoryTest, ScopesPutTheOnesBeforeBack)
{
    {
        const TListedClassDirectory other({"XXXX"}, {}, '/');
        TClassDirectoryScope scope(other);
        TRecordedMessages inner;
        TMessageSinkScope innerSink(inner);
        EXPECT_TRUE(ClassDirectory().ClassExists("xxxx"));
        EXPECT_FALSE(ClassDirectory().ClassExists("TQBR"));
        TellMessage("inner");
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    EXPECT_TRUE(ClassDirectory().ClassExists("TQBR"));
    EXPECT_EQ(ClassDirectory().ClientCodeDelimiter(), '|');
    TellMessage("outer");
    ASSERT_EQ(told_.messages.size(), 1u);
    EXPECT_EQ(told_.messages[0], "outer");
}

} // namespace
} // namespace scrivel::testing
