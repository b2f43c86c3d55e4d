// What the report tests share: text conversion, golden files, workbooks read
// back by openpyxl, and the reply of a report taken apart.
#pragma once

#include "AlertText.h"
#include "VanmoorTestEnv.h"

#include "Alert.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace reporttest
{
using vanmoortest::TempFolder;

// Between windows-1251 (the module's texts) and UTF-8 (this file's).
inline std::string Convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
// Two upper-case hexadecimal digits a byte.
inline std::string Hex(const std::string& bytes)
{
    return Library::Utils::BytesToHex(bytes.data(), bytes.size());
}
inline std::string Utf8(const std::string& cp1251)
{
    return Convert(cp1251, "UTF-8", "CP1251");
}

// A golden file of the tests; with REPORTS_WRITE_GOLDEN set, the actual
// text is written there instead (to be reviewed before it is committed).
inline std::string Golden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(VANMOOR_SOURCE_DIR) + "/tests/golden/" + name;
    if (std::getenv("REPORTS_WRITE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What openpyxl sees of a workbook: the cells (dump_xlsx.py), then its
// properties and page headers (report_props.py).
inline std::string Openpyxl(const TempFolder& folder, const std::vector<unsigned char>& xlsx)
{
    const std::string path = folder.File("report.xlsx");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(xlsx.data()), static_cast<std::streamsize>(xlsx.size()));
    }
    std::string text;
    for (const std::string& script : {std::string(SXL_SOURCE_DIR) + "/tests/dump_xlsx.py",
                                      std::string(VANMOOR_SOURCE_DIR) + "/tests/report_props.py"})
    {
        const std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + path + "' 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << text;
    }
    return text;
}

// The text form of a refused report.
inline std::string ErrorReplyText(const std::string& name, int code, const std::string& text)
{
    return "1: text \"GetReport\"\n2: text " + alerttext::Quote(name) + "\n3: int " + std::to_string(code) +
           "\n4: text " + alerttext::Quote(text) + "\n";
}

// The reply of a report: name, and the data alert's fields.
struct ReportReply
{
    explicit ReportReply(const CAlert& reply)
    {
        CAlert copy(reply.get_data(), reply.get_size());
        fields = copy.get_fields_count();
        copy >> name;
        if (copy.get_field_type() != CAlert::FT_ALERT)
            return;
        CAlert data;
        copy >> data;
        dataFields = data.get_fields_count();
        if (dataFields == 3)
            data >> hasData >> xml;
        data >> workbook;
    }
    unsigned fields = 0;
    std::string name;
    unsigned dataFields = 0;
    int hasData = -1;
    std::string xml;
    std::vector<unsigned char> workbook;
};
// A person and his user, as the report tests seed them.
struct SeededPerson
{
    int id;
    const char* mode;
    int org;
    const char* first;
    const char* middle;
    const char* last;
};

inline void AddPeople(vanmoortest::ModuleDatabase& database, const std::vector<SeededPerson>& people)
{
    for (const SeededPerson& person : people)
    {
        const std::string n = std::to_string(person.id);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) VALUES (" +
                      n + ", " + std::to_string(person.org) + ", '" + person.first + "', '" + person.middle + "', '" +
                      person.last + "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE) VALUES (" + n + ", " + n + ", '" + person.mode +
                      "')");
    }
}

// The administrator of the sub-broker of an organisation: a role of flag 1
// (no user set of the module) with the permissions, and the sub-broker file
// naming him; the text to append to the instance's settings.
inline std::string AddSubBrokerAdministrator(vanmoortest::ModuleDatabase& database, const TempFolder& folder, int user,
                                             int orgCode, const std::vector<int>& permissions)
{
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (9006, 'broker', 1)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (9006, " + std::to_string(user) + ")");
    for (int permission : permissions)
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (9006, " +
                      std::to_string(permission) + ", 1)");
    const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=" + std::to_string(user) +
                                                                   "\nOrgCodes=" + std::to_string(orgCode) + "\n");
    return "[SubBrokers]\nSubBrokerFile=" + brokers + "\n";
}

// A "GetReport" request of the name with the text of its parameter list.
inline CAlert ReportRequestAlert(const std::string& name, const std::string& params)
{
    CAlert alert =
        alerttext::Parse("[\"REPORTNAME\" " + alerttext::Quote(name) + "] [\"REPORTPARAMS\" [" + params + "]]");
    alert.set_begin();
    return alert;
}
} // namespace reporttest
