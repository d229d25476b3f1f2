#include "shell/topic_opener.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "chrome/chapter_form.h"
#include "projects/slide_show.h"

#include "chrome/chrome_state.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/file_scanner.h"
#include "shell/chapter_table.h"
#include "shell/command_channel.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "textengine/textengine_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace {

constexpr const char* UpdatesChapter = "Editorial and Internet Updates";

// The current chapter is one whose pages follow each other in page lists: inside the
// table's 51 rows and not the updates chapter.
bool in_paged_chapter() {
    if (!shell::page_opened()) return false;
    std::string name;
    RT_SKIP(name = ContentsNames(CurrentChapter - 1, 0));
    return name != UpdatesChapter;
}

// A request that reads as a number: the topic number, rounded; numbers beyond 32 bits
// count as past the end of any index.
int32_t topic_number_of(const std::string& request) {
    auto v = rt::parse_number(request);
    if (!v) return 0;  // an empty page-list entry selects record 0
    double r = rt::round_half_even(*v);
    if (r < 0) return 0;
    if (r > 2147483647.0) return 2147483647;
    return static_cast<int32_t>(r);
}

// A record that can open a page: a chapter of the table, a section and a page from 1 and a
// place in the chapter file. Another file in the index's place, or records that have slid
// out of line, read as records without them.
bool names_a_page(const shell::TitleRecord& r) {
    return shell::is_chapter_number(r.Chapter) && r.Section >= 1 && r.Page >= 1 && r.ArticleOffset >= 1;
}

// The record of a topic number when it can open a page. An index that cannot answer
// (missing, empty, or answering with a record that names no page) is named to the reader;
// a number past the end of a sound index gives nothing and no message.
std::optional<shell::TitleRecord> usable_record(shell::TitleIndex& index, int32_t topic) {
    const std::string path = AppPath + "\\encyc.inf";
    std::optional<shell::TitleRecord> rec = index.record(topic);
    if (rec && names_a_page(*rec)) return rec;
    if (rec) {
        shell::report_file_fault("title index", path, shell::FileFault::Damaged);
        return std::nullopt;
    }
    if (index.count() > 0) return std::nullopt;
    shell::report_unusable_file("title index", path);
    return std::nullopt;
}

// Whether record k of a section's page list (the five characters `entry`) names page
// k + 1 of that section.
bool names_section_page(shell::TitleIndex& index, const std::string& entry, int16_t chapter, int16_t section,
                        int32_t k) {
    const std::optional<shell::TitleRecord> r = index.record(topic_number_of(entry));
    return !entry.empty() && r && r->Chapter == chapter && r->Section == section && r->Page == k + 1;
}

// The current section's page list.
std::string current_page_list() {
    return AppPath + "\\" + shell::page_list_name(CurrentChapter, CurrentSection);
}

// The topic of page k + 1 of the current section from record k of its page list, whose text
// `entry` takes; nothing when the record does not name that page.
std::optional<int32_t> listed_page_topic(shell::TitleIndex& index, int32_t k, std::string& entry) {
    entry = shell::page_list_entry(current_page_list(), k);
    if (!names_section_page(index, entry, CurrentChapter, CurrentSection, k)) return std::nullopt;
    return topic_number_of(entry);
}

// The pages of a section: the length of its page list in records, when its last record
// names the section's last page. A list that cannot say it (missing or empty), or whose
// last record names another page (records added, lost or out of order), is named to the
// reader; the section then has as many pages as its leading records that name its pages
// in order, and at least `page`, the page being opened, so that the counter never counts
// fewer pages than the one shown.
std::optional<int32_t> section_page_count(shell::TitleIndex& index, int16_t chapter, int16_t section,
                                          int32_t page) {
    const std::string list = AppPath + "\\" + shell::page_list_name(chapter, section);
    const std::optional<int32_t> listed = shell::page_list_count(list);
    if (!listed || *listed <= 0) {
        shell::report_unusable_file("page list", list);
        return page;
    }
    const int32_t count = *listed;
    std::string records;
    RT_SKIP(records = shell::read_file_bytes(list, int64_t(count) * shell::PageListRecordSize));
    // Record k names page k + 1 of this section.
    auto names_page = [&](int32_t k) {
        const size_t at = size_t(k) * shell::PageListRecordSize;
        const std::string entry = at < records.size() ? records.substr(at, 5) : std::string();
        return names_section_page(index, entry, chapter, section, k);
    };
    if (names_page(count - 1) && count >= page) return count;
    int32_t sound = 0;
    while (sound < count && names_page(sound)) ++sound;
    shell::report_file_fault("page list", list, shell::FileFault::Damaged);
    return std::max(sound, page);
}

