// Diagnostic messages, their elements and name tables.

#include "MsgDiag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

TEST(RavekMsgDiag, ParametersInlineThenOverflow)
{
    CMsgDiagRecord record = CMsgDiagRecord::MakeWarning(77);
    EXPECT_EQ(record.GetKind(), mdkWarning);
    EXPECT_EQ(record.GetNumber(), 77u);
    record.AddParam(std::int32_t{-5});
    record.AddParam('x');
    record.AddParam(std::uint16_t{65000});
    record.AddParam("third");
    record.AddParam(true);
    // The first two parameters stay inside the record and the other three go to the overflow.
    // Indexes run on across both in the order of adding, so index 2 is the first overflow entry.
    EXPECT_EQ(record.GetInlineCount(), 2u);
    EXPECT_EQ(record.GetOverflowCount(), 3u);
    EXPECT_EQ(record.GetParamCount(), 5u);

    // The narrow types must keep their own tags: char, uint16 and bool would all convert to int32
    // without a word from the compiler if an overload were missing.
    const TMsgParamType types[] = {mptInt32, mptChar, mptUInt16, mptText, mptBool};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(record.GetParamType(i), types[i]) << i;
    std::int32_t i32 = 0;
    EXPECT_TRUE(record.GetParam(0, i32));
    EXPECT_EQ(i32, -5);
    std::uint16_t u16 = 0;
    EXPECT_TRUE(record.GetParam(2, u16));
    EXPECT_EQ(u16, 65000);
    const char* text = nullptr;
    EXPECT_TRUE(record.GetTextParam(3, text));
    EXPECT_STREQ(text, "third");

    std::int32_t untouched = 42;
    EXPECT_FALSE(record.GetParam(7, untouched));
    // A failed read leaves the caller's variable as it was, so a default put there beforehand
    // survives.
    EXPECT_EQ(untouched, 42);
    EXPECT_EQ(record.GetParamType(7), mptNone);
    CMsgDiagRecord one = CMsgDiagRecord::MakeInfo(1);
    one.AddParam(std::int32_t{1});
    EXPECT_FALSE(one.GetParam(1, untouched)) << "an unused inline slot is no parameter";
}

TEST(RavekMsgDiag, TextsInSlotOrOnHeap)
{
    // The two sides of the slot's edge: 31 characters and the terminator make 32 bytes and fit,
    // while 32 characters need 33 and go to the heap.
    const std::string fits(31, 'a');
    const std::string spills(32, 'b');
    CMsgDiagRecord record = CMsgDiagRecord::MakeInfo(1);
    record.AddParam(fits.c_str());
    record.AddParam(spills.c_str());
    const char with_zero[20] = "ab\0cdefghijklmnopq";
    // The length is given, so the zero after "ab" does not end the text. The reader gets no length
    // back, which is why the check below compares all 20 bytes by memcmp.
    record.AddParam(with_zero, sizeof with_zero);
    // 40 + 1 + 4 = 45 bytes, too long for the slot. A copy that measured the text by its
    // terminator would stop after 40 and lose the tail.
    const std::string longBytes = std::string(40, 'z') + std::string(1, '\0') + "tail";
    record.AddParam(longBytes.data(), longBytes.size());

    const char* text = nullptr;
    ASSERT_TRUE(record.GetTextParam(0, text));
    EXPECT_EQ(std::string(text), fits);
    ASSERT_TRUE(record.GetTextParam(1, text));
    EXPECT_EQ(std::string(text), spills);
    ASSERT_TRUE(record.GetTextParam(2, text));
    EXPECT_EQ(std::memcmp(text, with_zero, sizeof with_zero), 0);

    // A copy is deep and keeps heap texts whole, embedded zeros included.
    CMsgDiagRecord copy(record);
    // Overwriting the source drops its parameters. If the copy shared its heap texts, the reads
    // that follow would touch released memory.
    record = CMsgDiagRecord::MakeError(2);
    ASSERT_TRUE(copy.GetTextParam(1, text));
    EXPECT_EQ(std::string(text), spills);
    ASSERT_TRUE(copy.GetTextParam(3, text));
    EXPECT_EQ(std::memcmp(text, longBytes.data(), longBytes.size()), 0);
    EXPECT_EQ(copy.GetParamCount(), 4u);
    EXPECT_EQ(record.GetParamCount(), 0u);
}

TEST(RavekMsgDiag, ParametersPrintByType)
{
    CMsgDiagRecord record = CMsgDiagRecord::MakeInfo(1);
    record.AddParam('c');
    record.AddParam("text");
    record.AddParam(2.5);
    record.AddParam(std::int32_t{-7});
    record.AddParam(std::int16_t{-8});
    record.AddParam(std::uint32_t{9});
    record.AddParam(std::uint16_t{10});
    // A uint8 is printed as a character, not as a number: 'A' gives "A" and not "65". The uint16
    // before it prints as digits.
    record.AddParam(std::uint8_t{'A'});
    record.AddParam(-11L);
    record.AddParam(12UL);
    record.AddParam(true);
    record.AddParam(false);
    // A double comes out with six decimals, and bools as Y and N. The order must match that of the
    // AddParam calls above, as the loop pairs them by index.
    const char* expected[] = {"c", "text", "2.500000", "-7", "-8", "9", "10", "A", "-11", "12", "Y", "N"};
    for (unsigned i = 0; i < 12; ++i)
    {
        std::ostringstream out;
        EXPECT_TRUE(WriteMsgParam(out, record, i));
        EXPECT_EQ(out.str(), expected[i]) << i;
    }
    std::ostringstream missing;
    // An index past the last parameter is no error: the call reports success and writes nothing.
    EXPECT_TRUE(WriteMsgParam(missing, record, 20));
    EXPECT_EQ(missing.str(), "");
}

