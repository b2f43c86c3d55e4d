// parlink: the one connection of a client process to the administration
// server. The client program initialises it (MA_Init or MA_Init2), connects
// (MA_Connect) and disconnects; any thread of the process then sends alerts
// and waits for replies through it.
//
// Results: 1 for success and 0 for failure unless said otherwise. Every
// call that needs the connection object answers 0 (or false, or the text
// "TcpClient not implemented") when there is none.
//
// Threads: every call may be made from any thread. MA_Init, MA_Init2 and
// MA_Destroy replace or end the connection object; calls already under way
// on other threads finish on the object they started with. The received-
// alert and status callbacks run on the connection thread: they must not
// wait for a reply of this connection (the thread that would deliver it is
// the one running them).
//
// Connection status, as the status callback receives it: 1 (bit 0 set)
// when the server accepted the connection (its handshake result byte 0);
// on a refusal the result byte with bit 0 cleared (2: the user already has
// a connection to this port, 8 and 254: the server failed); the reason code
// of the server's disconnect notice; 0 when the connection closed.
#pragma once

#include <cstdint>

class CAlert;

#if defined(__GNUC__)
#define PARLINK_API __attribute__((visibility("default")))
#else
#define PARLINK_API
#endif

extern "C"
{
    // Receives every alert that is not the reply of a waiting MA_SendRecv:
    // data and size are the whole alert, valid only during the call, unless
    // the callback keeps them (MA_KeepRecived).
    typedef void (*MA_RECIVED_CALLBACK)(void* data, std::int32_t size);
    // Receives every change of the connection status (see above).
    typedef void (*MA_STATUS_CALLBACK)(std::int32_t status);
    // Called by MA_SendRecv with (argument, false) after every second without a
    // reply: true waits on, false gives the request up. Called with
    // (argument, true) once the wait has ended, result ignored.
    typedef bool (*MA_WAIT_CALLBACK)(void* argument, bool done);
}

// MA_Init's record, passed by value.
struct PARLINK_API MA_InitStructure
{
    // Path of the client's settings file: [Connect] Address, Port and
    // auth-name, and the crypto provider settings.
    char szIniPath[260];
    // 1033 English or 1049 Russian: the language of the library's texts.
    std::int32_t nLanguage;
    MA_RECIVED_CALLBACK pfnRecived;
    MA_STATUS_CALLBACK pfnStatus;

    // Empty path, language 1049, no callbacks.
    MA_InitStructure();
    MA_InitStructure(const MA_InitStructure& other) = default;
    MA_InitStructure& operator=(const MA_InitStructure& other);
    MA_InitStructure& operator=(MA_InitStructure&& other);
};

// MA_Init2's record: the server's address comes from the record, not the
// settings file.
struct PARLINK_API MA_InitStructure2
{
    char szIniPath[260];
    std::int32_t nLanguage;
    MA_RECIVED_CALLBACK pfnRecived;
    MA_STATUS_CALLBACK pfnStatus;
    // Host name or numeric address of the server.
    char szServerAddress[260];
    std::uint16_t nServerPort;
    // Authentication name handed to the security provider.
    char szAuthName[260];

    // Empty texts, language 1049, port 0, no callbacks.
    MA_InitStructure2();
    MA_InitStructure2(const MA_InitStructure2& other) = default;
    MA_InitStructure2& operator=(const MA_InitStructure2& other);
    MA_InitStructure2& operator=(MA_InitStructure2&& other);
};

// What MA_GetConnectionInfo answers.
struct MA_ConnectionInfo
{
    std::int32_t nFamily;     // address family of the connected socket
    char szLocalAddress[128]; // numeric local address
    std::uint16_t nLocalPort;
    char szServerAddress[1024]; // the configured server address
    std::uint16_t nServerPort;
};

extern "C"
{
    // Creates the connection object from the settings file (replacing any
    // previous one); 0 when the path is empty (the previous object stays).
    PARLINK_API int MA_Init(MA_InitStructure init);
    // Creates the connection object from the record; the path may be empty.
    PARLINK_API int MA_Init2(MA_InitStructure2* init);
    // Ends the connection object; its reply buffers are freed with it, but
    // for those kept (MA_KeepRdata).
    PARLINK_API int MA_Destroy();
    // Connects and logs on; returns once the server accepted (1) or the
    // connection failed or was refused (0; MA_GetError tells why).
    PARLINK_API int MA_Connect(const char* userName, const char* password);
    // Asks the connection to close; it closes within about 100 ms.
    PARLINK_API int MA_DisConnect();
    PARLINK_API int MA_SetConnectionStatus(MA_STATUS_CALLBACK callback);
    PARLINK_API int MA_SetRecived(MA_RECIVED_CALLBACK callback);
    // The last error of the connection, in its language. The text stays valid
    // on the calling thread until its next MA_GetError.
    PARLINK_API const char* MA_GetError();
    // Sends an alert that awaits no reply; an answer, if any, reaches the
    // received-alert callback. 0 when the connection is not established:
    // nothing is sent before the server accepted the connection.
    PARLINK_API int MA_SendAlert(const void* data, std::int32_t size);
    // Sends a request alert and waits up to timeout milliseconds, in one-second
    // slices, for the reply with its request number. On 1, *reply points to a
    // buffer of *replySize bytes that belongs to the library until
    // MA_FreeRdata; on 0 they are null and 0. A request that is not an alert
    // throws CAlertException.
    PARLINK_API int MA_SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize,
                                std::int32_t timeout);
    // Gives back a reply buffer of MA_SendRecv; other pointers are ignored.
    // Always 0.
    PARLINK_API int MA_FreeRdata(void* reply);
    // Kept blocks: a receiver that hands a received alert or a reply on
    // (to another thread, past a modal loop) keeps the library's own block
    // instead of copying it. A kept block is the receiver's: the same bytes
    // at the same address, unchanged, valid until it is given back with
    // MA_FreeKept, whatever becomes of the connection object meanwhile
    // (MA_Destroy, a new MA_Init or MA_Init2); the library frees none
    // before, but those never given back when it is unloaded.
    //
    // Keeps the alert the received-alert callback was handed (data as it
    // was given), called from within that callback: 1. Any other pointer,
    // a call outside the callback, and an alert kept already: 0, nothing
    // changed.
    PARLINK_API int MA_KeepRecived(void* data);
    // Keeps a reply buffer of MA_SendRecv not given back yet: 1; it is then
    // given back with MA_FreeKept (MA_FreeRdata ignores it from now on). A
    // buffer given back already, or of a connection object that was
    // replaced (its buffers went with it), and any other pointer: 0,
    // nothing changed.
    PARLINK_API int MA_KeepRdata(void* reply);
    // Gives a kept block back: 1. A block given back already and any other
    // pointer (null among them): 0, nothing changed.
    PARLINK_API int MA_FreeKept(void* data);
    // Sets the process-wide wait callback of MA_SendRecv and its argument
    // (null switches it off); answers the callback.
    PARLINK_API std::intptr_t G_SetCallbackAddr(void* argument, MA_WAIT_CALLBACK callback);
    // Reads the wait callback and its argument back; either pointer may be null.
    PARLINK_API void G_GetCallbackData(void** argument, MA_WAIT_CALLBACK* callback);
    PARLINK_API MA_ConnectionInfo MA_GetConnectionInfo();
}

// MA_SendRecv of the alert's bytes with a time-out of 60000 ms; on success
// the alert holds the reply, readable from its first field.
PARLINK_API bool MA_CAlertSendRecv(CAlert& alert);
