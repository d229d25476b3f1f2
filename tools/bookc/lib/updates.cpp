#include "updates.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "files.h"
#include "text1252.h"

namespace fs = std::filesystem;

namespace bookc {

void write_update_files(const fs::path& folder, const std::map<std::string, int>& topic_of_title,
                        const fs::path& program) {
    if (!fs::exists(folder)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::istringstream in(read_file(f));
        std::string line, name, title;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (trim(line).empty()) break;
            size_t colon = line.find(':');
            std::string key = colon == std::string::npos ? "" : trim(line.substr(0, colon));
            std::string value = colon == std::string::npos ? "" : trim(line.substr(colon + 1));
            if (key == "file")
                name = value;
            else if (key == "update-of")
                title = value;
            else
                throw std::runtime_error(f.string() + ": expected \"file:\" or \"update-of:\"");
        }
        std::string body;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            body += utf8_to_1252(line, f.string()) + "\r\n";
        }
        if (!title.empty()) {
            auto it = topic_of_title.find(utf8_to_1252(title, f.string()));
            if (it == topic_of_title.end() || it->second < 0)
                throw std::runtime_error(f.string() + ": no page titled " + title);
            name = std::to_string(it->second) + ".i98";
        }
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
            throw std::runtime_error(f.string() + ": no file name");
        write_file(program / name, body);
    }
}

}  // namespace bookc
