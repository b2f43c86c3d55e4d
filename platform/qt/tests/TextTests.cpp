// Texts between the model's code page 1251 and Qt.
#include <gtest/gtest.h>

#include <QString>

#include "qtpresenter/Peers.h"

namespace
{

// Checks each row in both directions, so a wrong decoding and a wrong encoding fail separately:
// byte 0x88 must give € and € must give 0x88.
TEST(PresenterText, CodePage1251CrossesToQtAndBack)
{
    struct Case
    {
        std::string ansi;
        QString qt;
    };
    // QString() is null, yet Qt compares it equal to an empty string.
    const Case cases[] = {
        {"", QString()},
        {"OK", QStringLiteral("OK")},
        {"\xcf\xf0\xe8\xe2\xe5\xf2", QString::fromUtf8("Привет")},
        {"\xa8\xb8\xb9", QString::fromUtf8("Ёё№")},
        {"\x88", QString::fromUtf8("€")},
        // The one byte 1251 leaves undefined survives the trip.
        {"a\x98z", QStringLiteral("a") + QChar(0x98) + QStringLiteral("z")},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(qtpresenter::FromAnsi(c.ansi), c.qt) << c.ansi;
        EXPECT_EQ(qtpresenter::ToAnsi(c.qt), c.ansi) << c.ansi;
    }
}

TEST(PresenterText, ACharacterTheCodePageLacksBecomesAQuestionMark)
{
    // The emoji is two UTF-16 units but must give one question mark, not two.
    EXPECT_EQ(qtpresenter::ToAnsi(QString::fromUtf8("Ä-中-😀")), "?-?-?");
}

} // namespace
