#include "model/UserSections.h"

#include <array>
#include <algorithm>

#include "model/SectionRules.h"
#include "model/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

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

} // namespace

bool ReadPreTradeSection(TOwnedList<TPretradeUserTags>& clientTags,
                         TOwnedList<TPretradeUserFloodControls>& floodControls, const AnsiString& section,
                         TMemIniFile& ini)
{
    int userId = 0;
    if (section.size() < 10 || !TryStrToInt(section.substr(9), userId))
    {
        return false;
    }
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int i = 0; i < keys.Count(); ++i)
    {
        const AnsiString& key = keys.Strings(i);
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
                AddRecord(EntryOfUser(floodControls, userId).rows, std::move(record));
            }
        }
        else
        {
            auto record = std::make_unique<TPretradeClientTag>();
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

} // namespace scrivel
