// The field serialisers: what a load makes of every kind of entry it may
// meet under a key, and what a store writes.
#include "PayloadTestSupport.h"
#include "StorageSerialize.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>

using namespace payload_test;
using namespace StorageNamed::InMemStorageSpace;

namespace
{

using Storage = CInMemStorage;

void PutBytes(Storage& s, const char* key, const Bytes& bytes, std::uint8_t kind, CSSection* section = nullptr)
{
    const fake_mem_block block(bytes.data(), bytes.size());
    ASSERT_TRUE(s.SetValue(key, &block, section, kind));
}

// A values array of kind 1 with these elements.
void PutValues(Storage& s, const char* key, const std::vector<Bytes>& elements)
{
    CSValuesArray* array = nullptr;
    for (const Bytes& element : elements)
    {
        const fake_mem_block block(element.data(), element.size());
        if (array == nullptr)
        {
            array = s.InsertFirstValue(key, &block, nullptr, 1);
        }
        else
        {
            s.InsertNextValue(array, &block);
        }
    }
}

// A sections array whose element sections hold these texts under
// "STL_string"; a null item leaves its section empty.
void PutTextSections(Storage& s, const char* key, const std::vector<const char*>& items)
{
    CSSectionsArray* array = nullptr;
    for (const char* item : items)
    {
        CSSection* element = nullptr;
        if (array == nullptr)
        {
            array = s.InsertFirstSection(key, &element, nullptr);
        }
        else
        {
            s.InsertNextSection(array, &element);
        }
        if (item != nullptr)
        {
            CStorageSerialize::SerializeStlStringAnsi(item, &s, element, "STL_string");
        }
    }
}

template <class T>
std::string Show(const T& value)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TextList::Text>)
    {
        std::string shown = "\"";
        for (unsigned char c : value)
        {
            if (c < 0x20)
            {
                shown += "\\x" + ToHex({c});
            }
            else
            {
                shown += static_cast<char>(c);
            }
        }
        return shown + "\"";
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        return "bits " + std::to_string(std::bit_cast<std::uint64_t>(value));
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "true" : "false";
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        return std::to_string(static_cast<long long>(value));
    }
    else
    {
        std::string shown = "[";
        for (const auto& item : value)
        {
            shown += (shown.size() > 1 ? ", " : "") + Show(item);
        }
        return shown + "]";
    }
}

// Loads a field that held start under "k" with the loader of its kind.
template <class T>
std::function<std::string(Storage&)> Loaded(T start)
{
    return [start](Storage& s)
    {
        T field = start;
        if constexpr (std::is_same_v<T, std::string>)
        {
            CStorageSerialize::UnSerializeStlStringAnsi(field, &s, nullptr, "k");
        }
        else if constexpr (std::is_arithmetic_v<T>)
        {
            CStorageSerialize::UnSerializeNative(field, &s, nullptr, "k");
        }
        else if constexpr (std::is_same_v<T, TextList>)
        {
            CStorageSerialize::UnSerializeSTL_T(field, &s, nullptr, "k");
        }
        else
        {
            CStorageSerialize::UnSerializeSTL_Pod(field, &s, nullptr, "k");
        }
        return Show(field);
    };
}

struct LoadRule
{
    const char* what;
    std::function<void(Storage&)> put;
    std::function<std::string(Storage&)> load;
    std::string expected;
};

