// Renders the bar as it appears on screen and checks what the eye would:
// a white bar with a grey strip at its right end, the green status circle of
// START, dark captions. Set QUIBBO_RENDER_DIR to keep the pictures as PNG.
#include "BarFixture.h"

#include "commandbar/frmCommandMinimize.h"
#include "controls/ShapeControl.h"
#include "controls/WindowHelpers.h"

#include <QImage>
#include <QPushButton>
#include <QtGlobal>

using namespace quibbo;
using namespace quibbo::test;

namespace {

class BarRenderTest : public BarFixture {
protected:
    QImage Render(const char* name)
    {
        QImage img = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray dirName = qgetenv("QUIBBO_RENDER_DIR");
        if (!dirName.isEmpty()) {
            const QString base = QString::fromLocal8Bit(dirName) + "/" + name;
            img.save(base + ".png");
            // Enlarged, to look at single pixels.
            img.scaled(img.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(base + "-x4.png");
        }
        return img;
    }

    static int DarkPixels(const QImage& img, const QRect& r)
    {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                n += img.pixelColor(x, y).lightness() < 110;
        return n;
    }

    void ExpectBarLooksRight(const QImage& img, const std::string& what)
    {
        ASSERT_EQ(img.size(), bar->size()) << what;
        // White body left of the buttons, grey strip at the right end.
        EXPECT_EQ(img.pixelColor(3, img.height() / 2), QColor(Qt::white)) << what;
        const QRect strip = bar->shpGrayBar->geometry();
        const QPoint inStrip(qMin(strip.right(), img.width() - 2), img.height() - 3);
        EXPECT_EQ(img.pixelColor(inStrip), VbColor(0xC0C0C0)) << what;
        // START's green circle.
        const QRectF c = bar->cmdStart->parts().circle;
        const QPoint circle = bar->cmdStart->pos() + QPoint(int(c.center().x() / 15), int(c.center().y() / 15));
        EXPECT_EQ(img.pixelColor(circle), VbColor(0x55CC55)) << what;
        // Captions drawn: START, DISPLAY, the arrow, X and =.
        for (CustomButton* b : {bar->cmdStart, bar->cmdDisplay, bar->cmdLoan, bar->CmdQuit, bar->cmdMin}) {
            const QRect r = b->geometry().adjusted(1, 1, -1, -1);
            EXPECT_GT(DarkPixels(img, r), 2) << what << " " << b->objectName().toStdString();
        }
    }
};

TEST_F(BarRenderTest, BothSizesWithAndWithoutTheClock)
{
    for (const char* size : {"SMALL", "LARGE"}) {
        UseSize(size);
        ExpectBarLooksRight(Render(size == std::string("SMALL") ? "bar-small" : "bar-large"), size);

        base.voters = 17;
        bar->SetCountCaption("17");
        StartPoll("4");
        program.baseActivity.Polling = true;
        for (int i = 0; i < 30; ++i)
            Tick();
        const std::string what = std::string(size) + " clock";
        const QImage img = Render(size == std::string("SMALL") ? "bar-small-clock" : "bar-large-clock");
        ExpectBarLooksRight(img, what);
        EXPECT_TRUE(bar->lblTimer->text().startsWith("0:5")) << bar->lblTimer->text().toStdString();
        EXPECT_GT(DarkPixels(img, bar->lblTimer->geometry()), 20) << what;
        EXPECT_GT(DarkPixels(img, bar->lblCount->geometry()), 10) << what;
        // The clock and count lie inside the white body, clear of the strip.
        EXPECT_LT(bar->lblCount->geometry().right(), bar->shpGrayBar->x()) << what;
        EXPECT_LE(bar->lblTimer->geometry().bottom(), bar->height()) << what;
        for (CustomButton* b : {bar->cmdAddTime, bar->cmdSubtractTime}) {
            EXPECT_TRUE(b->isVisibleTo(bar.get()));
            EXPECT_LE(b->geometry().bottom(), bar->height()) << what;
            EXPECT_LT(b->geometry().right(), bar->lblTimer->x()) << what;
        }
        program.baseActivity.Polling = false;
        bar->TmrResize_Timer();
    }
}

TEST_F(BarRenderTest, MinimisedBar)
{
    UseSize("SMALL");
    bar->show();
    bar->cmdMin_Click();
    frmCommandMinimize* mini = bar->MinimizedBar();
    ASSERT_NE(mini, nullptr);
    const QImage img = mini->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QByteArray dirName = qgetenv("QUIBBO_RENDER_DIR");
    if (!dirName.isEmpty())
        img.scaled(img.size() * 4).save(QString::fromLocal8Bit(dirName) + "/bar-minimised-x4.png");
    EXPECT_EQ(img.pixelColor(3, 3), VbColor(0xFFC0C0));
    EXPECT_EQ(img.pixelColor(mini->cmdMax->geometry().topLeft() + QPoint(2, 2)), VbColor(0xFFFF00));
    mini->cmdMax_Click();
}

} // namespace
