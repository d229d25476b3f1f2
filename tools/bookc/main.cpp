// bookc: compiles a book source folder into the system's content files.
//   bookc <source dir> <output dir>
//   bookc --synthetic <N> <output dir> [--pictures-in-five <K>]
//                                       K of every five pages with a picture (default 1)
//   bookc --dictionary <N> <data dir>   a generated main dictionary of N headwords alone,
//                                       written to <data dir>/diction
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "lib/book.h"
#include "lib/compile.h"

int main(int argc, char** argv) {
    try {
        std::string first = argc > 1 ? argv[1] : "";
        if ((argc == 4 || (argc == 6 && std::string(argv[4]) == "--pictures-in-five")) &&
            first == "--synthetic") {
            int n = std::stoi(argv[2]);
            const int pictures = argc == 6 ? std::stoi(argv[5]) : 1;
            bookc::CompileSummary s = bookc::compile_book(bookc::synthetic_book(n, pictures), argv[3]);
            std::printf("bookc: %d synthetic articles, %d titles\n", s.articles, s.topics);
            return 0;
        }
        if (argc == 4 && first == "--dictionary") {
            int n = std::stoi(argv[2]);
            if (n < 1 || n > 2000000)
                throw std::runtime_error("a synthetic dictionary has 1 to 2000000 headwords");
            bookc::write_dictionaries({bookc::synthetic_dictionary(n)}, argv[3], argv[3], false);
            std::printf("bookc: %d synthetic headwords\n", n);
            return 0;
        }
        if (argc != 3 || first.starts_with("-")) {
            std::fprintf(stderr,
                         "usage: bookc <source dir> <output dir>\n       bookc --synthetic <N> <output dir> "
                         "[--pictures-in-five <K>]\n       "
                         "bookc --dictionary <N> <data dir>\n");
            return 2;
        }
        bookc::CompileSummary s = bookc::compile_book(bookc::load_book(argv[1]), argv[2]);
        std::printf("bookc: %d articles, %d titles, %d element files, longest page %ld bytes\n", s.articles,
                    s.topics, s.element_files, s.longest_page);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bookc: %s\n", e.what());
        return 1;
    }
}
