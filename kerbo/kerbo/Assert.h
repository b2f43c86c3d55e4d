#pragma once
// Reports of broken internal rules. A report is written as one
// "Assertion Failed: " line to the errors log and then stops the process
// with the debug trap, unless breaking was switched off with
// SetAssertNoBreak(true); then the caller goes on after the failed check.

#include <sstream>
#include <string>

namespace mivo
{

void AssertFailImpl(const char* condition, const char* function, const char* file, int line);

// leftValue/rightValue are the operands as text; expectation names the rule
// that was wanted ("value GREATER THAN or EQUAL"), op the relation that holds
// instead ("<").
void AssertCompareFailImpl(const char* leftValue, const char* rightValue, const char* expectation, const char* op,
                           const char* leftExpr, const char* rightExpr, const char* function, const char* file,
                           int line);

// Must be called from inside a catch handler: names the exception in flight
// (LOCAL, STANDART, C-STRING, INTEGER or UNKNOWN), writes the report to
// standard error and the errors log, then breaks. Called outside a handler it
// ends the process through std::terminate.
void AssertFailNoExceptionImpl(const char* function, const char* file, int line);

// Sets the process-wide break switch and answers its previous value.
bool SetAssertNoBreak(bool noBreak);

namespace detail
{
template <typename T>
std::string AssertValueText(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace detail

} // namespace mivo

#define KERBO_ASSERT(cond) ((cond) ? (void)0 : ::mivo::AssertFailImpl(#cond, __func__, __FILE__, __LINE__))

// Reports unless left >= right.
#define KERBO_ASSERT_GE(left, right)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        const auto& kerboLeft_ = (left);                                                                               \
        const auto& kerboRight_ = (right);                                                                             \
        if (!(kerboLeft_ >= kerboRight_))                                                                              \
            ::mivo::AssertCompareFailImpl(::mivo::detail::AssertValueText(kerboLeft_).c_str(),                         \
                                          ::mivo::detail::AssertValueText(kerboRight_).c_str(),                        \
                                          "value GREATER THAN or EQUAL", "<", #left, #right, __func__, __FILE__,       \
                                          __LINE__);                                                                   \
    } while (0)
