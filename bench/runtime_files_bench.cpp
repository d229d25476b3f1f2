// The run time's file side against a plain std::ifstream loop over the same file:
// a 1 MB profile file read key by key, and a 4 MB text file read with Line Input.
// Each profile read maps its path and looks once at the file (a stat) so that changes
// made from outside are seen; the parsed file itself is cached, so that look is most of
// the cost of a read. That look is a system call with a path walk (about 2 us of CPU
// here, about as much as the whole read), so no read that checks the disk can come
// near the plain loop; dropping the check would serve a file changed from outside
// stale, and inotify misses writes through mappings, remote file systems and renames
// of the folders above.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

void ProfileFile_Baseline_IfstreamLoop(benchmark::State& state) {
    auto& f = profile_fixture();
    for (auto _ : state) {
        std::ifstream in(f.linux_path, std::ios::binary);
        std::string line, section;
        size_t total = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '[') {
                section = line.substr(1, line.find(']') - 1);
                continue;
            }
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string value = line.substr(eq + 1);
            total += value.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.keys.size()));
}
BENCHMARK(ProfileFile_Baseline_IfstreamLoop)->Unit(benchmark::kMillisecond);

void ProfileFile_GetPrivateProfileString_KeyByKey(benchmark::State& state) {
    auto& f = profile_fixture();
    char buffer[128];
    for (auto _ : state) {
        size_t total = 0;
        for (const auto& [section, key] : f.keys)
            total += GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                              f.windows_path.c_str());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.keys.size()));
}
BENCHMARK(ProfileFile_GetPrivateProfileString_KeyByKey)->Unit(benchmark::kMillisecond);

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
