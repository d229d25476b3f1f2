// Synthetic books for benchmarks: many generated pages in the same formats as the
// sample book, with links, related topics and a few shared pictures.
#include <random>
#include <stdexcept>
#include <utility>

#include "book.h"

namespace bookc {
namespace {

const char* const kWords[] = {"river",   "mountain", "orbit",   "melody", "granite", "comet",
                              "harmony", "valley",   "crystal", "tide",   "nebula",  "rhythm",
                              "glacier", "planet",   "sonata",  "basalt", "delta",   "quasar",
                              "chorus",  "canyon",   "aurora",  "fugue",  "magma",   "meteor"};
constexpr int kPagesPerSection = 100;
constexpr int kSectionsPerChapter = 50;

// Titles differ in their first four letters, so that their page element file names,
// which keep only eight characters of the title, differ too.
std::string synthetic_title(int n) {
    std::string title(4, ' ');
    for (int k = 3, v = n; k >= 0; --k, v /= 26) title[size_t(k)] = static_cast<char>('a' + v % 26);
    title[0] = static_cast<char>(title[0] - 32);
    title.append(" ").append(kWords[n % 24]).append(" ").append(std::to_string(n));
    return title;
}

}  // namespace

Book synthetic_book(int count, int pictures_in_five) {
    if (count < 1 || count > 99000) throw std::runtime_error("a synthetic book has 1 to 99000 articles");
    if (pictures_in_five < 0 || pictures_in_five > 5)
        throw std::runtime_error("a synthetic book has pictures on 0 to 5 of every five pages");
    Book book;
    book.product_title = "Tolvar Synthetic Encyclopedia";
    book.program_file = "tolvar99.exe";
    int sections = (count + kPagesPerSection - 1) / kPagesPerSection;
    int chapters = (sections + kSectionsPerChapter - 1) / kSectionsPerChapter;
    for (int c = 0; c < chapters; ++c) {
        Chapter ch{"Synthetic Chapter " + std::to_string(c + 1), "0", {}};
        for (int s = 0; s < kSectionsPerChapter && c * kSectionsPerChapter + s < sections; ++s)
            ch.sections.push_back(
                {"Synthetic Section " + std::to_string(c * kSectionsPerChapter + s + 1), "0"});
        book.chapters.push_back(ch);
    }
    book.media = {{"pics\\synth1.jpg", "planet 320x240 #c09060 rings"},
                  {"pics\\synth2.bmp", "mountain 320x240"},
                  {"sounds\\synth.wav", "tones C4:150 E4:150 G4:300"},
                  {"movies\\startupi.avi", "title 160x120 fps=10 seconds=2 text=SYNTHETIC"}};
    book.help = {{0, "Contents", {"Synthetic book for benchmarks."}}};
    book.dictionaries.push_back(synthetic_dictionary(count));

    std::mt19937 rng(1998);
    book.articles.reserve(count);
    for (int n = 0; n < count; ++n) {
        Article a;
        a.title = synthetic_title(n);
        int section = n / kPagesPerSection;
        a.chapter = section / kSectionsPerChapter + 1;
        a.section = section % kSectionsPerChapter + 1;
        a.page = n % kPagesPerSection + 1;
        a.origin = "synthetic article " + std::to_string(n);
        a.lines.push_back("\\HOverview\\h");
        for (int p = 0; p < 6; ++p) {
            std::string line;
            for (int w = 0; w < 14; ++w) {
                if (w) line += ' ';
                if (w == 7 && p % 2 == 0)
                    line.append("\\J").append(synthetic_title(static_cast<int>(rng() % count))).append("\\j");
                else
                    line += kWords[rng() % 24];
            }
            line += '.';
            a.lines.push_back(std::move(line));
            a.lines.emplace_back();
        }
        a.lines.pop_back();
        // Words of a few hundred articles each, for searches that meet in some of them.
        a.lines.push_back("");
        a.lines.push_back("lex" + std::to_string(n % 97) + " mix" + std::to_string(n % 89) + " nod" +
                          std::to_string(n % 83) + " oak" + std::to_string(n % 79) + ".");
        if (n % 5 < pictures_in_five)
            a.elements.push_back({n % 10 ? "synth2.bmp" : "synth1.jpg", n % 20 == 0 ? "synth.wav" : "0",
                                  "A picture of \\B" + a.title + "\\b", ""});
        if (n % 3 == 0) {
            a.related.push_back(synthetic_title((n + 1) % count));
            a.related.push_back(synthetic_title((n + 7) % count));
        }
        book.articles.push_back(std::move(a));
    }
    return book;
}

}  // namespace bookc
