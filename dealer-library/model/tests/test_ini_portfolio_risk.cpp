#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Memory.h"
#include "TIniParser.h"

namespace
{
std::unique_ptr<TIniParser> fromText(const std::string& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

MDL_PortfolioRiskConfigSettings emptyRecord()
{
    MDL_PortfolioRiskConfigSettings record;
    MdlInit(record);
    return record;
}

std::string keys(const DL::TSettingsSection& section)
{
    std::string out;
    for (const auto& [key, value] : section)
    {
        out += key + "=" + value + ";";
    }
    return out;
}
} // namespace

TEST(PortfolioRisk, ScalarsWrittenAndRemoved)
{
    auto owned = fromText("[PortfolioRiskConfig]\nKGO=1\nOrderKGO=3\nACC_OrderKGO=4\n"
                          "VolatilitySlope_LONG_PUT=1,2\nExpMatDateTerm=5\n");
    TIniParser& reader = *owned;
    MDL_PortfolioRiskConfigSettings record = emptyRecord();
    record.isKGO = true;
    record.KGO = 2;
    const auto section = reader.FindIniSection("PortfolioRiskConfig");
    reader.SetPortfolioRiskConfigSettings(&record, section, "");
    EXPECT_EQ(keys(section->second), "ACC_OrderKGO=4;KGO=2;");
    reader.SetPortfolioRiskConfigSettings(&record, section, "ACC");
    EXPECT_EQ(keys(section->second), "ACC_KGO=2;KGO=2;");

    record.isExpMatDateTerm = true;
    record.expMatDateTerm = 0.00001;
    record.isVolatility = true;
    record.volatility = 1234567.5;
    record.isOptionDeltaType = true;
    record.optionDeltaType = -2;
    reader.SetPortfolioRiskConfigSettings(&record, section, "");
    const auto& written = section->second;
    EXPECT_EQ(written.at("ExpirationMatDateTerm"), "1E-05");
    EXPECT_EQ(written.at("Volatility"), "1234567.5");
    EXPECT_EQ(written.at("OptionDeltaType"), "-2");
}

TEST(PortfolioRisk, SpreadsAndSlopesWritten)
{
    // Removal of absent spreads matches the exact spelling "Spread_".
    auto owned = fromText("[P]\nSPREAD_SI_T1_T2=3\nSpread_T1_T2=2\nSpread_X_A_B=9\nx=1\n");
    TIniParser& reader = *owned;
    const auto section = reader.FindIniSection("P");
    MDL_PortfolioRiskConfigSettings record = emptyRecord();
    reader.SetPortfolioRiskConfigSettings(&record, section, "");
    EXPECT_EQ(keys(section->second), "SPREAD_SI_T1_T2=3;x=1;");

    MDL_InterSpread inter[2];
    std::memset(inter, 0, sizeof inter);
    std::strcpy(inter[0].baseAsset, "SI");
    std::strcpy(inter[0].spreadRatio.firstTier, "T1");
    std::strcpy(inter[0].spreadRatio.secondTier, "T2");
    inter[0].spreadRatio.longRate = 100;
    // An unterminated code field is read within its 13 bytes.
    std::memset(inter[1].baseAsset, 'B', sizeof inter[1].baseAsset);
    std::strcpy(inter[1].spreadRatio.firstTier, "A");
    std::strcpy(inter[1].spreadRatio.secondTier, "C");
    inter[1].spreadRatio.longRate = 100;
    inter[1].spreadRatio.shortRate = 50;
    MDL_VolatilitySlope slopes[3] = {{0, 5, 1.2}, {0, -5, 0.8}, {7, 1, 1}};
    record.interSpread = {2, inter};
    record.volatilitySlope = {3, slopes};
    reader.SetPortfolioRiskConfigSettings(&record, section, "");
    const auto& written = section->second;
    EXPECT_EQ(written.at("Spread_SI_T1_T2"), "100");
    EXPECT_EQ(written.at("Spread_" + std::string(13, 'B') + "_A_C"), "100,50");
    EXPECT_EQ(written.at("VolatilitySlope_LONG_CALL"), "-5,0.8,5,1.2");
    EXPECT_EQ(written.count("VolatilitySlope_"), 0u);
}

TEST(PortfolioRisk, RecordReadFromKeys)
{
    const DL::TSettingsSection keys = {
        {"kgo", "2.5"},
        {"ExpMatDateTerm", "7"},
        {"OptionDeltaType", "3x"},
        {"Volatility", "word"},
        {"Spread_SI_T1_T2", "100"},
        {"Spread_T1_T2", "10,20"},
        {"Spread_E_F", ""},
        {"Spread_A_B_C_D", "1"},
        {"VolatilitySlope_SHORT_PUT", "1,2,3"},
        {"VolatilitySlope_LONG_CALL", "5,1.2,-5,0.8"},
        {"VolatilitySlope_OTHER", "1,2"},
        {"VolatilitySlope_LONG_PUT", "1,2"},
    };
    TIniParser reader;
    TMemory memory;
    MDL_PortfolioRiskConfigSettings* record = nullptr;
    reader.GetPortfolioRiskConfigSettings(&record, &keys, &memory);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isKGO);
    EXPECT_DOUBLE_EQ(record->KGO, 2.5);
    EXPECT_TRUE(record->isExpMatDateTerm);
    EXPECT_DOUBLE_EQ(record->expMatDateTerm, 7);
    EXPECT_EQ(record->optionDeltaType, 3);
    EXPECT_TRUE(record->isVolatility);
    EXPECT_DOUBLE_EQ(record->volatility, 0);
    EXPECT_FALSE(record->isOrderKGO);
    ASSERT_EQ(record->interSpread.count, 1u);
    EXPECT_STREQ(record->interSpread.items[0].baseAsset, "SI");
    EXPECT_DOUBLE_EQ(record->interSpread.items[0].spreadRatio.shortRate, 100);
    ASSERT_EQ(record->intraSpread.count, 1u);
    EXPECT_DOUBLE_EQ(record->intraSpread.items[0].shortRate, 20);
    ASSERT_EQ(record->volatilitySlope.count, 3u);
    EXPECT_EQ(record->volatilitySlope.items[0].optionType, 0);
    EXPECT_DOUBLE_EQ(record->volatilitySlope.items[0].strikeDeviation, -5);
    EXPECT_DOUBLE_EQ(record->volatilitySlope.items[1].strikeDeviation, 5);
    EXPECT_EQ(record->volatilitySlope.items[2].optionType, 2);
    EXPECT_EQ(memory.Count(), 1u);
    EXPECT_EQ(memory.FreeMemory(static_cast<void*>(record)), MDL_OK);
    EXPECT_EQ(memory.Count(), 0u);
}

