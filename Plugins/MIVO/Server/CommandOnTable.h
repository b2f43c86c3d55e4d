// What the commands of "CommandOnTable" share with the rest of the module:
// the name under which the rights check finds a command, the copy flag of
// the rights copy, and the cutting of client codes into batches.
#pragma once

#include "Alert.h"
#include "ODBC.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

class MHDX;

// The name of the request's command in the rights table: the command word;
// "<table>.<command>" for the commands its table name selects; for
// "REQUEST_USER_RIGHTS" the request word of its data (the last one sent).
std::string CommandRightName(const MHDX& request);

// { CALL dbo.USCPERM_COPY(source class, target class) }
#define USCPERM_COPY_PARAMS(P)                                                                                         \
    P(int, classFrom, 0)                                                                                               \
    P(int, classTo, 0)
struct CUSCPERM_COPYAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.USCPERM_COPY(?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(USCPERM_COPY_PARAMS)
};
#undef USCPERM_COPY_PARAMS

// One copy of class rights at a time in the whole module (all ports): the
// rights copy and the security-class writers take it around their copy.
// Waiting blocks on the flag itself, it does not spin.
class PermCopyLock
{
public:
    // Takes the flag when it is free; false when another copy holds it.
    static bool TryAcquire();
    // Waits until the flag is free and takes it.
    static void Acquire();
    static void Release();

    // Takes the flag for the guard's life.
    class Guard
    {
    public:
        Guard() { Acquire(); }
        ~Guard() { Release(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

private:
    static std::atomic<bool> m_flag;
};

// The batches of codes handed to the database one call each: at most
// maxCodes codes and at most maxChars characters joined by ",", in set
// order, cut only between codes. A single code longer than maxChars is a
// batch of its own (the database refuses it).
std::vector<std::string> ClientCodeBatches(const std::set<std::string>& codes, std::size_t maxCodes = 1024,
                                           std::size_t maxChars = 13999);

// Counted list of texts: an unsigned count and the texts, one field.
void AppendTextList(CAlert& alert, const std::set<std::string>& texts);
// Reads such a list; order kept, duplicates kept.
std::vector<std::string> ReadTextList(CAlert& alert);
