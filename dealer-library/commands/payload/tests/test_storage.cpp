// The named storage: byte blocks, name order, the replacement rules of every
// storing operation and the walks over arrays.
#include "PayloadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace payload_test;
using namespace StorageNamed::InMemStorageSpace;

namespace
{

std::size_t SizeOf(const mem_block_t<free_via_delete>& block)
{
    std::size_t size = 0;
    block.get(&size);
    return size;
}

TEST(ByteBlock, SetKeepsBytesOnEmptySourceAndReallocatesOnlyForAnotherLength)
{
    CMemoryObjectEx block;
    block.set("abc", 3);
    const unsigned char* first = block.get(nullptr);
    block.set("xyz", 3);
    EXPECT_EQ(first, block.get(nullptr)) << "same length is copied in place";
    EXPECT_EQ(0, std::memcmp(block.get(nullptr), "xyz", 3));

    block.set(nullptr, 3);
    block.set("q", 0);
    EXPECT_EQ(3u, SizeOf(block));
    EXPECT_EQ(0, std::memcmp(block.get(nullptr), "xyz", 3));

    block.set("hello", 5);
    EXPECT_EQ(5u, SizeOf(block));
    EXPECT_EQ(0, std::memcmp(block.get(nullptr), "hello", 5));

    CMemoryObjectEx other;
    other.set(block);
    EXPECT_EQ(5u, SizeOf(other));
    EXPECT_NE(block.get(nullptr), other.get(nullptr));

    EXPECT_NE(nullptr, block.alloc_buff(7));
    EXPECT_EQ(7u, SizeOf(block));
}

TEST(ByteBlock, FakeBlockTakesOnlyItsOwnWidthIntoTheFieldAndLeaksNothing)
{
    std::int32_t field = 0x11223344;
    fake_mem_block block(&field, sizeof field);
    const std::int32_t four = 7;
    block.set(&four, sizeof four);
    EXPECT_EQ(7, field);
    EXPECT_TRUE(block.on_target());

    const std::int64_t eight = 0x0102030405060708LL;
    block.set(&eight, sizeof eight);
    EXPECT_EQ(7, field) << "another width leaves the field alone";
    EXPECT_FALSE(block.on_target());
    EXPECT_EQ(8u, SizeOf(block));

    const std::int32_t again = 9;
    block.set(&again, sizeof again);
    EXPECT_EQ(9, field) << "the field's width lands in the field again";
    EXPECT_TRUE(block.on_target());

    // The block's own buffer (from another width) is freed with the block;
    // the leak checker of the sanitized build holds this.
    block.set(&eight, sizeof eight);
}

TEST(Storage, EntriesAreOrderedByUnsignedBytesWhateverTheInsertionOrder)
{
    const unsigned char one = 1;
    const fake_mem_block value(&one, 1);
    CInMemStorage storage;
    for (const char* name : {"strParam1", "lsCp", "strParam", "lsCP", "classCode", "isKGO", "KGO", "\xC3\xA9t", "z"})
    {
        ASSERT_TRUE(storage.SetValue(name, &value, nullptr, 1));
    }
    std::vector<std::string> names;
    for (const auto& entry : storage.Root().entries)
    {
        names.push_back(entry.first);
    }
    const std::vector<std::string> expected = {"KGO",      "classCode", "isKGO", "lsCP",     "lsCp",
                                               "strParam", "strParam1", "z",     "\xC3\xA9t"};
    EXPECT_EQ(expected, names);
}

// ---- the replacement rules: five operations on a name in each of five states

enum class State
{
    Nothing,
    Section,
    Value,
    SectionsArray,
    ValuesArray
};

enum class Outcome
{
    Refused,  // false or null; the entry there is unchanged
    Created,  // a new entry of the operation's type
    Same,     // the entry there, reused or returned
    Replaced, // a new entry in place of the one there
};

struct ReplacementCase
{
    const char* operation;
    State state;
    Outcome outcome;
};

// Puts an entry of the state under "k": a section holding one value, a value
// of two bytes, a sections array of two elements, a values array of three.
void Prepare(CInMemStorage& storage, State state)
{
    const unsigned char bytes[2] = {5, 6};
    const fake_mem_block block(bytes, 2);
    CSSection* element = nullptr;
    switch (state)
    {
    case State::Nothing:
        break;
    case State::Section:
        storage.SetValue("inner", &block, storage.OpenSection("k", nullptr, true), 1);
        break;
    case State::Value:
        storage.SetValue("k", &block, nullptr, 1);
        break;
    case State::SectionsArray:
    {
        auto* array = storage.InsertFirstSection("k", &element, nullptr);
        storage.SetValue("inner", &block, element, 1);
        storage.InsertNextSection(array, &element);
        break;
    }
    case State::ValuesArray:
    {
        auto* array = storage.InsertFirstValue("k", &block, nullptr, 1);
        storage.InsertNextValue(array, &block);
        storage.InsertNextValue(array, &block);
        break;
    }
    }
}

// Runs the operation on "k"; whether it succeeded and the entry it returned
// (or null for operations that return a flag).
struct Result
{
    bool ok;
    const void* returned;
};

std::uint8_t TypeOf(const char* operation)
{
    const std::string op = operation;
    if (op == "OpenSection")
    {
        return PayloadFormat::kTypeSection;
    }
    if (op == "SetValue" || op == "InsertSecEntry")
    {
        return PayloadFormat::kTypeValue;
    }
    return op == "InsertFirstValue" ? PayloadFormat::kTypeValuesArray : PayloadFormat::kTypeSectionsArray;
}

Result RunOperation(CInMemStorage& storage, const std::string& op)
{
    const unsigned char bytes[3] = {7, 8, 9};
    const fake_mem_block block(bytes, 3);
    if (op == "OpenSection")
    {
        CSSection* s = storage.OpenSection("k", nullptr, true);
        return {s != nullptr, s};
    }
    if (op == "SetValue")
    {
        return {storage.SetValue("k", &block, nullptr, 2), nullptr};
    }
    if (op == "InsertFirstValue")
    {
        CSValuesArray* a = storage.InsertFirstValue("k", &block, nullptr, 2);
        return {a != nullptr, static_cast<ISSectionEntry*>(a)};
    }
    if (op == "InsertFirstSection")
    {
        CSSection* out = nullptr;
        CSSectionsArray* a = storage.InsertFirstSection("k", &out, nullptr);
        return {a != nullptr, static_cast<ISSectionEntry*>(a)};
    }
    auto* value = new CSValue();
    value->data.set(bytes, 3);
    value->kind = 2;
    return {storage.InsertSecEntry("k", value, nullptr), value};
}

TEST(Storage, ReplacementRulesOfEveryStoringOperation)
{
    const std::vector<ReplacementCase> cases = {
        {"OpenSection", State::Nothing, Outcome::Created},
        {"OpenSection", State::Section, Outcome::Same},
        {"OpenSection", State::Value, Outcome::Refused},
        {"OpenSection", State::SectionsArray, Outcome::Refused},
        {"OpenSection", State::ValuesArray, Outcome::Refused},
        {"SetValue", State::Nothing, Outcome::Created},
        {"SetValue", State::Section, Outcome::Refused},
        {"SetValue", State::Value, Outcome::Same},
        {"SetValue", State::SectionsArray, Outcome::Refused},
        {"SetValue", State::ValuesArray, Outcome::Refused},
        {"InsertFirstValue", State::Nothing, Outcome::Created},
        {"InsertFirstValue", State::Section, Outcome::Refused},
        {"InsertFirstValue", State::Value, Outcome::Replaced},
        {"InsertFirstValue", State::SectionsArray, Outcome::Refused},
        {"InsertFirstValue", State::ValuesArray, Outcome::Same},
        {"InsertFirstSection", State::Nothing, Outcome::Created},
        {"InsertFirstSection", State::Section, Outcome::Refused},
        {"InsertFirstSection", State::Value, Outcome::Replaced},
        {"InsertFirstSection", State::SectionsArray, Outcome::Same},
        {"InsertFirstSection", State::ValuesArray, Outcome::Refused},
        {"InsertSecEntry", State::Nothing, Outcome::Created},
        {"InsertSecEntry", State::Section, Outcome::Replaced},
        {"InsertSecEntry", State::Value, Outcome::Replaced},
        {"InsertSecEntry", State::SectionsArray, Outcome::Replaced},
        {"InsertSecEntry", State::ValuesArray, Outcome::Replaced},
    };
    for (const ReplacementCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " on state " + std::to_string(int(c.state)));
        CInMemStorage storage;
        Prepare(storage, c.state);
        const Bytes before = Pack(storage);
        const ISSectionEntry* old = storage.GetSecEntry("k", nullptr);
        const Result result = RunOperation(storage, c.operation);
        const ISSectionEntry* now = storage.GetSecEntry("k", nullptr);
        if (c.outcome == Outcome::Refused)
        {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(before, Pack(storage));
            continue;
        }
        ASSERT_TRUE(result.ok);
        ASSERT_NE(nullptr, now);
        EXPECT_EQ(TypeOf(c.operation), now->GetEntryType());
        if (result.returned != nullptr)
        {
            EXPECT_EQ(result.returned, static_cast<const void*>(now));
        }
        if (c.outcome == Outcome::Same)
        {
            EXPECT_EQ(old, now);
        }
        else if (c.outcome == Outcome::Replaced)
        {
            EXPECT_EQ(TypeOf(c.operation), now->GetEntryType());
        }
        // A reused or new array holds exactly the one element just made.
        if (now->GetEntryType() == PayloadFormat::kTypeValuesArray)
        {
            const auto* array = static_cast<const CSValuesArray*>(now);
            EXPECT_EQ(1u, array->elements.size());
            EXPECT_EQ(2, array->kind);
        }
        if (now->GetEntryType() == PayloadFormat::kTypeSectionsArray)
        {
            const auto* array = static_cast<const CSSectionsArray*>(now);
            ASSERT_EQ(1u, array->elements.size());
            EXPECT_TRUE(array->elements.front().entries.empty());
        }
        if (now->GetEntryType() == PayloadFormat::kTypeValue)
        {
            const auto* value = static_cast<const CSValue*>(now);
            EXPECT_EQ(3u, SizeOf(value->data));
            EXPECT_EQ(2, value->kind);
        }
        if (c.state == State::Section && c.outcome == Outcome::Same)
        {
            EXPECT_EQ(1u, static_cast<const CSSection*>(now)->entries.size()) << "returned unchanged";
        }
    }
}

