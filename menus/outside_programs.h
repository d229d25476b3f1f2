// The names that the menu commands send outside the program, kept in one place: the
// Activities programs, the update program and its arguments, and the web service's
// addresses.
#pragma once

#include <string>
#include <vector>

namespace menus {

// Activities program k (1..6): a fixed file under DataDir.
std::string activity_program_path(int k);
// The update program in the program directory, and its six arguments.
std::string update_program_path();
std::vector<std::string> update_program_arguments();
// "Related Internet sites..." (search false) and "Search for related Internet sites..."
// (search true): the web service's address with the page title percent-encoded.
std::string related_sites_address(bool search);
// Text percent-encoded as UTF-8 for a query value (blanks as "+").
std::string query_escape(const std::string& cp1252);

}  // namespace menus
