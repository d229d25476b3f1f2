#include "compile.h"
#include "title_screen.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "authoring_files.h"
#include "ext_dat.h"
#include "files.h"
#include "generators.h"
#include "project_files.h"
#include "records.h"
#include "search_index.h"
#include "text1252.h"
#include "updates.h"

namespace bookc {
namespace {

namespace fs = std::filesystem;
constexpr const char* kMarker = ".bookc-output";
constexpr const char* kCrLf = "\r\n";

// "table" or "chart" for a page whose text is a table or chart block, else "".
std::string block_kind(const Article& a) {
    for (const std::string& l : a.lines) {
        const std::string_view t = trimmed(l);
        if (t == "[TABLE]") return "table";
        if (t == "[CHART]") return "chart";
    }
    return {};
}

bool is_block_page(const Article& a) {
    return !block_kind(a).empty();
}

std::string extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lcase(name.substr(dot + 1));
}

int16_t element_media_type(const Element& e) {
    std::string m = extension(e.media);
    if (m == "avi") return kMovie;
    if (m == "wav" || m == "mid") return kSound;
    std::string f = extension(e.file);
    if (f == "tbl" || f == "cht") return kChartOrTable;
    return kPicture;
}

// A media item's title in the title index: its own title, ":(" and its number in the page's
// media list, counted from 1; the search list shows the part before ":(" and Go To opens the
// element by the number.
std::string element_index_title(const Element& e, size_t position) {
    return e.index_title + ":(" + std::to_string(position + 1);
}

// Where a referenced file lives below the data folder, or "" when nothing is drawn.
std::string picture_place(const std::string& file) {
    std::string ext = extension(file);
    if (file == "0" || ext == "tbl" || ext == "cht") return {};
    return "pics\\" + picture_path(file);
}

std::string media_place(const std::string& media) {
    std::string ext = extension(media);
    if (ext == "wav" || ext == "mid") return "sounds\\" + media;
    if (ext == "avi") return "movies\\" + media;
    return {};
}

struct IndexEntry {
    std::string title;  // index title (folded)
    std::string key;
    int article = 0;  // index into the sorted articles
    int16_t type = kArticle;
};

std::vector<const Article*> sorted_articles(const Book& book) {
    std::vector<const Article*> v;
    for (const Article& a : book.articles) v.push_back(&a);
    std::stable_sort(v.begin(), v.end(), [](const Article* a, const Article* b) {
        return std::tie(a->chapter, a->section, a->page) < std::tie(b->chapter, b->section, b->page);
    });
    return v;
}

// The lower-cased titles of the pages that a table or chart element names.
std::set<std::string> block_topics(const std::vector<const Article*>& articles) {
    std::set<std::string> topics;
    for (const Article* a : articles)
        for (const Element& e : a->elements)
            if (std::string ext = extension(e.file); ext == "tbl" || ext == "cht")
                topics.insert(lcase(e.file.substr(0, e.file.size() - 4)));
    return topics;
}

std::vector<IndexEntry> index_entries(const std::vector<const Article*>& articles) {
    std::vector<IndexEntry> entries;
    const std::set<std::string> named = block_topics(articles);
    for (size_t i = 0; i < articles.size(); ++i) {
        const Article& a = *articles[i];
        std::string t = fold_accents(a.title);
        entries.push_back({t, title_sort_key(t), static_cast<int>(i), int16_t(kArticle)});
        // A block page is also a media item of its own, so that the search lists it among the
        // charts and tables and Go To opens the page, which shows the block; unless an element
        // names it: the search then lists that element, which opens the article around it.
        if (std::string kind = block_kind(a); !kind.empty() && !named.count(lcase(a.title))) {
            std::string bt = t + " (" + kind + "):(1";
            entries.push_back({bt, title_sort_key(bt), static_cast<int>(i), int16_t(kChartOrTable)});
        }
        for (size_t k = 0; k < a.elements.size(); ++k) {
            const Element& e = a.elements[k];
            if (!e.index_title.empty()) {
                std::string et = fold_accents(element_index_title(e, k));
                entries.push_back({et, title_sort_key(et), static_cast<int>(i), element_media_type(e)});
            }
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
    return entries;
}

std::string quoted_header(const Article& a) {
    std::string picture = "0", media = "0";
    if (!a.elements.empty()) {
        picture = a.elements[0].file;
        media = a.elements[0].media;
    }
    return "\"" + a.title + "\"," + std::to_string(a.page) + "," + picture + "," + a.layout + "," + media +
           kCrLf;
}

std::string element_file_text(const Article& a) {
    std::string s;
    if (!a.elements.empty()) {
        s += std::to_string(a.elements.size()) + kCrLf;
        for (const Element& e : a.elements) s += e.file + "," + e.media + ",\"" + e.caption + "\"" + kCrLf;
    }
    for (const std::string& r : a.related) s += "#" + r + kCrLf;
    return s;
}

void prepare_output(const fs::path& out) {
    if (fs::exists(out) && !fs::is_empty(out)) {
        if (!fs::exists(out / kMarker))
            throw std::runtime_error(out.string() +
                                     " is not empty and was not written by bookc; refusing to replace it");
        fs::remove_all(out / "program");
        fs::remove_all(out / "cd");
    }
    fs::create_directories(out);
    write_file(out / kMarker, "written by bookc\n");
}

}  // namespace

// The link words the viewer takes without looking up a title: the navigation words, the two
// command links, web addresses, and texts too long to be a title (they open nothing).
bool link_opens_no_title(const std::string& t) {
    static const std::set<std::string> words = {"Next Page", "Contents", "Back", "Download Internet Updates",
                                                "Click here for even more related topics."};
    const std::string low = lcase(t);
    return words.count(t) > 0 || low.find(".com") != std::string::npos ||
           low.find(".edu") != std::string::npos || t.size() > kTitleWidth;
}

// A link's words as the viewer cleans them before the look-up: an opening bracket or quote,
// and closing punctuation, brackets and quotes are not part of the title.
std::string strip_link_punctuation(std::string t) {
    while (!t.empty() && (t.front() == '(' || t.front() == '\'')) t.erase(0, 1);
    while (!t.empty() && std::string(",;:.)'").find(t.back()) != std::string::npos) t.pop_back();
    return t;
}

std::vector<std::string> validate(const Book& book) {
    std::vector<std::string> errors;
    auto err = [&](const std::string& where, const std::string& what) {
        errors.push_back(where + ": " + what);
    };
    if (book.chapters.empty() || book.chapters.size() > 51) err("book.txt", "a book has 1 to 51 chapters");
    if (book.program_file.size() < 5 || book.program_file[book.program_file.size() - 4] != '.')
        err("book.txt", "the program file name needs a four-character extension such as \".exe\"");
    for (const Chapter& c : book.chapters)
        if (c.sections.size() > 50) err("book.txt", "chapter " + c.name + " has more than 50 sections");

    std::set<std::string> drawn;
    for (const MediaSpec& m : book.media) drawn.insert(lcase(m.name));

    // Every index title once; links and related topics must name one of them.
    std::set<std::string> keys;
    std::map<std::string, std::string> element_names;
    std::map<std::tuple<int, int, int>, std::string> pages;
    for (const Article& a : book.articles) {
        const std::string& w = a.origin;
        if (a.title.find('"') != std::string::npos) err(w, "a title cannot hold a double quote");
        if (fold_accents(a.title).size() > kTitleWidth) err(w, "title longer than 100 characters");
        if (!keys.insert(title_sort_key(fold_accents(a.title))).second)
            err(w, "title used twice: " + a.title);
        for (size_t k = 0; k < a.elements.size(); ++k) {
            const Element& e = a.elements[k];
            if (e.index_title.empty()) continue;
            const std::string et = fold_accents(element_index_title(e, k));
            if (et.size() > kTitleWidth) err(w, "index title longer than 100 characters: " + e.index_title);
            if (!keys.insert(title_sort_key(et)).second) err(w, "index title used twice: " + e.index_title);
        }
        auto [it, fresh] = pages.insert({{a.chapter, a.section, a.page}, w});
        if (!fresh) err(w, "page " + std::to_string(a.page) + " also given by " + it->second);
    }
    for (const Article& a : book.articles) {
        const std::string& w = a.origin;
        // A target is found when the look-up's key (folded, lower-cased, trailing blanks
        // removed) equals a record's comparison value; a number opens a topic by number.
        auto known = [&](const std::string& t) {
            return !reads_as_number(t) && keys.count(lcase(rtrim(fold_accents(t)))) > 0;
        };
        for (const std::string& line : a.lines) {
            if (trimmed(line) == "#") err(w, "a text line cannot be \"#\": it ends the page");
            // The viewer shortens these on every page of chapter 2 ("the R Danube").
            if (a.chapter == 2)
                for (const char* water : {"River ", "Lake "})
                    if (line.find(water) != std::string::npos)
                        err(w, std::string("a text line of chapter 2 cannot hold \"") + water +
                                   "\": the viewer shows it as \"" + water[0] + " \"");
            if (!line.empty() && line.back() == '\\') err(w, "a text line cannot end with a backslash");
            for (const std::string& t : link_targets(line))
                if (!known(t) && !known(strip_link_punctuation(t)) && !link_opens_no_title(t))
                    err(w, "link to a title that is not in the book: " + t);
        }
        // The viewer drops a "football" topic line and lists "(atlas)" topics for its Atlas button.
        for (const std::string& r : a.related)
            if (!known(r) && lcase(trim(r)) != "football" && lcase(r).find("(atlas)") == std::string::npos)
                err(w, "related topic that is not in the book: " + r);
        for (const Element& e : a.elements) {
            if (e.caption.find('"') != std::string::npos) err(w, "a caption cannot hold a double quote");
            if (e.file.find(',') != std::string::npos || e.media.find(',') != std::string::npos)
                err(w, "element file names cannot hold commas");
            std::string place = picture_place(e.file);
            if (!place.empty() && !drawn.count(lcase(place))) err(w, "picture not in media.txt: " + place);
            std::string ext = extension(e.file);
            if (ext == "tbl" || ext == "cht") {
                std::string topic = e.file.substr(0, e.file.size() - 4);
                if (!known(topic)) err(w, "table or chart topic that is not in the book: " + topic);
            }
            std::string mplace = media_place(e.media);
            if (!mplace.empty() && !drawn.count(lcase(mplace)))
                err(w, "sound or video not in media.txt: " + mplace);
        }
        // A chart page may name its own block with a ".cht" element: the element file is
        // written apart, so the page text stays the block alone.
        bool own_chart_elements_only = true;
        for (const Element& e : a.elements)
            if (extension(e.file) != "cht" || lcase(e.file.substr(0, e.file.size() - 4)) != lcase(a.title))
                own_chart_elements_only = false;
        if (is_block_page(a) && (!own_chart_elements_only || !a.related.empty()))
            err(w,
                "a table or chart page has no elements (but a chart page's own \".cht\") or related topics: "
                "its text must stay the block alone");
        if (!a.elements.empty() || !a.related.empty()) {
            std::string name = lcase(make_element_file_name(a.title));
            auto [it, fresh] = element_names.insert({name, w});
            if (!fresh) err(w, "element file " + name + " is also that of " + it->second);
        }
    }
    // Pages of a section run 1, 2, 3 ... without gaps; page lists hold 5-digit numbers.
    std::map<std::pair<int, int>, int> counts;
    for (const auto& [k, w] : pages) counts[{std::get<0>(k), std::get<1>(k)}]++;
    for (const auto& [k, w] : pages)
        if (std::get<2>(k) > counts[{std::get<0>(k), std::get<1>(k)}])
            err(w, "pages of a section must run from 1 without gaps");
    if (keys.size() > 99999) err("book", "more than 99999 titles do not fit the page lists");

    std::set<int> contexts;
    for (const HelpTopic& t : book.help)
        if (!contexts.insert(t.context).second)
            err("help.txt", "context " + std::to_string(t.context) + " used twice");
    return errors;
}

std::string help_file_text(const Book& book) {
    std::string s = std::string("TOLVAR-HELP 1") + kCrLf;
    for (const HelpTopic& t : book.help) {
        s += "@@ " + std::to_string(t.context) + " " + t.title + kCrLf;
        for (const std::string& l : t.lines) s += l + kCrLf;
    }
    return s;
}

std::string menu_dat_text(const Book& book, const std::vector<std::vector<int>>& page_counts) {
    std::string s =
        book.product_title + kCrLf + book.program_file + kCrLf + book.product_title + kCrLf + "#" + kCrLf;
    s += std::to_string(book.chapters.size()) + kCrLf;
    for (const Chapter& c : book.chapters) {
        s += "\"" + c.name + "\", \"" + c.attribute + "\"" + kCrLf;
        s += std::to_string(c.sections.size()) + kCrLf;
        for (const Section& sec : c.sections) s += "\"" + sec.name + "\",\"" + sec.attribute + "\"" + kCrLf;
    }
    s += std::string("#") + kCrLf;
    s += std::string("[sparts]") + kCrLf;
    for (size_t c = 0; c < page_counts.size(); ++c)
        for (size_t k = 0; k < page_counts[c].size(); ++k)
            s += std::to_string(c + 1) + "-" + std::to_string(k + 1) + "=" +
                 std::to_string(page_counts[c][k]) + kCrLf;
    return s;
}

CompileSummary compile_book(const Book& book, const fs::path& out, const CompileOptions& options) {
    std::vector<std::string> errors = validate(book);
    if (!errors.empty()) {
        std::string all = "the book does not compile:";
        for (size_t i = 0; i < errors.size() && i < 30; ++i) all += "\n  " + errors[i];
        if (errors.size() > 30) all += "\n  ... and " + std::to_string(errors.size() - 30) + " more";
        throw std::runtime_error(all);
    }
    prepare_output(out);
    const fs::path program = out / "program";
    const fs::path data = out / "cd" / cp1252_to_utf8(book.program_base());
    fs::create_directories(program);
    fs::create_directories(data);
    CompileSummary summary;
    summary.articles = static_cast<int>(book.articles.size());

    // Chapter files, remembering where each page header starts (1-based).
    std::vector<const Article*> articles = sorted_articles(book);
    std::vector<long> offsets(articles.size());
    std::vector<std::vector<int>> page_counts(book.chapters.size());
    size_t next = 0;
    for (size_t c = 0; c < book.chapters.size(); ++c) {
        std::string text;
        page_counts[c].assign(book.chapters[c].sections.size(), 0);
        for (size_t s = 0; s < book.chapters[c].sections.size(); ++s) {
            text += std::to_string(s + 1) + "#" + kCrLf + "1,0" + kCrLf;
            while (next < articles.size() && articles[next]->chapter == int(c) + 1 &&
                   articles[next]->section == int(s) + 1) {
                const Article& a = *articles[next];
                offsets[next] = static_cast<long>(text.size()) + 1;
                text += quoted_header(a);
                long body = 0;
                for (const std::string& l : a.lines) {
                    text += l;
                    text += kCrLf;
                    body += static_cast<long>(l.size()) + 2;
                }
                summary.longest_page = std::max(summary.longest_page, body);
                text += std::string("#") + kCrLf;
                page_counts[c][s]++;
                ++next;
            }
            text += std::string("!,!,!,!,!") + kCrLf;
        }
        write_file(data / ("chap" + std::to_string(c + 1) + ".inf"), text);
    }

    // Title index, item tables and page lists.
    std::vector<IndexEntry> entries = index_entries(articles);
    std::string index, items_low, items_high;
    std::vector<int> topic_of_article(articles.size(), -1);
    // The media index: one entry per page with elements; its records point there.
    std::string dindex;
    std::vector<long> media_offsets(articles.size(), 0);
    for (size_t i = 0; i < articles.size(); ++i) {
        const Article& a = *articles[i];
        if (a.elements.empty()) continue;
        media_offsets[i] = static_cast<long>(dindex.size()) + 2;
        dindex += std::to_string(a.elements.size()) + kCrLf;
        for (const Element& e : a.elements) dindex += e.file + "," + e.media + "," + e.caption + kCrLf;
    }
    std::map<std::string, std::vector<int>> topics_of_word;
    IndexWordCache word_cache;
    for (size_t n = 0; n < entries.size(); ++n) {
        const IndexEntry& e = entries[n];
        const Article& a = *articles[e.article];
        index += title_record(
            {e.title, offsets[e.article], a.chapter, a.section, a.page, media_offsets[e.article]});
        if (e.type == kArticle || e.type == kArticleAndMedia) {
            std::string text = a.title;
            for (const std::string& l : a.lines) {
                text += ' ';
                text += markup_words(l);
            }
            for (const std::string& w : index_words(text, &word_cache))
                topics_of_word[w].push_back(static_cast<int>(n));
        }
        if (e.type == kArticle || e.type == kArticleAndMedia)
            topic_of_article[e.article] = static_cast<int>(n);
        if (n <= 30000) append_item_record(items_low, e.type, static_cast<int16_t>(a.chapter));
        if (n >= 30000) append_item_record(items_high, e.type, static_cast<int16_t>(a.chapter));
    }
    summary.topics = static_cast<int>(entries.size());
    write_file(program / "encyc.inf", index);
    write_file(program / "holdp1.inf", items_low);
    write_file(program / "holdp2.inf", items_high);
    write_file(program / "dindex.dat", dindex);
    KeywordFiles keywords = keyword_files(topics_of_word);
    write_file(program / "smlindex.kwi", keywords.small_index);
    write_file(program / "bigindex.kwi", keywords.big_index);
    std::map<std::pair<int, int>, std::string> lists;
    for (size_t i = 0; i < articles.size(); ++i)
        lists[{articles[i]->chapter, articles[i]->section}] += page_list_record(topic_of_article[i]);
    for (size_t c = 0; c < book.chapters.size(); ++c)
        for (size_t s = 0; s < book.chapters[c].sections.size(); ++s)
            write_file(program / ("c" + std::to_string(c + 1) + "s" + std::to_string(s + 1) + "n.idx"),
                       lists[{int(c) + 1, int(s) + 1}]);

    // Page element files.
    for (const Article* a : articles) {
        if (a->elements.empty() && a->related.empty()) continue;
        write_file(disk_path(data / "data", make_element_file_name(a->title)), element_file_text(*a));
        ++summary.element_files;
    }

    write_file(program / "menu.dat", menu_dat_text(book, page_counts));
    std::map<std::string, int> topic_of_title;
    for (size_t i = 0; i < articles.size(); ++i) topic_of_title[articles[i]->title] = topic_of_article[i];
    std::vector<std::string> update_pictures;
    if (!book.source.empty())
        update_pictures = write_update_files(book.source / "updates", topic_of_title, program);
    if (!book.source.empty()) write_project_files(book.source, book.product_title, program);
    write_file(data / cp1252_to_utf8(book.program_base() + ".hlp"), help_file_text(book));

    std::string map = std::string("[MAPDATA]") + kCrLf;
    for (const auto& [title, xy] : book.map_positions)
        map += "\"" + title + "\"=" + std::to_string(xy.first * 15) + "-" + std::to_string(xy.second * 15) +
               kCrLf;
    write_file(program / "mapdata.dat", map);
    write_file(program / "ext.dat", ext_dat_text());
    write_authoring_files(book, program);

    fs::create_directories(data / "pics");
    fs::create_directories(data / "movies");
    fs::create_directories(data / "sounds");
    if (options.draw_media) {
        for (const MediaSpec& m : book.media) render_media(data, m.name, m.generator);
        // The viewer loads the update articles' pictures from the program folder.
        for (const std::string& picture : update_pictures) {
            const fs::path drawn = data / "pics" / picture;
            if (picture.find_first_of("/\\") != std::string::npos || !fs::exists(drawn))
                throw std::runtime_error("update article picture not in media.txt: pics\\" + picture);
            fs::copy_file(drawn, program / picture, fs::copy_options::overwrite_existing);
        }
    }
    if (options.draw_chrome) render_chrome(book, program);
    if (options.draw_chrome) render_print_previews(program);
    if (options.draw_chrome) render_atlas_bar(program);
    if (options.draw_chrome) render_weblink_art(program);
    if (options.draw_chrome) render_title_screen(program, data);
    write_dictionaries(book.dictionaries, program, data, options.draw_chrome);
    return summary;
}

}  // namespace bookc
