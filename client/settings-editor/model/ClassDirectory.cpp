/*
 * Hands out the directory the pointer below holds, or a fixed one that knows nothing while it is
 * null, so callers of ClassDirectory() have no null to test for. Setting a directory only swaps
 * the pointer.
 */
#include "model/ClassDirectory.h"

#include "text/TextUtils.h"

namespace scrivel
{
namespace
{

class TEmptyDirectory final : public TClassDirectory
{
public:
    bool ClassExists(const AnsiString&) const override { return false; }
    bool GroupOfInstrumentsExists(const AnsiString&) const override { return false; }
    char ClientCodeDelimiter() const override { return '\0'; }
    void ResolveUsers(std::vector<TUserDE>&) const override {}
};

const TEmptyDirectory empty;
const TClassDirectory* directory = nullptr;

} // namespace

const TClassDirectory& ClassDirectory()
{
    return directory != nullptr ? *directory : empty;
}

const TClassDirectory* SetClassDirectory(const TClassDirectory* next)
{
    // May be null, which a later SetClassDirectory takes back as "none set"; TClassDirectoryScope
    // relies on this to restore the state before it.
    const TClassDirectory* previous = directory;
    directory = next;
    return previous;
}

TListedClassDirectory::TListedClassDirectory(std::initializer_list<const char*> classes,
                                             std::initializer_list<const char*> groups, char delimiter)
    : delimiter_(delimiter)
{
    // The list rules come before the first Add, so that they hold for each code: "abc" after "ABC"
    // is dropped as a duplicate.
    classes_.SetSorted(true);
    classes_.SetDuplicates(vcl::dupIgnore);
    classes_.SetCaseSensitive(false);
    for (const char* code : classes)
    {
        classes_.Add(code);
    }
    for (const char* name : groups)
    {
        groups_.insert(name);
    }
}

bool TListedClassDirectory::ClassExists(const AnsiString& code) const
{
    int index = 0;
    return classes_.Find(code, index);
}

bool TListedClassDirectory::GroupOfInstrumentsExists(const AnsiString& name) const
{
    return groups_.count(name) != 0;
}

char FilterClientCodeKey(char key)
{
    return FilterClientCodeKey(key, ClassDirectory().ClientCodeDelimiter());
}

} // namespace scrivel
