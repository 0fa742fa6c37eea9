#pragma once
// Plays the instructor's part in the running program, step by step, through
// the real windows: each step waits for its window (a modal window's own
// event loop, or a wait of the program while a modeless window is open) and
// then acts on it, with real clicks. A modal window that no step expects is
// a fault: it is closed so that the test goes on.
#include "platform/Modals.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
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
    static void Click(QWidget& window, const std::string& name)
    {
        QWidget* target = window.findChild<QWidget*>(QString::fromStdString(name));
        if (!target)
            for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
                if (b->text().remove('&') == QString::fromStdString(name))
                    target = b;
        ASSERT_NE(target, nullptr) << "no " << name << " on " << window.objectName().toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

private:
    struct Step {
        std::string window;
        std::function<void(QWidget&)> act;
    };

    void run(QWidget& w)
    {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        ++played_;
        step.act(w);
    }

    void onModal(QDialog& d)
    {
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
    }

    void onWait()
    {
        if (steps_.empty())
            return;
        if (QWidget* w = Shown(steps_.front().window); w && !w->isModal())
            run(*w);
    }

    std::deque<Step> steps_;
    int played_ = 0;
};

} // namespace quibbo::test
