/*
 * Keeps a set of codes read from comma-separated lists and tells whether a code is in it,
 * accepting every code while the all flag is on. SetFilter replaces the set and AddToFilter
 * extends it, both by running AddClassToFilter on a local set that is swapped in at the end. Both
 * assert that the flag is off beforehand.
 */
#include "kerbo/ClassFilter.h"

#include "kerbo/Assert.h"

#include <cctype>
#include <utility>

namespace kerbo
{

struct ClassFilter::Impl
{
    std::set<std::string> codes;
    bool m_isAll = false;
};

namespace
{

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

ClassFilter::ClassFilter() : m_pimpl(std::make_unique<Impl>())
{
}

ClassFilter::ClassFilter(const ClassFilter& other) : m_pimpl(std::make_unique<Impl>(*other.m_pimpl))
{
}

ClassFilter& ClassFilter::operator=(const ClassFilter& other)
{
    // Copying first leaves this filter untouched if the copy throws, and self-assignment works
    // too.
    ClassFilter copy(other);
    swap(copy);
    return *this;
}

ClassFilter::~ClassFilter() = default;

void ClassFilter::swap(ClassFilter& other) noexcept
{
    m_pimpl.swap(other.m_pimpl);
}

void ClassFilter::SetAll(bool all)
{
    // The codes stay stored, so switching the flag off brings the earlier list back into force.
    m_pimpl->m_isAll = all;
}

void ClassFilter::SetFilter(const std::string& list)
{
    KERBO_ASSERT(!m_pimpl->m_isAll);
    std::set<std::string> codes;
    AddClassToFilter(list, codes);
    m_pimpl->codes.swap(codes);
    m_pimpl->m_isAll = false;
}

void ClassFilter::AddToFilter(const std::string& list)
{
    KERBO_ASSERT(!m_pimpl->m_isAll);
    // Starts from the present codes, so a code already in the filter trips the duplicate assertion
    // in AddClassToFilter.
    std::set<std::string> codes = m_pimpl->codes;
    AddClassToFilter(list, codes);
    m_pimpl->codes.swap(codes);
    m_pimpl->m_isAll = false;
}

void ClassFilter::AddClassToFilter(const std::string& list, std::set<std::string>& index)
{
    std::size_t begin = 0;
    for (;;)
    {
        const std::size_t comma = list.find(',', begin);
        const std::string code =
            Trimmed(list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        // Empty items are skipped: "A, B,," gives A and B, and an empty list gives no codes.
        if (!code.empty())
        {
            KERBO_ASSERT(index.find(code) == index.end());
            index.insert(code);
        }
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
}

bool ClassFilter::IsInFilter(const std::string& code) const
{
    return m_pimpl->m_isAll || m_pimpl->codes.count(code) != 0;
}

std::string ClassFilter::Dump() const
{
    if (m_pimpl->m_isAll)
        return "All classes";
    std::string text;
    bool first = true;
    for (auto i = m_pimpl->codes.begin(); i != m_pimpl->codes.end(); ++i)
    {
        KERBO_ASSERT(!i->empty());
        if (!first)
            text += ',';
        first = false;
        // The set is ordered, so a filter set from "B, A" comes out as "A,B".
        text += *i;
    }
    return text;
}

} // namespace kerbo
