// A list of messages collected by the consistency checks that build the
// engine's fixed tables; every check runs, and at the end the builder
// raises the whole list at once as one exception of this type.
#pragma once

#include <list>
#include <string>

class CErrors
{
public:
    using const_iterator = std::list<std::string>::const_iterator;

    CErrors() = default;
    // Empty when the message is empty.
    explicit CErrors(const std::string& message);

    bool IsErrorOccurred() const { return !m_errors.empty(); }
    const_iterator GetListErrorsBegin() const { return m_errors.begin(); }
    const_iterator GetListErrorsEnd() const { return m_errors.end(); }
    // Every message followed by a line feed.
    std::string Message() const;
    // Message() to the standard error stream.
    void WriteInLog() const;

    // Appends unless empty.
    CErrors& operator+=(const std::string& message);
    void AddError(const std::string& message);
    // Appends copies of all of other's messages; all or nothing.
    CErrors& operator+=(const CErrors& other);

    // Returns when the list is empty; otherwise throws a copy of it.
    static void ThrowExceptionIfErrorsOccurred(const CErrors& errors);

private:
    std::list<std::string> m_errors;
};
