#pragma once
// What an error text quotes of the input it refuses: the whole text when short, else its first
// part and its length, so a megabyte-long argument or value never becomes a megabyte-long message.

#include <cstddef>
#include <string>
#include <string_view>

// At most limit bytes of text, cut at a character boundary, then "… (N bytes)".
std::string Excerpt(std::string_view text, size_t limit = 200);
