/*
 * Converts dialog units to pixels with two base sizes, measured from the dialog's font once, at
 * construction; a later font change is not followed. Adding half the divisor before dividing
 * rounds to the nearest pixel.
 */
#include "ui/platform/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace {
// Windows derives the average width from the 52 Latin letters, rounded.
int AverageCharWidth(const QFontMetrics& metrics)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Letters 338 pixels wide give 338 / 26 = 13, then (13 + 1) / 2 = 7: the average of 6.5 rounds
    // up.
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}
}  // namespace

DialogUnits::DialogUnits(const QWidget* dialog)
    : baseX_(AverageCharWidth(dialog->fontMetrics())), baseY_(dialog->fontMetrics().height())
{
}

int DialogUnits::ToPixelsX(int units) const { return (units * baseX_ + 2) / 4; }

int DialogUnits::ToPixelsY(int units) const { return (units * baseY_ + 4) / 8; }

int DialogUnits::FromDialogFontPixelsX(int pixels) const
{
    constexpr int kDialogFontBaseX = 6;
    return (pixels * baseX_ + kDialogFontBaseX / 2) / kDialogFontBaseX;
}

QSize DialogUnits::ToPixels(int width, int height) const { return {ToPixelsX(width), ToPixelsY(height)}; }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const
{
    return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height)};
}

void DialogUnits::Place(QWidget* child, int x, int y, int width, int height) const
{
    child->setGeometry(ToPixels(x, y, width, height));
}
