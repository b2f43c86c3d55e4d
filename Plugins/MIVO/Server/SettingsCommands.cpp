// Settings of the instance that the client's user dialogs need and that
// live in settings files, not in the database: the validity of new users
// ("OPTION_EXPIRE_DATE"), the user-rights templates ("USER_TEMPLATES") and
// the requester's sub-broker settings ("SUBBROKERS").
#include "Conversions.h"
#include "MHDX.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <stdexcept>
#include <utility>

namespace
{
constexpr char kNewUserOptions[] = "NewUserOptions";

// The validity of new users of one kind of log-on: its keys in
// [NewUserOptions].
struct ValidityKeys
{
    const char* on;
    const char* days;
    const char* years;
};
constexpr ValidityKeys kValidityRSA = {"UserDoverOnRSA", "UserDoverAddDaysOnRSA", "UserDoverAddYearsOnRSA"};
constexpr ValidityKeys kValidityCert = {"UserDoverOnCert", "UserDoverAddDaysOnCert", "UserDoverAddYearsOnCert"};

// A decimal setting; the default when it is missing or empty.
int IntValue(const Library::Ini::CIniFile& file, const std::string& section, const std::string& key, int missing)
{
    const std::string text = file.GetValue(section, key, std::string());
    return text.empty() ? missing : std::atoi(text.c_str());
}

// {on, by years, length} of the answer of "READ".
CAlert ValidityGroup(const Library::Ini::CIniFile& file, const ValidityKeys& keys)
{
    const int on = IntValue(file, kNewUserOptions, keys.on, 0);
    const int days = IntValue(file, kNewUserOptions, keys.days, 0);
    const int years = IntValue(file, kNewUserOptions, keys.years, 0);
    const int byYears = days == 0 ? 1 : 0;
    CAlert group;
    group << on << byYears << (byYears == 1 ? years : days);
    return group;
}

// The records one group of "WRITE" changes (none when its change flag is 0).
void ValidityRecords(CAlert& group, const ValidityKeys& keys, std::vector<Library::Ini::CIniFile::CRecord>& records)
{
    int change = 0, on = 0, byYears = 0, length = 0;
    group >> change >> on >> byYears >> length;
    if (change == 0)
        return;
    records.emplace_back(keys.on, std::to_string(on));
    records.emplace_back(keys.days, std::to_string(byYears == 0 ? length : 0));
    records.emplace_back(keys.years, std::to_string(byYears == 0 ? 0 : length));
}

bool StartsNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && Library::Utils::StringNoCaseEq(text.substr(0, prefix.size()), prefix);
}

// "0", "1", "default" as 0, 1, 2; anything else -1.
int ThreeState(const std::string& text)
{
    if (text == "0")
        return 0;
    if (text == "1")
        return 1;
    if (text == "default")
        return 2;
    return -1;
}

int IntOrNone(const std::string& text)
{
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// The keys of a template that are read by name, not listed.
constexpr const char* kFixedTemplateKeys[] = {"FirmID",     "GlobalRight", "2Auth",           "OnlyAdd",
                                              "NewsAgency", "WebUser",     "UserAuthByLogin", "UserValidityTerm"};

bool IsFixedKey(const std::string& key)
{
    for (const char* fixed : kFixedTemplateKeys)
        if (key == fixed)
            return true;
    return false;
}

// The body of one template: its section's lines classified.
CAlert TemplateBody(const Library::Ini::CIniFile& file, const std::string& section)
{
    const std::string companion = "_FirmID";
    std::map<std::string, std::string> others;
    std::map<std::string, std::pair<int, std::string>> markets;
    std::map<int, int> modules;
    std::map<std::pair<int, int>, int> options;
    // The fixed keys with their exact spelling: a key that differs in case
    // only is another entry.
    std::map<std::string, std::string> fixed;
    for (const auto& record : file.GetRecords(section))
    {
        const std::string& key = record.m_key;
        const std::string& value = record.m_value;
        if (IsFixedKey(key))
        {
            fixed.emplace(key, value);
            continue;
        }
        if (key.size() > companion.size() &&
            Library::Utils::StringNoCaseEq(key.substr(key.size() - companion.size()), companion))
            continue;
        if (StartsNoCase(key, "ModuleOption_"))
        {
            const std::string rest = key.substr(13);
            const std::size_t split = rest.find('_');
            const int first = std::atoi(rest.substr(0, split).c_str());
            const int second = split == std::string::npos ? first : std::atoi(rest.substr(split + 1).c_str());
            options[{first, second}] = IntOrNone(value);
        }
        else if (StartsNoCase(key, "Module_"))
            modules[std::atoi(key.substr(7).c_str())] = IntOrNone(value);
        else if (StartsNoCase(key, "Market"))
            markets[key] = {std::atoi(key.substr(6).c_str()), value};
        else
            others[key] = value;
    }
    auto firmOf = [&](const std::string& key) { return file.GetValue(section, key + companion, std::string()); };

    CAlert body;
    CAlert list;
    for (const auto& [key, value] : others)
    {
        CAlert entry;
        entry << key << value << firmOf(key);
        list << entry;
    }
    body << list;
    list.clear();
    for (const auto& [key, market] : markets)
    {
        CAlert entry;
        entry << market.first << market.second << firmOf(key);
        list << entry;
    }
    body << list;
    auto text = [&fixed](const char* key)
    {
        const auto found = fixed.find(key);
        return found == fixed.end() ? std::string() : found->second;
    };
    auto number = [&text](const char* key, int missing)
    {
        const std::string value = text(key);
        return value.empty() ? missing : std::atoi(value.c_str());
    };
    body << text("FirmID") << text("GlobalRight") << number("2Auth", 0) << number("OnlyAdd", 0) << text("NewsAgency");
    list.clear();
    for (const auto& [number, value] : modules)
    {
        CAlert entry;
        entry << number << value;
        list << entry;
    }
    body << list;
    list.clear();
    for (const auto& [pair, value] : options)
    {
        CAlert entry;
        entry << pair.first << pair.second << value;
        list << entry;
    }
    body << list;
    CAlert flags;
    flags << ThreeState(text("WebUser")) << ThreeState(text("UserAuthByLogin")) << number("UserValidityTerm", -1);
    body << flags;
    return body;
}

// A settings file that the instance file names under section and key;
// relative paths are taken from the program's folder. Empty when none is
// named.
std::string NamedFile(const Library::Ini::CIniFile& instance, const char* section, const char* key)
{
    const std::string path = instance.GetValue(section, key, std::string());
    return path.empty() ? std::string() : Library::FileUtils::GetFullPath(path);
}

// The answer of these tables: result 1 and the result alert.
void AnswerSettings(MHDX& request, const CAlert& result)
{
    request.ErrClear();
    request.CreateModifyDataReply(false, 1, -1, -1);
    request.alert << result;
}
} // namespace

