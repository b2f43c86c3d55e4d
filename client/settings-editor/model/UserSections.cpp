/*
 * Reads the settings that belong to single users, whose number is part of the section name. The
 * pre-trade reader takes its fields from the keys and groups the records by user. The user reader
 * walks the lines of a section once, stores simple values straight away and sets list and
 * commission lines aside. Only after the loop does it turn these into lists and rates, read the
 * flood controls from the ini and append the finished user. Bad lines are mostly reported or given
 * a fallback value, so one of them does not stop the rest of the section.
 */
#include "model/UserSections.h"

#include <array>

#include "model/ClassCommissions.h"
#include "model/CodeLists.h"
#include "model/InstrumentSets.h"
#include "model/LimitLines.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/SectionText.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Finds the user's entry by a walk through the list and adds one when there is none, so lines of
// the same user from several calls gather in one entry.
template <typename TEntry>
TEntry& EntryOfUser(TOwnedList<TEntry>& list, int userId)
{
    for (const auto& entry : list)
    {
        if (entry->userId == userId)
        {
            return *entry;
        }
    }
    auto* entry = AddRecord(list, new TEntry());
    entry->userId = userId;
    return *entry;
}

// Whether the dealer library takes the list of a user's key for the
// classes and account the editor shows: a securities key that ends in its
// marker, which it holds once, for the text before it; a rest-securities
// key whose marker, after the classes, ends it or stands before "_" and
// the settle code, taken whole.
bool ServerReadsListKeyAs(const AnsiString& key, const AnsiString& marker, bool rest, const AnsiString& classes,
                          const AnsiString& account)
{
    // With the marker "_SECURITY", "TQBR_SECURITY" matches at 4 and ends at 13, the key's size, so
    // it passes for classes "TQBR" and no account. With "_RESTSECURITY", "TQBR_RESTSECURITY_T0"
    // ends at 17, where "_" stands, and "T0" must equal the account. A marker at 0 leaves no
    // classes and fails.
    const std::size_t at = key.find(marker);
    if (at == AnsiString::npos || at == 0)
    {
        return false;
    }
    const std::size_t end = at + marker.size();
    if (!rest)
    {
        return end == key.size() && key.substr(0, at) == classes && account.empty();
    }
    if (end != key.size() && key[end] != '_')
    {
        return false;
    }
    return key.substr(0, at) == classes && (end == key.size() ? AnsiString() : key.substr(end + 1)) == account;
}

} // namespace

bool ReadPreTradeSection(TOwnedList<TPretradeUserTags>& clientTags,
                         TOwnedList<TPretradeUserFloodControls>& floodControls, const AnsiString& section,
                         TMemIniFile& ini)
{
    int userId = 0;
    // The number follows 9 characters of prefix, so a shorter name has none, and the size test
    // also keeps substr within the text. False means that the name gives no user and nothing was
    // read; bad lines further down still end in true.
    if (section.size() < 10 || !TryStrToInt(section.substr(9), userId))
    {
        return false;
    }
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int i = 0; i < keys.Count(); ++i)
    {
        const AnsiString& key = keys.Strings(i);
        // The value carries nothing but this flag; all other fields are in the key.
        // "FLOODCONTROL,C1,10,5,60=1" means client C1, 10 transactions, check interval 5, block
        // interval 60 and program on.
        const bool flag = ini.ReadInteger(section, key, 0) != 0;
        std::array<AnsiString, 50> items;
        SplitCommaToArray(items.data(), 49, key, "");
        bool read = true;
        if (UpperCase(items[0]) == "FLOODCONTROL")
        {
            auto record = std::make_unique<TPretradeFloodControl>();
            record->client = items[1];
            record->program = flag;
            read = TryStrToInt(items[2], record->transactions) && TryStrToInt(items[3], record->checkInterval) &&
                   TryStrToInt(items[4], record->blockInterval);
            if (read)
            {
                // The user's entry is looked up only once the line has read well, so a user with
                // bad lines alone gets no empty entry. A record that did not read is freed with
                // its unique_ptr.
                AddRecord(EntryOfUser(floodControls, userId).rows, std::move(record));
            }
        }
        else
        {
            auto record = std::make_unique<TPretradeClientTag>();
            // The order of the fields is client, tag, amount, currency: "C1,T,1000,SUR=1" has the
            // amount 1000. Only the amount can make such a line bad.
            record->client = items[0];
            record->tag = items[1];
            record->currency = items[3];
            record->quantityUnit = flag;
            read = TryReadNumber(items[2], record->amount);
            if (read)
            {
                AddRecord(EntryOfUser(clientTags, userId).rows, std::move(record));
            }
        }
        if (!read)
        {
            ReportSectionError(section, key + "=" + ini.ReadString(section, key, ""));
        }
    }
    return true;
}

