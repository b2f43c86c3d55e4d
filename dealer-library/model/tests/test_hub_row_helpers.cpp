#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "HubRowHelpers.h"

TEST(HubRowHelpers, JoinAndCopyCodes)
{
    EXPECT_EQ(DL::ListToString(std::set<std::string>{"M", "K", "L"}, ","), "K,L,M");
    EXPECT_EQ(DL::ListToString(std::vector<std::string>{"B", "A"}, ";;"), "B;;A");
    EXPECT_EQ(DL::ListToString(std::vector<std::string>{}, ","), "");

    char first[13];
    char second[13] = "untouched";
    char third[13] = "untouched";
    char* buffers[] = {first, second, third};
    DL::StdContainerToMdlContainer({"ABCDEFGHIJKLMNOPQRST", "B"}, buffers, buffers + 3, 12);
    EXPECT_STREQ(first, "ABCDEFGHIJKL");
    EXPECT_STREQ(second, "B");
    EXPECT_STREQ(third, "untouched");
}

TEST(HubRowHelpers, TemplateIdentifiersAndRepeatedCodes)
{
    const std::map<uint16_t, int> index = {{7, 0}, {3, 0}, {5, 0}, {9, 0}, {1, 0}};
    uint16_t ids[5] = {};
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
    EXPECT_FALSE(DL::CopyMapKeysToArray(index, ids, &count, nullptr, &empty));

    MDL_StringListToClass records[3] = {};
    std::strcpy(records[0].classCode, "TQBR");
    std::strcpy(records[1].classCode, "tqbr");
    MDL_Array<MDL_StringListToClass> array{2, records};
    EXPECT_FALSE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
    std::strcpy(records[2].classCode, "TQBR");
    array.count = 3;
    EXPECT_TRUE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
    array.count = 0;
    EXPECT_FALSE(DL::CheckDuplicatesInArray(&array, &MDL_StringListToClass::classCode));
}
