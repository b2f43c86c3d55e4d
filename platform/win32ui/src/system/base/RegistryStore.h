// The registry's keys in memory and in their file.
//
// A hive is one tree of keys kept in one file of the registry folder. The
// file is the truth: a hive reads it again whenever it changed on disk (or
// the folder changed), and every change is made on the tree just read under
// a lock on "<file>.lock" that every process takes, then written whole to a
// new file beside the old one, flushed to disk and renamed over it. A write
// that fails leaves the old file as it was, and the tree is read from it
// again.
//
// Not safe from several threads at once: the registry calls hold one lock
// around every use (Registry.cpp).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "win32ui/winbase_ui.h"

namespace win32ui::internal::registry
{

// A name as keys and values are compared: upper-cased in code page 1251.
std::string Fold(const std::string& name);

struct Value
{
    std::string name; // as first spelled
    DWORD type = 0;
    std::string data;
};

struct Key
{
    std::string name; // as first spelled
    unsigned long long lastWrite = 0;
    std::vector<Value> values;                            // in the order first set
    std::map<std::string, std::unique_ptr<Key>> children; // by folded name

    Key* Child(const std::string& name) const;
    // The child, made (with lastWrite) when missing.
    Key* MakeChild(const std::string& name, unsigned long long lastWrite);
    Value* FindValue(const std::string& name);
    const Value* FindValue(const std::string& name) const;
};

// The text of a tree in the registry file's format (the README's), and
// back; Parse answers false for a text that is not a whole registry file.
std::string Serialize(const Key& root);
bool Parse(const std::string& text, Key& root);

// The current time as FILETIME ticks.
unsigned long long NowTicks();

class Hive
{
public:
    explicit Hive(std::string fileName);
    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    // The tree as the file holds it now: read again when the file changed.
    const Key& Current();
    // Runs change on the tree as the file holds it, under the file lock;
    // when change answers ERROR_SUCCESS and says it changed something, the
    // tree is written. Answers change's answer, or the error of the write.
    // change must leave the tree alone when it answers an error.
    LONG Update(const std::function<LONG(Key& root, bool& changed)>& change);

private:
    struct Signature
    {
        std::string path;
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long seconds = 0;
        long nanoseconds = 0;

        bool operator==(const Signature&) const = default;
    };

    static Signature signatureOf(const std::string& path, const struct stat* st);
    static Signature signatureOf(const std::string& path);
    // Keeps fd (the file the tree was read from, or -1) and its signature.
    void hold(int fd, const std::string& path);
    void refresh(bool locked);
    void load(const std::string& path, bool locked);
    LONG write(const std::string& folder, const std::string& path);

    std::string fileName_;
    Key root_;
    Signature loaded_;
    int heldFd_ = -1;
    bool everLoaded_ = false;
    bool unreadable_ = false; // the file is there but could not be read
};

// The folder the registry files are in now (empty when none can be found).
std::string RegistryFolder();
void SetRegistryFolder(const std::string& folder);

} // namespace win32ui::internal::registry
