// The command records through their readers and writers: golden bytes, the
// keys each record reads, and the list rules of element records.
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

using namespace record_test;

// Rows with start values other than zero, written as a definition file
// would write them.
#define DL_RECORD(Name, flags) DL_RECORD_STRUCT(Name, flags)
#define DL_FIELD(kind, name, ...) DL_RECORD_MEMBER(DL_KIND_##kind(__VA_ARGS__), name, , __COUNTER__)
#define DL_FIELD_INIT(kind, name, init) DL_RECORD_MEMBER(DL_KIND_##kind(), name, init, __COUNTER__)
#define DL_END DL_RECORD_END
DL_RECORD(TestScaleRate, ELEMENT)
DL_FIELD_INIT(double, volume, -1.0)
DL_FIELD_INIT(double, rate, -1.0)
DL_FIELD_INIT(text, currency, "INVALID_VALUE")
DL_END
DL_RECORD(TestScaleRates, READ | WRITE)
DL_FIELD(text, firmCode)
DL_FIELD(list, scaleRate, TestScaleRate)
DL_END
#undef DL_RECORD
#undef DL_FIELD
#undef DL_FIELD_INIT
#undef DL_END

namespace
{

TEST(Records, GoldenBytesOfTwoStrings)
{
    const Bytes payload = Written(TDL_TwoStrings{"F1", "X"});
    EXPECT_EQ("A2 49 4D F3 D9 1E 9F 88 01 01 08 66 69 72 6D 43 6F 64 65 00 02 02 0C 46 31 00 73 74 72 50 61 72 61 "
              "6D 00 02 02 08 58 00",
              ToHex(payload));
    bool whole = false;
    EXPECT_EQ((TDL_TwoStrings{"F1", "X"}), ReadFrom<TDL_TwoStrings>(payload, &whole));
    EXPECT_TRUE(whole);
}

TEST(Records, ReadersTakeOnlyTheirOwnKeys)
{
    // strParam1 instead of strPara1, firmCode instead of str: the firm code
    // stays empty; unknown keys are ignored.
    const Bytes misspelt = Request(
        [](Storage& s)
        {
            Text(s, nullptr, "strParam1", "F1");
            Text(s, nullptr, "firmCode", "F1");
            Text(s, nullptr, "strParam2", "C");
            Text(s, nullptr, "unknown", "?");
        });
    const auto four = ReadFrom<TDL_FourStringsAndInt>(misspelt);
    EXPECT_EQ("", four.strPara1);
    EXPECT_EQ("C", four.strParam2);
    EXPECT_EQ("", ReadFrom<TDL_StringAndDouble>(misspelt).str);

    const Bytes spelt = Request(
        [](Storage& s)
        {
            Text(s, nullptr, "strPara1", "F1");
            Text(s, nullptr, "str", "F2");
            CStorageSerialize::SerializeNative(2.5, &s, nullptr, "value");
        });
    EXPECT_EQ("F1", ReadFrom<TDL_FourStringsAndInt>(spelt).strPara1);
    EXPECT_EQ((TDL_StringAndDouble{"F2", 2.5}), ReadFrom<TDL_StringAndDouble>(spelt));
}

TEST(Records, FileCommandRecords)
{
    // Opening without nMode reads 0: the mode that edits.
    const auto open = ReadFrom<TDL_DLOpenFile>(Request([](Storage& s) { Text(s, nullptr, "firmCode", "F1"); }));
    EXPECT_EQ("F1", open.firmCode);
    EXPECT_EQ(0, open.nMode);

    // No firm names: the reply carries no lsFirmList at all.
    EXPECT_EQ("A2 49 4D F3 D9 1E 9F 88 01 01 00", ToHex(Written(TDL_DLGetFirmList{})));

    // Names in the request are read; the port's names go behind them.
    auto list = ReadFrom<TDL_DLGetFirmList>(Written(TDL_DLGetFirmList{{"Z9"}}));
    EXPECT_EQ(TextList{"Z9"}, list.lsFirmList);
    list.lsFirmList.push_back("F1");
    EXPECT_EQ((TextList{"Z9", "F1"}), ReadFrom<TDL_DLGetFirmList>(Written(list)).lsFirmList);

    // A getter with an empty result echoes the request keys only.
    TDL_GetListOfClassesFromClientSettingsRestrictedSecurity getter{"F1", 1, "C1", {}};
    const Bytes reply = Written(getter);
    Storage storage;
    Load(storage, reply);
    EXPECT_EQ(3u, storage.Root().entries.size());
    EXPECT_EQ(nullptr, storage.GetSecEntry("lsClasses", nullptr));
    EXPECT_EQ(getter, ReadFrom<TDL_GetListOfClassesFromClientSettingsRestrictedSecurity>(reply));
}

TEST(Records, WriterReplacesTheWholePayloadAndLeavesTheRecord)
{
    TDL_TwoStringsAndArray record{"F1", "T", {"A", "B"}};
    const TDL_TwoStringsAndArray copy = record;
    Bytes payload(4096, 0x55);
    CDealerAPIPayload::StoreDataForMDealerAPI(record, payload);
    EXPECT_EQ(copy, record);
    Storage storage;
    bool whole = false;
    EXPECT_EQ(payload.size(), Load(storage, payload, &whole));
    EXPECT_TRUE(whole);
    EXPECT_EQ(payload, Pack(storage));
    // Texts and numbers are written even when empty or zero.
    Storage empty;
    Load(empty, Written(TDL_TwoStringsAndInt{}));
    EXPECT_EQ(3u, empty.Root().entries.size());
}

// Texts of a list go straight into the payload, element by element; their
// bytes are those the storage packs, whatever the width of their lengths and
// wherever they fall against the slices the writer lengthens the payload by
// (64 KiB, and a text of a slice or more written at once).
TEST(Records, TextListsOfEveryLengthWriteAsTheStoragePacksThem)
{
    TextList texts;
    for (std::size_t length : {0u, 1u, 62u, 63u, 64u, 4000u, 4095u, 4096u, 5000u, 16382u, 16383u, 16384u, 65500u,
                               65519u, 65520u, 65535u, 65536u, 70000u})
    {
        texts.emplace_back(length, static_cast<char>('a' + texts.size() % 26));
    }
    for (int i = 0; i < 1000; ++i)
    {
        texts.push_back("SEC" + std::to_string(i));
    }
    const TDL_StringAndArray record{"F1", texts};
    Storage storage;
    CStorageSerialize::SerializeStlStringAnsi(record.firmCode, &storage, nullptr, "firmCode");
    CStorageSerialize::SerializeSTL_T(record.lsStrings, &storage, nullptr, "lsStrings");
    const Bytes payload = Written(record);
    EXPECT_EQ(Pack(storage), payload);
    bool whole = false;
    EXPECT_EQ(record, ReadFrom<TDL_StringAndArray>(payload, &whole));
    EXPECT_TRUE(whole);
}

// A list written into a fresh output, into the payload of the command
// before (smaller, just too small, just big enough, or with room to spare)
// and read into a fresh record or one that held another list gives the same
// bytes and the same list: whether it fits one slice of the writer, takes
// many, or takes a block the allocator gets straight from the system (8 MiB
// and more), and whether its codes are short, two characters, or longer than
// a string keeps in itself (all of them, or one in a hundred), or some of
// them kilobytes long, so that the size the writer counts on before writing
// is too large or too small.
TEST(Records, ListsOfEverySizeWriteAndReadAlikeFreshAndOverTheCommandBefore)
{
    struct Case
    {
        int count;
        const char* shape;
        std::function<std::string(int)> code;
    };
    auto shortCode = [](int i) { return "SEC" + std::to_string(1000000000 + i); };
    auto longCode = [](int i) { return "SECURITY-OF-A-LONG-NAME-" + std::to_string(1000000000 + i); };
    const Case cases[] = {
        {100, "short", shortCode},
        {5000, "short", shortCode},
        {400000, "short", shortCode},
        {5000, "two characters", [](int i) { return std::string(1, 'A' + i % 26) + "1"; }},
        {400000, "two characters", [](int i) { return std::string(1, 'A' + i % 26) + "1"; }},
        {100, "long", longCode},
        {5000, "long", longCode},
        {200000, "long", longCode},
        {200000, "one in a hundred long", [&](int i) { return i % 100 == 99 ? longCode(i) : shortCode(i); }},
        // Texts of about the size of the windows a fresh payload is packed
        // through, and beyond, among short codes.
        {20000, "one in a thousand of kilobytes",
         [&](int i)
         {
             constexpr std::size_t kLengths[] = {4095, 4096, 4097, 9000, 65535, 65536, 70000};
             return i % 1000 == 999 ? std::string(kLengths[i / 1000 % std::size(kLengths)], char('a' + i % 26))
                                    : shortCode(i);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " codes, " + c.shape);
        TDL_StringAndArray record{"F1", {}};
        record.lsStrings.reserve(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
        {
            record.lsStrings.push_back(c.code(i));
        }
        // The bytes packed into a buffer of exactly their size.
        Bytes exact(PayloadSize(&record, LayoutOf<TDL_StringAndArray>()));
        ASSERT_EQ(exact.size(), PackPayload(&record, LayoutOf<TDL_StringAndArray>(), exact.data(), exact.size()));
        if (c.count <= 5000)
        {
            Storage storage;
            CStorageSerialize::SerializeStlStringAnsi(record.firmCode, &storage, nullptr, "firmCode");
            CStorageSerialize::SerializeSTL_T(record.lsStrings, &storage, nullptr, "lsStrings");
            EXPECT_EQ(Pack(storage), exact);
        }
        Bytes fresh;
        CDealerAPIPayload::StoreDataForMDealerAPI(record, fresh);
        EXPECT_EQ(exact, fresh);
        for (std::size_t before : {exact.size() / 2, exact.size() - 1, exact.size(), exact.size() * 2})
        {
            Bytes payload(before, 0x55);
            CDealerAPIPayload::StoreDataForMDealerAPI(record, payload);
            EXPECT_EQ(exact, payload) << "over " << before << " bytes";
        }
        EXPECT_EQ(record, ReadFrom<TDL_StringAndArray>(exact));
        for (std::size_t held : {std::size_t{3}, static_cast<std::size_t>(c.count) * 2})
        {
            TDL_StringAndArray back{"old", std::vector<std::string>(held, "an older code, longer than most")};
            CDealerAPIPayload::LoadDataForMDeallibAPI(back, exact);
            EXPECT_EQ(record, back) << "over " << held << " codes";
        }
    }
}

// A list of classes, each with its list of codes, written fresh or over
// the payload of the command before gives the bytes packed into a buffer of
// their exact size and reads back equal, whether the codes of its classes
// are short, long or both.
TEST(Records, NestedListsWriteAlikeFreshAndOverTheCommandBefore)
{
    for (int longEvery : {0, 1, 7})
    {
        SCOPED_TRACE("a long code in every " + std::to_string(longEvery) + " classes");
        TDL_SetLimitAllowedSecurityByClassesToGlobal record{};
        record.firmCode = "MC0001";
        record.lsSettings.resize(2000);
        for (int c = 0; c < 2000; ++c)
        {
            auto& entry = record.lsSettings[static_cast<std::size_t>(c)];
            entry.strCode = "CLS" + std::to_string(c);
            for (int i = 0; i < 100; ++i)
            {
                const bool isLong = longEvery != 0 && c % longEvery == 0;
                entry.lsStrings.push_back((isLong ? "A-CODE-LONGER-THAN-A-STRING-HOLDS-" : "S") +
                                          std::to_string(1000000 + c * 100 + i));
            }
        }
        const auto& layout = LayoutOf<TDL_SetLimitAllowedSecurityByClassesToGlobal>();
        Bytes exact(PayloadSize(&record, layout));
        ASSERT_EQ(exact.size(), PackPayload(&record, layout, exact.data(), exact.size()));
        for (std::size_t before : {std::size_t{0}, exact.size() / 2, exact.size() - 1, exact.size() * 2})
        {
            Bytes payload(before, 0x55);
            WritePayload(record, payload);
            EXPECT_EQ(exact, payload) << "over " << before << " bytes";
        }
        TDL_SetLimitAllowedSecurityByClassesToGlobal back{};
        EXPECT_TRUE(ReadPayload(back, exact));
        EXPECT_EQ(record, back);
    }
}

struct ListCase
{
    const char* what;
    std::function<void(Storage&)> request;
    std::function<void(const Bytes&)> check;
};

TEST(Records, ListRulesOfElementRecords)
{
    const std::vector<ListCase> cases = {
        {"a missing intParam is 0 first, then the element before; a missing list is empty",
         [](Storage& s)
         {
             CStorageSerialize::SerializeSTL_T(TextList{"C1"}, &s, Element(s, "lsIntToString"), "lsStrings");
             CSSection* second = Element(s, "lsIntToString");
             CStorageSerialize::SerializeNative(7, &s, second, "intParam");
             CStorageSerialize::SerializeSTL_T(TextList{"C2", "C3"}, &s, second, "lsStrings");
             Element(s, "lsIntToString");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_StringIntToArrayString>(p);
             ASSERT_EQ(3u, r.lsIntToString.size());
             EXPECT_EQ((TDL_IntToArrayString{0, {"C1"}}), r.lsIntToString[0]);
             EXPECT_EQ((TDL_IntToArrayString{7, {"C2", "C3"}}), r.lsIntToString[1]);
             EXPECT_EQ((TDL_IntToArrayString{7, {}}), r.lsIntToString[2]);
         }},
        {"an element without pair1 repeats the pair before it; pair2 is read as usual",
         [](Storage& s)
         {
             CSSection* first = Element(s, "lsStrings");
             Text(s, s.OpenSection("pair2", first, true), "str1", "T1");
             CSSection* second = Element(s, "lsStrings");
             CSSection* pair1 = s.OpenSection("pair1", second, true);
             Text(s, pair1, "str1", "A");
             Text(s, pair1, "str2", "B");
             Element(s, "lsStrings");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_StringAndArrayStringPairs>(p);
             ASSERT_EQ(3u, r.lsStrings.size());
             EXPECT_EQ((TDL_StringsPair{"", ""}), r.lsStrings[0].pair1);
             EXPECT_EQ((TDL_StringsPair{"T1", ""}), r.lsStrings[0].pair2);
             EXPECT_EQ((TDL_StringsPair{"A", "B"}), r.lsStrings[1].pair1);
             EXPECT_EQ((TDL_StringsPair{"T1", ""}), r.lsStrings[1].pair2);
             EXPECT_EQ((TDL_StringsPair{"A", "B"}), r.lsStrings[2].pair1);
         }},
        {"a text key that a later element lacks repeats the text before; a nested list does not",
         [](Storage& s)
         {
             CSSection* first = Element(s, "lsStringToArrayStrings");
             Text(s, first, "str", "USD");
             CStorageSerialize::SerializeSTL_T(TextList{"X"}, &s, first, "lsStrings");
             Element(s, "lsStringToArrayStrings");
         },
         [](const Bytes& p)
         {
             const auto r = ReadFrom<TDL_StringAndArrayStringListToString>(p);
             ASSERT_EQ(2u, r.lsStringToArrayStrings.size());
             EXPECT_EQ((TDL_StringListToString{"USD", {}}), r.lsStringToArrayStrings[1]);
         }},
        {"a sections array without sections reads as an empty list",
         [](Storage& s)
         {
             CSSection* element = nullptr;
             auto* array = s.InsertFirstSection("lsDoubleToStr", &element, nullptr);
             array->clear();
         },
         [](const Bytes& p)
         { EXPECT_TRUE(ReadFrom<TDL_TwoStringsAndArrayOfDoubleToString>(p).lsDoubleToStr.empty()); }},
        {"a missing list key empties a list that held entries", [](Storage& s) { Text(s, nullptr, "firmCode", "F"); },
         [](const Bytes& p)
         {
             TDL_StringAndArray r{"", {"old"}};
             Bytes payload = p;
             CDealerAPIPayload::LoadDataForMDeallibAPI(r, payload);
             EXPECT_EQ((TDL_StringAndArray{"F", {}}), r);
         }},
        {"a missing or foreign settings section leaves the nested record as it was",
         [](Storage& s) { Text(s, nullptr, "settings", "a value, not a section"); },
         [](const Bytes& p)
         {
             TDL_StringAndIntAndTwoStringsAndArrayStrings r{"", 0, {"C", "S", {"X"}}};
             Bytes payload = p;
             CDealerAPIPayload::LoadDataForMDeallibAPI(r, payload);
             EXPECT_EQ((TDL_TwoStringsAndArrayStrings{"C", "S", {"X"}}), r.settings);
         }},
        {"lsStrings is whatever the record says it is",
         [](Storage& s) { CStorageSerialize::SerializeSTL_T(TextList{"A"}, &s, nullptr, "lsStrings"); },
         [](const Bytes& p)
         {
             EXPECT_EQ(TextList{"A"}, ReadFrom<TDL_StringAndArray>(p).lsStrings);
             const auto pairs = ReadFrom<TDL_StringAndArrayStringPairs>(p);
             ASSERT_EQ(1u, pairs.lsStrings.size());
             EXPECT_EQ(TDL_PairOfStringPairs{}, pairs.lsStrings[0]);
         }},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.check(Request(c.request));
    }
}

TEST(Records, ThreeNestedListsRoundTripAndAClassWithoutSettleCodesKeepsItsName)
{
    TDL_StringWithIntAndArrayOfStringToStringToArrayString record{
        "F1", 3, {{"TQBR", {{"S1", {"SBER", "GAZP"}}, {"S2", {}}}}, {"EQOB", {}}}};
    Storage storage;
    LoadRoundTrip(storage, record);
    CSSection* cls = nullptr;
    ASSERT_NO_FATAL_FAILURE(SecondElement(storage, "stringToStringWithArrayStrings", cls));
    EXPECT_EQ(1u, cls->entries.size()) << "EQOB travels with strParam1 alone";
}

// A session reads each request into the record of the command before and
// writes each reply over the payload before: what that held, longer or
// shorter, leaves no trace in either.
TEST(Records, ReadingAndWritingOverTheCommandBeforeGiveWhatFreshOnesGive)
{
    using Nested = TDL_StringWithIntAndArrayOfStringToStringToArrayString;
    const std::vector<Nested> records = {
        {"F1", 3, {{"TQBR", {{"S1", {"SBER", "GAZP", "A long security code"}}, {"S2", {}}}}, {"EQOB", {}}}},
        {"F2", 0, {{"SPBX", {{"S9", {"AAPL"}}}}}},
        {"F3", 7, {}},
        {"F4", 1, {{"TQBR", {}}, {"EQOB", {{"S1", {"X", "Y"}}, {"S2", {"Z"}}, {"S3", {}}}}, {"SMAL", {{"S1", {}}}}}},
    };
    Nested back{};
    Bytes payload;
    for (const Nested& record : records)
    {
        SCOPED_TRACE(record.firmCode);
        const Bytes fresh = Written(record);
        CDealerAPIPayload::StoreDataForMDealerAPI(const_cast<Nested&>(record), payload);
        EXPECT_EQ(fresh, payload);
        CDealerAPIPayload::LoadDataForMDeallibAPI(back, payload);
        EXPECT_EQ(record, back);
    }
    // Flat lists the same way, and a list of element records whose elements
    // lack keys: the working element, not the old element, fills them in.
    TDL_StringAndArray codes{"F", {"one", "two", "three", "four"}};
    for (const TextList& list : {TextList{"a", "b"}, TextList{"c", "d", "e", "f", "g", "h"}, TextList{}})
    {
        const TDL_StringAndArray record{"F", list};
        CDealerAPIPayload::StoreDataForMDealerAPI(const_cast<TDL_StringAndArray&>(record), payload);
        EXPECT_EQ(Written(record), payload);
        CDealerAPIPayload::LoadDataForMDeallibAPI(codes, payload);
        EXPECT_EQ(record, codes);
    }
    TDL_StringIntToArrayString kept{"old", {{5, {"O1", "O2"}}, {6, {"O3"}}, {8, {"O4"}}}};
    Bytes request = Request(
        [](Storage& s)
        {
            CStorageSerialize::SerializeSTL_T(TextList{"C1"}, &s, Element(s, "lsIntToString"), "lsStrings");
            CStorageSerialize::SerializeNative(7, &s, Element(s, "lsIntToString"), "intParam");
        });
    CDealerAPIPayload::LoadDataForMDeallibAPI(kept, request);
    ASSERT_EQ(2u, kept.lsIntToString.size());
    EXPECT_EQ((TDL_IntToArrayString{0, {"C1"}}), kept.lsIntToString[0]);
    EXPECT_EQ((TDL_IntToArrayString{7, {}}), kept.lsIntToString[1]);
}

TEST(Records, StartValuesOtherThanZeroSeedTheWorkingElement)
{
    EXPECT_EQ(-1.0, TestScaleRate{}.volume);
    EXPECT_EQ("INVALID_VALUE", TestScaleRate{}.currency);
    // The first section lacks volume, the second lacks rate.
    const Bytes request = Request(
        [](Storage& s)
        {
            CSSection* first = Element(s, "scaleRate");
            CStorageSerialize::SerializeNative(0.5, &s, first, "rate");
            CSSection* second = Element(s, "scaleRate");
            CStorageSerialize::SerializeNative(100.0, &s, second, "volume");
            Text(s, second, "currency", "USD");
        });
    const auto r = ReadFrom<TestScaleRates>(request);
    ASSERT_EQ(2u, r.scaleRate.size());
    EXPECT_EQ((TestScaleRate{-1.0, 0.5, "INVALID_VALUE"}), r.scaleRate[0]);
    EXPECT_EQ((TestScaleRate{100.0, 0.5, "USD"}), r.scaleRate[1]);
}

TEST(Records, CopiesAreDeep)
{
    TDL_StringAndArrayStringListToString source{"F1", {{"USD", {"A", "B"}}}};
    TDL_StringAndArrayStringListToString copy = source;
    copy.lsStringToArrayStrings[0].lsStrings = {"changed", "B"};
    copy.lsStringToArrayStrings[0].str = "EUR";
    EXPECT_EQ("A", source.lsStringToArrayStrings[0].lsStrings[0]);
    EXPECT_EQ("USD", source.lsStringToArrayStrings[0].str);
}

// Both ways of reading a record over the same bytes, from the same start:
// straight from the payload, and loaded from the storage the bytes unpack
// into.
template <class R>
void ExpectReadAsTheStorageReads(const Bytes& bytes, const R& start, const std::string& what)
{
    SCOPED_TRACE(what);
    Storage storage;
    bool storageWhole = false;
    Load(storage, bytes, &storageWhole);
    R fromStorage = start;
    fromStorage.SerializeMap(&storage, nullptr, false);
    R fromPayload = start;
    Bytes payload = bytes;
    EXPECT_EQ(storageWhole, CDealerAPIPayload::LoadDataForMDeallibAPI(fromPayload, payload));
    EXPECT_TRUE(fromStorage == fromPayload);
}

// Every prefix of the bytes, and the bytes with an unknown type byte or a
// count past the end put in at every few places.
template <class R>
void ExpectCutAndDamagedReadAsTheStorageReads(const Bytes& full, const R& start, std::size_t step)
{
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        ExpectReadAsTheStorageReads(Bytes(full.begin(), full.begin() + static_cast<long>(length)), start,
                                    "prefix " + std::to_string(length));
    }
    for (std::size_t at = kHeader.size(); at < full.size(); at += step)
    {
        for (unsigned char changed : {0x07, 0xFD})
        {
            Bytes damaged = full;
            damaged[at] = changed;
            ExpectReadAsTheStorageReads(damaged, start,
                                        "byte " + std::to_string(at) + " set to " + std::to_string(changed));
        }
    }
}

Bytes TextValue(const std::string& text)
{
    Bytes value = Cat({Hex("02 02"), Bytes{static_cast<unsigned char>((text.size() + 1) << 2)}});
    value.insert(value.end(), text.begin(), text.end());
    value.push_back(0);
    return value;
}

// A text list of fewer than 64 elements as writers pack it, with the
// elements given as they stand.
Bytes TextListOf(const std::vector<Bytes>& elements)
{
    Bytes list = Cat({Hex("03"), Bytes{static_cast<unsigned char>(elements.size() << 2)}});
    for (const Bytes& element : elements)
    {
        list.insert(list.end(), element.begin(), element.end());
    }
    return list;
}

Bytes TextElement(const std::string& text)
{
    return Cat({Hex("01 04"), Name("STL_string"), TextValue(text)});
}

Bytes TextList(const std::vector<std::string>& texts)
{
    std::vector<Bytes> elements;
    for (const std::string& text : texts)
    {
        elements.push_back(TextElement(text));
    }
    return TextListOf(elements);
}

// A reader reads the lists of a payload as it checks them, the lists at its
// root and those of the elements of a list: over lists that break, end
// early, come twice, come again as another type or hold elements of other
// shapes, a fresh record and one holding the command before come out as
// loading the storage makes them.
TEST(Records, ListsReadAsTheyAreCheckedGiveWhatTheStorageGives)
{
    std::vector<std::string> codes;
    for (int i = 0; i < 30; ++i)
    {
        codes.push_back("SEC" + std::to_string(1000 + i));
    }
    const TDL_StringAndArray freshFlat{};
    const TDL_StringAndArray keptFlat{"old", {"O1", "O2", "O3", "A long code of the command before"}};
    const Bytes flat = Written(TDL_StringAndArray{"F1", codes});
    for (const TDL_StringAndArray* start : {&freshFlat, &keptFlat})
    {
        ExpectReadAsTheStorageReads(flat, *start, "whole");
        ExpectCutAndDamagedReadAsTheStorageReads(flat, *start, 5);
    }

    const Bytes firm = Cat({Name("firmCode"), TextValue("F1")});
    const Bytes first = Cat({Name("lsStrings"), TextList({"A1", "A2", "A3"})});
    const std::vector<std::pair<std::string, Bytes>> roots = {
        {"a list given twice", Cat({kHeader, Hex("01 0C"), firm, first, Name("lsStrings"), TextList({"B1", "B2"})})},
        {"a list given again as a text", Cat({kHeader, Hex("01 0C"), firm, first, Name("lsStrings"), TextValue("T")})},
        {"a list given again as a section", Cat({kHeader, Hex("01 0C"), first, Name("lsStrings"), Hex("01 00"), firm})},
        {"a second list that breaks",
         Cat({kHeader, Hex("01 0C"), firm, first, Name("lsStrings"), Hex("03 14"), TextElement("C1")})},
        {"a second list cut short by an unknown type",
         Cat({kHeader, Hex("01 0C"), firm, first, Name("lsStrings"),
              TextListOf({TextElement("D1"), Cat({Hex("01 08"), Name("x"), Hex("09")}), TextElement("D3")})})},
        {"elements of other shapes",
         Cat({kHeader, Hex("01 08"), firm, Name("lsStrings"),
              TextListOf({TextElement("E1"), Hex("01 00"),
                          Cat({Hex("01 08"), Name("STL_string"), TextValue("E3"), Name("x"), Hex("02 01 04 01")}),
                          Cat({Hex("01 04"), Name("STL_string"), Hex("02 01"), Bytes{3 << 2}, Hex("45 34 00")}),
                          TextElement("E5")})})},
    };
    for (const auto& [what, bytes] : roots)
    {
        for (const TDL_StringAndArray* start : {&freshFlat, &keptFlat})
        {
            ExpectReadAsTheStorageReads(bytes, *start, what);
        }
    }

    using Nested = TDL_StringWithIntAndArrayOfStringToStringToArrayString;
    const Nested freshNested{};
    const Nested keptNested{"old", 9, {{"OLD", {{"S0", {"O1", "O2", "O3"}}}}, {"OLD2", {}}}};
    const Bytes nested = Written(Nested{"F1",
                                        3,
                                        {{"TQBR", {{"S1", {"SBER", "GAZP", "A long security code"}}, {"S2", {}}}},
                                         {"EQOB", {{"S3", {"X"}}}},
                                         {"SMAL", {{"S4", {"Y", "Z"}}, {"S5", {"W"}}}}}});
    for (const Nested* start : {&freshNested, &keptNested})
    {
        ExpectReadAsTheStorageReads(nested, *start, "nested whole");
        ExpectCutAndDamagedReadAsTheStorageReads(nested, *start, 3);
    }
}

TEST(Records, ReaderTellsWhetherThePayloadWasReadWhole)
{
    const Bytes good = Written(TDL_TwoStringsAndArray{"F1", "T", {"A"}});
    bool whole = false;
    ReadFrom<TDL_TwoStringsAndArray>(good, &whole);
    EXPECT_TRUE(whole);
    const auto cut = ReadFrom<TDL_TwoStringsAndArray>(Bytes(good.begin(), good.end() - 1), &whole);
    EXPECT_FALSE(whole);
    EXPECT_EQ("F1", cut.firmCode) << "entries read whole before the damage stay";
    ReadFrom<TDL_TwoStringsAndArray>({}, &whole);
    EXPECT_FALSE(whole);
}

} // namespace
