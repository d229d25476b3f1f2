// The "On this day" pages: one page for every date of a few years, as the Activities menu
// asks for them ("March 5, 1997"), written from a short source of the years' sections and
// of the events to tell.
#pragma once
#include <filesystem>

#include "book.h"

namespace bookc {

// Adds the pages that `file` describes to the book (its chapters and sections are those of
// book.txt). The file's lines:
//   year: <yyyy> | <section>          every date of that year, February 29 included, as
//                                     pages 1 to 366 of the section
//   event: <yyyy-mm-dd> | <text>      an event of that date, on its page
//   anniversary: <mm-dd> | <yyyy> | <text>   an earlier event of that day, on the day's
//                                     page of every year
// Throws std::runtime_error with the file and line on errors.
void add_on_this_day(Book& book, const std::filesystem::path& file);

// The title of a date's page: the month's full name, the day without a leading zero and the
// year ("March 5, 1997").
std::string date_title(int year, int month, int day);

}  // namespace bookc
