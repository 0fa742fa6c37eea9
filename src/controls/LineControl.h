#pragma once
// A straight line laid on a window between two points given in its parent's
// pixels. The widget covers the line's bounding box and takes no mouse input.
#include <QColor>
#include <QWidget>

namespace quibbo {

class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QWidget* parent, const QString& objectName, int x1, int y1, int x2, int y2,
                QColor color = Qt::black);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetPoints(int x1, int y1, int x2, int y2);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int x1_, y1_, x2_, y2_;
    QColor color_;
};

} // namespace quibbo