bool TMIVODB::CommandExpireDate(MHDX& request)
{
    Library::Ini::CIniFile instance(m_settings.InstanceSettingsFile);
    CAlert result;
    if (request.command == "READ")
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const int end = IntValue(instance, kNewUserOptions, "UserDoverEnd", (local.tm_year + 1900) * 10000 + 1231);
        result << MivoDateToXML(end) << ValidityGroup(instance, kValidityRSA) << ValidityGroup(instance, kValidityCert);
    }
    else if (request.command == "WRITE")
    {
        // Usual users, users of no kind and sub-broker users without the
        // right to edit the defaults may not change them.
        const bool allowed = request.userKind == 1 || (request.userKind == 3 && request.subBrokerRecord != nullptr &&
                                                       request.subBrokerRecord->EditDefOptions != 0);
        if (!allowed)
        {
            request.errorText = LoadResourseString(109, static_cast<unsigned>(UserLocale(request.userId)), false);
            request.errorDetail.clear();
            request.CreateErrorReply(2);
            return false;
        }
        // Every change is read first: a bad request writes nothing.
        CAlert data(request.data.get_data(), request.data.get_size());
        CAlert endDate, rsa, cert;
        data >> endDate >> rsa >> cert;
        std::vector<Library::Ini::CIniFile::CRecord> records;
        int change = 0;
        std::string date;
        endDate >> change >> date;
        if (change != 0)
        {
            const std::string digits = date.size() == 10 ? MivoDateToSql(date, 2) : std::string();
            if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos)
                throw std::invalid_argument("The date is not of the form YYYY-MM-DD: " + date);
            records.emplace_back("UserDoverEnd", digits);
        }
        ValidityRecords(rsa, kValidityRSA, records);
        ValidityRecords(cert, kValidityCert, records);
        if (!instance.SetRecords(kNewUserOptions, records))
            throw std::runtime_error("The settings file could not be written: " + instance.GetPath());
    }
    AnswerSettings(request, result);
    return true;
}

bool TMIVODB::CommandUserTemplates(MHDX& request)
{
    CAlert result;
    if (request.command == "READ")
    {
        const Library::Ini::CIniFile instance(m_settings.InstanceSettingsFile);
        const std::string path = NamedFile(instance, "UserTemplates", "File");
        CAlert templates;
        int count = 0;
        if (!path.empty())
        {
            const Library::Ini::CIniFile file(path);
            for (const auto& record : file.GetRecords("UserRightsTemplates"))
            {
                CAlert entry;
                entry << record.m_value << TemplateBody(file, "URT_" + record.m_key);
                templates << entry;
                ++count;
            }
        }
        result << count << templates;
    }
    AnswerSettings(request, result);
    return true;
}

bool TMIVODB::CommandSubBrokers(MHDX& request)
{
    CAlert result;
    if (request.command == "READ")
    {
        const Library::Ini::CIniFile instance(m_settings.InstanceSettingsFile);
        const std::string path = NamedFile(instance, "SubBrokers", "SubBrokerFile");
        if (!path.empty())
        {
            const Library::Ini::CIniFile file(path);
            for (const auto& [section, record] : m_subBrokers)
            {
                if (record.BrokerUsers.count(request.userId) == 0)
                    continue;
                std::map<std::string, std::string> firms;
                for (const auto& line : file.GetRecords(section))
                    if (line.m_key.compare(0, 5, "Firm_") == 0)
                        firms[line.m_key.substr(5)] = line.m_value;
                CAlert pairs;
                for (const auto& [name, value] : firms)
                {
                    CAlert pair;
                    pair << name << value;
                    pairs << pair;
                }
                CAlert group;
                group << static_cast<int>(firms.size()) << pairs;
                result << file.GetValue(section, "BrokerCodes", std::string())
                       << file.GetValue(section, "ClientCodes", std::string())
                       << file.GetValue(section, "ClientRanges", std::string()) << group;
            }
        }
    }
    AnswerSettings(request, result);
    return true;
}
