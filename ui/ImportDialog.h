#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "formats/importedfile.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "model/glyph.h"
#include "platform/dialog.h"
#include "ui/SheetPainter.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The Import dialog: how a file is read before Import merges it into the working font. A shift for
// every kind fitted into the cell (not the sheet bitmap read whole); for a picture, its grid of
// cells; for a font drawn by FreeType, its pixel size. A live
// picture shows the font sheet as the import will leave it, the file fitted again on every change of
// an option (and its glyphs read again only when an option other than the shift changes): the glyphs
// placed in black over the working font's other glyphs in grey, and under it what was placed, cut and
// left out, or why the file is refused (OK is disabled then).
class ImportDialog : public platform::Dialog {
    Q_OBJECT
public:
    // The sheet picture: the font sheet as the sheet view draws it, at 2 pixels a dot and more as the
    // dialog grows (at most 8); 4 where the dialog fits the screen so.
    static constexpr int kDotSize = 2;
    static constexpr int kMaxDotSize = 8;
    static constexpr int kOpeningDotSize = 4;
    static constexpr int kPitch = kDotSize + 1;
    static constexpr int kPictureWidth = 16 * model::kGlyphWidth * kPitch + 1;   // 241
    static constexpr int kPictureHeight = 16 * model::kGlyphHeight * kPitch + 1; // 337
    static constexpr QRgb kPlacedDot = 0xFF000000;                               // a dot of the file
    static constexpr QRgb kKeptDot = 0xFF909090; // a dot of the working font's glyph, kept
    static constexpr QRgb kClear = SheetPainter::kClearDotColour;
    static constexpr QRgb kDotGrid = SheetPainter::kDotGridColour;
    static constexpr QRgb kCharGrid = SheetPainter::kCharGridColour;
    // The picture of a grid: its cells outlined, the dots read from each cell that will be placed
    // tinted, in at most this room.
    static constexpr QRgb kGridLine = 0xFF3060FF;
    static constexpr QRgb kPlacedCell = 0x6000C000;
    static constexpr QSize kGridRoom{360, 480};

    // Asks through the modal seam how to read the file into the working font, of which the import may
    // change the characters of `scope` (document::importScope); nothing when the user cancels. The
    // file's result with the options returned is the one the dialog showed last.
    static std::optional<formats::ImportOptions>
    ask(QWidget* owner, formats::ImportedFile& file, const model::FontDots& font,
        const formats::CharacterSet& scope = formats::allCharacters());
    // The same on the path and the bytes read from it.
    static std::optional<formats::ImportOptions>
    ask(QWidget* owner, const QString& path, const QByteArray& bytes, const model::FontDots& font,
        const formats::CharacterSet& scope = formats::allCharacters());

    ImportDialog(formats::ImportedFile& file, const model::FontDots& font, QWidget* owner = nullptr);
    ImportDialog(formats::ImportedFile& file, const model::FontDots& font, const formats::CharacterSet& scope,
                 QWidget* owner = nullptr);
    ImportDialog(const QString& path, const QByteArray& bytes, const model::FontDots& font,
                 QWidget* owner = nullptr);
    ImportDialog(const QString& path, const QByteArray& bytes, const model::FontDots& font,
                 const formats::CharacterSet& scope, QWidget* owner = nullptr);

    // The options the fields give.
    formats::ImportOptions options() const;
    // The file read with them, and whether Import takes it (OK is enabled).
    const formats::ImportResult& result() const { return m_result; }
    bool acceptable() const { return m_result.ok(); }
    // The font as OK will leave it (formats::importInto, as Import merges it).
    const formats::ImportMerge& merge() const { return m_merge; }
    // The sheet as the import will leave it, at the dot size its room gives, and the line under it.
    const QImage& picture() const { return m_picture; }
    int pictureDotSize() const { return m_dotSize; }
    QString summary() const;

    // The sheet picture of the font after a merge: the glyphs it replaces over the font's others.
    static QImage sheetPicture(const formats::ImportMerge& merge, int dotSize = kDotSize);

    QGroupBox* shiftBox() const { return m_shift; }
    QSpinBox* dxBox() const { return m_dx; }
    QSpinBox* dyBox() const { return m_dy; }
    QGroupBox* gridBox() const { return m_grid; }
    QSpinBox* cellWidthBox() const { return m_cellWidth; }
    QSpinBox* cellHeightBox() const { return m_cellHeight; }
    QSpinBox* xBox() const { return m_x; }
    QSpinBox* yBox() const { return m_y; }
    QSpinBox* gapBox() const { return m_gap; }
    QSpinBox* scaleBox() const { return m_scale; }
    QSpinBox* firstBox() const { return m_first; }
    QSpinBox* thresholdBox() const { return m_threshold; }
    QSpinBox* pixelSizeBox() const { return m_pixelSize; }
    QLabel* gridPictureLabel() const { return m_gridLabel; }

    // The picture with the grid over it: every cell outlined, the dots read from the cells of the
    // characters placed tinted; whole pixels to a pixel where the room allows, smaller where not.
    static QImage gridPicture(const QImage& picture, const formats::GridOptions& grid,
                              const formats::CharacterSet& placed, QSize room);
    // The grid of the last picture imported with OK, which the next picture is offered first while
    // the program runs (never stored); forgotten on demand (the tests).
    static const std::optional<formats::GridOptions>& lastGrid();
    static void forgetLastGrid();
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QLabel* summaryLabel() const { return m_summary; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // own: the file made for the dialog, else file: the file given.
    ImportDialog(std::unique_ptr<formats::ImportedFile> own, formats::ImportedFile* file,
                 const model::FontDots& font, const formats::CharacterSet& scope, QWidget* owner);
    void refresh();
    // The grid the fields start with.
    formats::GridOptions firstGrid() const;
    // The picture drawn anew from the last result at the dot size.
    void drawPicture();
    // The dot size the dialog opens with: kOpeningDotSize where the dialog, with `around` besides
    // the picture, fits the screen so.
    int openingDotSize(QWidget* owner, QSize around) const;
    // What the dialog holds besides the picture, in pixels across and down, as its layout asks.
    QSize aroundPicture() const;

    std::unique_ptr<formats::ImportedFile> m_own; // the file, when the dialog was given its bytes
    formats::ImportedFile& m_file;
    model::FontDots m_font;
    formats::CharacterSet m_scope;
    formats::ImportResult m_result;
    formats::ImportMerge m_merge;
    QImage m_picture;
    int m_dotSize = kDotSize;

    bool m_fitted; // the kind's glyphs are fitted into the cell, so the shift moves them
    QGroupBox* m_shift;
    QSpinBox* m_dx;
    QSpinBox* m_dy;
    QGroupBox* m_grid;
    QSpinBox* m_cellWidth;
    QSpinBox* m_cellHeight;
    QSpinBox* m_x;
    QSpinBox* m_y;
    QSpinBox* m_gap;
    QSpinBox* m_scale;
    QSpinBox* m_first;
    QSpinBox* m_threshold;
    QSpinBox* m_pixelSize;
    QLabel* m_pictureLabel;
    QLabel* m_gridLabel;
    QImage m_source; // a picture read as a grid, decoded
    QLabel* m_summary;
};
