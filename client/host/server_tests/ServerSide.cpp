/*
 * Holds a test fixture as an ordinary object, started in the constructor and reached through
 * forwarding calls.
 */
#include "ServerSide.h"

#include "ServerFixture.h"

namespace tarvel_e2e
{

struct Server::Impl : vanmoortest::ServerFixture
{
    Impl() : ServerFixture("tarvel")
    {
        AddUser(501, "q");
        AddLogin(501, "admin", "pw-admin");
        StartServer();
    }
    // GoogleTest declares this pure virtual, so Impl could not be instantiated without a body.
    void TestBody() override {}

    using ServerFixture::Logs;
    using ServerFixture::PasswordSettings;
    using ServerFixture::port;
};

Server::Server() : impl_(std::make_unique<Impl>())
{
}

// Defaulted here because unique_ptr can delete Impl only where the type is complete.
Server::~Server() = default;

int Server::Port() const
{
    return impl_->port;
}

std::string Server::ClientSettings()
{
    return impl_->PasswordSettings();
}

std::string Server::Logs() const
{
    return impl_->Logs();
}

} // namespace tarvel_e2e
