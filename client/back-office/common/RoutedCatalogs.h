// What the catalogs that take part in the plug-in's reply routing implement
// beyond ICatalog, each the interface of its part, by which the router finds
// them among the open catalogs; the numbers of the catalog types and the
// fixed request number the router treats apart; the users catalog's key and
// timer the router and that catalog share.
#pragma once

#include <string>
#include <vector>

class CAlert;
class IRequestInfo;

namespace korrin
{
// Catalog types the router tells apart (values of _CATALOG_TYPE).
enum RoutedCatalogType : int
{
    CATALOG_SEC_CLASSES = 1,
    CATALOG_PERSONS = 5,
    CATALOG_USERS = 9,
    CATALOG_VERBA_KEYS = 18,
    CATALOG_RSA_KEYS = 19,
    CATALOG_CRYPTO_KEYS = 20,
    CATALOG_ADMIN_ROLES = 33,
    CATALOG_SENDING_MESSAGES = 34,
    CATALOG_TRADE_ROLES = 35,
    CATALOG_CERTIFICATE_STORAGE = 40,
    CATALOG_USER_TEMPLATES = 41,
    CATALOG_AUTHORITY_VALIDITY = 42,
    CATALOG_USER_COMMANDS = 58,
    CATALOG_SIGNED_TRANSACTIONS = 61,
    CATALOG_CLASS_GROUPS = 70,
};

// The request number under which the security-classes catalog sends its
// multi-part class saves: 2^31 - 28.
inline constexpr int MERGED_CLASS_SAVE = 2147483620;

// The key the users catalog reads when a deleted user is applied the second
// time: erase the user itself, not only its row.
inline constexpr const char* KEY_ERASE_USER_ON_DELETE = "ERASE_USER_ON_DELETE_PARAM";

// The timer of the users catalog's host window that runs while it waits for
// a command reply.
inline constexpr unsigned USERS_WAIT_TIMER = 100;

// A catalog that reads the data of a modify or command reply itself (the
// users catalog, the product-keys and certificate-keys catalogs). The body
// is the reply data from its start: the six result fields, then what the
// command answered.
class IReplyReader
{
public:
    virtual ~IReplyReader() = default;
    virtual bool ReadModifyReply(const IRequestInfo& request, CAlert& body) = 0;
};

// The users catalog as the router sees it (catalog type 9).
class IUsersCatalogRouting : public IReplyReader
{
public:
    // The number of the command request its window waits for; 0 for none.
    virtual int WaitingRequestNumber() const = 0;
    // Reloads the card of its current user for that catalog type (2 the
    // markets, 1 the classes, otherwise the type of the changed table).
    virtual void RefreshCurrentUserCard(int catalogType) = 0;
    // A user-filter preset was saved (action 0, with its name) or deleted
    // (action 1): its filter dialog follows.
    virtual void OnUserFilterPreset(int action, const std::string& presetName) = 0;
};

// The security-classes catalog (catalog type 1).
class ISecClassesRouting
{
public:
    virtual ~ISecClassesRouting() = default;
    // A multi-part save failed; the request carries the error text.
    virtual void OnMergedSaveFailed(const IRequestInfo& request) = 0;
    // A market was stored: the record is the request's market.
    virtual void OnMarketChanged(const void* market) = 0;
    virtual void RefreshEditDialog() = 0;
};

// The class-groups catalog (catalog type 70): the identifiers the server
// gave the member rows of a stored group, in list order, and the group's
// own new identifier.
class IClassGroupsRouting
{
public:
    virtual ~IClassGroupsRouting() = default;
    virtual void OnMemberIds(const IRequestInfo& request, const std::vector<int>& ids, int newRowId) = 0;
};
} // namespace korrin