void ReadUserSecurityLines(TOwnedList<TAllowedSecurity>& list, const TStrings& lines, const AnsiString& section,
                           bool validateClasses, const AnsiString& marker)
{
    // The underscore keeps the two kinds apart: "_SECURITY" does not occur in "TQBR_RESTSECURITY",
    // where a "T" stands before "SECURITY".
    const AnsiString tail = "_" + marker;
    const auto readLine = [&](const AnsiString& key, const AnsiString& rest, const AnsiString& line)
    {
        std::size_t found = key.find(tail);
        if (found == AnsiString::npos)
        {
            return;
        }
        AnsiString classes;
        AnsiString account;
        // A marker followed by "_" divides the key: "TQBR_RESTSECURITY_T0" gives "TQBR" and "T0".
        // Otherwise the whole key goes to classes and the loop below cuts the marker out of it.
        const std::size_t separated = key.find(tail + "_");
        if (separated != AnsiString::npos)
        {
            classes = key.substr(0, separated);
            account = key.substr(separated + tail.size() + 1);
        }
        else
        {
            classes = key;
        }
        // Any further marker is no part of the codes.
        for (AnsiString* part : {&classes, &account})
        {
            while ((found = part->find(tail)) != AnsiString::npos)
            {
                part->erase(found, tail.size());
            }
        }
        // The comparison needs the codes without markers but before the cut to 20 characters. A
        // mismatch is only reported and the line is still read: "TQBR_SECURITY_ACC" gets the
        // message, as a securities key has to end in its marker, and yet becomes a record with
        // account "ACC".
        if (!ServerReadsListKeyAs(Trim(key), tail, marker == "RESTSECURITY", Trim(classes), Trim(account)))
        {
            ReportSectionError(section, line, Text(TextId::ReaderUserListKeyNotRead));
        }
        classes = classes.substr(0, 20);
        if (validateClasses && !KeepKnownClasses(line, classes))
        {
            return;
        }
        auto* record = AddRecord(list, new TAllowedSecurity());
        record->classCode = classes;
        record->trdAcc = account.substr(0, 20);
        record->list = NormalizeList(rest, true);
        // The dealer library reads a user's lists as written.
        TellAllReadAsCode(section, line, rest);
    };
    ForEachRawKeyValue(lines, readLine);
}

