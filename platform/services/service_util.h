// Small helpers shared by the services: ASCII case, the per-user runtime folder, file
// URIs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

bool equals_nocase(std::string_view a, std::string_view b);
std::string ascii_lower(std::string_view s);

// The per-user folder for sockets and locks (the page pokes' socket, the single-instance
// lock): $XDG_RUNTIME_DIR/tolvar99, else /tmp/tolvar99-<uid>, created with mode 0700 when
// missing. Where another user made that folder first (as anyone may in /tmp), the user's own
// one in their cache folder takes its place ($XDG_CACHE_HOME/tolvar99/runtime, else
// ~/.cache/tolvar99/runtime), so that every program of this user still meets there.
struct RuntimeFolder {
    std::optional<std::string> folder;  // nothing: none could be had (`why` says why)
    std::string why;                    // why the usual folder was not taken; "" when it was
    bool taken_by_another = false;      // the usual folder belongs to another user
};
RuntimeFolder find_runtime_folder();
// The folder alone; nothing, with the reason, when none could be had.
std::optional<std::string> runtime_folder(std::string* why = nullptr);

// "file://" followed by the absolute path with every byte outside the unreserved set and
// "/" percent-encoded.
std::string file_uri(std::string_view absolute_path);

// Percent-encodes the bytes of `s` that are blanks, controls or not ASCII.
std::string percent_encode_unsafe(std::string_view s);

}  // namespace services