TEST(PortfolioRisk, WrittenRecordReadsBack)
{
    auto owned = fromText("[P]\nx=1\n");
    TIniParser& reader = *owned;
    MDL_PortfolioRiskConfigSettings record = emptyRecord();
    record.isRiskFreeRate = true;
    record.riskFreeRate = 0.0725;
    record.isVolatilityType = true;
    record.volatilityType = 2;
    MDL_SpreadRatio intra[1] = {{"T1", "T2", 3, 0}};
    MDL_VolatilitySlope slopes[2] = {{3, 2, 1}, {3, 1, 2}};
    record.intraSpread = {1, intra};
    record.volatilitySlope = {2, slopes};
    const auto section = reader.FindIniSection("P");
    reader.SetPortfolioRiskConfigSettings(&record, section, "");
    TMemory memory;
    MDL_PortfolioRiskConfigSettings* back = nullptr;
    reader.GetPortfolioRiskConfigSettings(&back, &section->second, &memory);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isRiskFreeRate);
    EXPECT_DOUBLE_EQ(back->riskFreeRate, 0.0725);
    EXPECT_EQ(back->volatilityType, 2);
    ASSERT_EQ(back->intraSpread.count, 1u);
    // A short rate of zero comes back as the long rate.
    EXPECT_DOUBLE_EQ(back->intraSpread.items[0].shortRate, 3);
    ASSERT_EQ(back->volatilitySlope.count, 2u);
    EXPECT_DOUBLE_EQ(back->volatilitySlope.items[0].strikeDeviation, 1);
    EXPECT_EQ(back->volatilitySlope.items[1].optionType, 3);
}
