// What the key and login catalogs' tests share: the plug-in on the
// connection library's test peer, which answers GetTable from the tables the
// test fills and keeps every GetTable it was asked (filter included), and
// answers every modify request as stored, as the server's key writers do:
// the six result fields, then the row of the key's assignment and
// revocation times.
#pragma once

#include "ModuleCatalogsTestSupport.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace keycats_test
{
using modcat_test::Cell;
using modcat_test::ListedRecords;
using modcat_test::SetTable;
using refcat_test::Describe;
using refcat_test::Rows;
using refcat_test::Sent;

inline std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
// The GetTable requests the peer was asked, as text.
inline std::vector<std::string>& AskedRequests()
{
    static std::vector<std::string> asked;
    return asked;
}
// The times the peer stamps a stored key with ("" for none).
inline std::pair<std::string, std::string>& StampedDates()
{
    static std::pair<std::string, std::string> dates{"2026-03-01T10:20:30", ""};
    return dates;
}

inline std::string AskedTableAnswer(const std::string& target, std::int32_t number, CAlert& data)
{
    CAlert copy(data.get_data(), data.get_size());
    const std::string asked = Describe(copy);
    {
        std::lock_guard<std::mutex> lock(Lock());
        AskedRequests().push_back(asked);
    }
    return modcat_test::TableAnswer(target, number, data);
}

// A stored key also gets the row of its assignment and revocation times.
inline parlink_test::ScriptedAnswer KeyWriterAnswer(const std::string& function)
{
    if (function == "DeleteFromTable" || function == "CommandOnTable")
        return modcat_test::StoredAnswer(function);
    return modcat_test::StoredAnswer(function,
                                     [](CAlert& body)
                                     {
                                         std::pair<std::string, std::string> dates;
                                         {
                                             std::lock_guard<std::mutex> stamped(Lock());
                                             dates = StampedDates();
                                         }
                                         CAlert assign;
                                         assign << std::string("ASSIGN_DATE") << dates.first;
                                         CAlert revoke;
                                         revoke << std::string("REVOKE_DATE") << dates.second;
                                         CAlert row;
                                         row << assign << revoke;
                                         body << row;
                                     });
}

// The plug-in on the test peer with a host window; the catalogs the test
// makes join the plug-in and leave it (and are deleted) at the end.
class KeyCatsPeer : public modcat_test::ModcatPeer
{
protected:
    KeyCatsPeer() : ModcatPeer("keycats-peer") {}

    void Forget() override
    {
        ModcatPeer::Forget();
        std::lock_guard<std::mutex> lock(Lock());
        AskedRequests().clear();
        StampedDates() = {"2026-03-01T10:20:30", ""};
    }
    parlink_test::ScriptedAnswer ModifyAnswer(const char* function) override { return KeyWriterAnswer(function); }
    parlink_test::ScriptedAnswer ReadAnswer() override { return &AskedTableAnswer; }

    // The modify requests among what the peer was sent (the settings read
    // of the power-of-attorney rules is a command).
    static std::vector<Sent> Modifies(const std::vector<Sent>& sent)
    {
        std::vector<Sent> modifies;
        for (const Sent& one : sent)
            if (one.function != "CommandOnTable")
                modifies.push_back(one);
        return modifies;
    }
    // The GetTable requests the peer was asked since the last call.
    static std::vector<std::string> TakeAsked()
    {
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<std::string> asked;
        asked.swap(AskedRequests());
        return asked;
    }
};
} // namespace keycats_test
