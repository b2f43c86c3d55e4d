// Reading fields straight from the packed bytes against reading them from a
// storage the bytes were loaded into: over the buffers of the loading and
// damage rules, too-deep nesting, every prefix of a payload, and repeated
// and mistyped entries, both readers give the same fields, the same found
// flags and the same read-whole flag.
#include "PayloadTestSupport.h"
#include "StorageSerialize.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace payload_test;
using namespace StorageNamed::InMemStorageSpace;

namespace
{

// Every key the buffers below use.
const std::array<const char*, 13> kKeys = {"intParam", "x", "a", "b",      "s",         "v",         "q",
                                           "",         "t", "n", "nested", "lsStrings", "STL_string"};

// Every kind of load under every key, Depth levels of sections and lists of
// sections deep; the start values are not zero, so that what a load leaves
// alone shows.
template <int Depth>
struct Probe
{
    struct Loads
    {
        std::string text = "start";
        int number = -7;
        long long wide = -8;
        char letter = 'z';
        bool flag = true;
        double real = -1.25;
        TextList texts{"old"};
        std::vector<int> numbers{9};
        std::vector<double> reals{9.5};
        std::array<bool, 10> found{};
        bool operator==(const Loads&) const = default;
    };
    struct Nested
    {
        std::vector<Probe<Depth - 1>> list{Probe<Depth - 1>{}};
        Probe<Depth - 1> section;
        std::array<bool, 2> found{};
        bool operator==(const Nested&) const = default;
    };

    std::array<Loads, kKeys.size()> loads;
    std::array<Nested, Depth == 0 ? 0 : kKeys.size()> nested;

    template <class S>
    bool SerializeMap(S* source, typename S::HSSECTION section, bool store)
    {
        if (store)
        {
            return false;
        }
        for (std::size_t i = 0; i < kKeys.size(); ++i)
        {
            Loads& l = loads[i];
            const char* key = kKeys[i];
            l.found = {CStorageSerialize::LoadText(l.text, source, section, key),
                       CStorageSerialize::LoadNative(l.number, source, section, key),
                       CStorageSerialize::LoadNative(l.wide, source, section, key),
                       CStorageSerialize::LoadNative(l.letter, source, section, key),
                       CStorageSerialize::LoadNative(l.flag, source, section, key),
                       CStorageSerialize::LoadNative(l.real, source, section, key),
                       CStorageSerialize::LoadTextList(l.texts, source, section, key),
                       CStorageSerialize::LoadNumberList(l.numbers, source, section, key),
                       CStorageSerialize::LoadNumberList(l.reals, source, section, key),
                       false};
            if constexpr (Depth > 0)
            {
                Nested& n = nested[i];
                n.found = {CStorageSerialize::LoadRecordList(n.list, source, section, key),
                           source->VisitSection(section, key,
                                                [&](typename S::HSSECTION inner)
                                                { return n.section.SerializeMap(source, inner, false); })};
            }
        }
        return true;
    }
    bool operator==(const Probe&) const = default;
};

template <>
struct Probe<-1>
{
    bool operator==(const Probe&) const = default;
};

using Reader = Probe<1>;

// Both readers over the same bytes, each from a fresh probe.
void ExpectSameReading(const Bytes& buffer, const std::string& what)
{
    SCOPED_TRACE(what);
    CInMemStorage storage;
    bool storageWhole = true;
    const std::size_t storageUsed = Load(storage, buffer, &storageWhole);
    Reader fromStorage;
    fromStorage.SerializeMap(&storage, nullptr, false);

    // A copy of exactly the buffer's bytes, so a read past them is caught.
    const Bytes exact = buffer;
    CPackedView view;
    bool viewWhole = !storageWhole;
    const std::size_t viewUsed = view.Load(exact.data(), exact.size(), &viewWhole);
    Reader fromView;
    fromView.SerializeMap(&view, nullptr, false);

    EXPECT_EQ(storageUsed, viewUsed);
    EXPECT_EQ(storageWhole, viewWhole);
    EXPECT_TRUE(fromStorage == fromView);
}

} // namespace

