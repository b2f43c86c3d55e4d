#pragma once
// Diagnostic messages: the unit that the asynchronous log writer queues and
// writes. A message names its kind and number, carries the posting thread,
// date and time, and a list of typed parameters; a message element turns it
// into text by alternating literal segments and parameters.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

enum TMsgDiagKindType : std::int32_t
{
    mdkUnknown = 0,
    mdkError = 1,
    mdkInfo = 2,
    mdkWarning = 3,
    mdkDebug = 4,
};

enum TMsgSeverityType : std::int32_t
{
    msvUndefined = 0,
    msvHigh = 1,
    msvLow = 2,
    msvNormal = 3,
};

enum TMsgParamType : std::uint8_t
{
    mptNone = 0,
    mptChar = 1,
    mptText = 2,
    mptDouble = 3,
    mptInt32 = 4,
    mptInt16 = 5,
    mptUInt32 = 6,
    mptUInt16 = 7,
    mptUInt8 = 8,
    mptInt64 = 9,
    mptUInt64 = 10,
    mptBool = 11,
};

// One parameter: 32 bytes of value and its type. A text of at most 31 bytes
// lives in the value bytes themselves (zero-padded, the last byte always
// zero); a longer one in a heap block whose address the value bytes hold.
struct MsgParamSlot
{
    alignas(8) unsigned char value[32];
    TMsgParamType type;
    bool onHeap; // tells a heap text from an inline one, whatever its bytes
};

struct MsgParamNode
{
    MsgParamSlot slot;
    MsgParamNode* next;
};

// One message. Owns its heap texts and overflow nodes. Parameters are
// numbered in the order added: 0 and 1 sit inline, 2 on in the overflow list.
class CMsgDiagRecord
{
public:
    static constexpr std::uint32_t kMaxNumber = (1u << 24) - 1;

    CMsgDiagRecord(TMsgDiagKindType kind, std::uint32_t number);
    CMsgDiagRecord(const CMsgDiagRecord& other);
    CMsgDiagRecord(CMsgDiagRecord&& other) noexcept;
    CMsgDiagRecord& operator=(const CMsgDiagRecord& other);
    CMsgDiagRecord& operator=(CMsgDiagRecord&& other) noexcept;
    ~CMsgDiagRecord();

    static CMsgDiagRecord MakeError(std::uint32_t number) { return {mdkError, number}; }
    static CMsgDiagRecord MakeInfo(std::uint32_t number) { return {mdkInfo, number}; }
    static CMsgDiagRecord MakeWarning(std::uint32_t number) { return {mdkWarning, number}; }
    static CMsgDiagRecord MakeDebug(std::uint32_t number) { return {mdkDebug, number}; }

    void AddParam(char value);
    void AddParam(const char* text);
    void AddParam(const char* text, std::size_t length);
    void AddParam(double value);
    void AddParam(std::int32_t value);
    void AddParam(std::int16_t value);
    void AddParam(std::uint32_t value);
    void AddParam(std::uint16_t value);
    void AddParam(std::uint8_t value);
    void AddParam(long value);
    void AddParam(unsigned long value);
    void AddParam(long long value) { AddParam(static_cast<long>(value)); }
    void AddParam(unsigned long long value) { AddParam(static_cast<unsigned long>(value)); }
    void AddParam(bool value);

    // mptNone for a parameter that does not exist.
    TMsgParamType GetParamType(unsigned number) const;

    // Copy the value in the asked type's width; false (out untouched) when
    // the parameter does not exist. The stored type is not compared.
    bool GetParam(unsigned number, char& out) const;
    bool GetParam(unsigned number, double& out) const;
    bool GetParam(unsigned number, std::int32_t& out) const;
    bool GetParam(unsigned number, std::int16_t& out) const;
    bool GetParam(unsigned number, std::uint32_t& out) const;
    bool GetParam(unsigned number, std::uint16_t& out) const;
    bool GetParam(unsigned number, std::uint8_t& out) const;
    bool GetParam(unsigned number, long& out) const;
    bool GetParam(unsigned number, unsigned long& out) const;
    bool GetParam(unsigned number, bool& out) const;
    // The text's address: the slot itself or its heap block. Valid while the
    // record lives and is not changed.
    bool GetTextParam(unsigned number, const char*& out) const;

    TMsgDiagKindType GetKind() const { return static_cast<TMsgDiagKindType>(message_ >> 24); }
    std::uint32_t GetNumber() const { return message_ & kMaxNumber; }
    unsigned GetInlineCount() const { return counts_ & 0xFFFFu; }
    unsigned GetOverflowCount() const { return counts_ >> 16; }
    unsigned GetParamCount() const { return GetInlineCount() + GetOverflowCount(); }

