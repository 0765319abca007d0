// "SyncCrystal" under load: quelvar-server (SQLite) next to a minimal cpp-httplib +
// SQLite server doing the same update, both driven by wrk at 8 and 50 connections in
// the same run. Each repetition is one wrk run; the summary prints the medians of
// five and the throughput ratio.
//   bench_ServerSyncBench [--seconds N] [google benchmark flags]
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kAccounts = 1000;
// Used both as wrk's run length and as the time reported for an iteration. main may change it, and
// does so before the first run.
int wrkSeconds = 3;

// A pid of -1 means there is nothing to stop, and port 0 means that no port has been read yet.
struct Process {
    pid_t pid = -1;
    std::uint16_t port = 0;
};

// Starts a program and waits for it to write its port to portFile, looking up to 3000 times with
// 10 ms pauses, about 30 seconds. The port is still 0 if none appeared. portFile must not exist
// beforehand, or an old port would be taken for the new one.
Process Spawn(std::vector<std::string> args, const fs::path& portFile) {
    Process p;
    p.pid = fork();
    if (p.pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers or
        // flushing the stdio buffers it copied from the parent.
        _exit(127);
    }
    for (int i = 0; i < 3000 && p.port == 0; ++i) {
        std::ifstream in(portFile);
        int port = 0;
        if (in >> port) p.port = static_cast<std::uint16_t>(port);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return p;
}

// Waits until the process has really ended, so its files are no longer in use afterwards. The
// guard makes a second call do nothing and keeps -1 away from kill, where it would address every
// process the user may signal.
void Stop(Process& p) {
    if (p.pid <= 0) return;
    kill(p.pid, SIGTERM);
    waitpid(p.pid, nullptr, 0);
    p.pid = -1;
}

// A non-empty error means the run failed and its figures are not to be used.
struct WrkResult {
    double requestsPerSecond = 0, p50Ms = 0, p99Ms = 0;
    std::string error;
};

// Turns wrk's units into milliseconds: 850 us becomes 0.85 and 1.2 s becomes 1200. A value already
// in ms falls through unchanged.
double ToMs(double value, const std::string& unit) {
    if (unit == "us") return value / 1000;
    if (unit == "s") return value * 1000;
    if (unit == "m") return value * 60000;
    return value;
}

// The number (and its unit letters) that follows `label` in wrk's report.
std::optional<std::pair<double, std::string>> NumberAfter(const std::string& text, const std::string& label) {
    // For the label "Requests/sec:" and the text "Requests/sec:  1234.50" ending in a newline,
    // this gives 1234.5 and an empty unit; "1.23ms" after a percentile label gives 1.23 and "ms".
    // A missing label, or one not followed by a digit or dot, gives no value.
    std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    std::size_t pos = text.find_first_not_of(' ', at + label.size());
    std::size_t end = text.find_first_not_of("0123456789.", pos);
    if (pos == std::string::npos || end == pos) return std::nullopt;
    std::size_t unitEnd = text.find_first_of(" \n", end);
    return std::make_pair(std::stod(text.substr(pos, end - pos)), text.substr(end, unitEnd - end));
}

WrkResult RunWrk(std::uint16_t port, int connections, const fs::path& script, const fs::path& accounts) {
    // wrk refuses more threads than connections, hence the minimum; 8 and 50 connections both get
    // 4 threads. What follows "--" in the command reaches the script's init as args[1], and 2>&1
    // brings wrk's own error messages into the captured text.
    int threads = std::min(connections, 4);
    std::string cmd = "wrk -t" + std::to_string(threads) + " -c" + std::to_string(connections) + " -d" +
                      std::to_string(wrkSeconds) + "s --latency -s " + script.string() + " http://127.0.0.1:" +
                      std::to_string(port) + "/ -- " + accounts.string() + " 2>&1";
    WrkResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        r.error = "cannot run wrk";
        return r;
    }
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    if (auto v = NumberAfter(out, "Requests/sec:")) r.requestsPerSecond = v->first;
    // The leading newline and spaces tie the label to the start of a line in the latency
    // distribution that --latency prints, so a percentage elsewhere in the report does not match.
    if (auto v = NumberAfter(out, "\n     50%")) r.p50Ms = ToMs(v->first, v->second);
    if (auto v = NumberAfter(out, "\n     99%")) r.p99Ms = ToMs(v->first, v->second);
    // A figure that was not found stays 0, so the zero test also catches a wrk that did not start
    // or printed no report. Only HTTP statuses are seen here: a refusal sent with status 200
    // counts as a normal reply.
    if (out.find("Non-2xx") != std::string::npos || r.requestsPerSecond == 0) r.error = "wrk reported: " + out;
    return r;
}

// The name is also the key into results and has to match the names listed in main's summary. The
// benchmarks keep a pointer to the Target, so it must live until they have run.
struct Target {
    std::string name;
    Process process;
};

// Server name, then connection count, then one entry per successful repetition. SyncCrystal fills
// it and main's summary reads it.
std::map<std::string, std::map<int, std::vector<WrkResult>>> results;
fs::path script, accountsFile;

void SyncCrystal(benchmark::State& state, Target* target) {
    int connections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        WrkResult r = RunWrk(target->process.port, connections, script, accountsFile);
        if (!r.error.empty()) {
            // SkipWithError does not leave a range-based loop by itself. The break also keeps the
            // failed run out of results, and so out of the medians.
            state.SkipWithError(r.error.c_str());
            break;
        }
        // Reports the nominal length of the run, leaving out the time wrk takes to start and to
        // print. The figures of interest are the counters.
        state.SetIterationTime(wrkSeconds);
        state.counters["req_per_s"] = r.requestsPerSecond;
        state.counters["p50_ms"] = r.p50Ms;
        state.counters["p99_ms"] = r.p99Ms;
        results[target->name][connections].push_back(r);
    }
}

