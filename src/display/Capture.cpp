#include "display/Capture.h"

#include "store/Session.h"
#include "store/Store.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/Clock.h"
#include "store/Files.h"
#include "store/Text.h"

#include <FreeImage.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace quibbo {

namespace {

QImage GrabPrimaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0).toImage();
}

// The frequency alert, when it is open.
QWidget* VisibleFrequencyAlert()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmWarnBaseCode") && w->isVisible())
            return w;
    return nullptr;
}

// Owns one FreeImage bitmap.
struct Dib {
    FIBITMAP* p = nullptr;
    explicit Dib(FIBITMAP* b) : p(b) {}
    ~Dib()
    {
        if (p)
            FreeImage_Unload(p);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
};

struct MemoryStream {
    FIMEMORY* p = FreeImage_OpenMemory(nullptr, 0);
    ~MemoryStream()
    {
        if (p)
            FreeImage_CloseMemory(p);
    }
    MemoryStream() = default;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
};

} // namespace

std::filesystem::path CaptureImagePath(const Store& store, char letter, int question)
{
    const std::string& session = store.SessionFile;
    if (session.size() <= 4)
        return {};
    std::string name = Upper(session.substr(0, session.size() - 4) + "_" + letter + std::to_string(question) + ".jpg");
    const std::string folder = "SESSIONDATA";
    for (size_t at = name.find(folder); at != std::string::npos; at = name.find(folder, at + 6))
        name.replace(at, folder.size(), "Images");
    return store.CourseFolder / name;
}