// The start of the page's header line in its chapter file, checked as the page list
// promises: CR LF before it and a header holding `key`, a closing quote and a comma (with
// the page number and its comma when the page is known). When the check fails the start
// is recovered from the first place of `quoted` in the file: the start of the line that
// holds it, looked for in the 231 bytes up to it. Nothing when the file cannot be read or
// does not hold it.
std::optional<int32_t> checked_page_start(const std::string& chapter_path, int32_t offset,
                                          const std::string& key, const std::string& quoted) {
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) ||
        !RT_SKIP(rt::Open(chapter_path, rt::OpenMode::Binary, f, 0, rt::OpenAccess::Read)))
        return std::nullopt;
    std::string before(2, '\0');
    std::string header(512, '\0');
    bool ok = offset >= 3 && RT_SKIP(rt::Get(f, offset - 2, before)) && RT_SKIP(rt::Get(f, offset, header));
    RT_SKIP(rt::Close(f));
    if (ok) {
        size_t eol = header.find_first_of("\r\n");
        std::string_view line = std::string_view(header).substr(0, eol);
        if (before[0] == '\r' && line.find(key) != std::string_view::npos) return offset;
    }
    int32_t from = 1;
    const int32_t p = FIND_IN_FILE(chapter_path, quoted, from);
    if (p == 0) return std::nullopt;
    const int32_t first = std::max(1, p - 230);
    std::string run(size_t(p - first + 1), '\0');
    bool got = false;
    if (RT_SKIP(f = rt::FreeFile()) &&
        RT_SKIP(rt::Open(chapter_path, rt::OpenMode::Binary, f, 0, rt::OpenAccess::Read))) {
        got = RT_SKIP(rt::Get(f, first, run));
        RT_SKIP(rt::Close(f));
    }
    const size_t lf = got ? run.rfind('\n') : std::string::npos;
    if (lf != std::string::npos) return first + int32_t(lf) + 1;
    return offset;
}

// Mode 1: the page's block, from the line after its header up to and including the line
// "#"; reading also stops at the end of the file. A page whose "#" line is damaged ends where
// the page display ends it: the block is the page's own lines without the damaged line (one
// that reads as "#" with blanks before it closes the block as "#"), and the chapter file is
// named as damaged.
void read_chart_block(const std::string& chapter_path, int32_t chapter, int32_t start) {
    ChartBlock.clear();
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(chapter_path, rt::OpenMode::Input, f))) return;
    bool damaged = false;
    if (RT_SKIP(rt::Seek(f, start))) {
        viewer::PageEndTest page_end(shell::indexed_page_starts(chapter));
        std::string line;
        RT_SKIP(rt::LineInput(f, line));  // the header
        size_t last_line = 0;             // where the last line taken starts in ChartBlock
        while (!rt::Eof(f)) {
            int64_t from = 0, to = 0;
            RT_SKIP(from = rt::Seek(f));
            if (!RT_SKIP(rt::LineInput(f, line))) break;
            RT_SKIP(to = rt::Seek(f));
            const viewer::EarlyEnd end = page_end.line(line, from, to);
            if (end != viewer::EarlyEnd::None) damaged = true;
            if (viewer::ends_before(end)) {
                if (end == viewer::EarlyEnd::BeforeDamagedLine)
                    ChartBlock.resize(last_line < 2 ? 0 : last_line - 2);
                break;
            }
            if (end == viewer::EarlyEnd::DamagedLine) line = "#";
            if (ChartBlock.empty()) {
                ChartBlock = line;
                last_line = 0;
            } else {
                ChartBlock += "\r\n" + line;
                last_line = ChartBlock.size() - line.size();
            }
            if (line == "#") break;
        }
    }
    RT_SKIP(rt::Close(f));
    if (damaged) shell::report_file_fault("chapter file", chapter_path, shell::FileFault::Damaged);
}

}  // namespace