TEST(PackedView, ReadsAsTheStorageUnderEveryLoadingRule)
{
    ExpectSameReading(LoadingRulesStart(), "the start");
    for (const LoadCase& c : LoadingRuleCases())
    {
        ExpectSameReading(c.buffer, c.what);
    }
}

TEST(PackedView, ReadsAsTheStorageOverEveryDamagedBuffer)
{
    for (const LoadCase& c : DamageCases())
    {
        ExpectSameReading(c.buffer, c.what);
    }
}

TEST(PackedView, ReadsAsTheStorageAtAndPastTheNestingLimit)
{
    for (unsigned depth : {PayloadFormat::kMaxDepth - 1, PayloadFormat::kMaxDepth, PayloadFormat::kMaxDepth + 10})
    {
        // Sections nested inside one another, each holding one named "".
        Bytes buffer = kHeader;
        for (unsigned i = 0; i < depth; ++i)
        {
            buffer.insert(buffer.end(), {0x01, 0x04, 0x00});
        }
        buffer.insert(buffer.end(), {0x01, 0x00});
        ExpectSameReading(buffer, "depth " + std::to_string(depth));
    }
}

TEST(PackedView, ReadsAsTheStorageOverEveryPrefixOfAPayload)
{
    CInMemStorage storage;
    CStorageSerialize::SerializeStlStringAnsi("firm", &storage, nullptr, "t");
    CStorageSerialize::SerializeSTL_T(TextList{"a", "bb", ""}, &storage, nullptr, "lsStrings");
    CStorageSerialize::SerializeSTL_Pod(std::vector<double>{1.5, -2}, &storage, nullptr, "v");
    CStorageSerialize::SerializeSTL_Pod(std::vector<int>{3, 4}, &storage, nullptr, "q");
    CSSection* nested = storage.OpenSection("nested", nullptr, true);
    CStorageSerialize::SerializeNative(7, &storage, nested, "n");
    CStorageSerialize::SerializeNative('c', &storage, nested, "a");
    CSSection* element = nullptr;
    CSSectionsArray* array = storage.InsertFirstSection("s", &element, nullptr);
    CStorageSerialize::SerializeStlStringAnsi("one", &storage, element, "x");
    storage.InsertNextSection(array, &element);
    CStorageSerialize::SerializeNative(2.5, &storage, element, "b");
    const Bytes full = Pack(storage);
    for (std::size_t length = 0; length <= full.size(); ++length)
    {
        ExpectSameReading(Bytes(full.begin(), full.begin() + static_cast<long>(length)),
                          "prefix " + std::to_string(length));
    }
}

TEST(PackedView, RepeatedAndMistypedEntriesAndOtherWidths)
{
    const Bytes cases[] = {
        // A text, then a section under the same name: the section counts.
        Cat({kHeader, Hex("01 08"), Name("a"), Hex("02 02 08 41 00"), Name("a"), Hex("01 00")}),
        // Number lists with elements of every width, and an empty one.
        Cat({kHeader, Hex("01 08"), Name("v"), Hex("04 01 10"), Hex("00"), Hex("10 01 00 00 00"), Hex("0C 09 09 09"),
             Hex("20 00 00 00 00 00 00 F8 3F"), Name("q"), Hex("04 01 00")}),
        // A value without bytes, and one of two bytes under a wider number.
        Cat({kHeader, Hex("01 08"), Name("n"), Hex("02 01 00"), Name("x"), Hex("02 01 08 34 12")}),
        // Text-list elements with and without their text, and a text without
        // its NUL.
        Cat({kHeader, Hex("01 04"), Name("lsStrings"), Hex("03 0C"), Hex("01 04"), Name("STL_string"),
             Hex("02 02 08 41 00"), Hex("01 00"), Hex("01 04"), Name("STL_string"), Hex("02 02 04 42")}),
        // Text-list elements near the shape writers give them: a count in two
        // bytes, a key of another case, a text of kind 1, a length in two
        // bytes, two texts in one element, a section under the key, and a
        // length past the end.
        Cat({kHeader,
             Hex("01 04"),
             Name("lsStrings"),
             Hex("03 1C"),
             Hex("01 05 00"),
             Name("STL_string"),
             Hex("02 02 08 41 00"),
             Hex("01 04"),
             Name("STL_strinG"),
             Hex("02 02 08 42 00"),
             Hex("01 04"),
             Name("STL_string"),
             Hex("02 01 08 43 00"),
             Hex("01 04"),
             Name("STL_string"),
             Hex("02 02 09 00 44 00"),
             Hex("01 08"),
             Name("STL_string"),
             Hex("02 02 08 45 00"),
             Name("STL_string"),
             Hex("02 02 08 46 00"),
             Hex("01 04"),
             Name("STL_string"),
             Hex("01 00"),
             Hex("01 04"),
             Name("STL_string"),
             Hex("02 02 0C 47")}),
        // A sections array that is empty, and a section read twice by name.
        Cat({kHeader, Hex("01 0C"), Name("s"), Hex("03 00"), Name("nested"), Hex("01 04"), Name("n"),
             Hex("02 01 04 01"), Name("nested"), Hex("01 04"), Name("b"), Hex("02 01 04 02")}),
    };
    int i = 0;
    for (const Bytes& buffer : cases)
    {
        ExpectSameReading(buffer, "case " + std::to_string(i++));
    }
}

