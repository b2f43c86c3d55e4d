// The string lists (order, duplicates, case, Find, objects, text and files)
// and the pointer list's stable sort.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include "VclFixture.h"
#include "vcl/Classes.h"

namespace vcl::testing
{
namespace
{

using StringListTest = VclTest;
using ListTest = VclTest;

std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
    {
        lines.push_back(list.Strings(i));
    }
    return lines;
}

using Texts = std::vector<std::string>;

TStringList* Sorted(TDuplicates duplicates, bool caseSensitive)
{
    auto* list = new TStringList;
    list->SetSorted(true);
    list->SetDuplicates(duplicates);
    list->SetCaseSensitive(caseSensitive);
    return list;
}

TEST_F(StringListTest, SortedWithoutCaseIgnoresRepeatsAndFindsTheirPlace)
{
    std::unique_ptr<TStringList> list(Sorted(dupIgnore, false));
    for (const char* text : {"b", "A", "a", "c"})
    {
        list->Add(text);
    }
    EXPECT_EQ(Lines(*list), (Texts{"A", "b", "c"}));
    int index = -1;
    EXPECT_TRUE(list->Find("B", index));
    EXPECT_EQ(index, 1);
    // Add of a repeat answers the kept one's index.
    EXPECT_EQ(list->Add("C"), 2);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->IndexOf("a"), 0);
}

