// Face names resolved to font files, remembered between runs: fontconfig builds its whole
// font set before it answers a first question, which costs a start more than the answers
// themselves. What it answered is kept in the user's cache folder under a stamp of all it
// depends on; a run whose stamp differs asks fontconfig again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct RememberedFont {
    bool ok = false;
    std::string file;
    int index = 0;
    std::string family;
    bool symbol = false;
    bool synth_bold = false;
    bool synth_italic = false;
    bool operator==(const RememberedFont&) const = default;
};

// A stamp of the font folders: every folder under `roots`, at any depth, with its modification
// time (a font added, removed or replaced changes its folder's), and `extra`.
uint64_t font_tree_stamp(const std::vector<std::string>& roots, std::string_view extra);

// The remembered answers of a file, kept only when the file's stamp is `stamp`. The file is
// the user's alone (0600); the temporaries that runs killed while writing it left beside it
// are removed when it is first read.
class FontNameMemory {
  public:
    // `path` empty: nothing is read or written.
    FontNameMemory(std::string path, uint64_t stamp);
    const RememberedFont* find(const std::string& key) const;
    // Remembers an answer and writes the file again (a key or file name with a tab or a line
    // end is not remembered).
    void add(const std::string& key, const RememberedFont& font);

  private:
    std::string path_;
    uint64_t stamp_;
    std::map<std::string, RememberedFont> fonts_;
};

// The file in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache of rt::home_folder), or ""
// without either. Folders it makes are 0700.
std::string font_names_path();

}  // namespace gdi
