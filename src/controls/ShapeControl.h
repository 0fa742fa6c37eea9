#pragma once
// A flat filled rectangle with a one-pixel border, laid on a window as a
// background or a strip. It takes no mouse input: a press on it reaches the
// window below, as a press on the window's body.
#include <QColor>
#include <QWidget>

#include <cstdint>

namespace quibbo {

class ShapeControl : public QWidget {
public:
    ShapeControl(QWidget* parent, const QString& objectName, std::uint32_t fillColor,
                 std::uint32_t borderColor);

    std::uint32_t FillColor() const { return fill_; }
    std::uint32_t BorderColor() const { return border_; }
    void SetFillColor(std::uint32_t c);
    void SetBorderColor(std::uint32_t c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::uint32_t fill_;
    std::uint32_t border_;
};

} // namespace quibbo
