#pragma once
// The size a label's text takes, measured once per font and shape of text:
// laying a text out costs more than the rest of what a poll tick does to a
// label. Where a font's digits share one width (tabular figures, checked
// once per font), a text's digits do not change its shape: "0:17" takes
// the size "0:00" took, so the clock's caption is not laid out again every
// second.
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <vector>

class QLabel;

namespace quibbo {

// For labels alike but for their font and text (no frame, margin or indent
// of their own).
class LabelSizes {
public:
    // The label's size hint for the text it shows.
    QSize For(const QLabel& label);

private:
    struct PerFont {
        QFont font;
        bool digitsShareOneWidth = false;
        QHash<QString, QSize> sizes;
    };
    PerFont& forFont(const QFont& font);
    std::vector<PerFont> fonts_;
};

} // namespace quibbo