TEST(FieldSerialisers, LoadRulesOfEveryKind)
{
    auto nothing = [](Storage&) {};
    auto section = [](Storage& s) { s.OpenSection("k", nullptr, true); };
    auto value = [](Bytes bytes, std::uint8_t kind = 1) { return [=](Storage& s) { PutBytes(s, "k", bytes, kind); }; };
    const double pi = 3.141592653589793;
    const std::vector<LoadRule> rules = {
        // int, int64, char, bool, double
        {"int: a missing key keeps the field", nothing, Loaded(42), "42"},
        {"int: a section under the key keeps the field", section, Loaded(42), "42"},
        {"int: a value of its width replaces it", value(Hex("FE FF FF FF")), Loaded(42), "-2"},
        {"int 256 <- one byte 1 reads 257", value(Hex("01")), Loaded(256), "257"},
        {"int 0x11223344 <- two bytes AA BB", value(Hex("AA BB")), Loaded(0x11223344), std::to_string(0x1122BBAA)},
        {"int <- eight bytes takes the first four", value(Hex("07 00 00 00 05 00 00 00")), Loaded(42), "7"},
        {"int <- a value without bytes keeps it", value({}), Loaded(42), "42"},
        {"int <- a text value of any kind", value(Hex("41 00"), 2), Loaded(0), "65"},
        {"int64 2^32 <- four bytes 5 keeps its high bytes", value(Hex("05 00 00 00")), Loaded(4294967296LL),
         "4294967301"},
        {"int64 <- eight bytes", value(Hex("00 00 00 00 01 00 00 00")), Loaded(0LL), "4294967296"},
        {"char <- a text takes its first byte", value(Hex("42 43 00"), 2), Loaded('x'), "66"},
        {"bool <- byte 2 is true", value(Hex("02")), Loaded(false), "true"},
        {"bool <- byte 0 is false", value(Hex("00")), Loaded(true), "false"},
        {"bool: a missing key keeps it", nothing, Loaded(true), "true"},
        {"double <- eight bytes bit for bit", value(Hex("18 2D 44 54 FB 21 09 40")), Loaded(0.0), Show(pi)},
        {"double: a missing key keeps it", nothing, Loaded(pi), Show(pi)},
        // text
        {"text: a missing key keeps the text", nothing, Loaded(std::string("kept")), "\"kept\""},
        {"text: a values array under the key keeps it", [](Storage& s) { PutValues(s, "k", {Hex("41 00")}); },
         Loaded(std::string("kept")), "\"kept\""},
        {"text <- an int 5 store reads the byte 05",
         [](Storage& s) { CStorageSerialize::SerializeNative(5, &s, nullptr, "k"); }, Loaded(std::string("x")),
         "\"\\x05\""},
        {"text with a NUL inside loads up to it", value(Hex("61 62 00 63 64 00"), 2), Loaded(std::string()), "\"ab\""},
        {"text without a NUL loads all its bytes", value(Hex("61 62 63"), 2), Loaded(std::string()), "\"abc\""},
        {"text <- a value without bytes is empty", value({}, 2), Loaded(std::string("old")), "\"\""},
        {"text <- one NUL is empty", value(Hex("00"), 2), Loaded(std::string("old")), "\"\""},
        // text lists
        {"text list: a missing key empties it", nothing, Loaded(TextList{"old"}), "[]"},
        {"text list: a value under the key empties it", value(Hex("41 00"), 2), Loaded(TextList{"old"}), "[]"},
        {"text list: an element without STL_string repeats the one before",
         [](Storage& s) {
             PutTextSections(s, "k", {nullptr, "a", nullptr, "c"});
         },
         Loaded(TextList{"old"}), "[\"\", \"a\", \"a\", \"c\"]"},
        // int and double lists
        {"int list: a missing key empties it", nothing, Loaded(std::vector<int>{9}), "[]"},
        {"int list: a sections array empties it", [](Storage& s) { PutTextSections(s, "k", {"a"}); },
         Loaded(std::vector<int>{9}), "[]"},
        {"int list [1, eight bytes, 3] reads [1, 1, 3]",
         [](Storage& s) {
             PutValues(s, "k", {Hex("01 00 00 00"), Hex("02 00 00 00 00 00 00 00"), Hex("03 00 00 00")});
         },
         Loaded(std::vector<int>{}), "[1, 1, 3]"},
        {"int list: a first element of another width reads 0",
         [](Storage& s) {
             PutValues(s, "k", {Hex("01"), {}, Hex("04 00 00 00")});
         },
         Loaded(std::vector<int>{}), "[0, 0, 4]"},
        {"double list: an element of four bytes repeats the one before",
         [](Storage& s) {
             PutValues(s, "k", {Hex("00 00 00 00 00 00 F8 3F"), Hex("01 00 00 00")});
         },
         Loaded(std::vector<double>{}), "[" + Show(1.5) + ", " + Show(1.5) + "]"},
    };
    for (const LoadRule& rule : rules)
    {
        SCOPED_TRACE(rule.what);
        Storage storage;
        rule.put(storage);
        EXPECT_EQ(rule.expected, rule.load(storage));
    }
}