TEST(Storage, SetValueTwiceAndWithAnEmptyBlock)
{
    CInMemStorage storage;
    const fake_mem_block first("ab", 2);
    const fake_mem_block second("xyz", 3);
    const fake_mem_block empty(static_cast<const void*>(nullptr), 0);
    ASSERT_TRUE(storage.SetValue("v", &first, nullptr, 1));
    ASSERT_TRUE(storage.SetValue("v", &second, nullptr, 2));
    ASSERT_TRUE(storage.SetValue("v", &empty, nullptr, 9));
    EXPECT_EQ(1u, storage.Root().entries.size());
    CMemoryObjectEx out;
    std::uint8_t kind = 0;
    ASSERT_TRUE(storage.GetValue("v", &out, nullptr, &kind));
    EXPECT_EQ(9, kind) << "an empty block changes only the kind";
    ASSERT_EQ(3u, SizeOf(out));
    EXPECT_EQ(0, std::memcmp(out.get(nullptr), "xyz", 3));
}

TEST(Storage, NullArgumentsAndMissingEntriesChangeNothing)
{
    CInMemStorage storage;
    const fake_mem_block block("ab", 2);
    CMemoryObjectEx out;
    CSSection* section = nullptr;
    EXPECT_FALSE(storage.SetValue(nullptr, &block, nullptr, 1));
    EXPECT_FALSE(storage.SetValue("v", nullptr, nullptr, 1));
    EXPECT_FALSE(storage.GetValue(nullptr, &out, nullptr));
    EXPECT_FALSE(storage.GetValue("v", nullptr, nullptr));
    EXPECT_FALSE(storage.GetValue("v", &out, nullptr));
    EXPECT_EQ(nullptr, storage.OpenSection(nullptr, nullptr, true));
    EXPECT_EQ(nullptr, storage.OpenSection("s", nullptr, false));
    EXPECT_EQ(nullptr, storage.InsertFirstValue(nullptr, &block, nullptr, 1));
    EXPECT_EQ(nullptr, storage.InsertFirstValue("a", nullptr, nullptr, 1));
    EXPECT_EQ(nullptr, storage.InsertFirstSection(nullptr, &section, nullptr));
    EXPECT_EQ(nullptr, storage.InsertFirstSection("a", nullptr, nullptr));
    EXPECT_FALSE(storage.InsertNextValue(nullptr, &block));
    EXPECT_FALSE(storage.InsertNextSection(nullptr, &section));
    EXPECT_EQ(nullptr, storage.GetFirstValue("a", &out, nullptr));
    EXPECT_EQ(nullptr, storage.GetFirstSection("a", &section, nullptr));
    EXPECT_FALSE(storage.GetNextValue(nullptr, &out));
    EXPECT_FALSE(storage.GetNextSection(nullptr, &section));
    EXPECT_FALSE(storage.DeleteEntry(nullptr, nullptr));
    EXPECT_FALSE(storage.DeleteEntry("a", nullptr));
    EXPECT_TRUE(storage.Root().entries.empty());
    EXPECT_EQ(0u, SizeOf(out));
    EXPECT_EQ(0u, storage.PackToSolidBuffer(nullptr));
    EXPECT_EQ(0u, storage.LoadFromSolidBuffer(nullptr));
}

