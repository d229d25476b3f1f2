#include "platform/runtime/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/runtime/error.h"

namespace rt {

namespace {

int64_t system_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A replaceable source of milliseconds with a built-in default.
class TimeSource {
  public:
    explicit TimeSource(int64_t (*fallback)()) : fallback_(fallback) {}
    void set(std::function<int64_t()> source) {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
    }
    int64_t read() const {
        std::function<int64_t()> source;
        {
            std::lock_guard lock(mutex_);
            source = source_;
        }
        return source ? source() : fallback_();
    }

  private:
    mutable std::mutex mutex_;
    std::function<int64_t()> source_;
    int64_t (*fallback_)();
};

TimeSource g_clock(system_ms);
TimeSource g_ticks(monotonic_ms);

// Day numbers of the proleptic Gregorian calendar, counted from 1970-01-01.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

constexpr int64_t kUnixEpochDay = 25569;  // 1970-01-01 as a date value
constexpr double kMinDate = -657434.0;    // 100-01-01
constexpr double kMaxDate = 2958465.0;    // 9999-12-31 (its whole day)

// A date value from a day number (since 1899-12-30) and seconds into that day.
double combine(int64_t day, double seconds) {
    double fraction = seconds / 86400.0;
    return day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction;
}

void check_range(double date) {
    if (!(date >= kMinDate && date < kMaxDate + 1)) raise(errnum::InvalidCall);
}

// The local calendar day of a moment (into `local`) and the seconds since its midnight.
double local_seconds(int64_t ms, std::tm& local) {
    int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    std::time_t t = static_cast<std::time_t>(secs);
    if (!localtime_r(&t, &local)) raise(errnum::InvalidCall);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(ms - secs * 1000) / 1000.0;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

}  // namespace

void set_clock(std::function<int64_t()> ms_since_epoch) {
    g_clock.set(std::move(ms_since_epoch));
}
void reset_clock() {
    g_clock.set({});
}
int64_t clock_ms() {
    return g_clock.read();
}

void set_tick_source(std::function<int64_t()> ms) {
    g_ticks.set(std::move(ms));
}
void reset_tick_source() {
    g_ticks.set({});
}
int64_t tick_ms() {
    return g_ticks.read();
}

double date_from_unix_ms(int64_t ms) {
    std::tm local{};
    double seconds = local_seconds(ms, local);
    int64_t day = days_from_civil(local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday) + kUnixEpochDay;
    double date = combine(day, seconds);
    check_range(date);
    return date;
}

double Now() {
    return date_from_unix_ms(clock_ms());
}

double Date() {
    double now = Now();
    return now < 0 ? std::ceil(now) : std::floor(now);
}

double Time() {
    double now = Now();
    return std::fabs(now - (now < 0 ? std::ceil(now) : std::floor(now)));
}

float Timer() {
    std::tm local{};
    return static_cast<float>(local_seconds(clock_ms(), local));
}

double DateSerial(int32_t year, int32_t month, int32_t day) {
    // Two-digit years mean 1930..2029, as the run time reads them.
    int64_t y = year;
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    int64_t m0 = static_cast<int64_t>(month) - 1;
    y += m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    int64_t m = ((m0 % 12) + 12) % 12 + 1;
    if (y < 100 || y > 9999) raise(errnum::InvalidCall);
    int64_t serial = days_from_civil(y, m, 1) + kUnixEpochDay + (static_cast<int64_t>(day) - 1);
    double date = static_cast<double>(serial);
    check_range(date);
    return date;
}

double TimeSerial(int32_t hour, int32_t minute, int32_t second) {
    int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    int64_t day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    double date = combine(day, static_cast<double>(total - day * 86400));
    check_range(date);
    return date;
}

DateParts date_parts(double date) {
    check_range(date);
    double whole = date < 0 ? std::ceil(date) : std::floor(date);
    auto day = static_cast<int64_t>(whole);
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400.0));
    if (seconds >= 86400) {  // rounded up to the next midnight
        seconds -= 86400;
        day += 1;
    }
    DateParts p;
    int64_t unix_day = day - kUnixEpochDay;
    civil_from_days(unix_day, p.year, p.month, p.day);
    p.hour = static_cast<int32_t>(seconds / 3600);
    p.minute = static_cast<int32_t>(seconds / 60 % 60);
    p.second = static_cast<int32_t>(seconds % 60);
    // 1970-01-01 was a Thursday (5).
    p.weekday = static_cast<int32_t>(((unix_day + 4) % 7 + 7) % 7) + 1;
    p.day_of_year = static_cast<int32_t>(unix_day - days_from_civil(p.year, 1, 1)) + 1;
    return p;
}

int32_t Month(double date) {
    return date_parts(date).month;
}
int32_t Day(double date) {
    return date_parts(date).day;
}
int32_t Hour(double date) {
    return date_parts(date).hour;
}
int32_t Minute(double date) {
    return date_parts(date).minute;
}
int32_t Second(double date) {
    return date_parts(date).second;
}

std::string MonthName(int32_t month, bool abbreviate) {
    if (month < 1 || month > 12) raise(errnum::InvalidCall);
    std::string name = kMonths[month - 1];
    return abbreviate ? name.substr(0, 3) : name;
}

std::string WeekdayName(int32_t weekday, bool abbreviate) {
    if (weekday < 1 || weekday > 7) raise(errnum::InvalidCall);
    std::string name = kWeekdays[weekday - 1];
    return abbreviate ? name.substr(0, 3) : name;
}

}  // namespace rt

uint32_t GetTickCount() {
    return static_cast<uint32_t>(static_cast<uint64_t>(rt::tick_ms()));
}
