// Driver for fuzz targets built without libFuzzer: replays every file of a seed
// folder, then a bounded run of inputs derived from the seeds by simple mutations.
//   <target> <seed folder> [rounds, 1000 unless given] [seconds: the derived inputs stop then]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> seeds;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(argv[1])) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) seeds.push_back({});
    long rounds = argc > 2 ? std::atol(argv[2]) : 1000;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0;
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    // The derived inputs follow one fixed sequence, so a run that stops early ran a prefix of it.
    const auto start = std::chrono::steady_clock::now();
    const auto out_of_time = [&] {
        return seconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds;
    };
    std::mt19937 rng(12345);
    long i = 0;
    for (; i < rounds && !out_of_time(); ++i) {
        std::vector<uint8_t> d = seeds[rng() % seeds.size()];
        int edits = 1 + rng() % 8;
        for (int k = 0; k < edits; ++k) {
            switch (rng() % 4) {
                case 0:
                    if (!d.empty()) d[rng() % d.size()] = static_cast<uint8_t>(rng());
                    break;
                case 1: {
                    // One order of draws, so that every compiler derives the same inputs.
                    const auto byte = static_cast<uint8_t>(rng());
                    const size_t at = d.empty() ? 0 : rng() % d.size();
                    d.insert(d.begin() + at, byte);
                    break;
                }
                case 2:
                    if (!d.empty()) d.resize(rng() % d.size());
                    break;
                default: {
                    static const char* tokens[] = {"\r\n", "\"", ",", "=", "[", "]", "\\", "#", "\0"};
                    const char* t = tokens[rng() % 9];
                    d.insert(d.begin() + (d.empty() ? 0 : rng() % d.size()), t,
                             t + std::max<size_t>(1, std::char_traits<char>::length(t)));
                }
            }
        }
        LLVMFuzzerTestOneInput(d.data(), d.size());
    }
    std::printf("%zu seeds and %ld generated inputs ran\n", seeds.size(), i);
    return 0;
}
