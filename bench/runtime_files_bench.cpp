// The run time's file side against plain C++ doing the same work on the same file: a 1 MB
// profile file (every key read by name, and the whole file parsed after a change) and a
// 4 MB text file read with Line Input.
//
// A profile read maps its path and looks once at the file (a stat) so that changes made
// from outside are seen; the parsed file itself is cached. The like-for-like peer of a
// read is therefore a stat plus a lookup in a map parsed once; a peer that skips the stat
// is shown too, as the floor, but it would serve a file changed from outside stale.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <unordered_map>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/interleaved.h"
#include "bench/smoke.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"

namespace {

// A folder of its own, removed when the benchmark ends.
struct ScratchFolder {
    std::string dir = "/tmp/tolvar-bench-" + std::to_string(getpid());
    ScratchFolder() { std::filesystem::create_directories(dir); }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::string scratch(const std::string& name) {
    static ScratchFolder folder;
    return folder.dir + "/" + name;
}

struct ProfileFixture {
    std::string linux_path;
    std::string windows_path;
    std::vector<std::pair<std::string, std::string>> keys;  // section, key

    ProfileFixture() {
        linux_path = scratch("Settings.ini");
        std::ofstream out(linux_path, std::ios::binary);
        size_t bytes = 0;
        for (int s = 0; bytes < (1u << 20); ++s) {
            std::string section = "Section " + std::to_string(s);
            std::string header = "[" + section + "]\r\n";
            out << header;
            bytes += header.size();
            for (int k = 0; k < 25; ++k) {
                std::string key = "KEY_" + std::to_string(k);
                std::string line = key + "=\"value of " + section + " key " + std::to_string(k) + "\"\r\n";
                out << line;
                bytes += line.size();
                keys.emplace_back(section, key);
            }
        }
        // The code names the file in Windows form and in another letter case.
        windows_path = rt::windows_form(linux_path);
        for (char& c : windows_path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
};

ProfileFixture& profile_fixture() {
    static ProfileFixture f;
    return f;
}

struct TextFixture {
    std::string linux_path;
    std::string windows_path;
    TextFixture() {
        linux_path = scratch("chap1.inf");
        std::ofstream out(linux_path, std::ios::binary);
        size_t bytes = 0;
        for (int i = 0; bytes < (4u << 20); ++i) {
            std::string line =
                "Line " + std::to_string(i) + " of the article text, " + std::string(i % 90, 'x') + "\r\n";
            out << line;
            bytes += line.size();
        }
        windows_path = rt::windows_form(linux_path);
    }
};

TextFixture& text_fixture() {
    static TextFixture f;
    return f;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The plain parse: every "key=value" line under its "[section]", names without regard
// to case, the value as written (quotes kept: the peer does not unquote).
std::unordered_map<std::string, std::string> plain_parse(const std::string& path) {
    std::unordered_map<std::string, std::string> values;
    std::ifstream in(path, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            section = lower(line.substr(1, line.find(']') - 1));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        values.emplace(section + '\0' + lower(line.substr(0, eq)), line.substr(eq + 1));
    }
    return values;
}

// Every key of the file read by name, one pass per side per iteration, in turns. Ours:
// GetPrivateProfileString on the Windows-form path (path mapped, one stat, lookup in the cached parse).
// "plain_stat_lookup_ms": one stat of the Linux path and a lookup in a map parsed once.
// "plain_lookup_only_ms": the lookup alone.
void ProfileRead_EveryKeyByName_VsPlainStatAndLookup(benchmark::State& state) {
    auto& f = profile_fixture();
    const auto plain = plain_parse(f.linux_path);
    char buffer[128];
    GetPrivateProfileStringA("Section 0", "KEY_0", "", buffer, sizeof buffer, f.windows_path.c_str());
    size_t total = 0;
    const InterleavedTimes t = run_interleaved(
        state, {{"GetPrivateProfileString",
                 [&] {
                     for (const auto& [section, key] : f.keys)
                         total += GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                                           sizeof buffer, f.windows_path.c_str());
                     return true;
                 }},
                {"the plain stat and lookup",
                 [&] {
                     for (const auto& [section, key] : f.keys) {
                         struct stat st;
                         if (::stat(f.linux_path.c_str(), &st) != 0) return false;
                         auto it = plain.find(lower(section) + '\0' + lower(key));
                         if (it != plain.end()) total += it->second.size();
                     }
                     return true;
                 }},
                {"the plain lookup", [&] {
                     for (const auto& [section, key] : f.keys) {
                         auto it = plain.find(lower(section) + '\0' + lower(key));
                         if (it != plain.end()) total += it->second.size();
                     }
                     return true;
                 }}});
    benchmark::DoNotOptimize(total);
    if (t.runs == 0) return;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.keys.size()));
    state.counters["plain_stat_lookup_ms"] = t.median_ms(1);
    state.counters["plain_lookup_only_ms"] = t.median_ms(2);
    t.report_ratio(state, "ours_vs_plain_stat_lookup", 0, 1);
    t.report_ratio(state, "ours_vs_plain_lookup_only", 0, 2);
}
BENCHMARK(ProfileRead_EveryKeyByName_VsPlainStatAndLookup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(40));

// The whole file parsed, the sides in turns. Ours: one GetPrivateProfileString after the
// file's time has changed (so the cache is not used: read, parse, lookup). "plain_parse_ms":
// std::ifstream line by line into a map of every key.
void ProfileParse_WholeFileAfterAChange_VsIfstreamIntoMap(benchmark::State& state) {
    auto& f = profile_fixture();
    char buffer[128];
    size_t total = 0;
    int64_t stamp = 1000000000;
    const InterleavedTimes t =
        run_interleaved(state, {{"GetPrivateProfileString after a change",
                                 [&] {
                                     const timespec times[2] = {{stamp, 0}, {stamp, 0}};
                                     ++stamp;
                                     ::utimensat(AT_FDCWD, f.linux_path.c_str(), times, 0);
                                     total += GetPrivateProfileStringA("Section 0", "KEY_0", "", buffer,
                                                                       sizeof buffer, f.windows_path.c_str());
                                     return true;
                                 }},
                                {"the ifstream parse", [&] {
                                     total += plain_parse(f.linux_path).size();
                                     return true;
                                 }}});
    benchmark::DoNotOptimize(total);
    if (t.runs == 0) return;
    state.counters["plain_parse_ms"] = t.median_ms(1);
    t.report_ratio(state, "ours_vs_plain_parse", 0, 1);
}
BENCHMARK(ProfileParse_WholeFileAfterAChange_VsIfstreamIntoMap)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_iterations(40));

void TextFile_Baseline_IfstreamGetline(benchmark::State& state) {
    auto& f = text_fixture();
    for (auto _ : state) {
        std::ifstream in(f.linux_path, std::ios::binary);
        std::string line;
        size_t total = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            total += line.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * std::filesystem::file_size(f.linux_path)));
}
BENCHMARK(TextFile_Baseline_IfstreamGetline)->Unit(benchmark::kMillisecond);

void TextFile_LineInput(benchmark::State& state) {
    auto& f = text_fixture();
    std::string line;
    for (auto _ : state) {
        rt::Open(f.windows_path, rt::OpenMode::Input, 1);
        size_t total = 0;
        while (!rt::Eof(1)) {
            rt::LineInput(1, line);
            total += line.size();
        }
        rt::Close(1);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * std::filesystem::file_size(f.linux_path)));
}
BENCHMARK(TextFile_LineInput)->Unit(benchmark::kMillisecond);

}  // namespace
