#pragma once
// Whole captions. The windows are laid out in twips for their design fonts;
// the fonts that stand in for them are not all as narrow, so a caption may
// need more room than its control has. Rather than cut it, the caption is
// drawn in the largest smaller size of its font that fits.
#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace quibbo {

// The largest size of `design`, not above it, for which `fits` holds; the
// smallest size tried (six tenths of the design, at least 6 pixels) when
// none does. `design` itself when it fits.
QFont FittedFont(const QFont& design, const std::function<bool(const QFont&)>& fits);

// A button's caption keeps this many pixels clear on each side of the
// room its button gives it...
inline constexpr int kButtonTextGap = 2;
// ...and this many from the button's outer edges, so that it never
// touches the button's frame.
inline constexpr int kButtonTextEdge = 4;

// Whether the caption of a label or button lies wholly inside its control
// when drawn in `font`. True for other widgets and for empty captions.
bool CaptionFitsIn(const QWidget& control, const QFont& font);

// From now on, every label and button of the application that is drawn
// with a caption too large for it is drawn in a fitted size of its font;
// the font it was given comes back once its caption fits again (a shorter
// text, a larger control). Installed once, on the application; further
// calls do nothing.
void InstallCaptionFitting();

} // namespace quibbo
