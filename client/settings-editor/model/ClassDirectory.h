// What the model asks of the world around a library: whether a class code
// is one of the trading system's classes, whether a name is one of the
// loaded library's groups of instruments, the client-code delimiter, and
// the users' display names. The host services register a directory over the
// host when the library is loaded; the main window sets its own when it
// opens a library (its groups those of the settings it holds); tests and
// tools set a listed one and need no host.
//
// Ownership: the directory set belongs to whoever set it; the registry only
// points at it. Threads: the window thread only.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

class TClassDirectory
{
public:
    // Letter case ignored.
    virtual bool ClassExists(const AnsiString& code) const = 0;
    // Byte for byte.
    virtual bool GroupOfInstrumentsExists(const AnsiString& name) const = 0;
    virtual char ClientCodeDelimiter() const = 0;
    // Gives every user his display name; a user the directory does not know
    // is told (TellMessage) and dropped. Then sorts the users by display
    // name (bytes; equal names keep their order).
    virtual void ResolveUsers(std::vector<TUserDE>& users) const = 0;

protected:
    ~TClassDirectory() = default;
};

// The directory set last; one that knows nothing (no class, no group, a NUL
// delimiter, the users left as they are) while none is.
const TClassDirectory& ClassDirectory();
// Null for the one that knows nothing. The one before is handed back.
const TClassDirectory* SetClassDirectory(const TClassDirectory* directory);

// Classes and groups named by the caller, the users left as they are.
class TListedClassDirectory final : public TClassDirectory
{
public:
    TListedClassDirectory(std::initializer_list<const char*> classes, std::initializer_list<const char*> groups,
                          char delimiter);

    bool ClassExists(const AnsiString& code) const override;
    bool GroupOfInstrumentsExists(const AnsiString& name) const override;
    char ClientCodeDelimiter() const override { return delimiter_; }
    void ResolveUsers(std::vector<TUserDE>&) const override {}

private:
    vcl::TStringList classes_;
    std::set<std::string> groups_;
    char delimiter_;
};

// The client-code key filter (FilterClientCodeKey) with the directory's
// delimiter.
char FilterClientCodeKey(char key);

// The directory for the scope's life; the one before comes back at its end.
class TClassDirectoryScope
{
public:
    explicit TClassDirectoryScope(const TClassDirectory& directory) : previous_(SetClassDirectory(&directory)) {}
    ~TClassDirectoryScope() { SetClassDirectory(previous_); }
    TClassDirectoryScope(const TClassDirectoryScope&) = delete;
    TClassDirectoryScope& operator=(const TClassDirectoryScope&) = delete;

private:
    const TClassDirectory* previous_;
};

} // namespace scrivel
