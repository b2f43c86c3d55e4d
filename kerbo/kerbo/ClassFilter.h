#pragma once
// kerbo::ClassFilter: a set of class codes with an all-classes switch. A
// new filter lets nothing pass. Codes compare exactly (case-sensitive,
// byte-wise). One filter is used by one thread at a time.

#include <memory>
#include <set>
#include <string>

namespace kerbo
{

class ClassFilter
{
public:
    ClassFilter();
    ClassFilter(const ClassFilter& other);
    ClassFilter& operator=(const ClassFilter& other);
    ~ClassFilter();

    void swap(ClassFilter& other) noexcept;

    // Every class passes while set; the listed codes are kept for later.
    void SetAll(bool all);

    // list is codes separated by ','; blanks around a code are dropped and
    // empty items skipped. SetFilter replaces the codes, AddToFilter adds
    // to them; both clear the all-classes switch (reported as a failed
    // check when it was set). A code given twice is reported and kept once.
    void SetFilter(const std::string& list);
    void AddToFilter(const std::string& list);
    void AddClassToFilter(const std::string& list, std::set<std::string>& index);

    bool IsInFilter(const std::string& code) const;

    // "All classes", or the codes in order joined by ','.
    std::string Dump() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pimpl;
};

} // namespace kerbo
