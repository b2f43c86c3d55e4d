/*
 * Checks the helpers that carry lists, codes and settings between standard containers, fixed-size
 * C records and ini sections. Data goes out through caller buffers or through arrays taken from a
 * TMemory, and comes in as "key=value" text that is written into a section. Failures show in MDL
 * codes or in flags, so the tests check these together with the data handed out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HubLookups.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "IniText.h"
#include "Memory.h"

TEST(HubRowHelpers, JoinAndCopyCodes)
{
    EXPECT_EQ(DL::ListToString(std::set<std::string>{"M", "K", "L"}, ","), "K,L,M");
    EXPECT_EQ(DL::ListToString(std::vector<std::string>{"B", "A"}, ";;"), "B;;A");
    EXPECT_EQ(DL::ListToString(std::vector<std::string>{}, ","), "");

    char first[13];
    char second[13] = "untouched";
    char third[13] = "untouched";
    char* buffers[] = {first, second, third};
    // The limit of 12 leaves the last of the 13 characters for the terminator, so a code of 20
    // letters is cut to 12. With two codes for three buffers the third must keep its text.
    DL::StdContainerToMdlContainer({"ABCDEFGHIJKLMNOPQRST", "B"}, buffers, buffers + 3, 12);
    EXPECT_STREQ(first, "ABCDEFGHIJKL");
    EXPECT_STREQ(second, "B");
    EXPECT_STREQ(third, "untouched");
}

TEST(HubRowHelpers, TemplateIdentifiersAndRepeatedCodes)
{
    const std::map<uint16_t, int> index = {{7, 0}, {3, 0}, {5, 0}, {9, 0}, {1, 0}};
    uint16_t ids[5] = {};
    // The count goes in as the room in the array and comes out as the number of keys. Room for 2
    // with 5 keys fails, but sets count to 5, so the same call succeeds when repeated.
    uint64_t count = 2;
    bool tooSmall = false;
    bool empty = false;
    EXPECT_FALSE(DL::CopyMapKeysToArray(index, ids, &count, &tooSmall, &empty));
    EXPECT_EQ(count, 5u);
    EXPECT_TRUE(tooSmall);
    EXPECT_TRUE(DL::CopyMapKeysToArray(index, ids, &count, &tooSmall, &empty));
    EXPECT_EQ(std::vector<uint16_t>(ids, ids + 5), (std::vector<uint16_t>{1, 3, 5, 7, 9}));
    EXPECT_FALSE(DL::CopyMapKeysToArray(std::map<uint16_t, int>{}, ids, &count, &tooSmall, &empty));
    EXPECT_TRUE(empty);
    // The flags are required: a null pointer for one of them fails the call even though the room
    // is enough.
    EXPECT_FALSE(DL::CopyMapKeysToArray(index, ids, &count, nullptr, &empty));

    MDL_StringListToClass records[3] = {};
    std::strcpy(records[0].classCode, "TQBR");
    std::strcpy(records[1].classCode, "tqbr");
    MDL_Array<MDL_StringListToClass> array{2, records};
    // Codes are compared with case, so "TQBR" and "tqbr" differ. Only the first count records are
    // looked at, which is why the third is filled before count grows to 3.
    EXPECT_FALSE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
    std::strcpy(records[2].classCode, "TQBR");
    array.count = 3;
    EXPECT_TRUE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
    array.count = 0;
    EXPECT_FALSE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
}

TEST(HubRowHelpers, ClassListsWithAllAndRecordTextForms)
{
    DL::TClassToRowListWithAll list;
    list.GetList()["TQBR"].FillFromStr("SBER,GAZP");
    list.GetList()["EQBR"].FillFromStr("<ALL>");
    TMemory memory;
    MDL_Array<char*>* codes = nullptr;
    // Classes come out sorted, EQBR before TQBR, although TQBR was added first.
    ASSERT_EQ(DL::GetListOfClassesFromClassToRowListWithAll(list, memory, &codes), MDL_OK);
    ASSERT_EQ(codes->count, 2u);
    EXPECT_STREQ(codes->items[0], "EQBR");
    // The class is found whatever its case, and its instruments come sorted: "SBER,GAZP" starts
    // with GAZP.
    ASSERT_EQ(DL::GetInstrumentListByClassFromClassToRowListWithAll(list, "tqbr", memory, &codes), MDL_OK);
    ASSERT_EQ(codes->count, 2u);
    EXPECT_STREQ(codes->items[0], "GAZP");
    ASSERT_EQ(DL::GetInstrumentListByClassFromClassToRowListWithAll(list, "EQBR", memory, &codes), MDL_OK);
    // A class open to all instruments hands out the mark itself as an item.
    EXPECT_STREQ(codes->items[0], "<ALL>");
    EXPECT_EQ(DL::GetInstrumentListByClassFromClassToRowListWithAll(list, "NONE", memory, &codes), MDL_NOT_FOUND);
    EXPECT_EQ(DL::EraseClassFromClassToRowListWithAll("tqbr", list), MDL_OK);
    EXPECT_EQ(DL::EraseClassFromClassToRowListWithAll("TQBR", list), MDL_NOT_FOUND);
    DL::TClassToRowListWithAll empty;
    EXPECT_EQ(DL::GetListOfClassesFromClassToRowListWithAll(empty, memory, &codes), MDL_NOT_FOUND);

    // Whole items are compared: "A" is not found in "AB,CD". Blanks are not trimmed, so " CD" does
    // not match "CD".
    EXPECT_TRUE(DL::FindStringInCommaDelimitedList("AB", "XAB,AB"));
    EXPECT_FALSE(DL::FindStringInCommaDelimitedList("A", "AB,CD"));
    EXPECT_FALSE(DL::FindStringInCommaDelimitedList("CD", "AB, CD"));

    std::ostringstream text;
    text << MDL_SecWithWeightAndRestrictions{"S", -1, 0.8, -1, -1, -1};
    // The code "S" is not written. A -1 in either of the first two numbers is written as 1, in the
    // last three as an empty item, and the commas stay so that positions hold.
    EXPECT_EQ(text.str(), "1,0.8,,,");
    text.str("");
    text << MDL_VolatilityChangeScenarios{1000, 90.5} << "|" << MDL_InstrumentOfDependentSet{"S", 0.25, -1};
    EXPECT_EQ(text.str(), "1000,90.5|RelativeRiskRate<0.25>,DependencyTrend<-1>");
}

TEST(HubRowHelpers, StringArrayFromCodes)
{
    TMemory memory;
    MDL_Array<char*>* codes = nullptr;
    const std::set<std::string> set = {"ABCDEFGHIJKLMNOPQRST", "B", "C"};
    // The limit of 2 takes the first two codes in set order, and the size of 13 counts the
    // terminator, which leaves 12 letters.
    ASSERT_EQ(DL::ConstructAndFillArrayStringsFromElemList(memory, &codes, set, 2, 13), MDL_OK);
    ASSERT_EQ(codes->count, 2u);
    EXPECT_STREQ(codes->items[0], "ABCDEFGHIJKL");
    EXPECT_STREQ(codes->items[1], "B");
    // The call takes the address of the pointer, not the pointer itself.
    EXPECT_EQ(memory.FreeMemory(reinterpret_cast<void**>(&codes)), MDL_OK);

    // The count is the smaller of the limit and the set.
    ASSERT_EQ(DL::ConstructAndFillArrayStringsFromElemList(memory, &codes, set, 10, 13), MDL_OK);
    EXPECT_EQ(codes->count, 3u);
    EXPECT_STREQ(codes->items[2], "C");

    // An empty set is no error: the array is made with a count of 0.
    ASSERT_EQ(DL::ConstructAndFillArrayStringsFromElemList(memory, &codes, {}, 10, 13), MDL_OK);
    EXPECT_EQ(codes->count, 0u);
    // An item size of 0 has no room even for the terminator, so it is refused, as is a null result
    // pointer.
    EXPECT_EQ(DL::ConstructAndFillArrayStringsFromElemList(memory, &codes, set, 10, 0), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(DL::ConstructAndFillArrayStringsFromElemList(memory, nullptr, set, 10, 13), MDL_INVALID_ARGUMENT);
}

TEST(HubRowHelpers, SecurityWeightIntoExistingSectionOnly)
{
    auto reader = fromText("[cl1_Margin]\nA=1\n");
    const MDL_SecWithWeightAndRestrictions weight{"SBER", 0.5, -1, 100, -1, 3};
    // The section is found whatever its case. The record turns into the value "0.5,1,100,,3",
    // where the first -1 becomes 1 and the second an empty item.
    DL::SetIniParam(*reader, reader->FindIniSection(std::string("CL1_MARGIN")), "SBER_WEIGHT", weight);
    const auto section = reader->FindIniSection(std::string("cl1_Margin"));
    ASSERT_TRUE(reader->IsSectionExist(section));
    EXPECT_EQ(section->second.at("SBER_WEIGHT"), "0.5,1,100,,3");

    // A missing section is not made.
    const std::size_t sections = reader->GetSections().size();
    // The lookup finds nothing here, and SetIniParam must leave the dictionary as it is for such a
    // result.
    DL::SetIniParam(*reader, reader->FindIniSection(std::string("cl2_Margin")), "SBER_WEIGHT", weight);
    EXPECT_EQ(reader->GetSections().size(), sections);
    EXPECT_FALSE(reader->IsSectionExist(std::string("cl2_Margin")));
}

// Rendered "key=value" lines back into lines, and into a section: a last
// line without its line feed must still end the walk (and count).
TEST(HubRowHelpers, LinesOfRenderedText)
{
    using Lines = DL::TFamilyLines;
    // The first "=" splits a line, so "K=v=w" gives the value "v=w", and "B=" gives an empty one.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"A=1\nB=\n", {{"A", "1"}, {"B", ""}}},
        {"A=1\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"K=v=w\n", {{"K", "v=w"}}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(DL::LinesOfText(text), lines) << text;

    DL::TSettingsSection section;
    section["A"] = "old";
    section["C"] = "kept";
    // Lines are merged into the section: A is overwritten, B is added, and C, which the text does
    // not name, stays.
    DL::SetSectionLines(section, "A=1\nB=2");
    EXPECT_EQ(section.size(), 3u);
    EXPECT_EQ(std::string(section["A"]), "1");
    EXPECT_EQ(std::string(section["B"]), "2");
    EXPECT_EQ(std::string(section["C"]), "kept");
}
