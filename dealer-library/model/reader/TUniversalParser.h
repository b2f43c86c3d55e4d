// The registry of the simple parameters of the global sections (a flag, a
// character or a number each): typed, defaulted and validated when read
// from the settings reader at construction, answered and changed by
// section code and slot number, and rendered back to settings lines when
// they differ from their defaults. The registry does not own the reader,
// which must outlive it; one thread at a time uses both.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TIniParser.h"

class TUniversalParser
{
public:
    using TValidator = int32_t (*)(int32_t);

    // Value kinds of a slot.
    static constexpr uint32_t SLOT_BOOL = 0;
    static constexpr uint32_t SLOT_CHAR = 1;
    static constexpr uint32_t SLOT_INT = 3;
    static constexpr uint32_t SLOT_NONE = 0xFFFFFFFF;

    explicit TUniversalParser(TIniParser* reader);
    ~TUniversalParser();
    TUniversalParser(const TUniversalParser&) = delete;
    TUniversalParser& operator=(const TUniversalParser&) = delete;

    // A slot number not below the section's slot count is ignored.
    void AddBoolParamSupport(DL::EIniSectCodeNum section, unsigned slot, TIniParser::EIniParamCodeNum keyword,
                             bool defaultValue);
    void AddCharParamSupport(DL::EIniSectCodeNum section, unsigned slot, TIniParser::EIniParamCodeNum keyword,
                             char defaultValue);
    void AddIntParamSupport(DL::EIniSectCodeNum section, unsigned slot, TIniParser::EIniParamCodeNum keyword,
                            int defaultValue, TValidator validator);
    void ParseGlobalSettings();

    // The slot of a keyword (any case), or -1.
    int GetParamNumInSect(DL::EIniSectCodeNum section, const std::string& keyword) const;

    // 0, or 3 for a null output, a section or slot outside the registry, a
    // slot without a parameter or of another kind.
    int32_t GetBoolParamFromGlobalSection(bool* out, DL::EIniSectCodeNum section, unsigned slot) const;
    int32_t GetCharParamFromGlobalSection(char* out, DL::EIniSectCodeNum section, unsigned slot) const;
    int32_t GetIntParamFromGlobalSection(int* out, DL::EIniSectCodeNum section, unsigned slot) const;
    // The callers check ranges; no validator runs here.
    int32_t SetBoolParamToGlobalSection(bool value, DL::EIniSectCodeNum section, unsigned slot);
    int32_t SetCharParamToGlobalSection(char value, DL::EIniSectCodeNum section, unsigned slot);
    int32_t SetIntParamToGlobalSection(int value, DL::EIniSectCodeNum section, unsigned slot);
    int32_t IsEqualToDefValueBoolParamFromGlobalSection(bool* out, bool value, DL::EIniSectCodeNum section,
                                                        unsigned slot) const;
    int32_t IsEqualToDefValueIntParamFromGlobalSection(bool* out, int value, DL::EIniSectCodeNum section,
                                                       unsigned slot) const;
    int32_t IsEqualToGlobalValueBoolParamFromGlobalSection(bool* out, bool value, DL::EIniSectCodeNum section,
                                                           unsigned slot) const;
    int32_t IsEqualToGlobalValueIntParamFromGlobalSection(bool* out, int value, DL::EIniSectCodeNum section,
                                                          unsigned slot) const;

    // Adds the section's lines under their upper-case keys: registry values
    // that differ from their defaults, then the section's other lines that
    // no other renderer writes.
    void SettingToStrGlobalSection(std::map<std::string, std::string>* lines, DL::EIniSectCodeNum section) const;
    // The same lines, each ended by a line feed, ordered by upper-case key.
    void SettingToStrGlobalSection(std::string* out, DL::EIniSectCodeNum section) const;

private:
    struct TSlot
    {
        uint32_t type = SLOT_NONE;
        TIniParser::EIniParamCodeNum keyword = TIniParser::ipcNone;
        uint64_t index = 0;
    };
    struct TSectionTable
    {
        uint64_t slotCount = 0;
        std::map<std::string, uint32_t> slotByKeyword;
        std::vector<TSlot> slots;
        std::vector<bool> boolCurrent, boolDefault;
        std::vector<char> charCurrent, charDefault;
        std::vector<int32_t> intCurrent, intDefault;
        std::vector<TValidator> validators;
        // Whether the library's line of an int slot held a value its check
        // refused: the slot keeps its default, and the line is written back
        // as read, since the other readers of the section take it.
        std::vector<bool> intRefused;
    };

    TSectionTable* addSlot(DL::EIniSectCodeNum section, unsigned slot, TIniParser::EIniParamCodeNum keyword,
                           uint32_t type);
    const TSlot* slotOf(DL::EIniSectCodeNum section, unsigned slot, uint32_t type) const;
    TSectionTable& table(DL::EIniSectCodeNum section) { return m_tables[static_cast<size_t>(section)]; }
    const TSectionTable& table(DL::EIniSectCodeNum section) const { return m_tables[static_cast<size_t>(section)]; }

    TIniParser* m_reader;
    std::set<DL::EIniSectCodeNum> m_sections;
    std::map<std::string, DL::EIniSectCodeNum> m_sectionKeywords;
    std::vector<TSectionTable> m_tables;
};
