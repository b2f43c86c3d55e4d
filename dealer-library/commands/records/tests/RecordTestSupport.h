// Helpers shared by the record tests: writing and reading typed records,
// requests built by hand, and requests built from a field manifest.
#pragma once

#include "PayloadTestSupport.h"
#include "RecordRegistry.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace record_test
{

using namespace payload_test;
using namespace DLRecords;

using StorageNamed::InMemStorageSpace::CSSection;

// The reply a record's writer makes, over a payload that held other bytes.
template <class R>
Bytes Written(R record)
{
    Bytes payload = {0xDE, 0xAD};
    CDealerAPIPayload::StoreDataForMDealerAPI(record, payload);
    return payload;
}

template <class R>
R ReadFrom(Bytes payload, bool* whole = nullptr)
{
    R record{};
    const Bytes before = payload;
    const bool was = CDealerAPIPayload::LoadDataForMDeallibAPI(record, payload);
    EXPECT_EQ(before, payload);
    if (whole != nullptr)
    {
        *whole = was;
    }
    return record;
}

// The record's reply read back equal, and loaded into storage.
template <class R>
void LoadRoundTrip(Storage& storage, const R& record)
{
    const Bytes reply = Written(record);
    EXPECT_EQ(record, ReadFrom<R>(reply));
    Load(storage, reply);
}

// The second element section of the list under key, where the list has one.
inline void SecondElement(Storage& storage, const char* key, CSSection*& element)
{
    auto* array = storage.GetFirstSection(key, &element, nullptr);
    ASSERT_NE(nullptr, array);
    ASSERT_TRUE(storage.GetNextSection(array, &element));
}

// A request built by hand through the storage.
inline Bytes Request(const std::function<void(Storage&)>& fill)
{
    Storage storage;
    fill(storage);
    return Pack(storage);
}

inline void Text(Storage& s, CSSection* section, const char* key, const std::string& text)
{
    CStorageSerialize::SerializeStlStringAnsi(text, &s, section, key);
}

// An element section of a list under key, appended to the array.
inline CSSection* Element(Storage& s, const char* key, CSSection* parent = nullptr)
{
    auto* array = static_cast<StorageNamed::InMemStorageSpace::CSSectionsArray*>(s.GetSecEntry(key, parent));
    CSSection* element = nullptr;
    if (array == nullptr)
    {
        s.InsertFirstSection(key, &element, parent);
    }
    else
    {
        s.InsertNextSection(array, &element);
    }
    return element;
}

// Stores a distinct value, numbered from n on, under every field of the
// manifest into the section; a list gets two elements, a section one.
inline void Build(Storage& storage, HSSECTION section, const RecordInfo& info, int& n)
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
            CStorageSerialize::SerializeSTL_T(TextList{"a" + tag, "", "b" + tag}, &storage, section, field.key);
            break;
        case FieldKind::IntList:
            CStorageSerialize::SerializeSTL_Pod(std::vector<int>{v, -v, 0}, &storage, section, field.key);
            break;
        case FieldKind::DoubleList:
            CStorageSerialize::SerializeSTL_Pod(std::vector<double>{v + 0.5, -v * 1e10}, &storage, section, field.key);
            break;
        case FieldKind::RecordList:
        {
            const RecordInfo* element = FindRecord(field.element);
            ASSERT_NE(nullptr, element);
            StorageNamed::InMemStorageSpace::CSSection* item = nullptr;
            auto* array = storage.InsertFirstSection(field.key, &item, section);
            Build(storage, item, *element, n);
            storage.InsertNextSection(array, &item);
            Build(storage, item, *element, n);
            break;
        }
        case FieldKind::Section:
        {
            const RecordInfo* element = FindRecord(field.element);
            ASSERT_NE(nullptr, element);
            Build(storage, storage.OpenSection(field.key, section, true), *element, n);
            break;
        }
        }
    }
}

// The record's fields stored back by its SerializeMap, packed.
inline Bytes Echo(AnyRecord& record)
{
    Storage storage;
    record.Map(storage, nullptr, true);
    return Pack(storage);
}

} // namespace record_test
