// payload_dump's tree of a payload, raw and through a record's manifest.
#include "PayloadDump.h"
#include "PayloadTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace payload_test;

namespace
{

// firmCode "F1", lsInt [1, 2], lsStrings ["A"].
const Bytes kPayload = Cat({kHeader, Hex("01 0C"), Name("firmCode"), Hex("02 02 0C 46 31 00"), Name("lsInt"),
                            Hex("04 01 08 10 01 00 00 00 10 02 00 00 00"), Name("lsStrings"), Hex("03 04 01 04"),
                            Name("STL_string"), Hex("02 02 08 41 00")});

std::string Dump(const Bytes& payload, const char* record = nullptr)
{
    std::ostringstream out;
    // Without a record name the null pointer asks for the raw tree; with one, the payload is shown
    // through the fields of that record.
    DLRecords::DumpPayload(out, payload, record ? DLRecords::FindRecord(record) : nullptr);
    return out.str();
}

TEST(PayloadDump, PrintsTheStorageAsATree)
{
    // The sizes count the closing zero of a text: "F1" takes 3 bytes. The raw tree knows no field
    // types, so the numbers of lsInt stay plain bytes.
    EXPECT_EQ("payload: 75 bytes, version 1, 75 bytes read\n"
              "root\n"
              "  firmCode: value kind 2, 3 bytes: \"F1\"\n"
              "  lsInt: values array kind 1, 2 elements\n"
              "    [0] 4 bytes: 01 00 00 00\n"
              "    [1] 4 bytes: 02 00 00 00\n"
              "  lsStrings: sections array, 1 elements\n"
              "    [0] section\n"
              "      STL_string: value kind 2, 2 bytes: \"A\"\n",
              Dump(kPayload));
}

TEST(PayloadDump, PrintsWhatARecordReaderTakes)
{
    // The record has no lsStrings, so that key is left out without a word, and lsInt now prints as
    // numbers.
    EXPECT_EQ("payload: 75 bytes, version 1, 75 bytes read\n"
              "TDL_StringAndArrayOfInt\n"
              "  firmCode (text): \"F1\"\n"
              "  lsInt (int_list)\n"
              "    [0] 1\n"
              "    [1] 2\n",
              Dump(kPayload, "TDL_StringAndArrayOfInt"));
    // The one section of lsStrings holds STL_string, which this element does not know. It still
    // counts as an element, and its pairs print empty.
    EXPECT_EQ("payload: 75 bytes, version 1, 75 bytes read\n"
              "TDL_StringAndArrayStringPairs\n"
              "  firmCode (text): \"F1\"\n"
              "  lsStrings (list TDL_PairOfStringPairs)\n"
              "    [0]\n"
              "      pair1 (section TDL_StringsPair)\n"
              "        str1 (text): \"\"\n"
              "        str2 (text): \"\"\n"
              "      pair2 (section TDL_StringsPair)\n"
              "        str1 (text): \"\"\n"
              "        str2 (text): \"\"\n",
              Dump(kPayload, "TDL_StringAndArrayStringPairs"));
}

TEST(PayloadDump, SaysWhenThePayloadIsNoneOrDamaged)
{
    EXPECT_EQ("payload: 3 bytes, not a packed storage\nroot\n", Dump(Hex("01 02 03")));
    // The byte dropped is the closing zero of "A", the last value in the payload.
    const Bytes cut(kPayload.begin(), kPayload.end() - 1);
    // Reading stops at 73, after the length of the last text: it asks for 2 bytes and 1 is left.
    // The unfinished lsStrings is dropped whole, while the entries before it stay.
    EXPECT_EQ("payload: 74 bytes, version 1, 73 bytes read, damaged or cut short\n"
              "root\n"
              "  firmCode: value kind 2, 3 bytes: \"F1\"\n"
              "  lsInt: values array kind 1, 2 elements\n"
              "    [0] 4 bytes: 01 00 00 00\n"
              "    [1] 4 bytes: 02 00 00 00\n",
              Dump(cut));
    // Even with nothing to read, the fields of the record are printed with their start values.
    EXPECT_EQ("payload: 1 bytes, not a packed storage\n"
              "TDL_DLOpenFile\n"
              "  firmCode (text): \"\"\n"
              "  nMode (int): 0\n",
              Dump(Hex("7F"), "TDL_DLOpenFile"));
}

} // namespace
