#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace wh {

// A stretch of text with one look, on one line.
struct RichTextRun {
    std::string_view text;  // views the parsed string
    Color color;
    bool bold = false;
    bool underline = false;
    int line = 0;
    float width = 0;  // filled in by whoever lays the runs out
};

// Splits text with the tags <b>...</b>, <u>...</u> and <color=#RRGGBB>...</color> (or #RRGGBBAA) into runs, line by
// line at "\n". A tag's colour replaces the base colour's red, green and blue; its alpha, if any, scales
// the base alpha, so fading the base fades everything. Tags nest; a tag that is not understood, or a
// closing tag without its opening one, stays in the text as written. `out` is cleared and refilled, so
// a caller that keeps it parses without allocating.
void parseRichText(std::string_view text, Color base, bool bold, std::vector<RichTextRun>& out);

}  // namespace wh
