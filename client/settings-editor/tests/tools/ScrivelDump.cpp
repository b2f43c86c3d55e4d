// scrivel_dump FILE [--written] [--classes=A,B,...] [--users=1,2,...]:
// reads a dealer library's settings file as the editor reads it and prints
// the model's canonical dump with the load-error rows. With --written the
// model is first saved as the editor saves it and the saved text read
// again: the dump and rows are those of the second read, so a setting the
// save loses shows as a difference from the file's own dump. The host knows
// the classes and users given (by default the tests' TQBR, TQTF, SPBFUT and
// 5, 7, 12). For tests and benchmarks: the golden dumps under
// tests/fixtures/ are its output.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ModelDump.h"
#include "RecordingHost.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "text/MessageSink.h"
#include "writer/WriteOptDealer.h"

namespace
{

std::vector<std::string> Items(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!item.empty())
        {
            items.push_back(item);
        }
        if (comma == std::string::npos)
        {
            break;
        }
        from = comma + 1;
    }
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace scrivel;
    std::string path;
    std::string classes = "TQBR,TQTF,SPBFUT";
    std::string users = "5,7,12";
    bool written = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.starts_with("--classes="))
        {
            classes = argument.substr(10);
        }
        else if (argument.starts_with("--users="))
        {
            users = argument.substr(8);
        }
        else if (argument == "--written")
        {
            written = true;
        }
        else
        {
            path = argument;
        }
    }
    if (path.empty())
    {
        std::cerr << "usage: scrivel_dump FILE [--written] [--classes=A,B] [--users=1,2]\n";
        return 2;
    }
    testing::RecordingHost host;
    int id = 1;
    for (const std::string& code : Items(classes))
    {
        host.classesEx.push_back(testing::ClassInfoEx(id++, code, code, code));
    }
    for (const std::string& user : Items(users))
    {
        host.users.push_back(testing::UserInfo(std::stoi(user), "First", "Middle", "User" + user));
    }
    host.RegisterAll();
    int rights = 0;
    if (!ResolveHostCallbacks(rights))
    {
        std::cerr << "the host's callbacks did not resolve\n";
        return 1;
    }
    std::vector<TDEClassRecord> list;
    LoadClassList(list);
    TMemIniFileEx file(path);
    auto dealer = std::make_unique<TOptDealer>();
    AnsiString limitKinds;
    std::vector<AnsiString> read = ReadOptDealer(file, *dealer, limitKinds);
    if (written)
    {
        vcl::TStringList codes;
        for (const std::string& code : Items(classes))
        {
            codes.Add(code);
        }
        TMemIniFileEx saved("");
        WriteOptDealer(saved, *dealer, codes);
        vcl::TStringList lines;
        saved.BuildLines(lines);
        TMemIniFileEx again("");
        again.ParseLines(lines);
        dealer = std::make_unique<TOptDealer>();
        limitKinds.clear();
        read = ReadOptDealer(again, *dealer, limitKinds);
    }
    std::vector<std::string> rows;
    for (const AnsiString& row : read)
    {
        rows.push_back(LoadErrorRowText(row));
    }
    std::cout << testing::DumpModel(*dealer, limitKinds) << testing::DumpRows(rows);
    return 0;
}
