// One sub-broker section ([SubBroker_<n>] of the instance's sub-broker
// file): the users it names as brokers and what their view of the users is
// limited to.
#pragma once

#include <set>
#include <string>

struct tagSETTING
{
    struct tagSubBroker
    {
        std::set<int> BrokerUsers;
        std::set<int> OrgCodes;
        std::set<std::string> BrokerCodes;
        std::set<std::string> ClientCodes;
        std::set<std::string> ClientRanges;
        int EditUserNews = 0;
        int EditDefOptions = 0;
        int EditUserRights = 0;
        int Reserved = 0;
    };
};
