// The dictionaries of a book: a headword index (66-byte records sorted by key) and a text
// of one entry a line, in the data folder's "diction" folder, and the windows' background
// pictures in the program folder.
//
// Source: diction/<set>.txt, one entry a line (UTF-8; "#" lines and empty lines skipped):
//   <hw>HEADWORD</hw>DEFINITION   an entry whose headword is printed in bold
//   =HEADWORD=REST                an entry shown whole: "HEADWORD" + "REST", listed as HEADWORD
// The key of an entry is its headword without mark-up codes, trimmed and lower-cased.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bookc {

struct DictionaryEntry {
    std::string key;   // search key (Windows-1252, lower case, at most 60 characters)
    std::string line;  // the entry's line of the text file (Windows-1252)
    int tag_end = 0;   // 1-based position of the first character after the headword
};

struct DictionarySet {
    std::string name;  // "maindict", "nat_hist"
    std::vector<DictionaryEntry> entries;
};

// One source line as an entry (the line already in Windows-1252); throws on a bad line.
DictionaryEntry dictionary_entry(const std::string& line);

// Reads diction/<set>.txt files of a source folder.
std::vector<DictionarySet> load_dictionaries(const std::filesystem::path& source);

// The index and text of a set: entries sorted by key in ordinal order.
struct DictionaryFiles {
    std::string index, text;
};
DictionaryFiles dictionary_files(std::vector<DictionaryEntry> entries);

// Writes <data>/diction/<set>.hw and .dat for every set, and <program>/<set>.bmp when
// `pictures` is set.
void write_dictionaries(const std::vector<DictionarySet>& sets, const std::filesystem::path& program,
                        const std::filesystem::path& data, bool pictures);

// A generated main dictionary of `count` headwords; every 50th entry is about 4 KB long.
DictionarySet synthetic_dictionary(int count);

}  // namespace bookc
