#pragma once

// Ports for the servers that tests start.
//
// A port only probed free can be taken by another test process before the
// server binds it: ctest runs many test processes at once, and a server's
// start (spawn, database log-on, then bind) leaves seconds between probe and
// bind. So a port handed out here is also claimed for the whole life of the
// calling process, with a lock on a file named after it in a directory that
// every test process of the machine shares. Claims end by themselves when
// the process ends, however it ends.

namespace hestor_testing
{

// A TCP port that nothing listens on now and that no other test process
// holds a claim on; it stays claimed by this process until it exits.
// Throws std::runtime_error when no port is left.
int ClaimFreePort();

} // namespace hestor_testing