TEST(RavekMsgDiag, SchemeElements)
{
    const CMsgDiagElem::Segments segments = {{"", 1}};
    const CMsgDiagScheme scheme(segments);
    // Each row is a kind asked for and the element expected back. A kind the scheme does not know,
    // such as 99, falls back to the error element, so a message with a bad kind keeps high
    // severity. Debug has an element without name, number or parameters.
    const struct
    {
        std::int32_t kind;
        TMsgDiagKindType elemKind;
        TMsgSeverityType severity;
        std::uint64_t number;
        const char* name;
        std::size_t params;
    } cases[] = {
        {mdkError, mdkError, msvHigh, 1, "General", 1},     {mdkInfo, mdkInfo, msvNormal, 1, "General", 1},
        {mdkWarning, mdkWarning, msvHigh, 1, "General", 1}, {mdkDebug, mdkDebug, msvUndefined, 0, "", 0},
        {mdkUnknown, mdkError, msvHigh, 1, "General", 1},   {99, mdkError, msvHigh, 1, "General", 1},
    };
    for (const auto& c : cases)
    {
        const CMsgDiagElem& elem = scheme.GetElem(c.kind);
        EXPECT_EQ(elem.kind, c.elemKind) << c.kind;
        EXPECT_EQ(elem.severity, c.severity) << c.kind;
        EXPECT_EQ(elem.number, c.number) << c.kind;
        EXPECT_EQ(elem.name, c.name) << c.kind;
        EXPECT_EQ(elem.paramCount, c.params) << c.kind;
        EXPECT_EQ(elem.description, "");
    }
    // 14 is 2 + 4 + 8, the bits of low, normal and high together. An undefined severity has no bit
    // that could match.
    EXPECT_FALSE(PassesSeverity(scheme.GetElem(mdkDebug).severity, 14)) << "debug messages are never written";
}

TEST(RavekMsgDiag, NameTablesAndSeverityFilter)
{
    EXPECT_STREQ(GetMsgDiagKindName(2), "Info");
    // Numbers outside the table, negative ones included, get the fallback name instead of reading
    // past its ends.
    EXPECT_STREQ(GetMsgDiagKindName(9), "Unknown");
    EXPECT_STREQ(GetMsgSeverityName(1), "High");
    EXPECT_STREQ(GetMsgSeverityName(-3), "Undefined");
    EXPECT_EQ(GetMsgDiagKindByName("Warning"), mdkWarning);
    // Names are compared with case, so "warning" finds nothing and gives the unknown kind.
    EXPECT_EQ(GetMsgDiagKindByName("warning"), mdkUnknown);
    EXPECT_EQ(GetMsgSeverityByName("Normal"), msvNormal);
    EXPECT_EQ(GetMsgSeverityByName("high"), msvUndefined);

    // The mask has one bit for each severity: 2 for low, 4 for normal, 8 for high. So high passes
    // 14 (2 + 4 + 8) but not 6 (2 + 4), and undefined fails even with 0xFF.
    const struct
    {
        std::int32_t severity;
        std::uint32_t mask;
        bool passes;
    } cases[] = {{msvLow, 2, true},   {msvLow, 4, false},          {msvNormal, 4, true},  {msvHigh, 8, true},
                 {msvHigh, 6, false}, {msvUndefined, 0xFF, false}, {msvNormal, 0, false}, {msvHigh, 14, true}};
    for (const auto& c : cases)
        EXPECT_EQ(PassesSeverity(c.severity, c.mask), c.passes) << c.severity << "/" << c.mask;
}

TEST(RavekMsgDiag, DateAndTimeWords)
{
    // The first argument sits in the lowest bits, the second from bit 8, the third from bit 16 and
    // the fourth from bit 28. That leaves the year 12 bits, so it must stay below 4096 or it would
    // run into the last field.
    EXPECT_EQ(CMsgDiagRecord::PackDate(31, 1, 2024, 3), 31u | (1u << 8) | (2024u << 16) | (3u << 28));
    // Here the order is reversed: the last argument is lowest. It has 10 bits, up to 1023, the
    // next has 6 from bit 10, then 8 from bit 16, and the first starts at bit 24.
    EXPECT_EQ(CMsgDiagRecord::PackTime(9, 5, 3, 7), 7u | (3u << 10) | (5u << 16) | (9u << 24));
    // The largest number must come back whole and leave the kind intact, which would show up here
    // if one spilled into the other.
    CMsgDiagRecord record = CMsgDiagRecord::MakeDebug(CMsgDiagRecord::kMaxNumber);
    EXPECT_EQ(record.GetNumber(), CMsgDiagRecord::kMaxNumber);
    EXPECT_EQ(record.GetKind(), mdkDebug);
    // Making a record does not stamp it: thread and date stay 0 until something sets them.
    EXPECT_EQ(record.GetThread(), 0u);
    EXPECT_EQ(record.GetDateWord(), 0u);
}