TEST_F(StringListTest, FindAnswersTheInsertionPlaceOfAMissingString)
{
    std::unique_ptr<TStringList> list(Sorted(dupIgnore, false));
    for (const char* text : {"f", "b", "d"})
    {
        list->Add(text);
    }
    const struct
    {
        const char* text;
        bool found;
        int index;
    } cases[] = {{"a", false, 0}, {"b", true, 0}, {"c", false, 1}, {"D", true, 1}, {"e", false, 2}, {"g", false, 3}};
    for (const auto& c : cases)
    {
        int index = -1;
        EXPECT_EQ(list->Find(c.text, index), c.found) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    TStringList empty;
    int index = -1;
    EXPECT_FALSE(empty.Find("x", index));
    EXPECT_EQ(index, 0);
}

TEST_F(StringListTest, TheCaseFlagKeepsStringsThatDifferInCaseOnly)
{
    std::unique_ptr<TStringList> list(Sorted(dupIgnore, true));
    for (const char* text : {"abc", "ABC", "abc"})
    {
        list->Add(text);
    }
    EXPECT_EQ(list->Count(), 2);
    int index = -1;
    EXPECT_FALSE(list->Find("Abc", index));
    EXPECT_TRUE(list->Find("ABC", index));
    EXPECT_EQ(list->Strings(index), "ABC");

    // Turning the flag off sorts by the other comparison; the repeats it now
    // sees stay, since only adding ignores them.
    list->SetCaseSensitive(false);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(list->Find("Abc", index));
}

TEST_F(StringListTest, SortingUsesTheSystemCollationNotTheByteOrder)
{
    std::unique_ptr<TStringList> list(Sorted(dupAccept, false));
    const std::string ya = Cp1251("Яблоко");
    const std::string be = Cp1251("банк");
    for (const std::string& text : {ya, std::string("b"), be, std::string("B"), std::string("a")})
    {
        list->Add(text);
    }
    // Latin before Cyrillic, letters without regard to case, and the bytes of
    // "Я" (0xDF) above those of "б" (0xE1) ignored.
    EXPECT_EQ(Lines(*list), (Texts{"a", "B", "b", be, ya}));
    EXPECT_EQ(AnsiCompareText(be, ya), -1);
    EXPECT_GT(CompareStr(be, ya), 0);
}

TEST_F(StringListTest, DuplicatesAcceptedGoBeforeTheirEqualsAndRefusedOnesChangeNothing)
{
    std::unique_ptr<TStringList> accept(Sorted(dupAccept, false));
    TObject first;
    TObject second;
    accept->AddObject("x", &first);
    accept->Add("y");
    EXPECT_EQ(accept->AddObject("X", &second), 0);
    EXPECT_EQ(Lines(*accept), (Texts{"X", "x", "y"}));
    EXPECT_EQ(accept->Objects(0), &second);
    EXPECT_EQ(accept->Objects(1), &first);
    int index = -1;
    EXPECT_TRUE(accept->Find("x", index));
    EXPECT_EQ(index, 0);

    std::unique_ptr<TStringList> refuse(Sorted(dupError, false));
    refuse->Add("x");
    EXPECT_THROW(refuse->Add("X"), EStringListError);
    EXPECT_EQ(Lines(*refuse), (Texts{"x"}));
}

TEST_F(StringListTest, ObjectsTravelWithTheirLines)
{
    TStringList list;
    TObject objects[3];
    list.AddObject("c", &objects[0]);
    list.AddObject("a", &objects[1]);
    list.AddObject("b", &objects[2]);
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (Texts{"a", "b", "c"}));
    EXPECT_EQ(list.Objects(0), &objects[1]);
    EXPECT_EQ(list.Objects(2), &objects[0]);
    EXPECT_EQ(list.IndexOfObject(&objects[2]), 1);
    list.Delete(0);
    EXPECT_EQ(list.Objects(0), &objects[2]);

    TStringList copy;
    copy.Assign(list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_EQ(copy.Objects(1), &objects[0]);
}

TEST_F(StringListTest, ASortedListRefusesChangesOfPlaceAndKeepsItsLines)
{
    std::unique_ptr<TStringList> list(Sorted(dupIgnore, false));
    list->Add("a");
    list->Add("b");
    EXPECT_THROW(list->Insert(0, "z"), EStringListError);
    EXPECT_THROW(list->SetStrings(0, "z"), EStringListError);
    EXPECT_THROW(list->Exchange(0, 1), EStringListError);
    EXPECT_THROW(list->Move(0, 1), EStringListError);
    EXPECT_EQ(Lines(*list), (Texts{"a", "b"}));
}

TEST_F(StringListTest, IndexesOutsideTheListRaiseListErrors)
{
    TStringList list;
    list.Add("a");
    EXPECT_THROW(list.Strings(1), EListError);
    EXPECT_THROW(list.Strings(-1), EListError);
    EXPECT_THROW(list.Objects(1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    EXPECT_THROW(list.Insert(2, "b"), EListError);
    EXPECT_THROW(list.Move(0, 1), EListError);
    EXPECT_EQ(Lines(list), (Texts{"a"}));
}

// A list that never held a line, and one emptied by Clear, answer as an
// empty list and keep their flags for the lines that come after.
TEST_F(StringListTest, AnEmptyOrClearedListKeepsItsRulesForWhatComesAfter)
{
    for (const bool cleared : {false, true})
    {
        SCOPED_TRACE(cleared ? "cleared" : "never filled");
        std::unique_ptr<TStringList> list(Sorted(dupAccept, true));
        if (cleared)
        {
            list->Add("x");
            list->Clear();
        }
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->IndexOf("a"), -1);
        int index = -1;
        EXPECT_FALSE(list->Find("a", index));
        EXPECT_EQ(index, 0);
        EXPECT_THROW(list->Strings(0), EListError);
        EXPECT_THROW(list->Delete(0), EListError);
        list->Sort();
        list->CustomSort([](TStringList*, int, int) { return 0; });
        EXPECT_EQ(list->Text(), "");
        for (const char* text : {"b", "a", "B", "a"})
        {
            list->Add(text);
        }
        // Sorted by case, repeats accepted.
        EXPECT_EQ(Lines(*list), (Texts{"a", "a", "b", "B"}));
    }
}

TEST_F(StringListTest, UnsortedListsKeepTheirOrderAndMoveLines)
{
    TStringList list;
    for (const char* text : {"c", "a", "b", "a"})
    {
        list.Add(text);
    }
    EXPECT_EQ(list.IndexOf("A"), 1);
    list.Insert(0, "z");
    list.Move(0, 4);
    list.Exchange(0, 1);
    EXPECT_EQ(Lines(list), (Texts{"a", "c", "b", "a", "z"}));
    list.SetStrings(2, "q");
    EXPECT_EQ(list.Strings(2), "q");
}

TEST_F(StringListTest, SortKeepsTheOrderOfEqualStringsAndCustomSortReadsByIndex)
{
    TStringList list;
    for (const char* text : {"b", "A", "B", "a", "c"})
    {
        list.Add(text);
    }
    list.Sort();
    EXPECT_EQ(Lines(list), (Texts{"A", "a", "b", "B", "c"}));

    TStringList words;
    for (const char* text : {"ccc", "a", "bb", "dd", "e"})
    {
        words.Add(text);
    }
    words.CustomSort([](TStringList* l, int i, int j)
                     { return static_cast<int>(l->Strings(i).size()) - static_cast<int>(l->Strings(j).size()); });
    EXPECT_EQ(Lines(words), (Texts{"a", "e", "bb", "dd", "ccc"}));
}

TEST_F(StringListTest, TextJoinsWithCrLfAndSplitsAtEveryLineBreak)
{
    TStringList list;
    list.Add("a");
    list.Add("");
    list.Add("b");
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");

    const struct
    {
        const char* text;
        Texts lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"one", {"one"}},
        {"a\nb\r\nc\rd\r\n", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
    {
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST_F(StringListTest, NamesAndValuesSplitAtTheFirstEqualsSign)
{
    TStringList list;
    list.SetText("Key=1\r\nother=a=b\r\nplain\r\n=empty\r\n");
    EXPECT_EQ(list.Names(0), "Key");
    EXPECT_EQ(list.ValueFromIndex(1), "a=b");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("KEY"), "1");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.IndexOfName(""), 3);
    list.SetValues("other", "c");
    list.SetValues("new", "n");
    list.SetValues("key", "");
    EXPECT_EQ(Lines(list), (Texts{"other=c", "plain", "=empty", "new=n"}));
}

TEST_F(StringListTest, CommaTextQuotesWhatWouldSplitAndReadsItBack)
{
    TStringList list;
    for (const char* text : {"x", "a b", "q\"r", "", "c,d"})
    {
        list.Add(text);
    }
    EXPECT_EQ(list.CommaText(), "x,\"a b\",\"q\"\"r\",\"\",\"c,d\"");
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), Lines(list));
    back.SetCommaText("a b, c ,d,");
    EXPECT_EQ(Lines(back), (Texts{"a", "b", "c", "d", ""}));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(StringListTest, FilesHoldTheTextBytesAndAFailedSaveLeavesTheOldFile)
{
    const std::string path = win32ui::testing::TestFolder() + "/list.txt";
    TStringList list;
    list.Add(Cp1251("Привет"));
    list.Add("b");
    list.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), Cp1251("Привет") + "\r\nb\r\n");
    chmod(path.c_str(), 0640);

    TStringList back;
    back.LoadFromFile(path);
    EXPECT_TRUE(back.Equals(list));

    list.Add("c");
    list.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), Cp1251("Привет") + "\r\nb\r\nc\r\n");
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const std::string missing = win32ui::testing::TestFolder() + "/no/such/folder/list.txt";
    try
    {
        list.SaveToFile(missing);
        ADD_FAILURE() << "saved into a missing folder";
    }
    catch (const EFCreateError& e)
    {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
    }
    try
    {
        back.LoadFromFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    }
    catch (const EFOpenError& e)
    {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
    }
    // The failed load left the lines it had.
    EXPECT_EQ(back.Count(), 2);
}

