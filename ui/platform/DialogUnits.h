#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Dialog templates give geometry in dialog units: a horizontal unit is a
// quarter of the font's average character width, a vertical one an eighth of
// its height, so layouts keep their proportions at any font size.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget* dialog);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QSize ToPixels(int width, int height) const;
    QRect ToPixels(int x, int y, int width, int height) const;

    // A width that the Windows edition gave in pixels for its dialog font
    // ("MS Shell Dlg" 8 pt at 96 dpi, 6 pixels per average character),
    // scaled the way dialog units scale.
    int FromDialogFontPixelsX(int pixels) const;

    // Places `child` at a template rectangle of its parent dialog.
    void Place(QWidget* child, int x, int y, int width, int height) const;

private:
    int baseX_;
    int baseY_;
};
