#include "search/file_scanner.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "search/search_state.h"

namespace {

constexpr int64_t kBlock = 4096;

// The block scan shared by both finders. Every block overlaps the one before by the
// longest text, so a text straddling two blocks is found whole in the second; the last
// block runs to the file's last byte. A text of a block's length or more gets a block
// that holds it with room to move on.
int32_t scan_file(std::string_view path, const std::vector<std::string_view>& texts, int32_t& start) {
    if (start < 1) start = 1;
    std::string linux_path;
    try {
        linux_path = rt::map_path(path);
    } catch (const rt::Error&) {
        return 0;
    }
    std::ifstream in(linux_path, std::ios::binary | std::ios::ate);
    if (!in) return 0;
    const int64_t file_length = static_cast<int64_t>(in.tellg());
    const int64_t text_length = static_cast<int64_t>(texts.front().size());
    if (file_length < 1 || file_length < text_length || texts.front().empty()) return 0;
    int64_t overlap = 0;
    for (std::string_view t : texts) overlap = std::max<int64_t>(overlap, static_cast<int64_t>(t.size()));
    int64_t block_size = std::max(kBlock, 2 * overlap + 1);
    block_size = std::min(block_size, file_length);
    if (start > file_length) return 0;

    std::string buffer;
    int64_t start_pos = start;
    for (;;) {
        const int64_t block_length = std::min(block_size, file_length - start_pos + 1);
        buffer.assign(static_cast<size_t>(block_length), ' ');
        in.seekg(start_pos - 1);
        in.read(buffer.data(), block_length);
        buffer.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        in.clear();
        for (std::string_view t : texts) {
            if (t.empty()) continue;
            int32_t found = rt::InStr(1, buffer, t, rt::vbTextCompare);
            if (found > 0) return static_cast<int32_t>(start_pos + found - 1);
        }
        if (start_pos + block_length > file_length) return 0;
        start_pos = start_pos + block_length - overlap;
    }
}

}  // namespace

int32_t FIND_IN_FILE(std::string_view path, std::string_view text, int32_t& start) {
    return scan_file(path, {text}, start);
}

int32_t FIND_TERMS_IN_FILE(std::string_view path, std::string_view text, int32_t& start) {
    return scan_file(path, {text, SearchPhrase2, SearchPhrase3}, start);
}