// A list that counts the update notices the base sends it.
class CountingStrings : public TStringList
{
public:
    int notices = 0;

protected:
    void SetUpdateState(bool) override { ++notices; }
};

TEST_F(StringListTest, NestedUpdatesNotifyOnceEachWay)
{
    CountingStrings list;
    list.BeginUpdate();
    list.BeginUpdate();
    list.SetText("a\r\nb");
    list.EndUpdate();
    EXPECT_EQ(list.notices, 1);
    list.EndUpdate();
    EXPECT_EQ(list.notices, 2);
    EXPECT_EQ(list.UpdateCount(), 0);
}

// Strings kept elsewhere, as a control keeps its items: only the
// primitives, so that everything else runs on the base's own code.
class PrimitiveStrings : public TStrings
{
public:
    void Insert(int index, const AnsiString& text) override { lines.insert(lines.begin() + index, {text, nullptr}); }
    void Delete(int index) override { lines.erase(lines.begin() + index); }
    void Clear() override { lines.clear(); }

    std::vector<std::pair<AnsiString, TObject*>> lines;
    int notices = 0;

protected:
    AnsiString Get(int index) const override { return lines.at(static_cast<std::size_t>(index)).first; }
    int GetCount() const override { return static_cast<int>(lines.size()); }
    TObject* GetItemObject(int index) const override { return lines.at(static_cast<std::size_t>(index)).second; }
    void PutItemObject(int index, TObject* object) override
    {
        lines.at(static_cast<std::size_t>(index)).second = object;
    }
    void SetUpdateState(bool) override { ++notices; }
};

