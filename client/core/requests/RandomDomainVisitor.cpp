/*
 * Fills domain objects with made-up values for trials. All draws come from one shared generator,
 * g_random, through GetRandomNumber, on which GetPositiveNumber and GetRandomText are built. The
 * Visit overloads differ for types without data: the two provider links throw, while organisation,
 * user and wrapper objects are left as they are. The command overloads build their filters and
 * results by calling the Visit overloads of the record types.
 */
#include "velcore/requests/DomainRequestInfo.h"

#include "Domain/AuditCommands.h"
#include "Domain/CInfo2AuthProvider.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <cctype>
#include <climits>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
// A generator of its own with the 15-bit range the draws are scaled by:
// the C library's rand may give far more bits, which would push draws past
// the upper bound.
class Rand15
{
public:
    int Next()
    {
        // Seeded on the first draw from the clock in whole seconds, so two runs started within the
        // same second may repeat the same values.
        if (!m_seeded)
        {
            m_state = static_cast<std::uint32_t>(std::time(nullptr));
            m_seeded = true;
        }
        // The unsigned arithmetic wraps at 32 bits by design. The low bits of such a generator
        // repeat quickly, so the result takes 15 bits from the upper half, giving 0 to 32767.
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state = 1;
    bool m_seeded = false;
};

// Shared by all visitors, so the values one object gets depend on how many draws came before it.
Rand15 g_random;
// The identifier of the last action definition filled.
int g_actionDefinitionCounter = 0;

// A FileTime tick is 100 nanoseconds, so a day is 864000000000 ticks. The LL suffix keeps the
// product out of int, where it would overflow.
constexpr long long TICKS_PER_DAY = 24LL * 3600 * 10000000;

// 1251 texts of the trial definitions.
std::string Cp1251(const char* utf8)
{
    return IconvConvert(utf8, false);
}

void FillCommonPart(Maudit::CInfoAuditLogBase& row)
{
    row.ID = CRandomDomainVisitor::GetRandomNumber(0, 1000);
    row.Action = "any action";
    row.ActionID = CRandomDomainVisitor::GetRandomNumber(1, 10);
    row.AdminUid = 100300;
    row.UserUid = 5555;
    row.DbUser = "any user";
    row.ActionDetails = CRandomDomainVisitor::GetRandomText(100);
    // Cleared first because a reused row could hold more parameters than are drawn now. A count of
    // 0 leaves the row without parameters; otherwise the keys run from 0 without gaps.
    row.Parameters.clear();
    const int count = CRandomDomainVisitor::GetRandomNumber(0, 10);
    for (int i = 0; i < count; ++i)
        row.Parameters[static_cast<unsigned>(i)] = CRandomDomainVisitor::GetRandomText(10);
}
} // namespace

const CNotImplementedException CRandomDomainVisitor::s_NotImplementedException;

CNotImplementedException::CNotImplementedException() : std::logic_error("Function not yet implemented")
{
}

CRandomDomainVisitor::CRandomDomainVisitor() = default;
CRandomDomainVisitor::CRandomDomainVisitor(const CRandomDomainVisitor&) = default;
CRandomDomainVisitor& CRandomDomainVisitor::operator=(const CRandomDomainVisitor&) = default;
CRandomDomainVisitor::~CRandomDomainVisitor() = default;

int CRandomDomainVisitor::GetRandomNumber(int a, int b)
{
    // Both bounds can be drawn. For 1 to 10 the span is 10: a draw of 16384 gives 0.5 * 10 = 5 and
    // so 6, and the largest draw, 32767, gives 9.99, cut to 9, and so 10. The span is a long long
    // because 0 to 2147483647 already holds one value more than int can count.
    const long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + static_cast<long long>(g_random.Next() / 32768.0 * static_cast<double>(span)));
}

int CRandomDomainVisitor::GetPositiveNumber(int maxValue, bool zeroAllowed)
{
    if (maxValue <= 0)
        throw std::invalid_argument("GetPositiveNumber function argument called maxValue cannot be negative or zero.");
    // The upper bound is included, so GetPositiveNumber(5, false) gives 1 to 5. The check above
    // keeps the lower bound from passing the upper one.
    return GetRandomNumber(zeroAllowed ? 0 : 1, maxValue);
}

std::string CRandomDomainVisitor::GetRandomText(int maxLength)
{
    // Finds the first unbroken run of letters in the current C locale; in the "C" locale that is A
    // (65) to Z (90). The scan stops at the first gap, so that a draw between first and last is a
    // letter each time.
    int first = -1;
    int last = -1;
    for (int c = 0; c <= UCHAR_MAX; ++c)
    {
        if (std::isalpha(c))
        {
            if (first < 0)
                first = c;
            last = c;
        }
        else if (first >= 0)
            break;
    }
    std::string text;
    if (first < 0)
        return text;
    // Zero is allowed, so the text may be empty and maxLength is only the upper limit. A maxLength
    // of 0 or less throws here.
    const int length = GetPositiveNumber(maxLength, true);
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(GetRandomNumber(first, last));
    return text;
}

