// The question's screen and chart pictures: their names, sizes and format,
// the frequency alert kept out of the screen, and failures logged once.
#include "ResultsFixture.h"

#include "display/Capture.h"
#include "support/EnvVar.h"

#include <FreeImage.h>

#include <QBuffer>
#include <QImageReader>

using namespace quibbo;
using quibbo::test::ReadBytes;
using quibbo::test::ResultsFixture;

namespace {

struct CaptureTest : ResultsFixture {
    CaptureTest()
    {
        program.store.log.DiagnosticLevel = 5;
        program.store.tables.NextQuestionNumber = 4;  // question 3 polled
    }
    // The JPEG's format and size as FreeImage reads it back.
    static std::pair<FREE_IMAGE_FORMAT, QSize> ReadBack(const std::filesystem::path& p)
    {
        const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(p.c_str(), 0);
        FIBITMAP* dib = FreeImage_Load(fif, p.c_str(), 0);
        if (!dib)
            return {fif, {}};
        const QSize size(static_cast<int>(FreeImage_GetWidth(dib)), static_cast<int>(FreeImage_GetHeight(dib)));
        FreeImage_Unload(dib);
        return {fif, size};
    }
    std::filesystem::path Image(const char* name) { return dir / "Images" / name; }
    size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(CaptureTest, ImageNamesFollowTheSessionLogInCapitals)
{
    struct Case {
        const char* session;
        char letter;
        int question;
        const char* name;
    };
    const Case cases[] = {
        {"SessionData/L0901131530.csv", 'Q', 3, "Images/L0901131530_Q3.JPG"},
        {"SessionData/L0901131530.csv", 'C', 12, "Images/L0901131530_C12.JPG"},
        {"sessiondata/l0901131530.csv", 'C', 0, "Images/L0901131530_C0.JPG"},
    };
    for (const Case& c : cases) {
        program.store.SessionFile = c.session;
        EXPECT_EQ(CaptureImagePath(program.store, c.letter, c.question), dir / c.name) << c.session;
    }
    program.store.SessionFile.clear();
    EXPECT_TRUE(CaptureImagePath(program.store, 'Q', 1).empty());
}

TEST_F(CaptureTest, ChartPictureIs200By200JpegOfTheChart)
{
    Ask(3, "Capital of France?", {4, 1, 0, 0, 2});
    program.store.answers.SetCorrectAnswer("Capital of France?", 1);
    hist().MyQuestion = 3;
    hist().TestData();

    results.SaveChartImage();

    const auto [format, size] = ReadBack(Image("L0901131530_C3.JPG"));
    EXPECT_EQ(format, FIF_JPEG);
    EXPECT_EQ(size, QSize(200, 200));
    EXPECT_EQ(hist().MyQuestion, 3);
    // The bitmap it came from stays behind: the chart surface as drawn.
    QImage bitmap(QString::fromStdString((dir / "tmp" / "chart.bmp").string()));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.convertToFormat(QImage::Format_RGB32), hist().ChartImage().convertToFormat(QImage::Format_RGB32));
    // The correct answer was looked up and marked before the save.
    EXPECT_EQ(hist().Chart().BarColors[0], ChartColors::CorrectFill);
    EXPECT_EQ(hist().Chart().BarColors[1], ChartColors::WrongFill);
    EXPECT_EQ(Count(EventLogText(), "Sorry"), 0u);
}

TEST_F(CaptureTest, ChartPictureIsThePolledQuestionWhateverPageTheWindowShows)
{
    // Question 3 was just polled; the window may show an earlier page, be
    // closed after paging, or still carry another question's highlight.
    using namespace ChartColors;
    Ask(1, "Colours?", {1, 2, 3, 2, 1});
    Ask(2, "Highlighted?", {2, 2, 2, 2, 2});
    Ask(3, "", {4, 1, 2, 3, 2});
    program.store.answers.SetCorrectAnswer("Highlighted?", 3);
    program.store.answers.SetCorrectAnswer("Capital of France?", 2);
    struct Case {
        const char* name;
        const char* chartType;
        const char* title;  // of question 3
        int page;           // the page the window shows
        bool closed;        // the window was closed (HIDE) after paging
        BarColorSet polledFill;
        BarColorSet pageFill;
    };
    const Case cases[] = {
        {"paged back to 1", "1", "Capital of France?", 1, false, Highlight(1, WrongFill, CorrectFill), MultiFill},
        {"paged back, then hidden", "1", "Capital of France?", 1, true, Highlight(1, WrongFill, CorrectFill),
         MultiFill},
        {"monochrome after a highlight", "2", "Unanswered?", 2, false, Uniform(MonoFill),
         Highlight(2, WrongFill, CorrectFill)},
        {"shown, after a highlight", "2", "Unanswered?", 3, false, Uniform(MonoFill), Uniform(MonoFill)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.store.settings.CHARTTYPE = c.chartType;
        program.store.tables.Question(3).Title = c.title;
        hist().show();
        // Question 2 with its highlight, then the page the user went to.
        hist().MyQuestion = 2;
        hist().ShowPagedQuestion();
        hist().MyQuestion = static_cast<std::int16_t>(c.page);
        if (c.page != 3)
            hist().ShowPagedQuestion();
        if (c.closed) {
            hist().close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        results.SaveChartImage();

        QImage bitmap(QString::fromStdString((dir / "tmp" / "chart.bmp").string()));
        ASSERT_FALSE(bitmap.isNull());
        const BarGeometry g = BarGeometry::ForWidth(bitmap.width());
        const int base = bitmap.height() - 64;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(bitmap.pixelColor(g.Left(k) + 10, base - 3), ToQColor(c.polledFill[static_cast<size_t>(k)]))
                << "bar " << k;
        EXPECT_EQ(ReadBack(Image("L0901131530_C3.JPG")).second, QSize(200, 200));
        // The window is back on its page.
        EXPECT_EQ(hist().MyQuestion, c.page);
        EXPECT_EQ(hist().HeaderText(), program.store.tables.Question(c.page).Title);
        if (!c.closed) {
            EXPECT_EQ(hist().Chart().BarColors, c.pageFill);
        }
        hist().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CaptureTest, ScreenPictureIs400By300WithoutTheFrequencyAlert)
{
    QWidget alert;
    alert.setObjectName("frmWarnBaseCode");
    alert.show();
    bool alertSeen = false;
    QImage screen(1280, 1024, QImage::Format_RGB32);
    screen.fill(QColor(10, 200, 30));
    // The screen is taken a band of rows at a time, never whole.
    int bands = 0;
    results.captures.desktop = [&] {
        return BandedPicture{screen.size(), [&](int first, int count) {
                                 alertSeen = alertSeen || alert.isVisible();
                                 EXPECT_LE(count, 64);
                                 ++bands;
                                 return screen.copy(0, first, screen.width(), count);
                             }};
    };
    results.Capt_Screen();

    EXPECT_FALSE(alertSeen);
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(clock.TotalWaitedMs(), 100);
    const auto [format, size] = ReadBack(Image("L0901131530_Q3.JPG"));
    EXPECT_EQ(format, FIF_JPEG);
    EXPECT_EQ(size, QSize(400, 300));
    QImage jpeg(QString::fromStdString(Image("L0901131530_Q3.JPG").string()));
    const QColor middle = jpeg.pixelColor(200, 150);
    EXPECT_NEAR(middle.green(), 200, 4);
    EXPECT_NEAR(middle.red(), 10, 4);
    EXPECT_EQ(bands, 16);
    // The bitmap it came from stays behind, of the screen's size.
    EXPECT_EQ(QImageReader(QString::fromStdString((dir / "tmp" / "Screen.bmp").string())).size(), QSize(1280, 1024));
}

TEST_F(CaptureTest, TheRealScreenGrabWritesAPictureOrFailsQuietly)
{
    // Headless, the grab may give nothing: then the failure is logged, once.
    StartQuestion();
    StartQuestion();
    const std::string log = EventLogText();
    const auto [format, size] = ReadBack(Image("L0901131530_Q5.JPG"));
    if (format == FIF_JPEG)
        EXPECT_EQ(size, QSize(400, 300));
    else
        EXPECT_EQ(Count(log, "Sorry, unable to perform screen capture."), 1u) << log;
}

TEST_F(CaptureTest, EachCaptureLogsItsFirstFailureOnly)
{
    results.captures.desktop = [] { return Bands(QImage()); };
    std::filesystem::remove_all(dir / "Images");
    for (int i = 0; i < 3; ++i) {
        results.Capt_Screen();
        results.SaveChartImage();
    }
    const std::string log = EventLogText();
    const std::string bitmap = (dir / "tmp" / "Screen.bmp").string();
    EXPECT_EQ(Count(log, "Sorry, unable to perform screen capture. Filenames " + bitmap + " " +
                             Image("L0901131530_Q3.JPG").string()),
              1u)
        << log;
    // The chart's bitmap was made; its picture could not be stored.
    EXPECT_EQ(Count(log, "Sorry, unable to perform chart capture. Filenames "), 1u) << log;
    EXPECT_TRUE(results.captures.ScreenCaptureErrorLogged);
    EXPECT_TRUE(results.captures.ChartCaptureErrorLogged);
    EXPECT_FALSE(std::filesystem::exists(dir / "Images"));
}

TEST_F(CaptureTest, AtLevelZeroAFailureIsMarkedButNotLogged)
{
    program.store.log.DiagnosticLevel = 0;
    results.captures.desktop = [] { return Bands(QImage()); };
    results.Capt_Screen();
    EXPECT_TRUE(results.captures.ScreenCaptureErrorLogged);
    EXPECT_EQ(EventLogText(), "");
}

TEST_F(CaptureTest, ABrokenBitmapLeavesNoPicture)
{
    const auto bitmap = dir / "tmp" / "broken.bmp";
    quibbo::test::WriteBytes(bitmap, "BM not really a bitmap");
    EXPECT_FALSE(BitmapToJpeg(bitmap, Image("X.JPG"), 400, 300));
    EXPECT_FALSE(BitmapToJpeg(dir / "tmp" / "missing.bmp", Image("X.JPG"), 400, 300));
    EXPECT_FALSE(std::filesystem::exists(Image("X.JPG")));
    EXPECT_FALSE(WriteBitmapFile(QImage(), bitmap));
}

// The bitmap is the 24-bit file of the picture, the same bytes whatever
// format the picture comes in (a screen grab is 32 bits a pixel and is
// written a band of 64 rows at a time). A width of 37 pixels gives rows that
// need padding; 150 rows make two whole bands and a part.
TEST_F(CaptureTest, TheBitmapHoldsThe24BitPictureWhateverItsFormat)
{
    QImage picture(37, 150, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    QByteArray expected;
    {
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"));
    }
    ASSERT_EQ(expected.size(), 54 + 150 * 112);
    const auto bitmap = dir / "tmp" / "picture.bmp";
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                  QImage::Format_RGB16}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QImage shown = picture.convertToFormat(format);
        ASSERT_TRUE(WriteBitmapFile(shown, bitmap));
        QByteArray same;
        QBuffer buffer(&same);
        buffer.open(QIODevice::WriteOnly);
        shown.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
        EXPECT_EQ(ReadBytes(bitmap), same.toStdString());
        if (format != QImage::Format_RGB16) {
            EXPECT_EQ(ReadBytes(bitmap), expected.toStdString());
        }
    }
    // A band that does not come (the screen changed size under the grab)
    // leaves the last bitmap as it was and no part of the new one.
    const std::string before = ReadBytes(bitmap);
    auto files = [&] { return std::distance(std::filesystem::directory_iterator(bitmap.parent_path()), {}); };
    const auto filesBefore = files();
    BandedPicture broken = Bands(picture);
    broken.rows = [&](int first, int count) { return first < 64 ? picture.copy(0, first, 37, count) : QImage(); };
    EXPECT_FALSE(WriteBitmapFile(broken, bitmap));
    EXPECT_EQ(ReadBytes(bitmap), before);
    EXPECT_EQ(files(), filesBefore);
}

TEST_F(CaptureTest, TheScreenBitmapIsPrivateAndReplacesALinkNotItsTarget)
{
    const auto target = dir / "elsewhere.txt";
    quibbo::test::WriteBytes(target, "keep me");
    std::filesystem::create_symlink(target, dir / "tmp" / "Screen.bmp");
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::blue);
    results.captures.desktop = [screen] { return Bands(screen); };
    results.Capt_Screen();
    EXPECT_EQ(ReadBytes(target), "keep me");
    const auto bitmap = dir / "tmp" / "Screen.bmp";
    EXPECT_FALSE(std::filesystem::is_symlink(bitmap));
    EXPECT_EQ(QImage(QString::fromStdString(bitmap.string())).size(), QSize(64, 48));
    const auto perms = std::filesystem::status(bitmap).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_EQ(ReadBack(Image("L0901131530_Q3.JPG")).second, QSize(400, 300));
}

// Two programs at once (two test programs, or two users) never share a
// bitmap: each writes into its own private folder of the temporary folder,
// which goes away when the program ends.
TEST_F(CaptureTest, BitmapsGoToAPrivateFolderOfTheRunningProgram)
{
    namespace fs = std::filesystem;
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    quibbo::test::EnvVar tmpdir("TMPDIR", shared.c_str());
    auto screen = [](Qt::GlobalColor color) {
        return [color] {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(color);
            return Bands(picture);
        };
    };
    results.captures.TempFolder.clear();
    results.captures.desktop = screen(Qt::blue);
    const fs::path mine = results.captures.BitmapFolder();
    fs::path theirs;
    {
        Captures other(program.session, display());
        other.desktop = screen(Qt::red);
        theirs = other.BitmapFolder();
        for (const fs::path& folder : {mine, theirs}) {
            SCOPED_TRACE(folder.string());
            EXPECT_EQ(folder.parent_path(), shared);
            EXPECT_EQ(folder.filename().string().rfind("quibbo-", 0), 0u);
            EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << "only this user enters it";
        }
        EXPECT_NE(mine, theirs);

        results.Capt_Screen();
        other.Capt_Screen();
        results.SaveChartImage();
        EXPECT_EQ(QImage(QString::fromStdString((mine / "Screen.bmp").string())).pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_EQ(QImage(QString::fromStdString((theirs / "Screen.bmp").string())).pixelColor(0, 0),
                  QColor(Qt::red));
        EXPECT_TRUE(fs::exists(mine / "chart.bmp"));
        EXPECT_EQ(ReadBack(Image("L0901131530_Q3.JPG")).second, QSize(400, 300));
        EXPECT_EQ(ReadBack(Image("L0901131530_C3.JPG")).second, QSize(200, 200));
        std::vector<std::string> inShared;
        for (const auto& e : fs::directory_iterator(shared))
            inShared.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
        std::sort(inShared.begin(), inShared.end());
        std::vector<std::string> expected{mine.filename().string() + "/", theirs.filename().string() + "/"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(inShared, expected) << "nothing lies in the shared folder itself";
    }
    EXPECT_FALSE(fs::exists(theirs)) << "the folder goes with its program";
    EXPECT_TRUE(fs::exists(mine / "Screen.bmp"));
    EXPECT_EQ(EventLogText(), "");
}

// Without a temporary folder to make its own in, the capture fails as any
// other failure does: logged once, and nothing written elsewhere.
TEST_F(CaptureTest, NoPrivateFolderFailsTheCaptureAndWritesNothingElsewhere)
{
    quibbo::test::EnvVar tmpdir("TMPDIR", (dir / "missing").c_str());
    results.captures.TempFolder.clear();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    results.captures.desktop = [picture] { return Bands(picture); };
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    results.Capt_Screen();
    results.SaveChartImage();
    std::filesystem::current_path(cwd);
    const std::string log = EventLogText();
    EXPECT_EQ(Count(log, "Sorry, unable to perform screen capture."), 1u) << log;
    EXPECT_EQ(Count(log, "Sorry, unable to perform chart capture."), 1u) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "Screen.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "chart.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Image("L0901131530_Q3.JPG")));
}
