// The page element file name of a page title. Never fails.
#pragma once

#include <string>
#include <string_view>

// "<first character>\<base>.<code>" below <DataDir>\data\; creates the letter folder on
// the way.
std::string MAKE_ELEMENT_FILE_NAME(std::string_view title);
