#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TIniParser.h"

namespace
{
std::unique_ptr<TIniParser> fromText(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

// name{k=v,...};name{...} in dictionary order, the ClientCval lines last.
std::string dump(const TIniParser& reader)
{
    std::string out;
    for (const auto& [name, parameters] : reader.GetSections())
    {
        out += name + "{";
        for (const auto& [key, value] : parameters)
        {
            out += key + "=" + value + ",";
        }
        out += "};";
    }
    if (!reader.GetCValSection().empty())
    {
        out += "cval{";
        for (const auto& [key, value] : reader.GetCValSection())
        {
            out += key + "=" + value + ",";
        }
        out += "}";
    }
    return out;
}
} // namespace

struct GrammarCase
{
    const char* title;
    std::string text;
    std::string expected;
};

TEST(IniGrammar, LinesBecomeSectionsAsTheGrammarSays)
{
    const GrammarCase cases[] = {
        {"comment cuts the value", "[a]\nk = v1 ; note\n", "a{k=v1,};"},
        {"inner blanks of a header kept", "  [ s x ]  \nk=1\n", " s x {k=1,};"},
        {"[] and [ keep the section before", "[a]\nk=1\n[]\nm=2\n[\nn=3\n", "a{k=1,m=2,n=3,};"},
        {"=x and no = ignored; k= empty", "[a]\n=x\nnoequals\nk=\nj=   \n", "a{j=,k=,};"},
        {"split at the first =", "[a]\nm=a=b\n", "a{m=a=b,};"},
        {"header without lines makes no section", "[a]\n[b]\nk=1\n", "b{k=1,};"},
        {"case-insensitive merge, first spelling and value", "[Abc]\nK=1\n[aBC]\nk=2\nz=3\n", "Abc{K=1,z=3,};"},
        {"a key met again behind later keys keeps its first value", "[a]\nb=1\nc=2\nB=3\na=4\nc=5\n",
         "a{a=4,b=1,c=2,};"},
        {"a section met again behind later sections keeps its entry", "[b]\nk=1\n[c]\nk=2\n[B]\nk=3\nj=4\n",
         "b{j=4,k=1,};c{k=2,};"},
        {"line before any header ignored", "k=1\n[a]\nj=2\n", "a{j=2,};"},
        {"keys out of order in neighbouring sections, one repeated in each",
         "[b]\nz=1\na=2\nZ=3\n[a]\ny=1\nx=2\nX=3\n[c]\nk10=1\nk2=2\nk1=3\n",
         "a{x=2,y=1,};b{a=2,z=1,};c{k1=3,k10=1,k2=2,};"},
        {"CR LF reads as LF", "[a]\r\nk=1\r\nj = 2 \r\n", "a{j=2,k=1,};"},
        {"anything after ] ignored", "[a] trailing\nk=1\n", "a{k=1,};"},
        {"byte-order mark skipped", "\xEF\xBB\xBF[a]\nk=1\n", "a{k=1,};"},
        {"first ClientCval goes apart, a second into the entry",
         "[clientcval]\nK=1\nk=2\n[b]\nx=1\n[CLIENTCVAL]\nz=9\n", "b{x=1,};clientcval{z=9,};cval{K=1,k=2,}"},
        {"last line without line feed", "[a]\nk=1", "a{k=1,};"},
        {"underscore sorts after letters", "[a_]\nk=1\n[aB]\nk=1\n", "aB{k=1,};a_{k=1,};"},
    };
    for (const GrammarCase& c : cases)
    {
        EXPECT_EQ(dump(*fromText(c.text)), c.expected) << c.title;
        // A text handed over is read in place, to the same result.
        TIniParser handed;
        handed.InitFromText(std::string(c.text), ';');
        EXPECT_EQ(dump(handed), c.expected) << c.title << " (handed over)";
    }
}

TEST(IniGrammar, ANullTextReadsAsTheEmptyOne)
{
    TIniParser reader;
    reader.InitFromText("[a]\nk=1\n", ';');
    EXPECT_TRUE(reader.InitFromText(static_cast<const char*>(nullptr), ';'));
    EXPECT_TRUE(reader.GetSections().empty());
}

// A copied text is read a block at a time: lines, comments and values that
// straddle the blocks, or are longer than one, read as any other.
TEST(IniGrammar, LinesAcrossCopiedBlocksReadAsInAHandedText)
{
    std::string text = "[s0]\n";
    std::string expected = "s0{";
    std::vector<std::string> entries;
    for (int i = 0; text.size() < 200000; ++i)
    {
        // Line lengths that fall on every offset of a block sooner or
        // later, some longer than a block, some cut by a comment.
        const size_t length = i % 97 == 0 ? 20000 + static_cast<size_t>(i) : static_cast<size_t>(i % 61);
        const std::string value(length, static_cast<char>('a' + i % 26));
        char key[16];
        std::snprintf(key, sizeof key, "k%05d", i);
        text += std::string(key) + " = " + value + (i % 5 == 0 ? " ;c=x\r\n" : "\n");
        entries.push_back(std::string(key) + "=" + value + ",");
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
    {
        expected += entry;
    }
    expected += "};";
    EXPECT_EQ(dump(*fromText(text)), expected);
    TIniParser handed;
    handed.InitFromText(std::string(text), ';');
    EXPECT_EQ(dump(handed), expected);
}

// Whatever the comment sign, a text reads alike copied and handed, and as
// the sign means: the rest of its line is no part of it.
TEST(IniGrammar, LinesAreCutAtAnyCommentSign)
{
    struct Case
    {
        char comment;
        std::string text;
        std::string expected;
    };
    const std::string longKey(100, 'k');
    const Case cases[] = {
        {';', "[s]\na=1;x=2\nb=2\n", "s{a=1,b=2,};"},
        {'#', "[s]\na=1;x#b=2\n# c=3\nd = 4 # e=5\n", "s{a=1;x,d=4,};"},
        // The sign "=" cuts each line before its first "=": no line keeps
        // a parameter.
        {'=', "[s]\na=1\nb=2\n", ""},
        {'\n', "[s]\na=1\r\nb=2", "s{a=1,b=2,};"},
        {'\0', std::string("[s]\na=1\0b=2\nc=3", 15), "s{a=1,c=3,};"},
        // The comment sign and the "=" after a long key, past the first
        // blocks the line search compares at once.
        {'#', "[s]\n" + longKey + "=v#w\n" + longKey + "#=z\n", "s{" + longKey + "=v,};"},
    };
    for (const Case& c : cases)
    {
        TIniParser copied;
        copied.InitFromText(c.text, c.comment);
        EXPECT_EQ(dump(copied), c.expected) << c.text;
        TIniParser handed;
        handed.InitFromText(std::string(c.text), c.comment);
        EXPECT_EQ(dump(handed), c.expected) << c.text;
    }
}

// A text too large for the allocator's reused blocks is copied into a
// buffer of its own kind; it reads to its last byte as any other. The
// second, shorter one is read into the buffer the first handed back, and
// nothing of the first shows in it.
TEST(IniGrammar, LargeCopiedTextsReadWhole)
{
    for (const auto& [large, fill] : {std::pair{(size_t{35} << 20) + 7, 'x'}, std::pair{size_t{33} << 20, 'y'}})
    {
        std::string text = "[a]\nk=1\n[big]\nv=<";
        text.append(large, fill);
        text += ">\n[z]\nlast=2";
        const auto owned = fromText(text);
        const TIniParser& reader = *owned;
        EXPECT_EQ(reader.GetIniParamString(std::string("a"), std::string("k"), std::string()), "1");
        const std::string value = reader.GetIniParamString(std::string("big"), std::string("v"), std::string());
        ASSERT_EQ(value.size(), large + 2);
        EXPECT_EQ(value.front(), '<');
        EXPECT_EQ(value.back(), '>');
        EXPECT_EQ(value.find_first_not_of(fill, 1), large + 1);
        EXPECT_EQ(reader.GetIniParamString(std::string("z"), std::string("last"), std::string()), "2");
        EXPECT_EQ(reader.GetSections().size(), 3U);
    }
    // The buffer the last text was copied into was kept as it stood: the
    // next large copy starts with that text (a NUL behind its first key),
    // where a fresh one from the system would not.
    size_t capacity = 0;
    char* const kept = DL::AllocateTextCopy(size_t{33} << 20, capacity);
    EXPECT_EQ(std::string(kept, 7), std::string("[a]\nk\0"
                                                "1",
                                                7));
    DL::ReleaseTextCopy(kept, capacity);
    DL::DropKeptTextCopy();
}

// The last large buffer handed back is lent to the next text as large; a
// small one is never kept, and a kept one more than twice the size asked
// for goes back to the system instead.
TEST(IniGrammar, ALargeCopyBufferIsKeptForTheNextLargeText)
{
    constexpr size_t megabyte = size_t{1} << 20;
    size_t capacity = 0;
    char* const first = DL::AllocateTextCopy(80 * megabyte, capacity);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(capacity, 80 * megabyte);
    DL::ReleaseTextCopy(first, capacity);

    size_t smallCapacity = 0;
    char* const small = DL::AllocateTextCopy(1000, smallCapacity);
    EXPECT_EQ(smallCapacity, 1000U);
    DL::ReleaseTextCopy(small, smallCapacity);

    size_t again = 0;
    char* const second = DL::AllocateTextCopy(79 * megabyte + 1, again);
    EXPECT_EQ(second, first);
    EXPECT_EQ(again, 80 * megabyte);
    DL::ReleaseTextCopy(second, again);

    size_t lessThanHalf = 0;
    char* const third = DL::AllocateTextCopy(33 * megabyte, lessThanHalf);
    EXPECT_EQ(lessThanHalf, 34 * megabyte);
    DL::ReleaseTextCopy(third, lessThanHalf);
    DL::DropKeptTextCopy();
}

TEST(IniReader, TypedGettersTable)
{
    const auto owned = fromText("[s]\nz=0\no=1\ne=\nw=word\nn=  42abc\nd=2.5x\nt=2\n");
    const TIniParser& reader = *owned;
    const std::string s = "s";
    struct BoolCase
    {
        const char* key;
        bool def;
        bool expected;
    };
    const BoolCase bools[] = {{"z", true, false},      {"o", false, true}, {"e", true, true}, {"e", false, false},
                              {"missing", true, true}, {"w", true, false}, {"t", false, true}};
    for (const BoolCase& c : bools)
    {
        EXPECT_EQ(reader.GetIniParamBool(s, std::string(c.key), c.def), c.expected) << c.key;
    }
    EXPECT_EQ(reader.GetIniParamInt(s, std::string("n"), 7), 42);
    EXPECT_EQ(reader.GetIniParamInt(s, std::string("w"), 7), 0);
    EXPECT_EQ(reader.GetIniParamInt(s, std::string("e"), 7), 7);
    EXPECT_EQ(reader.GetIniParamChar(s, std::string("e"), 'x'), 'x');
    EXPECT_EQ(reader.GetIniParamChar(s, std::string("w"), 'x'), 'w');
    EXPECT_DOUBLE_EQ(reader.GetIniParamDouble(s, std::string("D"), 1.0), 2.5);
    const std::string def = "dflt";
    EXPECT_EQ(reader.GetIniParamString(s, std::string("E"), def), "");
    EXPECT_EQ(&reader.GetIniParamString(std::string("none"), std::string("e"), def), &def);
    EXPECT_EQ(reader.GetIniParamInt(reader.GetIniSectionsCEnd(), std::string("n"), 5), 5);
    const DL::TSettingsSection* none = nullptr;
    EXPECT_EQ(reader.GetIniParamInt(none, std::string("n"), 5), 5);
}

TEST(IniReader, SectionNamesIntoABoundedBuffer)
{
    const auto owned = fromText("[b]\nk=1\n[a]\nk=1\n");
    const TIniParser& reader = *owned;
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniSectionNames(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), std::string("a\0b\0\0", 5));
    EXPECT_EQ(buffer[5], 'X');

    // Too small: nothing of the list, an empty list, the size it needs.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniSectionNames(buffer, 4), 5);
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0X", 3));
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniSectionNames(buffer, 1), 5);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(reader.GetIniSectionNames(nullptr, 0), 5);
    EXPECT_EQ(fromText("")->GetIniSectionNames(buffer, 8), 1);
}

