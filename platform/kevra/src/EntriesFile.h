// The store's entries file: reading it safely and finding the entry for a
// lookup. Format and rules: platform/kevra/README.md.
#pragma once

#include <string>

namespace kevra
{

// What a failed lookup leaves as the thread's last error.
struct Failure
{
    unsigned int code = 0;
    unsigned int extended = 0;
    std::string text;
};

struct Query
{
    const char* application = nullptr;
    const char* entry = nullptr;
    const char* settingsFile = nullptr; // may be null
};

// Looks the query up in the file named by KEVRA_ENTRIES_FILE. On success
// copies the password into buffer (capacity *size), sets *size to its length
// and answers KEVRA_ANSWER_FOR_FILE or KEVRA_ANSWER_ANY_FILE; otherwise
// answers KEVRA_NO_ANSWER, fills failure and leaves buffer and *size alone.
// The file's bytes are wiped before returning either way.
int LookUp(const Query& query, char* buffer, unsigned int* size, Failure& failure);

} // namespace kevra