void CRandomDomainVisitor::Visit(Mivo::CInfoMivo2AuthProvider&)
{
    throw s_NotImplementedException;
}

void CRandomDomainVisitor::Visit(Mivo::CInfoUser2AuthProvider&)
{
    throw s_NotImplementedException;
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditLogShort& object)
{
    FillCommonPart(object);
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditLog& object)
{
    FillCommonPart(object);
    // The two bytes are appended, so a blob that already has content keeps it in front.
    object.Blob.push_back(55);
    object.Blob.push_back(static_cast<unsigned char>(GetRandomNumber(0, 126)));
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditLogFilter& object)
{
    FileTime now;
    now.CurrentTime();
    // The period ends 1 to 1825 days ago and begins 365 days before its end, so it lies wholly in
    // the past and is never reversed.
    object.EndTime = now.ToInt64() - GetRandomNumber(1, 1825) * TICKS_PER_DAY;
    object.BeginTime = object.EndTime.ToInt64() - 365 * TICKS_PER_DAY;
    object.UserUid = GetRandomNumber(0, 100500);
    object.AdminUid = GetRandomNumber(0, 100500);
    object.DbUser = GetRandomText(10);
    object.SearchText = GetRandomText(10);
    const int actions = GetRandomNumber(1, 10);
    for (int i = 0; i < actions; ++i)
        object.Actions.insert(GetRandomNumber(1, 100));
    const int parameters = GetRandomNumber(0, 20);
    for (int i = 0; i < parameters; ++i)
        object.Parameters[static_cast<unsigned>(i)] = GetRandomText(15);
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditLogByIdFilter& object)
{
    object.ID = GetRandomNumber(0, 100500);
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditActionDef& object)
{
    // Raised before use, so the first definition of a run gets 1 and no two share an ID until the
    // counter wraps.
    object.ID = ++g_actionDefinitionCounter;
    object.Name = GetRandomText(50);
    object.Column3Text = GetRandomText(50);
    // The pattern is converted before formatting; its percent sign and digits are ASCII and
    // survive the conversion. ID 7 ends the text with 007.
    object.Description = Format(Cp1251("Дружественное описание события типа %03d").c_str(), object.ID);
    // This text does not pass through Format, so %0, %1 and %2 stay in it as written.
    object.Column5Text = Cp1251("Произошло событие с параметрами %0 %1 %2 и может быть еще какими...");
    object.ParameterNames.clear();
    const int count = GetRandomNumber(3, 20);
    const std::string parameter = Cp1251("Параметр %d");
    for (int i = 0; i < count; ++i)
        object.ParameterNames[static_cast<unsigned>(i)] = Format(parameter.c_str(), i);
    object.BlobName = Cp1251("Параметр BLOB");
}

void CRandomDomainVisitor::Visit(Mivo::CInfoOrg&)
{
}

void CRandomDomainVisitor::Visit(Mivo::CInfoUser&)
{
}

void CRandomDomainVisitor::Visit(DomainVisitorWrapper&)
{
}

void CRandomDomainVisitor::Visit(Maudit::CCommandGetDeallibOpen& command)
{
    const long double unit = g_random.Next() / 32768.0L;
    const long double span = static_cast<long double>(LLONG_MAX) - static_cast<long double>(LLONG_MIN) + 1.0L;
    const long ticks = static_cast<long>(static_cast<long double>(LLONG_MIN) + unit * span);
    command.setChangeActionTime(FileTime(ticks));
    auto result = std::make_unique<Maudit::CInfoAuditLog>();
    // The unique_ptr owns the record while it is being filled, so an exception cannot leak it;
    // release then hands the bare pointer to the command.
    Visit(*result);
    command.setResult(result.release());
}

void CRandomDomainVisitor::Visit(Maudit::CInfoAuditLogCommandExportToXml& command)
{
    command.FileName = GetRandomText(260);
    Maudit::CInfoAuditLogFilter filter;
    Visit(filter);
    command.setLogFilter(filter);
    command.ID = GetRandomNumber(0, 2147483646);
    command.MinRow = GetRandomNumber(0, 1000);
    // Drawn as an offset from MinRow, so the range is never reversed, though both ends may be
    // equal.
    command.MaxRow = command.MinRow + GetRandomNumber(0, 1000);
    auto events = std::make_unique<std::vector<Maudit::CInfoAuditLog>>(2);
    for (Maudit::CInfoAuditLog& event : *events)
        Visit(event);
    command.setResult(events.release());
}
