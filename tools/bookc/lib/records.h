// Record layouts of the content store, written byte for byte as the viewer reads them.
//
// Title index encyc.inf: 133-byte TitleRecords, no header, sorted ascending by the
// look-up's comparison key (see title_sort_key) in byte order:
//   1-100   title, blank-padded (the accent-folded title)
//   101-105 five blanks (read by nothing)
//   106-113 ArticleOffset: 1-based byte position of the page header in chap<N>.inf
//   114-116 chapter   117-119 section   120-124 page   125-131 MediaOffset
//           (the dindex.dat entry's 1-based position + 1; 0 for none)
//   132-133 CR LF
// Numbers are right-aligned decimal text padded with blanks.
//
// Page list c<chapter>s<section>n.idx: one 7-byte PageListRecord per page in page
// order: the page's title-index record number (5 characters, right-aligned) and CR LF.
//
// Item tables holdp1.inf (items 0-30000) and holdp2.inf (items 30000 on): 4-byte
// ItemTypeRecords, MediaType then ChapterNumber, signed 16-bit little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bookc {

constexpr int kTitleRecordSize = 133;
constexpr int kPageListRecordSize = 7;
constexpr int kTitleWidth = 100;

// MediaType codes of the item table.
enum MediaType : int16_t {
    kArticle = 0,
    kPicture = 1,
    kSound = 2,
    kMovie = 3,
    kChartOrTable = 5,
    kArticleAndMedia = 32,
};

struct TitleFields {
    std::string title;  // Windows-1252, at most 100 characters
    long article_offset = 0;
    int chapter = 0, section = 0, page = 0;
    long media_offset = 0;
};

std::string title_record(const TitleFields& f);
std::string page_list_record(int topic_number);
void append_item_record(std::string& out, int16_t media_type, int16_t chapter);

// The comparison key of the title look-up: trailing blanks removed, lower-cased, and
// without a leading "'" or "(".
std::string title_sort_key(std::string_view index_title);

// The page element file name of a page title: "<first char>\<name>.<code>".
std::string make_element_file_name(std::string_view title);

// The picture name rule of the picture loader: a name with a backslash lives in the
// sub-folder named by the first four characters of its file name.
std::string picture_path(std::string_view picture_file);

}  // namespace bookc
