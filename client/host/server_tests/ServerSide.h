// hestor on the test cluster for the program's end-to-end tests, behind a
// face of its own: the server fixture's database headers and the window
// model's types cannot meet in one file.
#pragma once

#include <memory>
#include <string>

namespace tarvel_e2e
{

class Server
{
public:
    // hestor with the main database module on a database of its own, with
    // the first administrator "admin" (password "pw-admin"); a failed start
    // fails the running test.
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int Port() const;
    // A client settings file that logs on by password.
    std::string ClientSettings();
    std::string Logs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tarvel_e2e