// Lists and sections nested inside list elements and sections, each larger
// than the spans whose ends the view keeps from its first walk, read whole,
// cut at many lengths, and with single bytes changed all over them: sections
// indexed after the first walk step over the large nested lists by the ends
// kept, and read as the storage does.
TEST(PackedView, ReadsAsTheStorageWithLargeListsNestedInElements)
{
    TextList texts;
    std::vector<double> reals;
    for (int i = 0; i < 40; ++i)
    {
        texts.push_back("code" + std::to_string(i));
        reals.push_back(i + 0.5);
    }
    auto fill = [&](CInMemStorage& storage, CSSection* section)
    {
        CStorageSerialize::SerializeStlStringAnsi("firm", &storage, section, "t");
        CStorageSerialize::SerializeSTL_T(texts, &storage, section, "lsStrings");
        CStorageSerialize::SerializeSTL_Pod(reals, &storage, section, "v");
        CSSection* nested = storage.OpenSection("nested", section, true);
        CStorageSerialize::SerializeSTL_T(texts, &storage, nested, "lsStrings");
        CStorageSerialize::SerializeNative(7, &storage, nested, "n");
    };
    CInMemStorage storage;
    CSSection* element = nullptr;
    CSSectionsArray* array = storage.InsertFirstSection("s", &element, nullptr);
    fill(storage, element);
    for (int i = 0; i < 2; ++i)
    {
        storage.InsertNextSection(array, &element);
        fill(storage, element);
    }
    fill(storage, storage.OpenSection("nested", nullptr, true));
    CStorageSerialize::SerializeNative(3, &storage, nullptr, "x");
    const Bytes full = Pack(storage);
    ASSERT_GT(full.size(), 8u * 256u);

    ExpectSameReading(full, "whole");
    for (std::size_t length = 0; length < full.size(); length += 29)
    {
        ExpectSameReading(Bytes(full.begin(), full.begin() + static_cast<long>(length)),
                          "prefix " + std::to_string(length));
    }
    // An unknown type byte cuts a section short wherever it lands; a large
    // byte turns a count or length into one past the end.
    for (std::size_t at = kHeader.size(); at < full.size(); at += 17)
    {
        for (unsigned char changed : {0x07, 0xFD})
        {
            Bytes damaged = full;
            damaged[at] = changed;
            ExpectSameReading(damaged, "byte " + std::to_string(at) + " set to " + std::to_string(changed));
        }
    }
}