TEST(IniReader, SectionAndParamIntoABoundedBuffer)
{
    const auto owned = fromText("[s]\na=1\nb=2\n[t]\nv=value\n");
    const TIniParser& reader = *owned;
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniSection("s", buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), std::string("a=1\0b=2\0\0", 9));
    EXPECT_EQ(reader.GetIniSection("s", buffer, 8), 9);
    EXPECT_EQ(reader.GetIniSection("missing", buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');

    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniParamString("t", "V", buffer, sizeof buffer, "d"), 5);
    EXPECT_STREQ(buffer, "value");
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(reader.GetIniParamString("t", "v", buffer, 5, "d"), 6);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'X');
    EXPECT_EQ(reader.GetIniParamString("t", "none", buffer, sizeof buffer, "dd"), 2);
    EXPECT_STREQ(buffer, "dd");
    EXPECT_EQ(reader.GetIniParamString("t", "none", buffer, sizeof buffer, ""), 0);
}

TEST(IniReader, LookupsAndNameLists)
{
    auto owned = fromText("[General]\nk=1\n[clB]\nx=1\n[BaseAssets_Template_]\nq=1\n"
                          "[BaseAssets_Template_Gold]\nq=1\n[cla]\ny=2\n");
    TIniParser& reader = *owned;
    EXPECT_TRUE(reader.IsSectionExist("GENERAL"));
    EXPECT_EQ(reader.FindIniSection(DL::iscGeneral)->first, "General");
    EXPECT_TRUE(reader.FindIniSectionRef("none").empty());
    EXPECT_TRUE(reader.DoesSectionEmpty("CLa"));
    EXPECT_EQ(reader.GetIniSectionNamesNotUpper(),
              (std::vector<std::string>{"BaseAssets_Template_", "BaseAssets_Template_Gold", "General", "clB", "cla"}));
    EXPECT_EQ(reader.GetIniSectionNamesUpperOrdered()[3], "CLB");
    std::vector<std::string> names;
    reader.GetSectionNamesFromParser(names, "BASEASSETS_TEMPLATE_", true);
    EXPECT_EQ(names, std::vector<std::string>{"Gold"});
    const DL::TSettingsSection section = {{"List", "a, b,,c"}};
    EXPECT_EQ(TIniParser::GetIniSettingByKey(&section, "LIST"), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(IniReader, NameListsSortUpperCasesAndSpellingsByTheirBytes)
{
    // '_' lies between the upper- and lower-case letters, so the order of
    // upper cases and the order of spellings differ here.
    auto owned = fromText("[a_b]\nk=1\n[aB]\nk=1\n[Zz]\nk=1\n[a]\nk=1\n[_q]\nk=1\n");
    const TIniParser& reader = *owned;
    EXPECT_EQ(reader.GetIniSectionNames(), (std::vector<std::string>{"A", "AB", "A_B", "ZZ", "_Q"}));
    EXPECT_EQ(reader.GetIniSectionNamesNotUpper(), (std::vector<std::string>{"Zz", "_q", "a", "aB", "a_b"}));
    EXPECT_EQ(reader.GetIniSectionNamesUpperOrdered(), (std::vector<std::string>{"ZZ", "_Q", "A", "AB", "A_B"}));
}

TEST(IniReader, NameListsKeepTheLoadedNamesUntilRefreshed)
{
    // The lists answer as of the load (or the last refresh) whatever edits
    // come between, whether or not they were read before the edits (the
    // questions whether a section is there do not: see below).
    struct Case
    {
        const char* what;
        void (*edit)(TIniParser&);
        std::vector<std::string> refreshed;
    };
    const Case cases[] = {
        {"a section added",
         [](TIniParser& r) {
             r.AddIniSection("cNew", DL::TSettingsSection{{"k", "1"}});
         },
         {"aB", "cNew", "Zz"}},
        {"a section created", [](TIniParser& r) { r.FindOrCreateIniSection("b"); }, {"aB", "b", "Zz"}},
        {"a section removed", [](TIniParser& r) { r.RemoveIniSection("ZZ"); }, {"aB"}},
        {"a section renamed", [](TIniParser& r) { EXPECT_EQ(r.RenameIniSection("ab", "Ya"), MDL_OK); }, {"Ya", "Zz"}},
        {"a parameter written", [](TIniParser& r) { r.SetIniParam(r.FindIniSection("zz"), "k", "2"); }, {"aB", "Zz"}},
    };
    const std::vector<std::string> loaded{"AB", "ZZ"};
    for (const bool readFirst : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (readFirst ? ", lists read first" : ""));
            auto owned = fromText("[Zz]\nk=1\n[aB]\nk=1\n");
            TIniParser& reader = *owned;
            if (readFirst)
            {
                EXPECT_EQ(reader.GetIniSectionNames(), loaded);
            }
            c.edit(reader);
            EXPECT_EQ(reader.GetIniSectionNames(), loaded);
            EXPECT_EQ(reader.GetIniSectionNamesUpperOrdered(), (std::vector<std::string>{"ZZ", "AB"}));
            EXPECT_EQ(reader.GetIniSectionNamesNotUpper(), (std::vector<std::string>{"Zz", "aB"}));
            reader.RefreshSectionNames();
            std::vector<std::string> upper;
            for (std::string name : c.refreshed)
            {
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
                upper.push_back(name);
            }
            EXPECT_EQ(reader.GetIniSectionNames(), upper);
            std::vector<std::string> written = c.refreshed;
            std::sort(written.begin(), written.end());
            EXPECT_EQ(reader.GetIniSectionNamesNotUpper(), written);
        }
    }
}

