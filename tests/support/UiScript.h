#pragma once
// Plays the instructor's part in the running program, step by step, through
// the real windows: each step waits for its window (a modal window's own
// event loop, or a wait of the program while a modeless window is open) and
// then acts on it, with real clicks. A modal window that no step expects is
// a fault: it is closed so that the test goes on. So is a window whose
// widget is hidden while its native window is shown (it hid itself inside
// its own showing): on a screen it stays there, modal and dead; the script
// then ends the run through onStuck.
#include "platform/Modals.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace quibbo::test {

class UiScript {
public:
    // `window`: the objectName or the class name of the top-level window.
    void Then(std::string window, std::function<void(QWidget&)> act)
    {
        steps_.push_back({std::move(window), std::move(act)});
    }
    bool Done() const { return steps_.empty(); }
    int Played() const { return played_; }

    void Install(Modals& modals, FakeClock& clock)
    {
        modals.onShown = [this](QDialog& d) { onModal(d); };
        clock.onWait = [this](double) { onWait(); };
    }

    static bool Is(const QWidget& w, const std::string& name)
    {
        return w.objectName().toStdString() == name || std::string(w.metaObject()->className()) == name ||
               std::string(w.metaObject()->className()) == "quibbo::" + name;
    }

    // The visible top-level window of that name, or null.
    static QWidget* Shown(const std::string& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && Is(*w, name))
                return w;
        return nullptr;
    }

    // A real click on a child of `window` found by its objectName, or on a
    // button whose text is `name` (as a message box's buttons are found).
    // It goes through the window system as a click on the screen does, so a
    // modal window that blocks `window` takes it away.
    static void Click(QWidget& window, const std::string& name)
    {
        QWidget* target = window.findChild<QWidget*>(QString::fromStdString(name));
        if (!target)
            for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
                if (b->text().remove('&') == QString::fromStdString(name))
                    target = b;
        ASSERT_NE(target, nullptr) << "no " << name << " on " << window.objectName().toStdString();
        QWidget* top = target->window();
        ASSERT_TRUE(top->isVisible() && top->windowHandle()) << name << ": its window is not shown";
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    }

    // The window manager's close of the window (its title bar's X, Alt+F4),
    // as the platform delivers it.
    static void WindowManagerClose(QWidget& window)
    {
        ASSERT_NE(window.windowHandle(), nullptr);
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(window.windowHandle(), &e);
    }

    // A top-level window whose widget is hidden while its native window is
    // shown, or null.
    static QWidget* Ghost()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->isVisible() && w->windowHandle() && w->windowHandle()->isVisible())
                return w;
        return nullptr;
    }

    // Called once when the run cannot go on (a dead window is on the
    // screen): the test ends the program.
    std::function<void()> onStuck;

private:
    struct Step {
        std::string window;
        std::function<void(QWidget&)> act;
    };

    void run(QWidget& w)
    {
        idleWaits_ = 0;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        ++played_;
        step.act(w);
    }

    // True when a dead window is on the screen (reported once).
    bool ghostShown()
    {
        QWidget* ghost = Ghost();
        if (!ghost)
            return false;
        stuck("the window " + ghost->objectName().toStdString() + " is hidden while its native window is shown");
        return true;
    }

    // Reports once that the run cannot go on, and ends it.
    void stuck(const std::string& why)
    {
        if (stuck_)
            return;
        stuck_ = true;
        ADD_FAILURE() << why;
        if (onStuck)
            onStuck();
    }

    void onModal(QDialog& d)
    {
        idleWaits_ = 0;
        if (ghostShown())
            return;
        if (steps_.empty() || !Is(d, steps_.front().window)) {
            ADD_FAILURE() << "unexpected modal window " << d.objectName().toStdString() << " ("
                          << d.metaObject()->className() << ")"
                          << (steps_.empty() ? "" : ", expected " + steps_.front().window);
            d.reject();
            if (d.isVisible())
                d.hide();
            return;
        }
        run(d);
        // A modal window that stays open after its step, with no later step
        // played: the step had no effect (its loop would run for ever).
        QPointer<QDialog> open(&d);
        const int played = played_;
        QTimer::singleShot(kModalPatienceMs, &watch_, [this, open, played] {
            if (open && open->isVisible() && played_ == played)
                stuck("the window " + open->objectName().toStdString() + " is still open after its step");
        });
    }

    void onWait()
    {
        if (ghostShown() || steps_.empty())
            return;
        // The program waits for a window that never comes.
        if (++idleWaits_ > kIdleWaits) {
            stuck("waited " + std::to_string(kIdleWaits) + " times for " + steps_.front().window);
            return;
        }
        if (QWidget* w = Shown(steps_.front().window); w && !w->isModal())
            run(*w);
    }

    // Safety nets for a run that went wrong; a passing run never meets them.
    static constexpr int kIdleWaits = 3000;
    static constexpr int kModalPatienceMs = 20000;

    std::deque<Step> steps_;
    int played_ = 0;
    int idleWaits_ = 0;
    bool stuck_ = false;
    QObject watch_;
};

} // namespace quibbo::test
