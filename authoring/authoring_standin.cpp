// STAND-IN until the authoring kit's first share lands (replaced by its page-text store, its
// file store and its page element file writer): SAVE_PAGE_TEXT ends the edit without writing
// the chapter file; the writer keeps the topics the page display hides.
#include "authoring/authoring_standin.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/paths.h"
#include "shell/shell_state.h"
#include "viewer/page_text.h"

void chapter_form::SAVE_PAGE_TEXT() {
    TextEditing = 0;
}

namespace authoring {

namespace {

std::string real(const std::string& path) {
    try {
        return rt::map_path(path);
    } catch (...) {
        return {};
    }
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::optional<std::string> read_whole(const std::string& path) {
    std::ifstream in(real(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

bool replace_whole(const std::string& path, const std::string& text, const std::string& temp) {
    const std::string target = real(path), tmp = real(temp);
    if (target.empty() || tmp.empty()) return false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    rt::detail::forget_path(target);
    return !ec;
}

bool write_element_file(const std::string& element_file_name, CountLine form,
                        const std::vector<ElementLine>& elements, const std::vector<std::string>& topics) {
    const std::string path = DataDir + "\\data\\" + element_file_name;
    std::string text;
    if (form == CountLine::Always || !elements.empty()) text += std::to_string(elements.size()) + "\r\n";
    for (const ElementLine& e : elements) text += e.file + "," + e.type + ",\"" + e.caption + "\"\r\n";
    for (const std::string& t : topics) text += "#" + t + "\r\n";
    // The page display leaves some topics out of its list ("football"); they stay.
    if (auto old = read_whole(path)) {
        for (const std::string& line : split_lines(*old)) {
            if (line.size() > 1 && line[0] == '#') {
                std::string low;
                for (char c : line.substr(1))
                    low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                while (!low.empty() && low.back() == ' ') low.pop_back();
                while (!low.empty() && low.front() == ' ') low.erase(low.begin());
                if (low == "football") text += line + "\r\n";
            }
        }
    }
    return replace_whole(path, text, path + ".tmp");
}

}  // namespace authoring
