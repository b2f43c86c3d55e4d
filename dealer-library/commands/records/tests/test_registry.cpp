// Every row of the record definition files: its manifest against the record
// tables as the commands define them, and a round trip of a request built
// from that manifest through the row's reader and writer.
#include "PayloadTestSupport.h"
#include "RecordRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace payload_test;
using namespace DLRecords;

namespace
{

// Record -> flags (R read, W written, E element only) and its fields in
// declaration order as key:kind, list and section fields with their element.
const std::map<std::string, std::string>& ExpectedRows()
{
    static const std::map<std::string, std::string> rows = {
        // element shapes
        {"TDL_StringsPair", "E str1:text str2:text"},
        {"TDL_PairOfStringPairs", "E pair1:section<TDL_StringsPair> pair2:section<TDL_StringsPair>"},
        {"TDL_StringToArrayStrings", "E strCode:text lsStrings:text_list"},
        {"TDL_StringListToString", "E str:text lsStrings:text_list"},
        {"TDL_IntToArrayString", "E intParam:int lsStrings:text_list"},
        {"TDL_IntTwoArrayStrings", "E intParam:int lsClasses:text_list lsSettleCodes:text_list"},
        {"TDL_StringAndDouble", "RW str:text value:double"},
        {"TDL_TwoStringsAndArrayStrings", "E strParam1:text strParam2:text lsStrings:text_list"},
        {"TDL_StringToStringWithArrayStrings",
         "E strParam1:text stringToArrayStrings:list<TDL_StringToArrayStrings>"},
        // texts and single numbers
        {"TDL_String", "R firmCode:text"},
        {"TDL_OneString", "R firmCode:text strParam:text"},
        {"TDL_TwoStrings", "RW firmCode:text strParam:text"},
        {"TDL_ThreeStrings", "RW firmCode:text strParam1:text strParam2:text"},
        {"TDL_StringAndInt", "R firmCode:text intParam1:int"},
        {"TDL_TwoStringsAndInt", "RW firmCode:text strParam1:text intParam1:int"},
        {"TDL_ThreeStringsAndInt", "R strParam1:text intParam1:int strParam2:text strParam3:text"},
        {"TDL_FourStringsAndInt", "R strPara1:text intParam:int strParam2:text strParam3:text strParam4:text"},
        {"TDL_StringAndBool", "RW firmCode:text boolParam1:bool"},
        {"TDL_TwoStringsAndBool", "RW firmCode:text strParam1:text boolParam1:bool"},
        {"TDL_ThreeStringsAndBool", "RW strParam1:text boolParam1:bool strParam2:text firmCode:text"},
        {"TDL_TwoStringsAndDouble", "RW strParam1:text strParam2:text value:double"},
        {"TDL_TwoStringAndDouble", "RW doubleParam1:double firmCode:text strParam1:text"},
        {"TDL_ThreeStringsAndDouble", "RW doubleParam1:double strParam1:text strParam2:text firmCode:text"},
        {"TDL_StringAndThreeDouble",
         "RW doubleParam1:double doubleParam2:double doubleParam3:double firmCode:text"},
        {"TDL_TwoStringsAndThreeDouble",
         "RW doubleParam1:double doubleParam2:double doubleParam3:double strParam1:text firmCode:text"},
        {"TDL_TwoStringsAndTwoDouble", "RW doubleParam1:double doubleParam2:double strParam1:text firmCode:text"},
        {"TDL_ThreeStringsAndTwoDouble",
         "RW doubleParam1:double doubleParam2:double strParam1:text strParam2:text firmCode:text"},
        // plain lists
        {"TDL_StringAndArray", "RW firmCode:text lsStrings:text_list"},
        {"TDL_TwoStringsAndArray", "RW firmCode:text strParam:text lsStrings:text_list"},
        {"TDL_ThreeStringsAndArray", "RW firmCode:text strParam1:text strParam2:text lsStrings:text_list"},
        {"TDL_ThreeStringsAndIntAndArrayStrings",
         "RW strParam1:text intParam:int strParam2:text strParam3:text lsStrings:text_list"},
        {"TDL_StringArrayStringsAndTwoInt", "R firmCode:text lsStrings:text_list intValue1:int intValue2:int"},
        {"TDL_TwoStringArrayStringsAndTwoInt",
         "R firmCode:text strParam1:text lsStrings:text_list intValue1:int intValue2:int"},
        {"TDL_StringAndArrayOfInt", "RW firmCode:text lsInt:int_list"},
        {"TDL_TwoStringsAndArrayOfDoubles", "RW firmCode:text strParam:text lsDouble:double_list"},
        // lists of element records and nested sections
        {"TDL_StringAndArrayStringListToString",
         "RW firmCode:text lsStringToArrayStrings:list<TDL_StringListToString>"},
        {"TDL_TwoStringsAndArrayStringListToString",
         "RW firmCode:text strParam1:text lsStringToArrayStrings:list<TDL_StringListToString>"},
        {"TDL_StringIntToArrayString", "RW firmCode:text lsIntToString:list<TDL_IntToArrayString>"},
        {"TDL_TwoStringsAndArrayStringToInt",
         "RW firmCode:text strParam:text lsIntToString:list<TDL_IntToArrayString>"},
        {"TDL_StringAndTwoArrayStringsToInt", "RW firmCode:text lsIntToStrings:list<TDL_IntTwoArrayStrings>"},
        {"TDL_TwoStringsAndTwoArrayStringsToInt",
         "RW firmCode:text strParam:text lsIntToStrings:list<TDL_IntTwoArrayStrings>"},
        {"TDL_TwoStringsAndArrayOfDoubleToString",
         "RW firmCode:text strParam1:text lsDoubleToStr:list<TDL_StringAndDouble>"},
        {"TDL_ThreeStringsAndArrayOfDoubleToString",
         "RW firmCode:text strParam1:text strParam2:text lsDoubleToStr:list<TDL_StringAndDouble>"},
        {"TDL_StringAndArrayStringPairs", "RW firmCode:text lsStrings:list<TDL_PairOfStringPairs>"},
        {"TDL_StringWithIntAndArrayOfStringToArrayString",
         "RW firmCode:text intParam1:int stringToArrayStrings:list<TDL_StringToArrayStrings>"},
        {"TDL_StringWithIntAndArrayOfStringToStringToArrayString",
         "RW firmCode:text intParam1:int stringToStringWithArrayStrings:list<TDL_StringToStringWithArrayStrings>"},
        {"TDL_StringAndIntAndTwoStringsAndArrayStrings",
         "R strParam:text intParam:int settings:section<TDL_TwoStringsAndArrayStrings>"},
        {"TDL_StringAndIntAndArrayOfTwoStringsAndArrayStrings",
         "RW strParam:text intParam:int lsSettings:list<TDL_TwoStringsAndArrayStrings>"},
        {"TDL_StringAndIntAndArrayOfStringToString", "RW strParam:text intParam:int lsSettings:list<TDL_StringsPair>"},
        // file commands and client-settings restricted securities
        {"TDL_DLOpenFile", "R firmCode:text nMode:int"},
        {"TDL_DLUpdateFile", "R firmCode:text"},
        {"TDL_DLCloseFile", "R firmCode:text"},
        {"TDL_DLGetFirmList", "RW lsFirmList:text_list"},
        {"TDL_AddInstrForClassToClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text instrument:text"},
        {"TDL_RemoveInstrForClassFromClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text instrument:text"},
        {"TDL_SetInstrListForClassToClientSettingsRestrictedSecurity",
         "R firmCode:text settingsScope:int clientCode:text classCode:text lsInstruments:text_list"},
        {"TDL_GetListOfClassesFromClientSettingsRestrictedSecurity",
         "RW firmCode:text settingsScope:int clientCode:text lsClasses:text_list"},
        {"TDL_GetListOfInstrumentsForClassFromClientSettingsRestrictedSecurity",
         "RW firmCode:text settingsScope:int clientCode:text classCode:text lsInstruments:text_list"},
    };
    return rows;
}

std::string Manifest(const RecordInfo& info)
{
    std::string text = info.flags == 0 ? "E" : std::string(info.flags & kRecordRead ? "R" : "") +
                                                   (info.flags & kRecordWrite ? "W" : "");
    for (const FieldInfo& field : info.fields)
    {
        text += std::string(" ") + field.key + ":" + FieldKindName(field.kind);
        if (field.element != nullptr)
        {
            text += std::string("<") + field.element + ">";
        }
    }
    return text;
}

TEST(RecordRegistry, EveryRowMatchesItsRecordTableAndEveryTableRowIsDefined)
{
    std::set<std::string> seen;
    for (const RecordInfo& info : Registry())
    {
        EXPECT_TRUE(seen.insert(info.name).second) << "defined twice: " << info.name;
        auto expected = ExpectedRows().find(info.name);
        if (expected == ExpectedRows().end())
        {
            ADD_FAILURE() << "a row without a test case: " << info.name << " " << Manifest(info);
            continue;
        }
        EXPECT_EQ(expected->second, Manifest(info)) << info.name;
        EXPECT_EQ(&info, FindRecord(info.name));
    }
    for (const auto& [name, manifest] : ExpectedRows())
    {
        EXPECT_TRUE(seen.count(name)) << "not defined: " << name;
    }
    EXPECT_EQ(nullptr, FindRecord("TDL_NoSuchRecord"));
}

// ---- a request with a distinct value in every field, built from a manifest

void Build(Storage& storage, HSSECTION section, const RecordInfo& info, int& n)
{
    for (const FieldInfo& field : info.fields)
    {
        const int v = ++n;
        const std::string tag = std::to_string(v);
        switch (field.kind)
        {
        case FieldKind::Text:
            CStorageSerialize::SerializeStlStringAnsi("t" + tag, &storage, section, field.key);
            break;
        case FieldKind::Int:
            CStorageSerialize::SerializeNative(-v, &storage, section, field.key);
            break;
        case FieldKind::Int64:
            CStorageSerialize::SerializeNative((static_cast<long long>(v) << 33) + v, &storage, section, field.key);
            break;
        case FieldKind::Char:
            CStorageSerialize::SerializeNative(static_cast<char>('A' + v % 26), &storage, section, field.key);
            break;
        case FieldKind::Bool:
            CStorageSerialize::SerializeNative(true, &storage, section, field.key);
            break;
        case FieldKind::Double:
            CStorageSerialize::SerializeNative(v + 0.25, &storage, section, field.key);
            break;
        case FieldKind::TextList:
            CStorageSerialize::SerializeSTL_T(std::vector<STL_string>{"a" + tag, "", "b" + tag}, &storage, section,
                                              field.key);
            break;
        case FieldKind::IntList:
            CStorageSerialize::SerializeSTL_Pod(std::vector<int>{v, -v, 0}, &storage, section, field.key);
            break;
        case FieldKind::DoubleList:
            CStorageSerialize::SerializeSTL_Pod(std::vector<double>{v + 0.5, -v * 1e10}, &storage, section,
                                                field.key);
            break;
        case FieldKind::RecordList: {
            const RecordInfo* element = FindRecord(field.element);
            ASSERT_NE(nullptr, element);
            StorageNamed::InMemStorageSpace::CSSection* item = nullptr;
            auto* array = storage.InsertFirstSection(field.key, &item, section);
            Build(storage, item, *element, n);
            storage.InsertNextSection(array, &item);
            Build(storage, item, *element, n);
            break;
        }
        case FieldKind::Section: {
            const RecordInfo* element = FindRecord(field.element);
            ASSERT_NE(nullptr, element);
            Build(storage, storage.OpenSection(field.key, section, true), *element, n);
            break;
        }
        }
    }
}

Bytes Request(const RecordInfo& info)
{
    Storage storage;
    int n = 0;
    Build(storage, nullptr, info, n);
    return Pack(storage);
}

// The record's fields stored back by its SerializeMap, packed.
Bytes Echo(AnyRecord& record)
{
    Storage storage;
    record.Map(storage, nullptr, true);
    return Pack(storage);
}

TEST(RecordRegistry, EveryRecordRoundTripsARequestBuiltFromItsManifest)
{
    for (const RecordInfo& info : Registry())
    {
        SCOPED_TRACE(info.name);
        const Bytes request = Request(info);
        auto record = info.make();
        if (info.flags & kRecordRead)
        {
            Bytes payload = request;
            EXPECT_TRUE(record->Read(payload));
            EXPECT_EQ(request, payload) << "a reader leaves the payload as it came";
        }
        else
        {
            // An element only travels inside another record; its map reads
            // it from any section, here the root.
            Storage storage;
            ASSERT_LT(0u, Load(storage, request));
            record->Map(storage, nullptr, false);
            Bytes payload = request;
            EXPECT_FALSE(record->Read(payload));
        }
        // Every key of the manifest was taken, with its bytes.
        EXPECT_EQ(ToHex(request), ToHex(Echo(*record)));

        Bytes reply = Cat({request, request});
        if (info.flags & kRecordWrite)
        {
            ASSERT_TRUE(record->Write(reply));
            EXPECT_EQ(ToHex(request), ToHex(reply)) << "the writer writes exactly the reader's keys";
            auto again = info.make();
            EXPECT_TRUE(again->Read(reply));
            EXPECT_TRUE(again->Equals(*record));
        }
        else
        {
            EXPECT_FALSE(record->Write(reply));
            EXPECT_EQ(2 * request.size(), reply.size()) << "no writer: the payload stays";
        }
    }
}

// The writer packs the record without building a storage; its bytes are
// those of the fields stored into a storage and packed, for records at their
// start values (empty lists write nothing, nested sections are still made)
// as well as for the filled ones of the round trip above.
TEST(RecordRegistry, EveryWriterAtStartValuesWritesWhatItsFieldsStoredAndPackedGive)
{
    for (const RecordInfo& info : Registry())
    {
        SCOPED_TRACE(info.name);
        auto record = info.make();
        Bytes payload = Hex("01 02 03");
        if (!record->Write(payload))
        {
            continue;
        }
        EXPECT_EQ(ToHex(Echo(*record)), ToHex(payload));
    }
}

TEST(RecordRegistry, UnreadablePayloadsLeaveEveryRecordAtItsStartValues)
{
    const std::vector<Bytes> payloads = {
        {},
        Hex("A2 49 4D F3 D9 1E 9F 88 01"),
        Hex("A2 49 4D F3 D9 1E 9F 87 01 01 00"),
        Hex("A2 49 4D F3 D9 1E 9F 88 02 01 00"),
        Hex("00 01 02 03 04 05 06 07 08 09 0A 0B"),
    };
    for (const RecordInfo& info : Registry())
    {
        if (!(info.flags & kRecordRead))
        {
            continue;
        }
        SCOPED_TRACE(info.name);
        const auto fresh = info.make();
        for (Bytes payload : payloads)
        {
            auto record = info.make();
            EXPECT_FALSE(record->Read(payload));
            EXPECT_TRUE(record->Equals(*fresh));
        }
    }
}

} // namespace
