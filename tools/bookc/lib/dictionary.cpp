#include "dictionary.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "bytes.h"
#include "files.h"
#include "image.h"
#include "text1252.h"

namespace bookc {

namespace fs = std::filesystem;

namespace {

// The headword without mark-up codes.
std::string without_codes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The dictionary window's background: as large as the window at 12 twips per pixel (the
// larger of its two sizes), so that it lies under the whole window.
void write_background(const fs::path& file, const std::string& caption, Rgb top, Rgb bottom) {
    const int width = 740, height = 400;
    Image img(width, height);
    img.vertical_gradient(top, bottom);
    img.text(12, 14, caption, 2, Rgb{255, 255, 255});
    write_file(file, encode_bmp8(to_indexed(img)));
}

}  // namespace

DictionaryEntry dictionary_entry(const std::string& line) {
    DictionaryEntry e;
    std::string headword;
    if (line.starts_with("<hw>")) {
        size_t close = line.find("</hw>");
        if (close == std::string::npos) throw std::runtime_error("an entry without \"</hw>\": " + line);
        headword = line.substr(4, close - 4);
        e.line = line;
        e.tag_end = int(close) + 1;
    } else if (line.starts_with("=")) {
        size_t close = line.find('=', 1);
        if (close == std::string::npos)
            throw std::runtime_error("an entry without its closing \"=\": " + line);
        headword = line.substr(1, close - 1);
        e.line = headword + line.substr(close + 1);
        e.tag_end = int(headword.size()) + 1;
    } else {
        throw std::runtime_error("an entry begins with \"<hw>\" or \"=\": " + line);
    }
    e.key = lcase(trim(without_codes(headword))).substr(0, 60);
    if (e.key.empty()) throw std::runtime_error("an entry without a headword: " + line);
    return e;
}

std::vector<DictionarySet> load_dictionaries(const fs::path& source) {
    std::vector<DictionarySet> sets;
    fs::path folder = source / "diction";
    if (!fs::exists(folder)) return sets;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.is_regular_file() && f.path().extension() == ".txt") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        DictionarySet set{f.stem().string(), {}};
        std::ifstream in(f, std::ios::binary);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string where = f.string() + ":" + std::to_string(number);
            try {
                set.entries.push_back(dictionary_entry(utf8_to_1252(line, where)));
            } catch (const std::runtime_error& e) {
                throw std::runtime_error(where + ": " + e.what());
            }
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

DictionaryFiles dictionary_files(std::vector<DictionaryEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.key < b.key; });
    DictionaryFiles out;
    out.index.reserve(entries.size() * 66);
    size_t text_size = 0;
    for (const DictionaryEntry& e : entries) text_size += e.line.size() + 2;
    out.text.reserve(text_size);
    for (const DictionaryEntry& e : entries) {
        const size_t offset = out.text.size() + 1;
        out.text += e.line;
        out.text += "\r\n";
        // The key in 60 characters: cut, or filled out with blanks.
        const size_t key_size = std::min<size_t>(e.key.size(), 60);
        out.index.append(e.key, 0, key_size).append(60 - key_size, ' ');
        put32(out.index, uint32_t(offset));
        put16(out.index, uint16_t(e.tag_end));
    }
    return out;
}

void write_dictionaries(const std::vector<DictionarySet>& sets, const fs::path& program, const fs::path& data,
                        bool pictures) {
    for (const DictionarySet& set : sets) {
        DictionaryFiles files = dictionary_files(set.entries);
        write_file(data / "diction" / (set.name + ".hw"), files.index);
        write_file(data / "diction" / (set.name + ".dat"), files.text);
        if (!pictures) continue;
        if (set.name == "nat_hist")
            write_background(program / (set.name + ".bmp"), "NATURAL HISTORY", Rgb{20, 70, 40},
                             Rgb{5, 25, 15});
        else
            write_background(program / (set.name + ".bmp"), "DICTIONARY", Rgb{30, 40, 110}, Rgb{8, 10, 40});
    }
}

DictionarySet synthetic_dictionary(int count) {
    static const char* syllables[] = {"ka",  "lo",  "mi",  "nu",  "re",  "sa",  "ti",  "vo",  "ze",
                                      "bra", "cle", "dro", "fen", "gul", "har", "jin", "ket", "lum"};
    DictionarySet set{"maindict", {}};
    set.entries.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        std::string word;
        for (int v = n, k = 0; k < 4 || v > 0; ++k, v /= 18) word += syllables[v % 18];
        std::string body = " \\In.\\i \\B1\\b a generated headword number " + std::to_string(n) +
                           ". \\B2\\b \\Icolloq.\\i see \\J" + word + "\\j\\K" + word + "\\k.";
        if (n % 50 == 0)
            while (body.size() < 4000)
                body +=
                    " \\B3\\b \\Iv.tr.\\i a longer sense of the headword, (usu. foll. by \\Iadv.\\i) with "
                    "\\Jcross references\\j\\Kreference\\k and \\Iesp.\\i some more words to wrap.";
        set.entries.push_back(dictionary_entry("<hw>" + word + "</hw>" + body));
    }
    return set;
}

}  // namespace bookc
