// Security tags: named attributes that a user's rights on a security class
// can carry, with a free number or one of an enumerated list as value; and
// the list of tag values one user has on one class, with the merge rules of
// the rights editor.
#pragma once

#include "Alert.h"
#include "DomainObject.h"
#include "DomainTables.h"

#include <string>
#include <vector>

namespace Mivo
{

// One value of an enumerated tag.
class CInfoSecurityTagsEnum
{
public:
    CInfoSecurityTagsEnum() = default;

    bool operator==(const CInfoSecurityTagsEnum& other) const;
    bool operator!=(const CInfoSecurityTagsEnum& other) const { return !(*this == other); }

    const std::string& TagEnumName() const { return ValueEn; }

    // EnumIndex (int), ValueRu (text), ValueEn (text).
    void ToAlert(CAlert& alert) const;
    void FromAlert(CAlert& alert);

    int EnumIndex = -1;
    std::string ValueRu;
    std::string ValueEn;
};

class CInfoSecurityTag : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoSecurityTag;
    // The ValueType of an enumerated tag.
    static constexpr char ENUM_TYPE = 'E';

    CInfoSecurityTag() = default;
    CInfoSecurityTag(const CInfoSecurityTag&) = default;
    CInfoSecurityTag& operator=(const CInfoSecurityTag&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return TagId; }
    void SetUniqueKey(const int& key) override { TagId = key; }
    bool IsEqual(const IDomain* other) const override;
    std::string DisplayName() const override { return NameRu; }
    // The id, the names, the type (1 byte), then every enumerated value's
    // fields without a count.
    void ToAlert(void* alert) const override;
    // Reads the id, names and type, then enumerated values as long as the
    // alert has fields left: the tag must be the last thing in its alert.
    // The values read join those held.
    void FromAlert(void* alert) override;

    bool operator==(const CInfoSecurityTag& other) const;
    bool operator!=(const CInfoSecurityTag& other) const { return !(*this == other); }

    const std::string& TagName() const { return NameEn; }
    // ValueEn of the first enumerated value with that index, else NameEn.
    std::string TagEnumName(int index) const;
    bool IsEnum() const { return ValueType == ENUM_TYPE; }

    int TagId = -1;
    std::string NameRu;
    std::string NameEn;
    char ValueType = 0;
    std::vector<CInfoSecurityTagsEnum> EnumValues;
};

// The tag values one user has on one class, in insertion order. Not a
// domain object.
class CInfoUserSeccTag
{
public:
    struct TagValue
    {
        int TagId = -1;
        // -1 in a merged list: the merged lists have no common value.
        int Value = -1;

        bool operator==(const TagValue& other) const { return TagId == other.TagId && Value == other.Value; }
        bool operator!=(const TagValue& other) const { return !(*this == other); }
    };

    CInfoUserSeccTag() = default;
    // Made by FromAlert.
    explicit CInfoUserSeccTag(CAlert& alert) { FromAlert(alert); }

    // Per entry its tag id and its value; no count.
    void ToAlert(CAlert& alert) const;
    // Entries as long as the alert has fields left.
    void FromAlert(CAlert& alert);

    bool IsExistTag(int tagId) const { return GetTagByID(tagId) != nullptr; }
    // The first entry with the id, or null.
    const TagValue* GetTagByID(int tagId) const;
    TagValue* GetTag(int tagId);
    // Appended at the end, without looking for the id.
    TagValue& Add(const TagValue& value);
    // Removes every entry with the id.
    void Del(int tagId);

    bool empty() const { return m_tags.empty(); }
    const std::vector<TagValue>& Tags() const { return m_tags; }

    bool operator==(const CInfoUserSeccTag& other) const { return m_tags == other.m_tags; }
    bool operator!=(const CInfoUserSeccTag& other) const { return !(*this == other); }

    // Applies an edited list: market entries with a value other than -1
    // are added or set; then entries whose tag the market list lacks go.
    void MergeFromMarket(const CInfoUserSeccTag& market);
    // The common view of several lists: a tag keeps its value only when
    // every list holds it with that value, else -1. A null pointer in the
    // vector makes every value -1.
    static CInfoUserSeccTag GetMergedTags(const std::vector<const CInfoUserSeccTag*>& lists);

private:
    std::vector<TagValue> m_tags;
};

} // namespace Mivo

namespace DomainForm
{
void WriteTagEnums(CAlert& alert, const std::vector<Mivo::CInfoSecurityTagsEnum>& values);
// Appends values while the alert has fields left.
void ReadTagEnums(CAlert& alert, std::vector<Mivo::CInfoSecurityTagsEnum>& values);
} // namespace DomainForm
