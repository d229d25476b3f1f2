// The book model and its readable source.
//
// Source folder layout (all text UTF-8; the compiler converts to Windows-1252):
//   book.txt       product title, program file name, chapters and their sections,
//                  help topics
//   media.txt      the pictures, sounds and videos to draw, one per line
//   articles/*.txt one page each: header lines "key: value", a blank line, the body
// The full description is samples/book-src/README.md.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dictionary.h"

namespace bookc {

struct Element {
    std::string file;         // picture, "<name>.tbl" or "<name>.cht"
    std::string media;        // sound or video file, "0" for none
    std::string caption;      // ArticleMarkup, no double quotes
    std::string index_title;  // title of the element in the title index, empty for none
};

struct Article {
    std::string title;  // as shown, Windows-1252
    int chapter = 0, section = 0, page = 0;
    std::string layout = "a";  // the header's layout field; "e" without text keeps one empty line
    std::vector<Element> elements;
    std::vector<std::string> related;
    std::vector<std::string> lines;  // body lines, ArticleMarkup
    std::string origin;              // source file, for messages
};

struct Section {
    std::string name, attribute = "0";
};

struct Chapter {
    std::string name, attribute = "0";
    std::vector<Section> sections;
};

struct HelpTopic {
    int context = 0;
    std::string title;
    std::vector<std::string> lines;  // paragraph lines; an empty line separates paragraphs
};

// One file to draw: its place below the data folder ("pics\saturn.jpg") and the
// generator line that describes it ("planet 320x240 #d8b878 rings").
struct MediaSpec {
    std::string name;
    std::string generator;
};

struct Book {
    std::string product_title;
    std::string program_file = "tolvar99.exe";
    std::vector<Chapter> chapters;
    std::vector<Article> articles;
    std::vector<HelpTopic> help;
    std::vector<MediaSpec> media;
    // Positions on the world map (page title -> x, y in pixels of maplwmap.jpg).
    std::map<std::string, std::pair<int, int>> map_positions;
    // The dictionaries (diction/<set>.txt).
    std::vector<DictionarySet> dictionaries;
    // The source folder (its "updates" folder holds the program folder's update files).
    std::filesystem::path source;

    std::string program_base() const;  // program file name without its extension
};

// Reads a source folder. Throws std::runtime_error with the file and line on errors.
Book load_book(const std::filesystem::path& source);

// Expands the source's link shorthand: "[[Title]]" becomes "\JTitle\j" and
// "[[text|Title]]" becomes "\Jtext\KTitle\k\j".
std::string expand_links(const std::string& line);

// The link targets of a marked-up line: the hidden target, or else the link text
// without codes.
std::vector<std::string> link_targets(const std::string& line);

// True for link words the viewer takes without looking up a title: the navigation words, the
// two command links, web addresses and texts too long to be a title.
bool link_opens_no_title(const std::string& target);
// A link's words without an opening bracket or quote and closing punctuation, as the viewer
// looks them up.
std::string strip_link_punctuation(std::string target);

// A book of `count` generated articles for benchmarks; `pictures_in_five` of every five pages
// (the first of them by default) show a picture.
Book synthetic_book(int count, int pictures_in_five = 1);

}  // namespace bookc
