// sdcv, the console dictionary, as a benchmark's peer: the benchmark's dictionary converted
// to the StarDict format sdcv reads, and one sdcv kept running that looks words up as they
// are sent to it, exactly (no fuzzy search), answering in JSON. Its output goes to a
// pseudo-terminal, so that it writes each answer at once. The CPU time it spent is read
// from the system's account of the process.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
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

// One sdcv process on the dictionaries of a folder.
class Sdcv {
  public:
    static constexpr std::string_view kPrompt = "Enter word or phrase: ";

    explicit Sdcv(const std::filesystem::path& folder) {
        int to_child[2];
        if (::pipe2(to_child, O_CLOEXEC) != 0) return;
        int pty_child = -1;
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&pty_, &pty_child, nullptr, &raw, nullptr) != 0) return;
        ::fcntl(pty_, F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, pty_child, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string dir = folder.string();
        // Its cache files go beside the dictionary, not into the user's folders.
        const std::string home = "HOME=" + dir, cache = "XDG_CACHE_HOME=" + dir;
        std::vector<char*> env = {const_cast<char*>(home.c_str()), const_cast<char*>(cache.c_str()), nullptr};
        const char* argv[] = {"sdcv", "-e", "-j", "-0", "-1", "-x", "-2", dir.c_str(), nullptr};
        if (posix_spawnp(&pid_, "sdcv", &actions, nullptr, const_cast<char**>(argv), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(to_child[0]);
        ::close(pty_child);
        in_ = to_child[1];
        std::string first;
        if (pid_ > 0 && !read_to_prompt(first)) stop();
    }
    ~Sdcv() { stop(); }
    Sdcv(const Sdcv&) = delete;
    Sdcv& operator=(const Sdcv&) = delete;

    bool running() const { return pid_ > 0; }
    // Looks `word` up; `answer` is sdcv's JSON line ("[]" when nothing was found).
    bool look_up(std::string_view word, std::string& answer) {
        if (pid_ <= 0) return false;
        std::string line(word);
        line.push_back('\n');
        if (::write(in_, line.data(), line.size()) != ssize_t(line.size())) return false;
        std::string out;
        if (!read_to_prompt(out)) return false;
        // The output is the word echoed, the JSON line and the next prompt.
        const size_t json = out.find("\n[");
        if (json == std::string::npos) return false;
        answer = out.substr(json + 1, out.size() - kPrompt.size() - json - 2);
        return true;
    }
    // CPU seconds sdcv has used so far, from the scheduler's account (nanoseconds).
    double cpu_seconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        double ns = 0;
        in >> ns;
        return ns * 1e-9;
    }

  private:
    bool read_to_prompt(std::string& out) {
        char buffer[65536];
        while (!std::string_view(out).ends_with(kPrompt)) {
            const ssize_t got = ::read(pty_, buffer, sizeof buffer);
            if (got <= 0) return false;
            out.append(buffer, size_t(got));
        }
        return true;
    }
    void stop() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        if (pty_ >= 0) ::close(pty_);
        pty_ = -1;
    }
    pid_t pid_ = -1;
    int in_ = -1;
    int pty_ = -1;
};

}  // namespace sdcv_peer