bool WriteBitmapFile(const QImage& image, const std::filesystem::path& path)
{
    if (image.isNull())
        return false;
    // The temporary folder is shared with other users and the picture is of
    // the instructor's screen: written to a private file of a fresh name,
    // then renamed over the old one, so it is never read half-written and
    // never written through a link someone else left there.
    std::string tmpl = (path.parent_path() / (".quibbo-" + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = false;
    {
        // Written straight into the file: a screen's bitmap is megabytes, and
        // no copy of it is held meanwhile. The coder writes 24 bits a pixel
        // from a 32-bit image as it is; any other format goes through 24 bits.
        QFile file;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            ok = image.format() == QImage::Format_RGB32
                     ? image.save(&file, "BMP")
                     : image.convertToFormat(QImage::Format_RGB888).save(&file, "BMP");
            ok = file.flush() && file.error() == QFileDevice::NoError && ok;
        }
    }
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

bool BitmapToJpeg(const std::filesystem::path& bitmap, const std::filesystem::path& jpeg, int width, int height,
                  const std::function<void()>& between, const EventLog* log)
{
    auto pause = [&] {
        if (between)
            between();
    };
    Dib source(FreeImage_Load(FIF_BMP, bitmap.c_str(), 0));
    if (!source.p)
        return false;
    pause();
    Dib scaled(FreeImage_Rescale(source.p, width, height, FILTER_BILINEAR));
    if (!scaled.p)
        return false;
    pause();
    // The JPEG coder takes 8 or 24 bits a pixel.
    FIBITMAP* out = scaled.p;
    Dib converted(nullptr);
    if (FreeImage_GetBPP(out) != 24 && FreeImage_GetBPP(out) != 8) {
        converted.p = FreeImage_ConvertTo24Bits(out);
        if (!converted.p)
            return false;
        out = converted.p;
    }
    MemoryStream stream;
    if (!stream.p || !FreeImage_SaveToMemory(FIF_JPEG, out, stream.p, JPEG_QUALITYSUPERB))
        return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(stream.p, &data, &size) || !data || size == 0)
        return false;
    return WriteFileAtomic(jpeg, std::string(reinterpret_cast<const char*>(data), size), log);
}

Captures::Captures(Session& session, DisplayWindows& display)
    : grabScreen(GrabPrimaryScreen), session_(session), display_(display)
{
}

std::filesystem::path Captures::BitmapFolder()
{
    if (!TempFolder.empty())
        return TempFolder;
    return bitmaps_.Path();
}

void Captures::Failed(bool& flag, const char* what, const std::filesystem::path& bitmap,
                      const std::filesystem::path& image)
{
    if (flag)
        return;
    const EventLog& log = session_.store.log;
    if (log.Above(0))
        log.LogEvent(std::string("Sorry, unable to perform ") + what + " capture. Filenames " + bitmap.string() + " " +
                     image.string());
    flag = true;
}

void Captures::Convert(const std::filesystem::path& bitmap, const std::filesystem::path& image, int width, int height,
                       bool& flag, const char* what)
{
    if (!BitmapToJpeg(bitmap, image, width, height, [this] { session_.clock.ServeEvents(); }, &session_.store.log))
        Failed(flag, what, bitmap, image);
}

void Captures::Capt_Screen()
{
    const EventLog& log = session_.store.log;
    if (log.Above(8))
        log.LogEvent("FileHandling:Capt_Screen");
    // Lets the hidden grid leave the screen first.
    session_.clock.WaitMilliseconds(100);
    ScreenCapture = CaptureScreen();
    SaveScreenImage();
}

QImage Captures::CaptureScreen()
{
    const EventLog& log = session_.store.log;
    QWidget* alert = VisibleFrequencyAlert();
    if (alert)
        alert->hide();
    if (log.Above(8))
        log.LogEvent("ScreenCapture:CaptureScreen");
    if (log.Above(8))
        log.LogEvent("ScreenCapture:GetDesktopWindow");
    QImage picture;
    if (grabScreen)
        picture = grabScreen();
    if (alert)
        alert->show();
    return picture;
}

void Captures::SaveScreenImage()
{
    const std::filesystem::path image =
        CaptureImagePath(session_.store, 'Q', session_.store.session.NextQuestionNumber - 1);
    if (image.empty())
        return;
    const std::filesystem::path folder = BitmapFolder();
    const std::filesystem::path bitmap = folder / "Screen.bmp";
    if (folder.empty()) {
        Failed(ScreenCaptureErrorLogged, "screen", bitmap, image);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(bitmap, ec);
    const bool written = WriteBitmapFile(ScreenCapture, bitmap);
    session_.clock.ServeEvents();
    if (!written) {
        Failed(ScreenCaptureErrorLogged, "screen", bitmap, image);
        return;
    }
    Convert(bitmap, image, kScreenWidth, kScreenHeight, ScreenCaptureErrorLogged, "screen");
}

void Captures::SaveChartImage()
{
    const int question = session_.store.session.NextQuestionNumber - 1;
    const std::filesystem::path image = CaptureImagePath(session_.store, 'C', question);
    if (image.empty())
        return;
    const std::filesystem::path folder = BitmapFolder();
    const std::filesystem::path bitmap = folder / "chart.bmp";
    if (folder.empty()) {
        Failed(ChartCaptureErrorLogged, "chart", bitmap, image);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(bitmap, ec);

    bool written = false;
    try {
        DisplayWindows& display = display_;
        // MyQuestion lives with the display, whether the window stays open or not.
        std::int16_t& shown = display.histogramVars.MyQuestion;
        const std::int16_t kept = shown;
        // The picture is of the polled question, drawn as the chart draws it
        // (colour mode, stored correct answer), whatever page the window
        // shows: the user may have paged back to an earlier question.
        shown = static_cast<std::int16_t>(question);
        display.Histogram().TestData();
        display.Histogram().SearchCorrectAnswer();
        session_.clock.ServeEvents();
        // The events may have closed the window: ask for it again.
        written = WriteBitmapFile(display.Histogram().ChartImage(), bitmap);
        session_.clock.ServeEvents();
        shown = kept;
        // Back to the page the window showed.
        if (kept != question)
            display.Histogram().ShowPagedQuestion();
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) {
        Failed(ChartCaptureErrorLogged, "chart", bitmap, image);
        return;
    }
    Convert(bitmap, image, kChartSize, kChartSize, ChartCaptureErrorLogged, "chart");
}

} // namespace quibbo
