#include "internal/Cp1251.h"

namespace win32ui::internal
{

namespace
{

// The letters outside the Latin and the Cyrillic 0xC0-0xFF blocks, as the
// code page pairs them: (lower case, upper case).
struct CasePair
{
    unsigned char lower;
    unsigned char upper;
};
constexpr CasePair kCasePairs[] = {
    {0xB8, 0xA8}, // yo
    {0x90, 0x80}, // dje
    {0x83, 0x81}, // gje
    {0x9A, 0x8A}, // lje
    {0x9C, 0x8C}, // nje
    {0x9D, 0x8D}, // kje
    {0x9E, 0x8E}, // tshe
    {0x9F, 0x8F}, // dzhe
    {0xA2, 0xA1}, // short u
    {0xBC, 0xA3}, // je
    {0xB4, 0xA5}, // ghe with upturn
    {0xBA, 0xAA}, // ukrainian ie
    {0xBF, 0xAF}, // yi
    {0xB3, 0xB2}, // byelorussian-ukrainian i
    {0xBE, 0xBD}, // dze
};

} // namespace

// Latin letters, the Cyrillic block 0xC0-0xFF (upper case first) and the
// few letters outside it.
unsigned char Upper1251(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0)
        return static_cast<unsigned char>(c - 32);
    for (const CasePair& p : kCasePairs)
        if (p.lower == c)
            return p.upper;
    return c;
}

unsigned char Lower1251(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF)
        return static_cast<unsigned char>(c + 32);
    for (const CasePair& p : kCasePairs)
        if (p.upper == c)
            return p.lower;
    return c;
}

namespace
{

// Weight bases of the classes of the collation; each class sorts after the
// one before it.
constexpr unsigned short kSymbolBase = 0x0100;
constexpr unsigned short kDigitBase = 0x0300;
constexpr unsigned short kLatinBase = 0x0400;
constexpr unsigned short kCyrillicBase = 0x0500;

// The Cyrillic letters (lower case) in collation order: the Russian
// alphabet, with yo right after ie, and each letter of the other Cyrillic
// alphabets right after the Russian letter it follows.
constexpr unsigned char kCyrillicOrder[] = {
    0xE0,                   // a
    0xE1,                   // be
    0xE2,                   // ve
    0xE3, 0xB4, 0x83,       // ghe, ghe with upturn, gje
    0xE4, 0x90,             // de, dje
    0xE5,                   // ie
    0xB8, 0xBA,             // yo, ukrainian ie
    0xE6,                   // zhe
    0xE7, 0xBE,             // ze, dze
    0xE8, 0xB3, 0xBF, 0xBC, // i, byelorussian-ukrainian i, yi, je
    0xE9,                   // short i
    0xEA, 0x9D,             // ka, kje
    0xEB, 0x9A,             // el, lje
    0xEC,                   // em
    0xED, 0x9C,             // en, nje
    0xEE, 0xEF, 0xF0, 0xF1, // o, pe, er, es
    0xF2, 0x9E,             // te, tshe
    0xF3, 0xA2,             // u, short u
    0xF4, 0xF5, 0xF6,       // ef, ha, tse
    0xF7, 0x9F,             // che, dzhe
    0xF8, 0xF9, 0xFA, 0xFB, // sha, shcha, hard sign, yeru
    0xFC, 0xFD, 0xFE, 0xFF, // soft sign, e, yu, ya
};

struct CollationTable
{
    unsigned short weight[256];

    CollationTable()
    {
        for (int c = 0; c < 256; ++c)
            weight[c] = static_cast<unsigned short>(kSymbolBase + c);
        for (int c = '0'; c <= '9'; ++c)
            weight[c] = static_cast<unsigned short>(kDigitBase + (c - '0'));
        for (int c = 'a'; c <= 'z'; ++c)
            weight[c] = weight[c - 32] = static_cast<unsigned short>(kLatinBase + (c - 'a'));
        unsigned short next = kCyrillicBase;
        for (unsigned char lower : kCyrillicOrder)
        {
            weight[lower] = next;
            weight[Upper1251(lower)] = next;
            ++next;
        }
    }
};

const CollationTable& collationTable()
{
    static const CollationTable table;
    return table;
}

} // namespace

unsigned short CollationWeight1251(unsigned char c)
{
    return collationTable().weight[c];
}

bool IsAlphaNumeric1251(unsigned char c)
{
    return CollationWeight1251(c) >= kDigitBase;
}

int Compare1251(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB, bool ignoreCase,
                bool ignoreSymbols)
{
    const CollationTable& table = collationTable();
    std::size_t i = 0;
    std::size_t j = 0;
    int caseOrder = 0;
    for (;;)
    {
        if (ignoreSymbols)
        {
            while (i < lengthA && table.weight[static_cast<unsigned char>(a[i])] < kDigitBase)
                ++i;
            while (j < lengthB && table.weight[static_cast<unsigned char>(b[j])] < kDigitBase)
                ++j;
        }
        if (i == lengthA || j == lengthB)
            break;
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (table.weight[ca] != table.weight[cb])
            return table.weight[ca] < table.weight[cb] ? -1 : 1;
        if (!ignoreCase && caseOrder == 0 && ca != cb)
            caseOrder = Lower1251(ca) == ca ? -1 : 1; // the lower-case letter sorts first
        ++i;
        ++j;
    }
    if (i < lengthA)
        return 1;
    if (j < lengthB)
        return -1;
    return caseOrder;
}

} // namespace win32ui::internal
