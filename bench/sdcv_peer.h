// sdcv, the console dictionary, as a benchmark's peer: the benchmark's dictionary converted
// to the StarDict format sdcv reads, and sdcv run on a list of words.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/interleaved.h"

extern char** environ;

namespace sdcv_peer {

// Writes <folder>/<name>.ifo, .idx and .dict from the dictionary's own two files: the
// headword index (66-byte records: the key, 60 characters; the entry's 1-based position in
// the text file, 32 bits; the end of its headword, 16 bits) and the text file (one entry a
// line). Each entry becomes a StarDict word (its key) with the entry's line as plain text,
// in StarDict's order (letters compared without regard to case, then by bytes).
inline bool convert(const std::filesystem::path& index, const std::filesystem::path& text,
                    const std::filesystem::path& folder, const std::string& name) {
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string hw = slurp(index), dat = slurp(text);
    struct Word {
        std::string word;
        std::string_view definition;
    };
    std::vector<Word> words;
    for (size_t at = 0; at + 66 <= hw.size(); at += 66) {
        std::string key = hw.substr(at, 60);
        key.erase(key.find_last_not_of(' ') + 1);
        int32_t offset = 0;
        std::memcpy(&offset, hw.data() + at + 60, 4);
        if (offset < 1 || size_t(offset) > dat.size()) return false;
        std::string_view line = std::string_view(dat).substr(size_t(offset) - 1);
        line = line.substr(0, line.find_first_of("\r\n"));
        words.push_back({key, line});
    }
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        const int c = ::strcasecmp(a.word.c_str(), b.word.c_str());
        return c != 0 ? c < 0 : a.word < b.word;
    });
    std::string idx, dict;
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) idx.push_back(char((v >> shift) & 0xff));
    };
    for (const Word& w : words) {
        idx += w.word;
        idx.push_back('\0');
        put32(uint32_t(dict.size()));
        put32(uint32_t(w.definition.size()));
        dict += w.definition;
    }
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".idx"), std::ios::binary) << idx;
    std::ofstream(folder / (name + ".dict"), std::ios::binary) << dict;
    std::ofstream(folder / (name + ".ifo"), std::ios::binary)
        << "StarDict's dict ifo file\nversion=2.4.2\nbookname=" << name << "\nwordcount=" << words.size()
        << "\nidxfilesize=" << idx.size() << "\nsametypesequence=m\n";
    return true;
}

// sdcv as its users time it: one process that looks up the words given as its arguments,
// exactly (no fuzzy search), writes what it finds to its output (here /dev/null) and ends
// (`sdcv -n -e -x -0 -1`); its CPU time is the system's account of the ended process
// (wait4). A run without words loads the dictionaries and ends: what a run with words costs
// beyond it is the look-ups'.
class Sdcv {
  public:
    explicit Sdcv(const std::filesystem::path& folder) : dir_(folder.string()) {}

    // Runs sdcv once on `words`; false when it could not run or failed. `cpu` is its user and
    // system seconds; `output`, when given, receives what it wrote.
    bool run(const std::vector<std::string>& words, double& cpu, std::string* output = nullptr) const {
        int out[2] = {-1, -1};
        if (output && ::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (output)
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Its cache files go beside the dictionary, not into the user's folders.
        const std::string home = "HOME=" + dir_, cache = "XDG_CACHE_HOME=" + dir_;
        std::vector<char*> env = {const_cast<char*>(home.c_str()), const_cast<char*>(cache.c_str()), nullptr};
        std::vector<char*> argv;
        for (const char* a : {"sdcv", "-n", "-e", "-x", "-0", "-1", "-2"})
            argv.push_back(const_cast<char*>(a));
        argv.push_back(const_cast<char*>(dir_.c_str()));
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "sdcv", &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (output) {
            ::close(out[1]);
            output->clear();
            char buffer[65536];
            ssize_t got;
            while (pid > 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0)
                output->append(buffer, size_t(got));
            ::close(out[0]);
        }
        return pid > 0 && wait_for_program(pid, cpu);
    }

  private:
    std::string dir_;
};

}  // namespace sdcv_peer
