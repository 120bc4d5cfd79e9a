#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "formats/calcscreen.h"
#include "model/glyph.h"
#include "platform/filedialog.h"

class FontDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The calculator preview: the text typed in its box, set in the working font on the calculator's
// 96 x 64 screen. A window of its own beside the main window; closing it only hides it. It reads
// the document's working font whenever it draws, and redraws after every change the document
// announces.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 6;
    static constexpr int kStartZoom = 4;

    // document: the font shown, which outlives the window.
    PreviewWindow(const FontDocument& document, QWidget* owner);

    // The screen as shown: 96 x 64 LCD pixels of zoom x zoom each, redrawn first when the font, the
    // text or a setting changed since it was last drawn.
    const QImage& screen();

    // Shows the window where the user left it (raised, with the focus in the text box).
    void showPreview();

    QPlainTextEdit* textBox() const { return m_text; }
    // Beside the text box: how many of its characters the font has no glyph for (shown as hollow
    // boxes); empty when there are none.
    QLabel* notInFontLabel() const { return m_notInFont; }
    QSpinBox* zoomBox() const { return m_zoom; }
    QComboBox* cellBox() const { return m_cell; }
    QCheckBox* inverseBox() const { return m_inverse; }
    QPushButton* saveButton() const { return m_save; }

    // Asks for a file name and writes the screen there as PNG; failures are shown in a message box.
    void savePicture();

public slots:
    // The working font changed: the screen is redrawn before it is next shown or read.
    void fontChanged();

private:
    class ScreenView;

    void settingsChanged();
    void textChanged();
    // The typed text as character codes, kNotInFont for each character that no glyph is for.
    std::vector<int> codes() const;
    // On the first showing: beside the editor where the screen has room, else over it, never past
    // the edge of the screen's available area.
    void placeBesideOwner();

    const FontDocument& m_document;
    ScreenView* m_view;
    QPlainTextEdit* m_text;
    QLabel* m_notInFont;
    QSpinBox* m_zoom;
    QComboBox* m_cell;
    QCheckBox* m_inverse;
    QPushButton* m_save;
    platform::FileDialog m_saveDialog;
    QImage m_screen;
    bool m_stale = true;
    bool m_placed = false;
};
