#pragma once

#include <array>

#include "model/glyph.h"

namespace model {

// The display names of the 256 characters in index order. Every ampersand that a name shows is
// stored doubled ("&&"), as a caption that takes a single "&" for an access key expects.
extern const std::array<const char*, kGlyphCount> kCharNames;

} // namespace model