void ReadUserSection(std::vector<TUserDE>& users, const AnsiString& section, TMemIniFile& ini)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    // A section without lines adds no user at all, not one with initial values.
    if (lines.Count() == 0)
    {
        return;
    }
    int userId = 0;
    // The first character of the section name is a prefix and the number is what follows it, so
    // the name must not be empty. The text "-1" gives the default user tested for below.
    TryStrToInt(section.substr(1), userId);
    TUserDE user = NewUserDE(userId, "");
    // The default user's commissions are 0 unless given; its maximum order
    // value, like every user's, is not set (-1) unless given.
    if (userId == -1)
    {
        user.Commission = 0;
        user.OblCommission = 0;
    }
    TStringList securityLines;
    TStringList restSecurityLines;
    TStringList commissionClasses;
    TStringList commissionValues;
    TStringList commissionTypes;
    const auto readNumber = [](const AnsiString& value)
    {
        double number = 0;
        return TryReadNumber(value, number) ? number : 0.0;
    };
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        const std::size_t at = line.find('=');
        if (at == AnsiString::npos || at == 0)
        {
            continue;
        }
        // This lower-case copy, cut to 200 characters, serves only to recognize the key. The list
        // markers and the commission class are taken from the line itself, where the spelling and
        // the full length are kept.
        const AnsiString key = LowerCase(line.substr(0, std::min<std::size_t>(at, 200)));
        const AnsiString value = Trim(line.substr(at + 1));
        if (key == "classeswithoutordercheck")
        {
            TStringList items;
            SetupStrings(items, TStringsRule::Sorted);
            SplitToStringList(items, UpperCase(value), ",", true);
            // The vector is emptied first, so a repeated key replaces the earlier classes and does
            // not add to them.
            user.ClassesWithoutOrderCheck.clear();
            for (int c = 0; c < items.Count(); ++c)
            {
                user.ClassesWithoutOrderCheck.push_back(items.Strings(c));
            }
        }
        else if (key == "ignorenegdealcheck")
        {
            // Just the text "1" switches this and the next three flags on; any other value, "true"
            // included, switches them off.
            user.IgnoreNegDealCheck = value == "1";
        }
        else if (key == "ignoretransfercheck")
        {
            user.IgnoreTransferCheck = value == "1";
        }
        else if (key == "ignoresubclientouttransfercheck")
        {
            user.IgnoreSubClientOutTransferCheck = value == "1";
        }
        else if (key == "ignorechecktimerestrict")
        {
            user.IgnoreCheckTimeRestrict = value == "1";
        }
        else if (key == "limitprefix")
        {
            user.LimitPrefix = value;
        }
        else if (key == "allowedtrdacc")
        {
            user.AllowedTrdAcc = NormalizeList(value, true);
            TellAllReadAsCode(section, line, value);
        }
        else if (key == "prohibedtrdacc")
        {
            user.ProhibedTrdAcc = NormalizeList(value, true);
            TellAllReadAsCode(section, line, value);
        }
        else if (key == "commission" || key == "tradecommission")
        {
            user.Commission = readNumber(value);
            // The flag stays set once a trade key has been seen, while the amount comes from the
            // last line: after "TradeCommission=0.1" and "Commission=0.2" the commission is 0.2
            // and the flag is still true.
            user.TradeCommissionFlag = user.TradeCommissionFlag || key == "tradecommission";
        }
        else if (key == "oblcommission" || key == "tradeoblcommission")
        {
            user.OblCommission = readNumber(value);
            user.TradeCommissionFlag = user.TradeCommissionFlag || key == "tradeoblcommission";
        }
        else if (key == "ordermaxvalue")
        {
            // No value is no maximum; one that is no number reads as 0, as
            // the dealer library reads it.
            user.OrderMaxValue = value.empty() ? -1 : 0;
            // The currency is reset with the amount, so a repeated key cannot keep the currency of
            // an earlier line.
            user.OrderMaxValueCurrency = "";
            AnsiString currency;
            if (ParseValueAndCode(value, user.OrderMaxValue, currency, 12))
            {
                user.OrderMaxValueCurrency = currency;
            }
        }
        // The dealer library finds a user's list keys by their markers as
        // written, in capitals, the rest securities' first: "TQBR_security"
        // is a key it does not read, kept as read, and no list of the user's.
        else if (line.substr(0, at).find("_RESTSECURITY") != AnsiString::npos)
        {
            restSecurityLines.Add(line);
        }
        else if (line.substr(0, at).find("_SECURITY") != AnsiString::npos)
        {
            securityLines.Add(line);
        }
        else if (key.starts_with("commissionbyclassinstr_"))
        {
            // The prefix has 23 characters, and having matched it the key is at least that long,
            // so at - 23 cannot wrap. "CommissionByClassInstr_tqbr=5" has its "=" at 27 and passes
            // on "TQBR".
            ClassifyClassCommissionKey(UpperCase(line.substr(23, at - 23)), value, commissionClasses, commissionValues,
                                       commissionTypes);
        }
    }
    // The loop fills these three lists over all lines, so the rates have to wait for its end.
    // Types come before values here, the other way round than in the call above, and as all three
    // have one type the compiler would not notice a swap.
    BuildClassCommissionRates(user.CommissionByClassInstr, commissionClasses, commissionTypes, commissionValues);
    TFloodControl flood;
    ReadFloodControl(section, flood, ini);
    user.FloodControl = flood.count;
    user.FloodControlEnabled = flood.on;
    ReadOrderQuantityLimits(ini, section, "FloodControlByInstrument_", user.FloodControlByInstrument);
    ReadUserSecurityLines(user.Security, securityLines, section, true, "SECURITY");
    ReadUserSecurityLines(user.RestSecurity, restSecurityLines, section, true, "RESTSECURITY");
    // The user is moved into the vector, so this has to stay the last use. No user of the same
    // number is looked for, and a second read of a section adds a second user.
    users.push_back(std::move(user));
}

} // namespace scrivel
