// Small helpers shared by the services: ASCII case, the per-user runtime folder, file
// URIs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

bool equals_nocase(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view s);

// The per-user folder for sockets and locks: $XDG_RUNTIME_DIR/tolvar99, else
// /tmp/tolvar99-<uid>. Created with mode 0700 when missing; refused (nothing) when it
// exists but is not a folder owned by this user and closed to others, or cannot be made.
std::optional<std::string> runtime_folder(std::string* why = nullptr);

// "file://" followed by the absolute path with every byte outside the unreserved set and
// "/" percent-encoded.
std::string file_uri(std::string_view absolute_path);

// Percent-encodes the bytes of `s` that are blanks, controls or not ASCII.
std::string percent_encode_unsafe(std::string_view s);

}  // namespace services