TEST(FieldSerialisers, ListsRoundTripAndEmptyListsWriteNothing)
{
    Storage storage;
    const TextList texts = {"firmCode", "", "firmCode"};
    const std::vector<int> ints = {1, -1, 2147483647};
    const std::vector<double> doubles = {0.1, -0.0, 1e300};
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_T(texts, &storage, nullptr, "t"));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_Pod(ints, &storage, nullptr, "i"));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_Pod(doubles, &storage, nullptr, "d"));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_T(TextList{}, &storage, nullptr, "et"));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_Pod(std::vector<int>{}, &storage, nullptr, "ei"));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_Pod(std::vector<double>{}, &storage, nullptr, "ed"));
    EXPECT_EQ(3u, storage.Root().entries.size()) << "empty lists write no entry";

    Storage loaded;
    bool whole = false;
    Load(loaded, Pack(storage), &whole);
    ASSERT_TRUE(whole);
    TextList textsBack = {"x"};
    std::vector<int> intsBack = {5};
    std::vector<double> doublesBack = {5};
    CStorageSerialize::UnSerializeSTL_T(textsBack, &loaded, nullptr, "t");
    CStorageSerialize::UnSerializeSTL_Pod(intsBack, &loaded, nullptr, "i");
    CStorageSerialize::UnSerializeSTL_Pod(doublesBack, &loaded, nullptr, "d");
    EXPECT_EQ(texts, textsBack);
    EXPECT_EQ(ints, intsBack);
    ASSERT_EQ(3u, doublesBack.size());
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(doubles[i]), std::bit_cast<std::uint64_t>(doublesBack[i]));
    }
}

TEST(FieldSerialisers, ANullKeyOrStorageWritesAndReadsNothing)
{
    Storage storage;
    EXPECT_FALSE(CStorageSerialize::SerializeStlStringAnsi("a", &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::SerializeNative(1, &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::SerializeSTL_T(TextList{"a"}, &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::SerializeSTL_Pod(std::vector<int>{1}, &storage, nullptr, nullptr));
    EXPECT_TRUE(CStorageSerialize::SerializeSTL_Pod(std::vector<int>{}, &storage, nullptr, nullptr))
        << "an empty list writes nothing, successfully";
    EXPECT_FALSE(CStorageSerialize::SerializeStlStringAnsi("a", nullptr, nullptr, "k"));
    EXPECT_TRUE(storage.Root().entries.empty());

    std::string text = "kept";
    int number = 3;
    TextList texts = {"gone"};
    std::vector<double> doubles = {1};
    EXPECT_FALSE(CStorageSerialize::UnSerializeStlStringAnsi(text, &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::UnSerializeNative(number, &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::UnSerializeSTL_T(texts, &storage, nullptr, nullptr));
    EXPECT_FALSE(CStorageSerialize::UnSerializeSTL_Pod(doubles, nullptr, nullptr, "k"));
    EXPECT_EQ("kept", text);
    EXPECT_EQ(3, number);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(doubles.empty());
}

TEST(FieldSerialisers, SingleValuesOverwriteAndListsReplaceWhatTheKeyHeld)
{
    Storage storage;
    CStorageSerialize::SerializeNative(1, &storage, nullptr, "k");
    CStorageSerialize::SerializeStlStringAnsi("abc", &storage, nullptr, "k");
    std::string text;
    EXPECT_TRUE(CStorageSerialize::UnSerializeStlStringAnsi(text, &storage, nullptr, "k"));
    EXPECT_EQ("abc", text);

    // A list stored twice under one key holds the second list only.
    CStorageSerialize::SerializeSTL_T(TextList{"a", "b", "c"}, &storage, nullptr, "l");
    CStorageSerialize::SerializeSTL_T(TextList{"z"}, &storage, nullptr, "l");
    TextList texts;
    CStorageSerialize::UnSerializeSTL_T(texts, &storage, nullptr, "l");
    EXPECT_EQ(TextList{"z"}, texts);
}

} // namespace