// Errors of file steps are skipped: the opener never fails. A title index or page list that
// cannot answer is named to the reader once.
void GOTO_TOPIC(std::string& request, rt::Integer mode) {
    // 1. Intake.
    if (mode == 0) {
        HitWidth1 = 0;
        HitWidth2 = 0;
        HitWidth3 = 0;
    }
    PressedButton = "";

    // 2. A render is running: park the request and let the render give way.
    if (RenderState != 0) {
        RT_SKIP(ParkedPage = CurrentPage);
        ParkedChapter = CurrentChapter;
        ParkedSection = CurrentSection;
        PendingTopic = PendingProjectFile.empty() ? "-" + request : PendingProjectFile;
        CurrentPage = SavedPage;
        CurrentChapter = SavedChapter;
        CurrentSection = SavedSection;
        ParkedShowMode = PageShowMode;
        shell::set_pointer(forms::vbHourglass);
        return;
    }
    PendingTopic = "";

    shell::TitleIndex& index = shell::TitleIndex::program_index();
    for (;;) {
        // 3. Start of a request (a replay starts here again).
        BusyFlag = 0;
        request = rt::RTrim(request);
        SavedArticleOffset = ArticleOffset;
        SavedPage = CurrentPage;
        SavedPageCount = PageCount;
        SavedChapter = CurrentChapter;
        SavedSection = CurrentSection;
        shell::set_pointer(forms::vbHourglass);
        if (!in_paged_chapter()) HistoryMode = 0;

        // 4. Dispatch: a number, a title, or the next page.
        bool open_topic = true;
        int32_t topic = 0;
        std::string asked_title;
        // A request that reads as a number but names no record of the index is a title
        // ("1812"); the record numbers that callers pass always lie inside the index.
        if (rt::IsNumeric(request) && topic_number_of(request) < index.count()) {
            topic = topic_number_of(request);
        } else if (!request.empty()) {
            // 5. Title look-up.
            asked_title = request;
            topic = index.find_title(shell::title_key(request));
            request = std::to_string(topic);
        } else if (!in_paged_chapter()) {
            // 7.1 No page list to follow: show the current page again.
            shell::send_command(shell::Command::show_page);
            shell::set_pointer(forms::vbDefault);
            open_topic = false;
        } else if (auto next = listed_page_topic(index, CurrentPage, request)) {
            // 7.2 The page list's record of the next page.
            topic = *next;
        } else {
            // A list that does not name that page there (missing, empty, cut short or of
            // other records) is named, and the page opened last opens again.
            shell::report_unusable_file("page list", current_page_list());
            if (shell::is_chapter_number(OpenedTopicChapter)) {
                topic = OpenedTopic;
            } else {
                shell::set_pointer(forms::vbDefault);
                open_topic = false;
            }
        }

        if (open_topic) {
            // 6. Reading the record; a number past the end reads nothing.
            NavigationMode = "";
            std::optional<shell::TitleRecord> rec = usable_record(index, topic);
            // A title that sorts after every title names no record, and the current page shows
            // again. The display has moved ArticleOffset on to the next page's header, so the
            // page is opened from its own record, the one its page list names.
            const bool past_the_end = index.count() > 0 && topic >= index.count();
            if (!rec && past_the_end && mode == 0 && in_paged_chapter()) {
                std::string entry;
                if (auto current = listed_page_topic(index, CurrentPage - 1, entry))
                    rec = usable_record(index, topic = *current);
            }
            const std::string chapter_path =
                rec ? DataDir + "\\chap" + std::to_string(rec->Chapter) + ".inf" : std::string();
            if (mode == 0) {
                if (rec) {
                    // A chapter file rewritten by the authoring kit moves the pages after the
                    // edited one: an offset that is not at a header line of the page's number
                    // is recovered from where the header with its quoted title now is.
                    ArticleOffset = checked_page_start(chapter_path, rec->ArticleOffset,
                                                       "\"," + std::to_string(rec->Page) + ",",
                                                       "\"" + rt::RTrim(rec->Title) + "\",")
                                        .value_or(rec->ArticleOffset);
                    CurrentChapter = rec->Chapter;
                    CurrentSection = rec->Section;
                    RT_SKIP(CurrentPage = rec->Page);
                    OpenedTopicChapter = CurrentChapter;
                    OpenedTopic = topic;
                    RT_SKIP(TargetPage = rec->Page);
                    // A page list whose length cannot be read leaves PageCount as it was.
                    if (auto pages = section_page_count(index, rec->Chapter, rec->Section, rec->Page))
                        PageCount = *pages;
                }
                // 8. Show it; with no record, the current page again. Before the first page
                // there is none to show: nothing opens.
                if (rec || shell::page_opened()) shell::send_command(shell::Command::show_page);
                shell::set_pointer(forms::vbDefault);
            } else if (rec) {
                // 9-10. The page's table or chart block, at its checked start. A title the index
                // does not hold has no block: the neighbouring record the search lands on is
                // another page, whose block is not the one asked for.
                std::string title = asked_title.empty() ? rt::RTrim(rec->Title) : asked_title;
                const bool asked_page =
                    asked_title.empty() ||
                    shell::title_key(rec->Title) == shell::title_key(asked_title.substr(0, 100));
                if (auto start = asked_page ? checked_page_start(chapter_path, rec->ArticleOffset, "\",",
                                                                 "\"" + title + "\"")
                                            : std::nullopt)
                    read_chart_block(chapter_path, rec->Chapter, *start);
                else
                    ChartBlock.clear();
            } else {
                ChartBlock.clear();
            }
        }

        // 11. Replay of a request parked while this one rendered.
        std::optional<std::string> parked = shell::replay_parked_request();
        if (!parked) return;
        request = std::move(*parked);
    }
}

