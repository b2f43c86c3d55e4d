/*
 * Checks that claimed ports are distinct and that a second process cannot lock their claim files
 * while this one runs.
 */
#include "TestPorts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

namespace
{

// Whether some other process could take the claim on a port now.
bool ClaimableElsewhere(int port)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        const std::string path = "/tmp/hestor-test-ports/" + std::to_string(port);
        // Opening the file anew makes the child compete for the lock; the descriptor inherited
        // through fork shares the parent's lock and would prove nothing.
        const int fd = ::open(path.c_str(), O_RDWR);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TestPorts, AClaimedPortIsNeitherHandedOutAgainNorClaimableByAnotherProcess)
{
    std::set<int> ports;
    for (int i = 0; i < 20; ++i)
    {
        const int port = hestor_testing::ClaimFreePort();
        EXPECT_GT(port, 0);
        EXPECT_TRUE(ports.insert(port).second) << port;
        EXPECT_FALSE(ClaimableElsewhere(port)) << port;
    }
}

} // namespace
