// Dates and time of the run time. A date value is a double: days since 1899-12-30, the
// fraction the time of day (for days before that date the fraction still counts forward
// from midnight: -1.25 is 1899-12-29 06:00). All time comes from one clock source that a
// headless display replaces with a virtual clock; the tick count has its own monotonic
// source.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// ---- Clock sources ----------------------------------------------------------------------
// The wall clock: milliseconds since 1970-01-01 UTC. Default: the system clock. Times are
// shown in the local time zone.
void set_clock(std::function<int64_t()> ms_since_epoch);
void reset_clock();
int64_t clock_ms();
// The monotonic tick source in milliseconds. Default: the system's monotonic clock.
void set_tick_source(std::function<int64_t()> ms);
void reset_tick_source();
int64_t tick_ms();

// ---- Current date and time -------------------------------------------------------------
double Now();   // local date and time
double Date();  // local date, no fraction
double Time();  // local time of day, fraction only
float Timer();  // seconds since local midnight, with the fraction of a second

// ---- Building and taking apart date values ---------------------------------------------
// Years 100..9999 as the run time allows; a value outside raises error 5. Months and
// days past their range carry over as in DateSerial(2000, 13, 1) = 2001-01-01.
double DateSerial(int32_t year, int32_t month, int32_t day);
double TimeSerial(int32_t hour, int32_t minute, int32_t second);
// A local date and time from milliseconds since 1970-01-01 UTC.
double date_from_unix_ms(int64_t ms);

struct DateParts {
    int32_t year = 1899, month = 12, day = 30;
    int32_t hour = 0, minute = 0, second = 0;
    int32_t weekday = 7;  // 1 = Sunday .. 7 = Saturday
    int32_t day_of_year = 364;
};
// The parts of a date value, rounded to the nearest second. Values outside the years
// 100..9999 (or not numbers) raise error 5.
DateParts date_parts(double date);

int32_t Month(double date);
int32_t Day(double date);
int32_t Hour(double date);
int32_t Minute(double date);
int32_t Second(double date);

// English month and weekday names ("March", "Mar"; weekday 1 = "Sunday"); error 5 out of
// range.
std::string MonthName(int32_t month, bool abbreviate = false);
std::string WeekdayName(int32_t weekday, bool abbreviate = false);

}  // namespace rt

// The kernel's tick count: milliseconds from the tick source, wrapping at 2^32.
uint32_t GetTickCount();