std::optional<std::string> shell::replay_parked_request() {
    if (PendingTopic.empty()) return std::nullopt;
    RenderState = 0;
    PageShowMode = ParkedShowMode;
    CurrentPage = ParkedPage;
    CurrentChapter = ParkedChapter;
    CurrentSection = ParkedSection;
    std::string parked = std::exchange(PendingTopic, std::string());
    if (parked[0] == '-') return parked.substr(1);
    if (parked == "contents") {
        shell::send_command(shell::Command::contents);
    } else {
        PendingProjectFile = parked;
        RT_SKIP(slide_show().Tag = shell::word(ProjectTag::play_it));
        RT_SKIP(chapter().ItemClicked("Run a Tour..."));
    }
    return std::nullopt;
}

bool shell::page_opened() {
    return shell::is_chapter_number(CurrentChapter);
}

void GOTO_SECTION(const std::string& name) {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(user::do_events());
    std::string wanted = rt::LCase(name);
    for (int32_t r = 0; r <= ContentsNames.UBound(1) && !ContentsNames(r, 0).empty(); ++r) {
        for (int32_t s = 1; s <= ContentsNames.UBound(2) && !ContentsNames(r, s).empty(); ++s) {
            std::string section = rt::LCase(ContentsNames(r, s));
            if (section.size() >= wanted.size() &&
                section.compare(section.size() - wanted.size(), wanted.size(), wanted) == 0) {
                CurrentChapter = r + 1;
                CurrentSection = s;
                TargetPage = 1;
                CurrentPage = 0;
                GOTO_TOPIC("", 0);
                return;
            }
        }
    }
    // No section has that name: nothing opens (a section without a page list would
    // otherwise open the index's first record).
    shell::set_pointer(forms::vbDefault);
}
