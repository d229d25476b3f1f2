// Arbitrary input to the text, number and format functions: each call either returns or
// raises rt::Error; the sanitizers catch anything undefined.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace {

std::string random_text(std::mt19937& rng, std::string_view alphabet, size_t max_len) {
    std::string s(rng() % (max_len + 1), ' ');
    for (char& c : s)
        c = alphabet.empty() ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    return s;
}

template <class F>
void total(F&& call) {
    try {
        call();
    } catch (const rt::Error&) {
    }
}

TEST(RuntimeTotality, ArbitraryInputReturnsOrRaisesRuntimeError) {
    std::mt19937 rng(1234);
    const std::string_view number_chars = "0123456789+-.,eEdD&HhOo $\t";
    const std::string_view pattern_chars = "0#.,;%E+-e\"\\dmyhnswqAMP/:ampc<>x @";
    const double values[] = {0,      -0.0,       1,        -1,        0.5,        2.5,  1e300,   -1e300,
                             1e-300, 123456.789, 36526.75, -657434.5, 2958465.99, 1e15, 4.9e-324};
    for (int round = 0; round < 3000; ++round) {
        std::string any = random_text(rng, {}, 24);
        std::string num = random_text(rng, number_chars, 16);
        std::string pattern = random_text(rng, pattern_chars, 14);
        double v = values[rng() % std::size(values)];
        total([&] { rt::Val(any); });
        total([&] { rt::Val(num); });
        total([&] { rt::CDbl(num); });
        total([&] { rt::CInt(num); });
        total([&] { rt::CBool(num); });
        (void)rt::IsNumeric(num);
        (void)rt::from_utf8(any);
        (void)rt::to_utf8(any);
        total([&] { rt::Format(v, pattern); });
        total([&] { rt::Format(num, pattern); });
        total([&] { rt::format_date(v, pattern); });
        total([&] {
            rt::Mid(any, static_cast<int32_t>(rng() % 40) - 5, static_cast<int32_t>(rng() % 40) - 5);
        });
        total([&] { rt::InStr(static_cast<int32_t>(rng() % 30), any, num, rt::vbTextCompare); });
        total([&] { rt::InStrRev(any, num, static_cast<int32_t>(rng() % 30) - 2); });
        total([&] {
            rt::Replace(any, num.substr(0, 2), "xy", static_cast<int32_t>(rng() % 30),
                        static_cast<int32_t>(rng() % 5) - 1);
        });
        total([&] { rt::Split(any, num.substr(0, 1), static_cast<int32_t>(rng() % 5) - 1); });
        total([&] { rt::divide(v, values[rng() % std::size(values)]); });
        total([&] { rt::IntDiv(v, values[rng() % std::size(values)]); });
        total([&] { rt::Mod(v, values[rng() % std::size(values)]); });
        (void)rt::Str(v);
        (void)rt::CStr(v);
    }
}

}  // namespace
