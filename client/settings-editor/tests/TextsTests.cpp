#include "ScrivelFixture.h"

namespace scrivel::testing
{
namespace
{

class TextsTest : public EditorTest
{
};

TEST_F(TextsTest, TheBuildLanguageChoosesTheColumnWhateverTheThreadLanguage)
{
    SetThreadLocale(kEnglish);
    EXPECT_EQ(Text(TextId::SectionReadError), Cp1251("Ошибка при чтении секции "));
    SetBuildLanguage(kEnglish);
    SetThreadLocale(kRussian);
    EXPECT_EQ(Text(TextId::SectionReadError), "Error when reading section ");
    EXPECT_FALSE(RussianBuild());
}

TEST_F(TextsTest, ATextKeptRussianReadsTheSameInBothBuilds)
{
    EXPECT_EQ(Text(TextId::InvalidSectionName, kEnglish), Text(TextId::InvalidSectionName, kRussian));
    EXPECT_EQ(Text(TextId::InvalidSectionName, kEnglish), Cp1251("Обнаружена секция с недопустимым именем: "));
}

TEST_F(TextsTest, EveryRowHasBothColumns)
{
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i)
    {
        EXPECT_FALSE(Text(static_cast<TextId>(i), kRussian).empty()) << i;
        EXPECT_FALSE(Text(static_cast<TextId>(i), kEnglish).empty()) << i;
    }
}

} // namespace
} // namespace scrivel::testing
