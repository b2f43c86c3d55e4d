// The dealer-library command payload as the server's command path runs it,
// beside memcpy of the same bytes into fresh memory and into a buffer kept
// warm (target: encode and decode each within 3 times the memcpy): a list
// of 10,000 classes of 100 codes and one of 1,000,000 codes, each as the
// request of a changing command (read out of the alert the server hands
// over, into the record the handler works on) and as the reply of a getter
// (the record packed into that alert, name and result before it), and the
// reply of a changing command, which answers its request's payload.
//
// Argument 0 runs the path as it was: the payload copied out of the alert
// into a vector, read into a fresh record, written back into the vector and
// copied into the cleared alert. Argument 1 runs the path as it is
// (CommandPayload.h): read in place into the session's kept record, packed
// straight into the alert. Every command gets a fresh alert, made (and
// dropped afterwards) outside the timing as the server makes it; a getter's
// reply also goes into an alert kept from the command before (argument 2),
// which tells the pages of the server's fresh alert from the writing.
//
// The server's own path runs around the module's (decode arguments 2 and
// 3, encode arguments 3 and 4): the request arrives in an envelope, its
// data is read out of it into the alert the module works on, and the
// reply is written into the envelope it is sent in. As it was (2, 3): the
// data copied into a fresh alert and the reply copied back into the
// request's; as it is (3, 4): a small request's data read into the block
// the connection's last reply was written in and a large one's where it
// lies, room left before it for the reply's head, and the reply sent from
// there. A changing command's request is timed as the whole command
// (read, record filled, its payload answered back), its reply being its
// request.
//
// Run interleaved, the ratios taken from the medians:
//   bench_command_payload --benchmark_enable_random_interleaving=true --benchmark_repetitions=9
#include "CommandPayload.h"
#include "PayloadFixtures.h"

#include "Alert.h"
#include "Envelope.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace payload_bench;

// The request of "SetLimitAllowedSecurityByClassesToGlobal".
const TDL_SetLimitAllowedSecurityByClassesToGlobal& ClassesRequest()
{
    static const auto record = []
    {
        TDL_SetLimitAllowedSecurityByClassesToGlobal r{};
        FillClasses(r, r.lsSettings);
        return r;
    }();
    return record;
}

// The reply of a getter of class code lists, as the function layer filled it.
const TDL_StringWithIntAndArrayOfStringToArrayString& ClassesReply()
{
    static const auto record = []
    {
        TDL_StringWithIntAndArrayOfStringToArrayString r{};
        FillClasses(r, r.stringToArrayStrings);
        return r;
    }();
    return record;
}

