#include "updates.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "files.h"
#include "text1252.h"

namespace fs = std::filesystem;

namespace bookc {

namespace {

// The picture field of an update article's first line: "<title>",<page>,<picture>,...
std::string picture_field(const std::string& body) {
    const std::string line = body.substr(0, body.find("\r\n"));
    size_t at = line.find("\",", 1);
    if (line.empty() || line[0] != '"' || at == std::string::npos) return {};
    at = line.find(',', at + 2);  // past the page field
    if (at == std::string::npos) return {};
    const std::string rest = line.substr(at + 1);
    return trim(rest.substr(0, rest.find(',')));
}

}  // namespace

std::vector<std::string> write_update_files(const fs::path& folder,
                                            const std::map<std::string, int>& topic_of_title,
                                            const fs::path& program) {
    std::vector<std::string> pictures;
    if (!fs::exists(folder)) return pictures;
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
        if (title.empty()) {
            const std::string picture = picture_field(body);
            if (!picture.empty() && picture != "0") pictures.push_back(picture);
        }
    }
    return pictures;
}

}  // namespace bookc