// A list nested in an element, or a text in one, that states more elements
// or bytes than the payload has left is refused before anything is made for
// it (a list reserved for 2^62 elements would throw), and the entries before
// it are read as the storage reads them.
TEST(PackedView, NestedCountsAndLengthsPastTheEndAreRefused)
{
    const Bytes t = Cat({Name("t"), Hex("02 02 08 41 00")});
    const Bytes cases[] = {
        // Root "s": one element holding t, then "lsStrings" claiming 2^62-1
        // elements.
        Cat({kHeader, Hex("01 04"), Name("s"), Hex("03 04"), Hex("01 08"), t, Name("lsStrings"),
             Hex("03 FF FF FF FF FF FF FF FF"), Hex("01 00")}),
        // A nested section holding t, then a number list claiming 2^30 - 1
        // elements.
        Cat({kHeader, Hex("01 04"), Name("nested"), Hex("01 08"), t, Name("v"), Hex("04 01 FE FF FF FF"), Hex("00")}),
        // An element's text list whose one text states 2^20 bytes.
        Cat({kHeader, Hex("01 04"), Name("s"), Hex("03 04"), Hex("01 04"), Name("lsStrings"), Hex("03 04"),
             Hex("01 04"), Name("STL_string"), Hex("02 02 02 00 40 00"), Hex("41 00")}),
    };
    int i = 0;
    for (const Bytes& buffer : cases)
    {
        ExpectSameReading(buffer, "case " + std::to_string(i));
        CPackedView view;
        bool whole = true;
        view.Load(buffer.data(), buffer.size(), &whole);
        EXPECT_FALSE(whole) << "case " << i;
        ++i;
    }
}

// A long text list is read in runs of elements of the shape writers give
// them; the runs end at elements of every other shape (a text whose length
// takes two bytes, an element without its text, one with a second entry)
// and go on after them, the kind byte of a text is any, and the list reads
// the same nested down to the deepest level, at it and past it, whole and
// cut at every length.
TEST(PackedView, TextRunsEndAtElementsOfOtherShapesAndAtTheNestingLimit)
{
    auto text = [](const std::string& bytes, const char* kind = "02")
    {
        const std::size_t length = bytes.size() + 1;
        const Bytes stated = length <= 63 ? Bytes{static_cast<unsigned char>(length << 2)}
                                          : Bytes{static_cast<unsigned char>(length << 2 | 1),
                                                  static_cast<unsigned char>(length >> 6)};
        Bytes value(bytes.begin(), bytes.end());
        value.push_back(0);
        return Cat({Hex("01 04"), Name("STL_string"), Hex("02"), Hex(kind), stated, value});
    };
    std::vector<Bytes> elements;
    for (int i = 0; i < 5; ++i)
    {
        elements.push_back(text("SEC00000000" + std::to_string(i)));
    }
    elements.push_back(text(std::string(70, 'L')));
    elements.push_back(text("K1", "01"));
    elements.push_back(text("after the long one"));
    elements.push_back(Hex("01 00"));
    elements.push_back(text(""));
    elements.push_back(Cat({Hex("01 08"), Name("STL_string"), Hex("02 02 08 45 00"), Name("x"), Hex("02 01 04 01")}));
    elements.push_back(text("last"));
    Bytes list = Cat({Name("lsStrings"), Hex("03"), Bytes{static_cast<unsigned char>(elements.size() << 2)}});
    for (const Bytes& element : elements)
    {
        list.insert(list.end(), element.begin(), element.end());
    }
    const Bytes section = Cat({Hex("01 08"), list, Name("t"), Hex("02 02 08 41 00")});

    ExpectSameReading(Cat({kHeader, section}), "at the root");
    for (unsigned depth : {PayloadFormat::kMaxDepth - 2, PayloadFormat::kMaxDepth - 1, PayloadFormat::kMaxDepth})
    {
        Bytes buffer = kHeader;
        for (unsigned i = 0; i < depth; ++i)
        {
            buffer.insert(buffer.end(), {0x01, 0x04, 0x00});
        }
        buffer.insert(buffer.end(), section.begin(), section.end());
        ExpectSameReading(buffer, "below " + std::to_string(depth) + " sections");
    }
    const Bytes full = Cat({kHeader, section});
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        ExpectSameReading(Bytes(full.begin(), full.begin() + static_cast<long>(length)),
                          "prefix " + std::to_string(length));
    }
}

