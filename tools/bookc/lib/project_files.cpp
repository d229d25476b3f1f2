#include "project_files.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "files.h"
#include "text1252.h"

namespace fs = std::filesystem;

namespace bookc {

void write_project_files(const fs::path& source, const std::string& product_title, const fs::path& program) {
    for (const char* folder : {"projects", "tours"}) {
        const fs::path from = source / folder;
        fs::create_directories(program / folder);
        if (!fs::exists(from)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(from))
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::istringstream in(read_file(f));
            std::string line, name;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (trim(line).empty()) break;
                const size_t colon = line.find(':');
                if (colon == std::string::npos || trim(line.substr(0, colon)) != "file")
                    throw std::runtime_error(f.string() + ": expected \"file:\"");
                name = trim(line.substr(colon + 1));
            }
            if (name.empty()) throw std::runtime_error(f.string() + ": no \"file:\" line");
            std::string body;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                body += (line == "[product]" ? "[" + product_title + "]" : utf8_to_1252(line, f.string())) +
                        "\r\n";
            }
            write_file(program / folder / name, body);
        }
    }
}

}  // namespace bookc