TEST(Storage, BuildEntryByTypeKnowsTheFourTypes)
{
    for (int type = 0; type < 256; ++type)
    {
        auto entry = CInMemStorage::BuildEntryByType(static_cast<std::uint8_t>(type));
        if (type >= 1 && type <= 4)
        {
            ASSERT_NE(nullptr, entry);
            EXPECT_EQ(type, entry->GetEntryType());
        }
        else
        {
            EXPECT_EQ(nullptr, entry) << type;
        }
    }
}

TEST(Storage, WalksOverArraysHandOutEveryElementOnce)
{
    CInMemStorage storage;
    const std::int32_t values[3] = {10, 20, 30};
    auto* array = storage.InsertFirstValue("v", nullptr, nullptr, 1);
    EXPECT_EQ(nullptr, array);
    for (int i = 0; i < 3; ++i)
    {
        const fake_mem_block block(&values[i], 4);
        if (i == 0)
        {
            array = storage.InsertFirstValue("v", &block, nullptr, 1);
        }
        else
        {
            storage.InsertNextValue(array, &block);
        }
    }
    std::int32_t got = 0;
    fake_mem_block into(&got, 4);
    std::vector<std::int32_t> seen;
    for (auto* walk = storage.GetFirstValue("v", &into, nullptr); walk != nullptr;
         walk = storage.GetNextValue(walk, &into) ? walk : nullptr)
    {
        seen.push_back(got);
    }
    EXPECT_EQ((std::vector<std::int32_t>{10, 20, 30}), seen);

    // One element: the first copies it, the next has nothing more.
    const fake_mem_block one(&values[0], 4);
    auto* single = storage.InsertFirstValue("one", &one, nullptr, 1);
    got = 0;
    EXPECT_EQ(single, storage.GetFirstValue("one", &into, nullptr));
    EXPECT_EQ(10, got);
    EXPECT_FALSE(storage.GetNextValue(single, &into));

    CSSection* element = nullptr;
    auto* sections = storage.InsertFirstSection("s", &element, nullptr);
    CSSection* first = element;
    storage.InsertNextSection(sections, &element);
    CSSection* second = element;
    EXPECT_NE(first, second);
    CSSection* out = nullptr;
    EXPECT_EQ(sections, storage.GetFirstSection("s", &out, nullptr));
    EXPECT_EQ(first, out);
    EXPECT_TRUE(storage.GetNextSection(sections, &out));
    EXPECT_EQ(second, out);
    EXPECT_FALSE(storage.GetNextSection(sections, &out));
    EXPECT_EQ(nullptr, storage.GetFirstSection("v", &out, nullptr)) << "a values array is no sections array";
    EXPECT_EQ(nullptr, storage.GetFirstSection("one", &out, nullptr));
}

