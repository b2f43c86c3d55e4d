/*
 * Compares and streams security tags, and keeps and merges the tag values of users. Enumerated
 * values and tag values are written without a count and read until the alert is empty, so nothing
 * may follow them in the same alert. For editing several lists at once, GetMergedTags builds a
 * common view with -1 where the lists disagree, and MergeFromMarket applies such a view to one
 * list, taking -1 as "leave as it is".
 */
#include "CInfoSecurityTag.h"

#include "AlertForm.h"
#include "DomainForms.def"

#include <algorithm>
#include <map>

namespace Mivo
{

bool CInfoSecurityTagsEnum::operator==(const CInfoSecurityTagsEnum& other) const
{
    return EnumIndex == other.EnumIndex && ValueRu == other.ValueRu && ValueEn == other.ValueEn;
}

void CInfoSecurityTagsEnum::ToAlert(CAlert& alert) const
{
    alert << EnumIndex;
    alert << ValueRu;
    alert << ValueEn;
}

void CInfoSecurityTagsEnum::FromAlert(CAlert& alert)
{
    alert >> EnumIndex;
    alert >> ValueRu;
    alert >> ValueEn;
}

bool CInfoSecurityTag::IsEqual(const IDomain* other) const
{
    const CInfoSecurityTag* tag = dynamic_cast<const CInfoSecurityTag*>(other);
    return tag && *this == *tag;
}

bool CInfoSecurityTag::operator==(const CInfoSecurityTag& other) const
{
    // The enumerated values must also stand in the same order to be equal.
    return TagId == other.TagId && NameRu == other.NameRu && NameEn == other.NameEn && ValueType == other.ValueType &&
           EnumValues == other.EnumValues;
}

std::string CInfoSecurityTag::TagEnumName(int index) const
{
    for (const CInfoSecurityTagsEnum& value : EnumValues)
        if (value.EnumIndex == index)
            return value.ValueEn;
    return NameEn;
}

void CInfoSecurityTag::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoSecurityTag& o = *this;
    DOMAIN_FORM_CInfoSecurityTag(DOMAIN_FORM_WRITE)
}

void CInfoSecurityTag::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoSecurityTag& o = *this;
    DOMAIN_FORM_CInfoSecurityTag(DOMAIN_FORM_READ)
}

void CInfoUserSeccTag::ToAlert(CAlert& alert) const
{
    for (const TagValue& tag : m_tags)
    {
        alert << tag.TagId;
        alert << tag.Value;
    }
}

void CInfoUserSeccTag::FromAlert(CAlert& alert)
{
    while (!alert.empty())
    {
        TagValue tag;
        alert >> tag.TagId;
        alert >> tag.Value;
        m_tags.push_back(tag);
    }
}

// The result points into m_tags, so adding or deleting entries can leave it dangling; the same
// holds for GetTag and for the reference from Add.
const CInfoUserSeccTag::TagValue* CInfoUserSeccTag::GetTagByID(int tagId) const
{
    for (const TagValue& tag : m_tags)
        if (tag.TagId == tagId)
            return &tag;
    return nullptr;
}

CInfoUserSeccTag::TagValue* CInfoUserSeccTag::GetTag(int tagId)
{
    for (TagValue& tag : m_tags)
        if (tag.TagId == tagId)
            return &tag;
    return nullptr;
}

CInfoUserSeccTag::TagValue& CInfoUserSeccTag::Add(const TagValue& value)
{
    m_tags.push_back(value);
    return m_tags.back();
}

void CInfoUserSeccTag::Del(int tagId)
{
    m_tags.erase(
        std::remove_if(m_tags.begin(), m_tags.end(), [tagId](const TagValue& tag) { return tag.TagId == tagId; }),
        m_tags.end());
}

// Own values 1:5, 2:7, 3:9 merged with market values 1:-1, 2:8, 4:6 become 1:5, 2:8, 4:6.
void CInfoUserSeccTag::MergeFromMarket(const CInfoUserSeccTag& market)
{
    for (const TagValue& entry : market.m_tags)
    {
        // An entry with -1 neither changes the own value nor adds the tag where it is absent.
        if (entry.Value == -1)
            continue;
        if (TagValue* own = GetTag(entry.TagId))
            own->Value = entry.Value;
        else
            m_tags.push_back(entry);
    }
    // Presence alone counts here, so a tag that the market list holds with -1 is kept.
    m_tags.erase(std::remove_if(m_tags.begin(), m_tags.end(),
                                [&market](const TagValue& tag) { return !market.IsExistTag(tag.TagId); }),
                 m_tags.end());
}

CInfoUserSeccTag CInfoUserSeccTag::GetMergedTags(const std::vector<const CInfoUserSeccTag*>& lists)
{
    CInfoUserSeccTag merged;
    if (lists.empty())
        return merged;
    // A single list has nothing to disagree with and is returned as it is; a single null gives an
    // empty result.
    if (lists.size() == 1)
        return lists.front() ? *lists.front() : merged;

    // Counts, per tag, the lists that agree with the value seen first. Lists 1:5, 2:7 and 1:5, 2:8
    // give the counts 2 and 1, so the result is 1:5, 2:-1. This relies on a list holding a tag at
    // most once.
    std::map<int, std::size_t> counts;
    for (const CInfoUserSeccTag* list : lists)
    {
        // A skipped null still counts in lists.size(), so the tags of the other lists fall short
        // of it.
        if (!list)
            continue;
        for (const TagValue& entry : list->m_tags)
        {
            const TagValue* known = merged.GetTagByID(entry.TagId);
            if (!known)
            {
                merged.m_tags.push_back(entry);
                ++counts[entry.TagId];
            }
            else if (known->Value == entry.Value)
            {
                ++counts[entry.TagId];
            }
        }
    }
    // The values are replaced only after all lists are read, because until then they serve as the
    // reference for the comparison above.
    for (TagValue& entry : merged.m_tags)
        if (counts[entry.TagId] != lists.size())
            entry.Value = -1;
    return merged;
}

} // namespace Mivo

namespace DomainForm
{

void WriteTagEnums(CAlert& alert, const std::vector<Mivo::CInfoSecurityTagsEnum>& values)
{
    for (const Mivo::CInfoSecurityTagsEnum& value : values)
        value.ToAlert(alert);
}

void ReadTagEnums(CAlert& alert, std::vector<Mivo::CInfoSecurityTagsEnum>& values)
{
    while (!alert.empty())
    {
        Mivo::CInfoSecurityTagsEnum value;
        value.FromAlert(alert);
        values.push_back(std::move(value));
    }
}

} // namespace DomainForm