    // Stamped by the writer when the message is posted.
    std::uint32_t GetThread() const { return thread_; }
    std::uint32_t GetDateWord() const { return date_; }
    std::uint32_t GetTimeWord() const { return time_; }
    void SetThread(std::uint32_t thread) { thread_ = thread; }
    void SetDateWord(std::uint32_t date) { date_ = date; }
    void SetTimeWord(std::uint32_t time) { time_ = time; }

    // day (bits 0-7), month (8-15), year (16-27), day of week 0=Sunday (28-31)
    static std::uint32_t PackDate(unsigned day, unsigned month, unsigned year, unsigned dayOfWeek);
    // milliseconds (bits 0-9), seconds (10-15), minutes (16-23), hours (24-31)
    static std::uint32_t PackTime(unsigned hours, unsigned minutes, unsigned seconds, unsigned millis);

private:
    MsgParamSlot& NextSlot();
    const MsgParamSlot* FindSlot(unsigned number) const;
    void Clear();
    void CopyFrom(const CMsgDiagRecord& other);

    template <typename T>
    void AddValue(TMsgParamType type, T value);
    template <typename T>
    bool GetValue(unsigned number, T& out) const;

    std::uint32_t thread_ = 0;
    std::uint32_t date_ = 0;
    std::uint32_t time_ = 0;
    std::uint32_t counts_ = 0;
    std::uint32_t message_ = 0;
    MsgParamNode* overflow_ = nullptr;
    MsgParamSlot inline_[2];
};

// Writes parameter number as its type prescribes (a double switches the
// stream to fixed-point notation). A missing parameter writes nothing.
// Answers false, writing nothing, for an unknown type code.
bool WriteMsgParam(std::ostream& out, const CMsgDiagRecord& record, unsigned number);

// A message template. Each segment is a literal text and the number plus one
// of the parameter printed after it (0: none). A message fits the element
// only when it carries exactly paramCount parameters.
class CMsgDiagElem
{
public:
    using Segments = std::vector<std::pair<std::string, std::uint16_t>>;

    CMsgDiagElem(std::uint64_t number, TMsgDiagKindType kind, TMsgSeverityType severity, std::string name,
                 Segments segments);
    virtual ~CMsgDiagElem();

    std::uint64_t number;
    TMsgDiagKindType kind;
    TMsgSeverityType severity;
    std::string name;
    std::size_t paramCount;
    Segments segments;
    std::string description;
};

class CErrMsgDiagElem : public CMsgDiagElem
{
public:
    using CMsgDiagElem::CMsgDiagElem;
    ~CErrMsgDiagElem() override;
};

class CInfoMsgDiagElem : public CMsgDiagElem
{
public:
    using CMsgDiagElem::CMsgDiagElem;
    ~CInfoMsgDiagElem() override;
};

class CWarningMsgDiagElem : public CMsgDiagElem
{
public:
    using CMsgDiagElem::CMsgDiagElem;
    ~CWarningMsgDiagElem() override;
};

class CDebugMsgDiagElem : public CMsgDiagElem
{
public:
    using CMsgDiagElem::CMsgDiagElem;
    ~CDebugMsgDiagElem() override;
};

// The writer's four elements, built from one segment list: error and
// warning (severity High), information (Normal), all number 1 named
// "General"; debug number 0 with no segments and severity Undefined.
class CMsgDiagScheme
{
public:
    explicit CMsgDiagScheme(const CMsgDiagElem::Segments& segments);

    // Kind 2, 3 and 4 select their elements; every other value the error one.
    const CMsgDiagElem& GetElem(std::int32_t kind) const;

private:
    CErrMsgDiagElem error_;
    CInfoMsgDiagElem info_;
    CWarningMsgDiagElem warning_;
    CDebugMsgDiagElem debug_;
};

// Names of kinds and severities; values outside the tables give the name of
// value 0. The reverse lookups match names exactly and give 0 otherwise.
const char* GetMsgDiagKindName(std::int32_t kind);
const char* GetMsgSeverityName(std::int32_t severity);
TMsgDiagKindType GetMsgDiagKindByName(const std::string& name);
TMsgSeverityType GetMsgSeverityByName(const std::string& name);

// Mask bit 1 lets Low through, bit 2 Normal, bit 3 High; Undefined never passes.
bool PassesSeverity(std::int32_t severity, std::uint32_t mask);