TEST(Storage, GetValueIntoAFieldWidthBlock)
{
    CInMemStorage storage;
    const std::int32_t four = 0x01020304;
    const std::int64_t eight = 0x0A0B0C0D0E0F1011LL;
    const fake_mem_block fourBlock(&four, 4);
    const fake_mem_block eightBlock(&eight, 8);
    storage.SetValue("four", &fourBlock, nullptr, 1);
    storage.SetValue("eight", &eightBlock, nullptr, 1);
    std::int32_t field = 77;
    {
        fake_mem_block into(&field, 4);
        EXPECT_TRUE(storage.GetValue("four", &into, nullptr));
        EXPECT_EQ(four, field);
    }
    field = 77;
    {
        fake_mem_block into(&field, 4);
        EXPECT_TRUE(storage.GetValue("eight", &into, nullptr));
        EXPECT_EQ(77, field);
    }
}

TEST(Storage, DeleteEntryRemovesTheWholeSubtree)
{
    CInMemStorage storage;
    const fake_mem_block block("a", 1);
    CSSection* s = storage.OpenSection("s", nullptr, true);
    storage.SetValue("x", &block, storage.OpenSection("t", s, true), 1);
    EXPECT_TRUE(storage.DeleteEntry("s", nullptr));
    EXPECT_FALSE(storage.DeleteEntry("s", nullptr));
    EXPECT_TRUE(storage.Root().entries.empty());
}

} // namespace
