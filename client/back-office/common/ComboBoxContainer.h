// A fixed drop-down list: values that are stored and sent, each with its
// display text, in insertion order, with an index from value to row.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace korrin
{
class CComboBoxContainer
{
public:
    // Appends a choice; a value already present raises std::runtime_error
    // and leaves the container as it was.
    void PushBack(int value, const std::string& text);

    std::size_t Size() const { return m_values.size(); }
    int ValueAt(std::size_t position) const { return m_values.at(position); }
    const std::string& TextAt(std::size_t position) const { return m_texts.at(position); }
    // The row of a value; -1 when the value is not listed.
    int PositionOf(int value) const;

private:
    std::vector<int> m_values;
    std::vector<std::string> m_texts;
    std::map<int, int> m_index;
};

// The kinds of second factor and the purposes it is asked for. Each list is
// filled at its first use in the language then in force and kept so for the
// life of the process.
const CComboBoxContainer& GetTwoFactorKinds();
const CComboBoxContainer& GetTwoFactorPurposes();
} // namespace korrin
