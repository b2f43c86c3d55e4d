// payload_dump FILE [RECORD]: prints the dealer-library command payload in
// FILE ("-" for standard input) as a tree; with the name of a record, prints
// what that record's reader takes from it, field by field.
#include "PayloadDump.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: payload_dump FILE [RECORD]\n"
                     "  FILE    a packed payload, - for standard input\n"
                     "  RECORD  a record name such as TDL_TwoStrings\n";
        return 2;
    }
    const DLRecords::RecordInfo* record = nullptr;
    if (argc == 3)
    {
        record = DLRecords::FindRecord(argv[2]);
        if (record == nullptr)
        {
            std::cerr << "payload_dump: no record named " << argv[2] << "\n";
            return 2;
        }
    }
    std::vector<unsigned char> payload;
    const std::string path = argv[1];
    if (path == "-")
    {
        payload.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    else
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            std::cerr << "payload_dump: cannot open " << path << "\n";
            return 1;
        }
        payload.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    DLRecords::DumpPayload(std::cout, std::move(payload), record);
    return 0;
}