TEST_F(StringListTest, TheBaseBuildsEveryCallOnASubclasssPrimitives)
{
    PrimitiveStrings items;
    TObject a;
    TObject b;
    items.AddObject("alpha=1", &a);
    items.AddObject("Beta=2", &b);
    items.Add("gamma");
    EXPECT_EQ(items.IndexOf("BETA=2"), 1);
    EXPECT_EQ(items.IndexOfObject(&b), 1);

    // Put keeps the line's object; Exchange and Move carry objects along.
    items.SetStrings(0, "alpha=one");
    EXPECT_EQ(items.Objects(0), &a);
    items.Exchange(0, 2);
    EXPECT_EQ(Lines(items), (Texts{"gamma", "Beta=2", "alpha=one"}));
    EXPECT_EQ(items.Objects(2), &a);
    items.Move(2, 0);
    EXPECT_EQ(Lines(items), (Texts{"alpha=one", "gamma", "Beta=2"}));
    EXPECT_EQ(items.Objects(0), &a);
    EXPECT_EQ(items.Objects(2), &b);

    EXPECT_EQ(items.Values("beta"), "2");
    items.SetValues("beta", "3");
    EXPECT_EQ(items.Strings(2), "beta=3");
    EXPECT_EQ(items.Objects(2), &b);

    // Filling from text or from another list is one update.
    items.SetText("x\r\ny");
    EXPECT_EQ(items.notices, 2);
    TStringList source;
    source.AddObject("s", &a);
    items.Assign(source);
    EXPECT_EQ(Lines(items), (Texts{"s"}));
    EXPECT_EQ(items.Objects(0), &a);
    EXPECT_EQ(items.notices, 4);
    EXPECT_THROW(items.Assign(TPersistent()), EConvertError);
}

// ------------------------------------------------------------------ TList

struct Record
{
    int key;
    int serial;
};

int CompareKeys(void* a, void* b)
{
    return static_cast<Record*>(a)->key - static_cast<Record*>(b)->key;
}

TEST_F(ListTest, SortKeepsTheOrderOfEqualKeys)
{
    // Ten records, three of them with key 5, added in serial order.
    Record records[10] = {{5, 0}, {9, 1}, {1, 2}, {5, 3}, {7, 4}, {0, 5}, {5, 6}, {3, 7}, {8, 8}, {2, 9}};
    TList list;
    for (Record& r : records)
    {
        list.Add(&r);
    }
    list.Sort(CompareKeys);
    std::vector<std::pair<int, int>> order;
    for (int i = 0; i < list.Count(); ++i)
    {
        auto* r = static_cast<Record*>(list.Items(i));
        order.emplace_back(r->key, r->serial);
    }
    const std::vector<std::pair<int, int>> expected = {{0, 5}, {1, 2}, {2, 9}, {3, 7}, {5, 0},
                                                       {5, 3}, {5, 6}, {7, 4}, {8, 8}, {9, 1}};
    EXPECT_EQ(order, expected);
}

TEST_F(ListTest, AComparisonThatIsNoOrderStillLeavesEveryItemOnce)
{
    std::vector<Record> records(100);
    TList list;
    for (int i = 0; i < 100; ++i)
    {
        records[static_cast<std::size_t>(i)] = {i % 7, i};
        list.Add(&records[static_cast<std::size_t>(i)]);
    }
    // "Less" for every pair, as a comparison of texts that are no numbers
    // does in some of the editor's orders.
    list.Sort([](void*, void*) { return -1; });
    std::vector<bool> seen(100, false);
    for (int i = 0; i < list.Count(); ++i)
    {
        seen[static_cast<std::size_t>(static_cast<Record*>(list.Items(i))->serial)] = true;
    }
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 100);
}

TEST_F(ListTest, RemovePackAndIndexErrors)
{
    int a = 0;
    int b = 0;
    int c = 0;
    TList list;
    list.Add(&a);
    list.Add(nullptr);
    list.Add(&b);
    list.Insert(0, &c);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    EXPECT_EQ(list.Extract(&c), &c);
    EXPECT_EQ(list.Extract(&c), nullptr);
    list.Add(nullptr);
    list.Pack();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.First(), &b);
    EXPECT_THROW(list.Items(1), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    EXPECT_THROW(list.Insert(3, &a), EListError);
    list.Clear();
    EXPECT_THROW(list.Last(), EListError);
    list.SetCount(3);
    EXPECT_EQ(list.Items(2), nullptr);
}

} // namespace
} // namespace vcl::testing