template <class R>
std::vector<unsigned char> Packed(const R& record)
{
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

const std::vector<unsigned char>& ClassesPayload()
{
    static const auto payload = Packed(ClassesRequest());
    return payload;
}

const std::vector<unsigned char>& ManyCodesPayload()
{
    static const auto payload = Packed(ManyCodes());
    return payload;
}

// The image of an "MDealerAPI" request: the name and the payload.
std::vector<char> RequestImage(const std::string& name, const std::vector<unsigned char>& payload)
{
    CAlert alert;
    alert << name << payload;
    return std::vector<char>(alert.get_data(), alert.get_data() + alert.get_size());
}

// The alert the server hands the module for one command, made as the
// server makes it: a copy of the request's image, read from its first field.
class ServerAlert
{
public:
    explicit ServerAlert(const std::vector<char>& image) : m_image(image) {}
    CAlert& Make()
    {
        m_alert.emplace(m_image.data(), static_cast<unsigned>(m_image.size()));
        return *m_alert;
    }
    void Drop() { m_alert.reset(); }
    // The request written again into the alert of the command before, its
    // storage kept: the server's alert as it would be if the server kept
    // one for the connection's requests.
    CAlert& Refill()
    {
        if (!m_alert)
            return Make();
        std::uint32_t count = 0;
        std::memcpy(&count, m_image.data(), sizeof count);
        m_alert->resize(4);
        m_alert->write(m_image.data() + 4, static_cast<unsigned>(m_image.size() - 4));
        m_alert->set_fields_count(count);
        m_alert->set_begin();
        return *m_alert;
    }

private:
    const std::vector<char>& m_image;
    std::optional<CAlert> m_alert;
};

// The image of the server's request: the envelope around the module's.
std::vector<char> EnvelopeImage(const std::vector<char>& module)
{
    Protocol::Envelope request;
    request.target = "TESSARY";
    request.function = "MDealerAPI";
    request.requestNumber = 7;
    request.data = CAlert(module.data(), static_cast<unsigned>(module.size()));
    CAlert alert;
    Protocol::WriteRequest(alert, request);
    return std::vector<char>(alert.get_data(), alert.get_size() + alert.get_data());
}

// One command through the server's path: the request as the connection
// hands it over (made outside the timing), read, the module's work on its
// data, and the reply written into the request's alert, which is let go
// of once sent (outside the timing). With a home the data is read into
// the connection's kept block and the reply sent from there; without one
// the server's path as it was.
template <class Module>
void ServerCommand(benchmark::State& state, const std::vector<char>& image,
                   const std::shared_ptr<Library::BlockHome>& home, Module module)
{
    std::optional<CAlert> request;
    state.PauseTiming();
    request.emplace(image.data(), static_cast<unsigned>(image.size()));
    state.ResumeTiming();
    Protocol::Envelope envelope;
    if (home)
        Protocol::ReadRequest(*request, envelope, home);
    else
        Protocol::ReadRequest(*request, envelope);
    request->clear();
    module(envelope.data);
    envelope.target = "TESSARY";
    envelope.errorFlag = 1;
    if (home)
        Protocol::WriteReply(*request, envelope);
    else
        Protocol::WriteReply(*request, static_cast<const Protocol::Envelope&>(envelope));
    benchmark::DoNotOptimize(request->get_data());
    benchmark::ClobberMemory();
    state.PauseTiming();
    request.reset();
    state.ResumeTiming();
}

// One command's request read as the path reads it, per iteration.
template <class R>
void Decode(benchmark::State& state, const char* name, const std::vector<unsigned char>& payload)
{
    const std::vector<char> image = RequestImage(name, payload);
    ServerAlert server(image);
    KeptRecord kept;
    if (state.range(0) >= 2)
    {
        const std::vector<char> envelope = EnvelopeImage(image);
        const auto home = state.range(0) == 3 ? std::make_shared<Library::BlockHome>(Protocol::KeptReplyLimit)
                                              : std::shared_ptr<Library::BlockHome>();
        for (auto _ : state)
            ServerCommand(state, envelope, home,
                          [&kept](CAlert& alert)
                          {
                              const AlertRequest request = ReadAlertRequest(alert);
                              CommandPayload command(request.payload, &kept);
                              R& record = command.Record<R>();
                              command.Load(record);
                              benchmark::DoNotOptimize(&record);
                              WriteAlertReply(alert, request, 0, command);
                          });
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        CAlert& alert = server.Make();
        state.ResumeTiming();
        if (state.range(0) == 0)
        {
            std::string command;
            std::vector<unsigned char> bytes;
            alert >> command >> bytes;
            R record{};
            CDealerAPIPayload::LoadDataForMDeallibAPI(record, bytes);
            benchmark::DoNotOptimize(&record);
            benchmark::ClobberMemory();
        }
        else
        {
            const AlertRequest request = ReadAlertRequest(alert);
            CommandPayload command(request.payload, &kept);
            R& record = command.Record<R>();
            command.Load(record);
            benchmark::DoNotOptimize(&record);
            benchmark::ClobberMemory();
        }
        state.PauseTiming();
        server.Drop();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}

// A getter's reply written as the path writes it, per iteration; the
// request carried the firm code only. Argument 2 is the path as it is into
// an alert whose storage was kept from the command before.
template <class R>
void Encode(benchmark::State& state, const char* name, const R& reply)
{
    R request{};
    request.firmCode = reply.firmCode;
    const std::vector<char> image = RequestImage(name, Packed(request));
    ServerAlert server(image);
    if (state.range(0) >= 3)
    {
        const std::vector<char> envelope = EnvelopeImage(image);
        const auto home = state.range(0) == 4 ? std::make_shared<Library::BlockHome>(Protocol::KeptReplyLimit)
                                              : std::shared_ptr<Library::BlockHome>();
        for (auto _ : state)
            ServerCommand(state, envelope, home,
                          [&reply](CAlert& alert)
                          {
                              const AlertRequest got = ReadAlertRequest(alert);
                              CommandPayload command(got.payload, nullptr);
                              command.Reply(reply);
                              WriteAlertReply(alert, got, 0, command);
                          });
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(Packed(reply).size()));
        return;
    }
    const bool keepAlert = state.range(0) == 2;
    for (auto _ : state)
    {
        state.PauseTiming();
        CAlert& alert = keepAlert ? server.Refill() : server.Make();
        state.ResumeTiming();
        if (state.range(0) == 0)
        {
            std::string command;
            std::vector<unsigned char> bytes;
            alert >> command >> bytes;
            CDealerAPIPayload::StoreDataForMDealerAPI(const_cast<R&>(reply), bytes);
            alert.clear();
            alert << command << 0 << bytes;
        }
        else
        {
            const AlertRequest got = ReadAlertRequest(alert);
            CommandPayload command(got.payload, nullptr);
            command.Reply(reply);
            WriteAlertReply(alert, got, 0, command);
        }
        benchmark::DoNotOptimize(alert.get_data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (!keepAlert)
            server.Drop();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(Packed(reply).size()));
}

// A changing command's reply: its request's payload after the name and the
// result.
void Echo(benchmark::State& state, const char* name, const std::vector<unsigned char>& payload)
{
    const std::vector<char> image = RequestImage(name, payload);
    ServerAlert server(image);
    for (auto _ : state)
    {
        state.PauseTiming();
        CAlert& alert = server.Make();
        state.ResumeTiming();
        if (state.range(0) == 0)
        {
            std::string command;
            std::vector<unsigned char> bytes;
            alert >> command >> bytes;
            alert.clear();
            alert << command << 0 << bytes;
        }
        else
        {
            const AlertRequest request = ReadAlertRequest(alert);
            CommandPayload command(request.payload, nullptr);
            WriteAlertReply(alert, request, 0, command);
        }
        benchmark::DoNotOptimize(alert.get_data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        server.Drop();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}

void BM_CommandDecodeClasses(benchmark::State& state)
{
    Decode<TDL_SetLimitAllowedSecurityByClassesToGlobal>(state, "SetLimitAllowedSecurityByClassesToGlobal",
                                                         ClassesPayload());
}
BENCHMARK(BM_CommandDecodeClasses)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_CommandEncodeClasses(benchmark::State& state)
{
    Encode(state, "GetClassToSettleCodeListFromGlobal", ClassesReply());
}
BENCHMARK(BM_CommandEncodeClasses)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_CommandEchoClasses(benchmark::State& state)
{
    Echo(state, "SetLimitAllowedSecurityByClassesToGlobal", ClassesPayload());
}
// A fixed count: the echo now takes microseconds beside the request made
// for it outside the timing, which would otherwise be made without end.
BENCHMARK(BM_CommandEchoClasses)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_CommandDecodeCodes1M(benchmark::State& state)
{
    Decode<TDL_StringAndArray>(state, "SetAllowedPartnersToGlobal", ManyCodesPayload());
}
BENCHMARK(BM_CommandDecodeCodes1M)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_CommandEncodeCodes1M(benchmark::State& state)
{
    Encode(state, "GetAllowedPartnersFromGlobal", ManyCodes());
}
BENCHMARK(BM_CommandEncodeCodes1M)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_CommandEchoCodes1M(benchmark::State& state)
{
    Echo(state, "SetAllowedPartnersToGlobal", ManyCodesPayload());
}
BENCHMARK(BM_CommandEchoCodes1M)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

// Argument 0: memcpy into fresh memory each time; 1: into a buffer kept.
void Memcpy(benchmark::State& state, const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> kept(payload.size());
    for (auto _ : state)
    {
        std::unique_ptr<unsigned char[]> fresh;
        unsigned char* target = kept.data();
        if (state.range(0) == 0)
        {
            fresh.reset(new unsigned char[payload.size()]);
            target = fresh.get();
        }
        std::memcpy(target, payload.data(), payload.size());
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}

void BM_MemcpyClasses(benchmark::State& state)
{
    Memcpy(state, ClassesPayload());
}
BENCHMARK(BM_MemcpyClasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MemcpyCodes1M(benchmark::State& state)
{
    Memcpy(state, ManyCodesPayload());
}
BENCHMARK(BM_MemcpyCodes1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
