#pragma once
// The minimised command bar: a tiny translucent window whose one button
// brings the bar back. It remembers its place in ROVEVEVUDUVU.INI.
#include <QWidget>

class QPushButton;

namespace quibbo {

class BasePort;
struct Shared;

class frmCommandMinimize : public QWidget {
    Q_OBJECT

public:
    frmCommandMinimize(Shared& session, BasePort& base, QWidget* parent = nullptr);

    QPushButton* cmdMax = nullptr;

    // Runs when the window is shown: top-most, then its saved place.
    void Form_Activate();
    void Form_MouseDown(int button, QPoint global);
    // Restore: saves the place, hides, switches the base's poll back on and
    // restarts the base's buffer numbering, then raises Restored.
    void cmdMax_Click();

signals:
    void Restored();
    // The window manager closed it (Alt+F4): the bar's quit box answers.
    void QuitAsked();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Shared& session_;
    BasePort& base_;
};

} // namespace quibbo
