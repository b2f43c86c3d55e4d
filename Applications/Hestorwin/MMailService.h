// The mail transport of the two-factor log-on: the outside library
// "libmmail.so" from the program folder and its one call MMLSend_Ex3, with
// the account of [mail].
//
// Ownership: the object owns the loaded library and frees it once in its
// destructor. It can be moved (the source then holds no library and no
// call, so only one object ever frees the library) but not copied.
// Threads: SendMessage may be called from any thread at once; the
// transport itself keeps concurrent messages apart. The object must outlive
// every caller (the server core keeps it while listeners live).
#pragma once

#include "Win32Linux.h"

#include <cstdint>
#include <string>

class MMailService
{
public:
    // The file the service loads from the program folder.
    static constexpr const char* LibraryName = "libmmail.so";

    // Loads the library; throws std::runtime_error "Unable to load %s" or
    // "Function %s not found in mmail.dll".
    MMailService(const std::string& server, std::uint16_t port, const std::string& user, const std::string& password,
                 const std::string& fromAddress);
    ~MMailService();
    MMailService(MMailService&& other) noexcept;
    MMailService& operator=(MMailService&& other) noexcept;
    MMailService(const MMailService&) = delete;
    MMailService& operator=(const MMailService&) = delete;

    // Loads the named library from the program folder (a full path is taken
    // as it is) in place of the current one and resolves MMLSend_Ex3.
    void LoadDll(const std::string& name);
    // Hands one message to the transport: true, or std::runtime_error with
    // the transport's reason ("MMLSendMsgEx not loaded" without a library).
    bool SendMessage(const std::string& to, const std::string& subject, const std::string& body) const;

    bool IsLoaded() const { return m_send != nullptr; }

private:
    using SendFunction = int (*)(const char*, unsigned short, const char*, const char*, const char*, const char*,
                                 const char*, const char*, const char*, const char*, char*, unsigned int);

    void Free() noexcept;

    HMODULE m_library = nullptr;
    SendFunction m_send = nullptr;
    std::string m_server;
    std::uint16_t m_port = 0;
    std::string m_user;
    std::string m_password;
    std::string m_fromAddress;
};
