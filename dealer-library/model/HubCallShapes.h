// The argument shapes of the hub calls listed in HubCalls.def: the type a
// call takes after the firm code, and how a caller that has only text (the
// case runner, the probe) reads an argument and writes what a call hands
// out. An "Out" argument given as "null" is passed as a null pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MdlTypes.h"

namespace DL::HubCallShapes
{
// One text argument as the shape's value; false when it does not read.
bool ReadBool(const std::string& text, bool& value);
bool ReadInt(const std::string& text, int& value);
bool ReadChar(const std::string& text, char& value);
bool ReadDouble(const std::string& text, double& value);
std::string WriteBool(bool value);
std::string WriteInt(int value);
std::string WriteChar(char value);
std::string WriteDouble(double value);
std::string WriteCodes(const MDL_Array<char*>& codes);

#define HUB_CALL_SHAPE(Name, Type, Reader, Writer)                                                                     \
    struct In##Name                                                                                                    \
    {                                                                                                                  \
        using Param = Type;                                                                                            \
        template <class Call>                                                                                          \
        static bool Invoke(Call call, const std::vector<std::string>& args, int32_t& code, std::string& out)           \
        {                                                                                                              \
            Type value{};                                                                                              \
            if (args.size() != 1 || !Reader(args[0], value))                                                           \
                return false;                                                                                          \
            code = call(value);                                                                                        \
            out.clear();                                                                                               \
            return true;                                                                                               \
        }                                                                                                              \
    };                                                                                                                 \
    struct Out##Name                                                                                                   \
    {                                                                                                                  \
        using Param = Type*;                                                                                           \
        template <class Call>                                                                                          \
        static bool Invoke(Call call, const std::vector<std::string>& args, int32_t& code, std::string& out)           \
        {                                                                                                              \
            if (args.size() > 1)                                                                                       \
                return false;                                                                                          \
            Type value{};                                                                                              \
            const bool null = args.size() == 1 && args[0] == "null";                                                   \
            code = call(null ? nullptr : &value);                                                                      \
            out = code == 0 ? Writer(value) : std::string();                                                           \
            return true;                                                                                               \
        }                                                                                                              \
    };
HUB_CALL_SHAPE(Bool, bool, ReadBool, WriteBool)
HUB_CALL_SHAPE(Int, int, ReadInt, WriteInt)
HUB_CALL_SHAPE(Char, char, ReadChar, WriteChar)
HUB_CALL_SHAPE(Double, double, ReadDouble, WriteDouble)
#undef HUB_CALL_SHAPE

// A list of codes handed out: written as the codes joined by ",".
struct OutCodes
{
    using Param = MDL_Array<char*>**;
    template <class Call>
    static bool Invoke(Call call, const std::vector<std::string>& args, int32_t& code, std::string& out)
    {
        if (args.size() > 1)
            return false;
        MDL_Array<char*>* codes = nullptr;
        const bool null = args.size() == 1 && args[0] == "null";
        code = call(null ? nullptr : &codes);
        out.clear();
        if (code == 0 && codes != nullptr)
            out = WriteCodes(*codes);
        return true;
    }
};
} // namespace DL::HubCallShapes
