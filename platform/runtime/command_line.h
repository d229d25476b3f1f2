// The answers every program of the package gives to --help and --version, before it
// starts anything else.
#pragma once

#include <string_view>

namespace rt {

// What the command line asks of a program beside its own work.
enum class InfoRequest { None, Help, Version };

// --help (or -h) and --version as a whole argument, before any "--" that ends the
// options; anything else is the program's own.
InfoRequest info_request(int argc, const char* const* argv);

// Prints the usage text or "<program> <version>" on standard output. True when the
// command line asked for one of them (the program then ends with exit code 0).
bool answer_info_request(int argc, const char* const* argv, std::string_view program, std::string_view usage);

// The package's version, as the launcher's version resource carries it.
std::string_view package_version();

}  // namespace rt
