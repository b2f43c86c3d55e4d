/*
 * Keeps values, texts and a value-to-row index in step, and builds the two fixed second-factor
 * lists from tables of values and text identifiers.
 */
#include "common/ComboBoxContainer.h"

#include "common/Vocabulary.h"

#include <stdexcept>

namespace korrin
{
void CComboBoxContainer::PushBack(int value, const std::string& text)
{
    // Checked before anything is changed, so a duplicate leaves all three members as they were.
    if (m_index.count(value) != 0)
        throw std::runtime_error("CComboBoxContainer::PushBack runtime error. Element value already exist.");
    // The size before the append is the new value's row: 0 for the first.
    m_index.emplace(value, static_cast<int>(m_values.size()));
    m_values.push_back(value);
    m_texts.push_back(text);
}

int CComboBoxContainer::PositionOf(int value) const
{
    auto found = m_index.find(value);
    return found == m_index.end() ? -1 : found->second;
}

namespace
{
struct Choice
{
    int value;
    unsigned textId;
};

template <std::size_t N>
CComboBoxContainer Fill(const Choice (&choices)[N])
{
    CComboBoxContainer list;
    for (const Choice& choice : choices)
        list.PushBack(choice.value, Text(choice.textId));
    return list;
}
} // namespace

const CComboBoxContainer& GetTwoFactorKinds()
{
    static const Choice choices[] = {{0, 2028}, {1, 2029}, {2, 2031}, {3, 2037}, {4, 2046}};
    static const CComboBoxContainer list = Fill(choices);
    return list;
}

const CComboBoxContainer& GetTwoFactorPurposes()
{
    // Values are not rows: here value 1 is in row 0 and value 2 in row 1, so callers convert with
    // PositionOf and ValueAt.
    static const Choice choices[] = {{1, 2061}, {2, 2066}};
    static const CComboBoxContainer list = Fill(choices);
    return list;
}
} // namespace korrin
