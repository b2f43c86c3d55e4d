// SHA-256 of a large release file: the server's file hash text (the file
// read whole, then hashed) against the system's sha256sum on the same file,
// and the hash alone over bytes in memory.
//
// The file is made in a private temporary folder when the program starts
// and removed when it ends; its size in MiB comes from
// HESTOR_BENCH_SHA256_MB (default 1024).
#include "FileWalker.h"
#include "Sha256.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Three benchmarks report throughput as iterations times bytes hashed. The two file-based ones
// share one generated file through File(), so they hash identical bytes; the third uses a buffer
// of its own. The external program is started once per iteration, so its figure includes process
// start and exit as well as hashing.
extern char** environ;

namespace
{
std::size_t FileMiB()
{
    // Unset, non-numeric, zero and negative values all end in the default, since strtol gives 0
    // for text without a leading number.
    const char* text = std::getenv("HESTOR_BENCH_SHA256_MB");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? static_cast<std::size_t>(value) : 1024;
}

class LargeFile
{
public:
    LargeFile()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "bench_sha256_XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so the folder's name may be
        // copied only after this call.
        if (::mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_folder = folder;
        m_path = folder + "/release.bin";
        // MiB to bytes: 1024 << 20 is 1073741824.
        m_size = FileMiB() << 20;

        std::vector<char> chunk(1 << 20);
        // The fixed seed gives the same file contents on each run, so results can be compared.
        std::mt19937_64 random(20240501);
        for (std::size_t i = 0; i + 8 <= chunk.size(); i += 8)
        {
            const std::uint64_t value = random();
            std::copy_n(reinterpret_cast<const char*>(&value), 8, chunk.data() + i);
        }
        std::ofstream out(m_path, std::ios::binary);
        for (std::size_t written = 0; written < m_size; written += chunk.size())
        {
            // The flips add up because the chunk is never refilled. With chunks of 1048576 bytes,
            // the first three writes flip bytes 0, 729 and 461.
            chunk[written % 997] ^= 0x5A; // no two chunks alike
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
        if (!out)
            throw std::runtime_error("cannot write " + m_path);
    }
    ~LargeFile()
    {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    const std::string& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    std::string m_folder;
    std::string m_path;
    std::size_t m_size = 0;
};

const LargeFile& File()
{
    // Built on the first call and destroyed at normal program exit. Callers fetch it before their
    // timed loop, so writing the file is not measured.
    static const LargeFile file;
    return file;
}

void BM_GetFileHash(benchmark::State& state)
{
    const LargeFile& file = File();
    for (auto _ : state)
    {
        std::string hash = Library::FileWalk::GetFileHash(file.path());
        if (hash.size() != Library::FileWalk::FILE_HASH_TEXT_SIZE)
            state.SkipWithError("no hash");
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_GetFileHash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Sha256sum(benchmark::State& state)
{
    const LargeFile& file = File();
    // argv needs writable char pointers, hence these strings instead of literals.
    std::string program = "sha256sum";
    std::string path = file.path();
    for (auto _ : state)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {program.data(), path.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "sha256sum", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The order matters: after a failed spawn pid is not a valid child, and waitpid with 0
        // would wait for any child in the process group.
        if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("sha256sum failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
// Real time is needed here because the hashing runs in a child, whose CPU time is not this
// process's own.
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The hash alone, over 64 MiB already in memory.
void BM_Sha256InMemory(benchmark::State& state)
{
    std::vector<std::uint8_t> data(64u << 20, 0xA5);
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    for (auto _ : state)
    {
        sha256_hash(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    // The label shows which kind of processor support the run had, as speeds differ between
    // machines.
    state.SetLabel(sha256_detail::HaveShaInstructions() ? "SHA instructions" : "portable");
}
BENCHMARK(BM_Sha256InMemory)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