// The texts of a list are read up to their first zero byte, or whole when
// they hold none, whatever their length and wherever the zero is: every
// value of 0 to 18 bytes with its zero at every place and with none, in one
// run, read fresh and over lists of the command before (shorter, as long,
// longer, with long texts), as the storage reads them; and the same list
// ending the payload, so that its last texts have fewer bytes after them.
TEST(PackedView, ShortTextsEndAtTheirFirstZeroWhereverItIs)
{
    auto element = [](const Bytes& value)
    {
        return Cat({Hex("01 04"), Name("STL_string"), Hex("02 02"),
                    Bytes{static_cast<unsigned char>(value.size() << 2)}, value});
    };
    std::vector<Bytes> values;
    for (std::size_t length = 0; length <= 18; ++length)
    {
        Bytes value(length);
        for (std::size_t i = 0; i < length; ++i)
        {
            value[i] = static_cast<unsigned char>('A' + i);
        }
        values.push_back(value);
        for (std::size_t zero = 0; zero < length; ++zero)
        {
            Bytes cut = value;
            cut[zero] = 0;
            // A byte past the zero that would pass for one in a careless
            // word-wise search.
            if (zero + 1 < length)
            {
                cut[zero + 1] = 0x01;
            }
            values.push_back(cut);
        }
    }
    Bytes list = Cat({Name("lsStrings"), Hex("03")});
    const std::size_t count = values.size();
    ASSERT_LT(count, std::size_t{1} << 14);
    list.push_back(static_cast<unsigned char>(count << 2 | 1));
    list.push_back(static_cast<unsigned char>(count >> 6));
    for (const Bytes& value : values)
    {
        const Bytes one = element(value);
        list.insert(list.end(), one.begin(), one.end());
    }
    const Bytes before = Cat({Hex("01 08"), list, Name("t"), Hex("02 02 08 41 00")});
    const Bytes last = Cat({Hex("01 08"), Name("t"), Hex("02 02 08 41 00"), list});

    for (const Bytes& section : {before, last})
    {
        const Bytes payload = Cat({kHeader, section});
        ExpectSameReading(payload, section == before ? "list first" : "list last");

        CInMemStorage storage;
        Load(storage, payload);
        TextList expected;
        ASSERT_TRUE(CStorageSerialize::LoadTextList(expected, &storage, nullptr, "lsStrings"));
        ASSERT_EQ(expected.size(), count);
        EXPECT_EQ(expected[0], "");
        EXPECT_EQ(expected[3], "AB");
        EXPECT_EQ(expected[5], "A");
        EXPECT_EQ(expected[6], "ABC");

        const std::vector<std::vector<std::string>> kept = {
            {},
            {"old"},
            std::vector<std::string>(count, "SEC000000001"),
            std::vector<std::string>(count + 5, std::string(40, 'L')),
            std::vector<std::string>(count / 2, "x"),
        };
        for (const std::vector<std::string>& start : kept)
        {
            CPackedView view;
            view.Load(payload.data(), payload.size());
            TextList texts = start;
            EXPECT_TRUE(CStorageSerialize::LoadTextList(texts, &view, nullptr, "lsStrings"));
            EXPECT_EQ(texts, expected) << "over a list of " << start.size();
        }
    }
}

