// The records of the transaction and order reports: what the six readers
// fill from one batch of transactions, and what the assembly adds before
// the builder writes them. The builder of those reports derives from
// TransactionRecords, so the records read as Transaction::Trans and so on.
//
// Texts are the database's windows-1251 bytes; an xmlstring member holds
// its text XML-escaped from the moment it is assigned. Copies are deep
// except fieldGroup: a transaction points into the field layouts of its
// batch, which the "GetTransFieldDesc" reader owns until its next job, and
// a copy points to the same layout.
#pragma once

#include "XmlString.h"

#include <deque>
#include <string>
#include <vector>

struct TransactionRecords
{
    // One field of a transaction type's layout.
    struct Field
    {
        int number = 0;
        xmlstring name;
        xmlstring description;
        // -1 where the column was null.
        int size = -1;
        int type = -1;
        int flags = -1;
        xmlstring defaultValue;
        int enumCount = -1;
        std::string enumValues;
    };

    // The layout of one transaction type in one session and class, its
    // fields in ascending number.
    struct Fields
    {
        int transType = 0;
        int sessionId = 0;
        int classId = 0;
        std::vector<Field> fields;
    };

    // The value of one field of a transaction, in the order of its layout.
    struct TransactionField
    {
        std::string text;
        xmlstring value;
        std::string rawValue;
        xmlstring preparedValue;
        long long scale = 0;
    };

    // The order a transaction placed, as the assembly reads it.
    struct Order
    {
        std::string secCode;
        std::string price;
        std::string quantity;
        std::string buy;
        std::string repoValue;
        xmlstring comment;
        xmlstring statusDesc;
    };

    // One response transaction (a child of a transaction of the batch).
    struct RespondTrans
    {
        int transId = 0;
        int action = 0;
        std::string preparedAction;
        std::string status;
        std::string serverTime;
        std::string replyTime;
        long long orderNumber = 0;
        std::string exchangeNumber;
        std::string textData;
        std::string textDataRaw;
        std::string pureData;
        xmlstring replyData;
        std::string sign;
        int signExists = 0;
        int descFlags = 0;
        int infoType = 0;
        int transType = 0;
        int sessionId = 0;
        int classId = 0;
    };

    // One selected transaction.
    struct Trans
    {
        int transId = 0;
        int userId = 0;
        int transType = 0;
        int sessionId = 0;
        std::string tradeDate;
        std::string status;
        std::string serverTime;
        std::string replyTime;
        long long orderNumber = 0;
        std::string exchangeNumber;
        xmlstring clientCode;
        std::string textData;
        std::string textDataRaw;
        std::string pureData;
        xmlstring replyData;
        std::string sign;
        unsigned signExists = 0;
        xmlstring signatorySubject;
        xmlstring signatoryIssuer;
        xmlstring signatorySerial;
        int classId = 0;
        std::string classCode;
        int classFlags = 0;
        xmlstring className;
        std::string classMode;
        xmlstring description;
        int fieldsNum = 0;
        int descFlags = 0;
        int infoType = 0;
        int infoExType = 0;
        Order order;
        std::string usedKey;
        std::string usedPin;
        // Not owned; null until the assembly finds the layout.
        const Fields* fieldGroup = nullptr;
        std::vector<TransactionField> transactionFields;
        int classType = 0;
        // The low 32 bits of the class's 64-bit column.
        int specialBehavior = 0;
        std::deque<RespondTrans> responds;
        int onBehalfUid = 0;
        xmlstring onBehalfName1;
        xmlstring onBehalfName2;
        xmlstring onBehalfName3;
        int priceScale = 0;
        int coScale = 0;
        int quantityScale = 0;
    };

    // The stored text parts of one transaction.
    struct TransData
    {
        int transId = 0;
        std::string textData;
        std::string pureData;
        std::string signatorySubject;
        std::string signatoryIssuer;
        std::string signatorySerial;
    };

    // The responses of one transaction, in row order.
    struct RespondTransIDs
    {
        int parentTransId = 0;
        std::vector<int> respondIds;
    };

    // A user on whose behalf transactions were entered.
    struct PersonName
    {
        int userId = 0;
        std::string firstName;
        std::string middleName;
        std::string lastName;
    };

    // A user of the report.
    struct UserInfo
    {
        int userId = 0;
        xmlstring firstName;
        xmlstring middleName;
        xmlstring lastName;
        int orgCode = 0;
        xmlstring orgName;
    };
};