TEST(IniReader, SectionQuestionsAnswerAsTheEditedTextReadAgain)
{
    // Whether a section is there answers from the sections, not from the
    // name lists an edit leaves as they were: as a reader of the edited
    // library's text answers.
    struct Case
    {
        const char* what;
        void (*edit)(TIniParser&);
        const char* prefix;
        const char* suffix;
        const char* found;
    };
    const Case cases[] = {
        {"a section added",
         [](TIniParser& r) {
             r.AddIniSection("cNew", DL::TSettingsSection{{"k", "1"}});
         },
         "CNEW", "", "CNEW"},
        {"a section created", [](TIniParser& r) { r.SetIniParam(r.FindOrCreateIniSection("b"), "k", "1"); }, "b", "",
         "B"},
        {"a section removed", [](TIniParser& r) { r.RemoveIniSection("ZZ"); }, "zz", "", ""},
        {"a section renamed, its old name", [](TIniParser& r) { EXPECT_EQ(r.RenameIniSection("ab", "Ya"), MDL_OK); },
         "A", "b", ""},
        {"a section renamed, its new name", [](TIniParser& r) { EXPECT_EQ(r.RenameIniSection("ab", "Ya"), MDL_OK); },
         "y", "A", "YA"},
        {"a framed section added",
         [](TIniParser& r) {
             r.AddIniSection("cl9_Margin", DL::TSettingsSection{{"k", "1"}});
         },
         "CL9", "_margin", "CL9_MARGIN"},
        {"the first framed section removed", [](TIniParser& r) { r.RemoveIniSection("cl1_Margin"); }, "cl", "_MARGIN",
         "CL2_MARGIN"},
        {"a section kept",
         [](TIniParser& r) {
             r.AddIniSection("q", DL::TSettingsSection{{"k", "1"}});
         },
         "z", "Z", "ZZ"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto owned = fromText("[Zz]\nk=1\n[aB]\nk=1\n[cl1_Margin]\nk=1\n[cl2_margin]\nk=1\n");
        TIniParser& reader = *owned;
        // The lists are built before the edit, as the first question after
        // a load builds them.
        EXPECT_EQ(reader.DoesSectionExist("ZZ", ""), "ZZ");
        c.edit(reader);
        EXPECT_EQ(reader.DoesSectionExist(c.prefix, c.suffix), c.found);
        const bool whole = std::string(c.suffix).empty();
        if (whole)
        {
            EXPECT_EQ(reader.DoesSectionEmpty(c.prefix), !std::string(c.found).empty());
        }
        const auto again = fromText(reader.GetCanonicalText());
        EXPECT_EQ(again->DoesSectionExist(c.prefix, c.suffix), c.found);
    }
}

TEST(IniReader, SpellingsSortedByBytesWhateverTheirCaseRuns)
{
    // The dictionary gives the spellings in case-blind order; how their
    // cases mix decides how many stretches of it are in byte order already
    // (none, one, an even or an odd number, one name each).
    struct Case
    {
        const char* what;
        int count;
        // Of the name numbered n, which letters are upper case: bit j for
        // letter j. The dictionary orders the names by their numbers.
        unsigned (*caseBits)(int n);
    };
    const Case cases[] = {
        {"no sections", 0, [](int) { return 0u; }},
        {"one section", 1, [](int) { return 7u; }},
        {"written in one manner", 300, [](int) { return 0u; }},
        {"lower case first, upper case after", 300, [](int n) { return n < 150 ? 0u : 7u; }},
        {"even numbers lower case, odd ones upper case", 300, [](int n) { return n % 2 == 0 ? 0u : 7u; }},
        {"even numbers lower case, odd ones upper case, odd count", 301, [](int n) { return n % 2 == 0 ? 0u : 7u; }},
        {"two spellings in a three-step turn", 299, [](int n) { return n % 3 == 1 ? 1u : 4u; }},
        {"mixed by a generator", 997, [](int n) { return static_cast<unsigned>(n) * 2654435761u >> 29; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text;
        std::vector<std::string> written;
        for (int i = 0; i < c.count; ++i)
        {
            // Written in a scrambled order: the numbers 0..999 once each.
            const int n = i * 7919 % 1000;
            std::string name = "abc_" + std::to_string(1000 + n);
            const unsigned bits = c.caseBits(n);
            for (int j = 0; j < 3; ++j)
            {
                if ((bits >> j & 1u) != 0)
                {
                    name[static_cast<size_t>(j)] = static_cast<char>(name[static_cast<size_t>(j)] - 'a' + 'A');
                }
            }
            text += "[" + name + "]\nk=1\n";
            written.push_back(name);
        }
        auto owned = fromText(text);
        std::sort(written.begin(), written.end());
        EXPECT_EQ(owned->GetIniSectionNamesNotUpper(), written);
        std::vector<std::string> upper;
        for (std::string name : written)
        {
            for (char& ch : name)
            {
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            upper.push_back(name);
        }
        EXPECT_EQ(owned->GetIniSectionNamesUpperOrdered(), upper);
    }
}

TEST(IniReader, FileSourceAndMissingFile)
{
    const std::string path = ::testing::TempDir() + "dlreader_settings.ini";
    {
        std::ofstream file(path, std::ios::binary);
        file << "[a]\r\nk=1\r\n";
    }
    TIniParser fromFile(path.c_str(), TIniParser::SOURCE_FILE, ';', 1);
    EXPECT_EQ(dump(fromFile), "a{k=1,};");
    std::remove(path.c_str());

    TIniParser missing;
    EXPECT_FALSE(missing.Init((path + ".none").c_str(), TIniParser::SOURCE_FILE, ';', 1));
    EXPECT_TRUE(missing.GetSections().empty());
    EXPECT_TRUE(missing.FindIniSectionRef("a").empty());
    EXPECT_FALSE(missing.Init("x", 7, ';', 1));

    TIniParser empty;
    EXPECT_TRUE(empty.Init("", TIniParser::SOURCE_TEXT, ';', 1));
    EXPECT_TRUE(empty.GetSections().empty());
    EXPECT_EQ(empty.GetGlobalSettings().size(), TIniParser::GetGlobSectCodes().size());
    EXPECT_EQ(empty.FindIniSection(DL::iscGeneral, TIniParser::estGlobal), nullptr);
}

TEST(IniReader, CanonicalTextRoundTripsByteForByte)
{
    const std::string canonical = "[clA]\nAllowed=X,Y\nLimit=1\n"
                                  "[ClientCval]\nA=1\na=2\n[ClientCval]\nz=3\n"
                                  "[General]\nUseCorrelation=0\n[ spaced name ]\nk==v\n";
    const auto owned = fromText(canonical);
    const TIniParser& reader = *owned;
    const std::string rendered = reader.GetCanonicalText();
    EXPECT_EQ(fromText(rendered)->GetCanonicalText(), rendered);
    // Sections in dictionary order: blanks sort before letters.
    EXPECT_EQ(fromText("[b]\nk=1\n[a]\nk=1\n")->GetCanonicalText(), "[a]\nk=1\n[b]\nk=1\n");
    const std::string sorted = "[ spaced name ]\nk==v\n[clA]\nAllowed=X,Y\nLimit=1\n"
                               "[ClientCval]\nA=1\na=2\n[ClientCval]\nz=3\n[General]\nUseCorrelation=0\n";
    EXPECT_EQ(fromText(sorted)->GetCanonicalText(), sorted);
}

TEST(IniReader, RenderingIsAFixedPointOfParseThenRender)
{
    const std::string texts[] = {
        "junk\n[a]\n  K = v ; c\n[A]\nk=2\n[]\n[b\n=1\nq=\n",
        "[ClientCval]\nx=1\n[clientcval]\ny=2\n[CLIENTCVAL]\nz=3\n",
        std::string("[a\0b]\nk=\x01\xff\n", 11),
    };
    for (const std::string& text : texts)
    {
        const std::string once = fromText(text)->GetCanonicalText();
        EXPECT_EQ(fromText(once)->GetCanonicalText(), once);
    }
}