// Sorts its own copy and takes the middle element: index 2 of five. An even count gives the upper
// of the two middle values, and an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// wrk runs init once in each of its threads, so each holds its own list of accounts. The pattern
// expects one "uuid secret" pair per line, the format main writes to accountsFile.
const char* kScript = R"lua(-- One SyncCrystal of a random account per request.
local accounts = {}
function init(args)
  for line in io.lines(args[1]) do
    local uuid, secret = line:match("(%S+) (%S+)")
    accounts[#accounts + 1] = {uuid, secret}
  end
end
function request()
  local a = accounts[math.random(#accounts)]
  local body = "uuid=" .. a[1] .. "&crystal=" .. math.random(0, 1000000) .. "&secret=" .. a[2]
  return wrk.format("POST", "/SyncCrystal", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
)lua";

}  // namespace

int main(int argc, char** argv) {
    // Stops one argument early so that argv[i + 1] exists. Text that is not a number becomes 0 and
    // is raised to 1 second.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds") wrkSeconds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
        std::cerr << "bench_ServerSyncBench needs wrk (apt-get install wrk)\n";
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "quelvar-sync-bench.XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why pattern is a writable string. The
    // new, empty folder also guarantees Spawn that no port file is there yet.
    fs::path folder = mkdtemp(pattern.data());
    script = folder / "sync.lua";
    accountsFile = folder / "accounts.txt";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before wrk opens it.
    std::ofstream(script) << kScript;

    // Port 0 lets the system choose a free port, which comes back through the port file. The
    // binary paths are macros that the build has to define.
    Target ours{"quelvar-server", Spawn({QUELVAR_SERVER_BINARY, "--port", "0", "--port-file",
                                         (folder / "ours.port").string(), "--database",
                                         (folder / "ours.sqlite").string(), "--log", (folder / "ours.log").string()},
                                        folder / "ours.port")};
    Target baseline{"httplib+sqlite", Spawn({BASELINE_SERVER_BINARY, (folder / "baseline.sqlite").string(),
                                             (folder / "baseline.port").string(), std::to_string(kAccounts)},
                                            folder / "baseline.port")};
    if (ours.process.port == 0 || baseline.process.port == 0) {
        std::cerr << "a server did not start\n";
        return 1;
    }
    // Accounts on our server (the baseline made uuids 1..kAccounts itself). The script
    // sends each account's real secret; the baseline ignores the extra field.
    {
        // Leaving this block closes out, which writes the last accounts to disk before the wrk
        // runs read the file.
        httplib::Client client("127.0.0.1", ours.process.port);
        std::ofstream out(accountsFile);
        for (int i = 0; i < kAccounts; ++i) {
            auto r = client.Post("/CheckIdentify",
                                 "id=bench-" + std::to_string(i) + "&platform=DEVICE&name=Player" + std::to_string(i),
                                 "application/x-www-form-urlencoded");
            if (!r || r->status != 200) {
                std::cerr << "sign-in failed\n";
                return 1;
            }
            auto j = nlohmann::json::parse(r->body);
            out << j["playerData"]["uuid"].get<long long>() << " " << j["secret"].get<std::string>() << "\n";
        }
        // One checked request: the benchmark measures accepted updates, not refusals.
        std::ifstream in(accountsFile);
        std::string uuid, secret;
        in >> uuid >> secret;
        auto r = client.Post("/SyncCrystal", "uuid=" + uuid + "&crystal=5&secret=" + secret,
                             "application/x-www-form-urlencoded");
        // Compares the body and not just the status, since RunWrk would not notice a refusal that
        // arrives with status 200.
        if (!r || r->body != R"({"ErrorCode":0})") {
            std::cerr << "SyncCrystal was not accepted\n";
            return 1;
        }
    }

    // Both servers run back to back at one load before the next load starts. That makes four
    // benchmarks of five wrk runs each, about a minute in all at 3 seconds a run.
    for (int connections : {8, 50}) {
        for (Target* t : {&baseline, &ours}) {
            benchmark::RegisterBenchmark(("SyncCrystal/" + t->name).c_str(), SyncCrystal, t)
                ->Arg(connections)
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both servers have to be gone before the folder with their databases is removed below.
    Stop(ours.process);
    Stop(baseline.process);

    // The word "five" is fixed text and has to follow the Repetitions(5) above.
    std::printf("\nSyncCrystal, medians of %s runs of %d s each:\n", "five", wrkSeconds);
    std::printf("%-16s %5s %12s %9s %9s\n", "server", "conns", "req/s", "p50 ms", "p99 ms");
    for (int connections : {8, 50}) {
        double base = 0;
        // The baseline comes first because its median is the divisor for the other row: 12000
        // against 10000 requests per second prints 1.20x. A benchmark that was filtered out or
        // failed leaves no runs and prints zeros, and a base of 0 suppresses the ratio.
        for (const char* name : {"httplib+sqlite", "quelvar-server"}) {
            auto& runs = results[name][connections];
            std::vector<double> rps, p50, p99;
            for (auto& r : runs) {
                rps.push_back(r.requestsPerSecond);
                p50.push_back(r.p50Ms);
                p99.push_back(r.p99Ms);
            }
            double median = Median(rps);
            if (std::string(name) == "httplib+sqlite") base = median;
            std::printf("%-16s %5d %12.0f %9.2f %9.2f", name, connections, median, Median(p50), Median(p99));
            if (std::string(name) == "quelvar-server" && base > 0) std::printf("   %.2fx the baseline", median / base);
            std::printf("\n");
        }
    }
    fs::remove_all(folder);
    return 0;
}