// A list of codes of one length is read a stretch at a time, each element
// found a fixed step after the one before; the stretch ends at any element
// unlike them (another length, another kind byte, a zero inside a text of
// the same stated length, a text at or past the longest a register holds,
// a length in two bytes, another shape) wherever it stands in the list, and
// the list reads on after it as the storage reads it: first in the payload
// and last, where the last codes have too few bytes after them for a
// stretch, fresh and over a list of the command before.
TEST(PackedView, AStretchOfCodesOfOneLengthEndsAtEveryElementUnlikeThem)
{
    auto element = [](const Bytes& value, unsigned char kind = 0x02)
    {
        const std::size_t length = value.size();
        const Bytes stated = length <= 63 ? Bytes{static_cast<unsigned char>(length << 2)}
                                          : Bytes{static_cast<unsigned char>(length << 2 | 1),
                                                  static_cast<unsigned char>(length >> 6)};
        return Cat({Hex("01 04"), Name("STL_string"), Bytes{0x02, kind}, stated, value});
    };
    auto code = [](std::size_t length, int i)
    {
        // length bytes with their NUL, each code its own.
        Bytes value(length, 0);
        for (std::size_t at = 0; at + 1 < length; ++at)
        {
            value[at] = static_cast<unsigned char>('A' + (i + static_cast<int>(at)) % 26);
        }
        return value;
    };
    struct Unlike
    {
        const char* what;
        Bytes (*make)(std::size_t length);
    };
    const std::vector<Unlike> unlikes = {
        {"none", nullptr},
        {"longer", [](std::size_t length) { return Bytes(length + 1, 'L'); }},
        {"shorter", [](std::size_t) { return Bytes{'S', 0}; }},
        {"another kind", nullptr},
        {"a zero inside",
         [](std::size_t length)
         {
             Bytes value(length, 'Z');
             value[length / 2] = 0;
             return value;
         }},
        {"sixteen bytes", [](std::size_t) { return Bytes(16, 'X'); }},
        {"seventeen bytes", [](std::size_t) { return Bytes(17, 'Y'); }},
        {"a two-byte length", [](std::size_t) { return Bytes(70, 'W'); }},
        {"another shape", nullptr},
    };
    constexpr int kCodes = 40;
    for (std::size_t length : {std::size_t{1}, std::size_t{13}, std::size_t{16}})
    {
        for (const Unlike& unlike : unlikes)
        {
            for (int place : {0, 1, kCodes / 2, kCodes - 2, kCodes - 1})
            {
                std::vector<Bytes> elements;
                for (int i = 0; i < kCodes; ++i)
                {
                    Bytes value = code(length, i);
                    if (i != place || std::string(unlike.what) == "none")
                    {
                        elements.push_back(element(value));
                    }
                    else if (std::string(unlike.what) == "another kind")
                    {
                        elements.push_back(element(value, 0x01));
                    }
                    else if (std::string(unlike.what) == "another shape")
                    {
                        elements.push_back(Hex("01 00"));
                    }
                    else
                    {
                        Bytes other = unlike.make(length);
                        if (other.back() != 0 && std::string(unlike.what) != "a zero inside")
                        {
                            other.push_back(0);
                        }
                        elements.push_back(element(other));
                    }
                }
                Bytes list = Cat({Name("lsStrings"), Hex("03"), Bytes{static_cast<unsigned char>(kCodes << 2)}});
                for (const Bytes& one : elements)
                {
                    list.insert(list.end(), one.begin(), one.end());
                }
                const Bytes first = Cat({Hex("01 08"), list, Name("t"), Hex("02 02 08 41 00")});
                const Bytes last = Cat({Hex("01 08"), Name("t"), Hex("02 02 08 41 00"), list});
                for (const Bytes& section : {first, last})
                {
                    const std::string what = std::to_string(length) + "-byte codes, " + unlike.what + " at " +
                                             std::to_string(place) + (section == first ? ", list first" : ", list last");
                    const Bytes payload = Cat({kHeader, section});
                    ExpectSameReading(payload, what);

                    CInMemStorage storage;
                    Load(storage, payload);
                    TextList expected;
                    ASSERT_TRUE(CStorageSerialize::LoadTextList(expected, &storage, nullptr, "lsStrings")) << what;
                    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCodes)) << what;
                    for (const std::vector<std::string>& start :
                         {std::vector<std::string>{}, std::vector<std::string>{"old"},
                          std::vector<std::string>(kCodes, std::string(40, 'K'))})
                    {
                        const Bytes exact = payload;
                        CPackedView view;
                        view.Load(exact.data(), exact.size());
                        TextList texts = start;
                        EXPECT_TRUE(CStorageSerialize::LoadTextList(texts, &view, nullptr, "lsStrings")) << what;
                        EXPECT_EQ(texts, expected) << what << ", over a list of " << start.size();
                        for (std::size_t i = 0; i < texts.size(); ++i)
                        {
                            EXPECT_GE(texts.Longest(), texts[i].size()) << what;
                        }
                    }
                }
            }
        }
    }
}
