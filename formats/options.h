#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

#include "formats/assembly.h"
#include "formats/sourcefont.h"

// What readers and writers take besides bytes or dots: the settings of the file-kind table's rows
// (kinds.h), as fontconv's options and the editor's dialogs give them.
namespace formats {

// What some writers need besides the dots.
struct WriteOptions {
    QByteArray name; // the compiled font program's variable name, checked by compiled::checkTypedName
    assembly::Alignment alignment = assembly::Alignment::Right;
    int scale = 1; // pixels a dot (a screen pixel), from 1 to the kind's maxScale
    bool monochrome = true;
    // A BDF font's glyphs encoded by the characters' numbers, in a FontSpecific character set, rather
    // than by their Unicode code points.
    bool calculatorOrder = false;
    // The calculator screen: the characters it shows (model::screenCodes), its cells' height (8 or 7)
    // and whether its dots are light on dark.
    std::vector<int> text;
    int cellHeight = 8;
    bool inverse = false;
};

// A picture read as a grid of cells. Sizes, origin and gap are in pixels of the picture; each cell's
// glyph is its top-left 5 x 7 dots of `scale` x `scale` pixels, a dot being set when its pixels are
// darker than `threshold` percent lightness.
struct GridOptions {
    int cellWidth = 6;
    int cellHeight = 8;
    int x = 0; // the first cell's top-left pixel
    int y = 0;
    int gap = 0; // pixels between cells, across and down
    int scale = 1;
    int first = 0; // the character of the first cell; the cells follow row by row
    int threshold = 50;
};

// How Import reads a file besides its bytes.
struct ImportOptions {
    FitOptions fit;                  // moves the whole font before the cut
    std::optional<GridOptions> grid; // a picture as a grid of cells (without: the font sheet's layout)
    int pixelSize = 0;               // FreeType fonts: the strike, or the rendering height; 0 chooses
};

} // namespace formats
