/*
 * Turns the polled question's screen and chart into JPEG files. A picture is passed as a
 * BandedPicture: a size plus a function that returns any run of rows on request. WriteBitmapBands
 * pulls 64 rows at a time, turns each band into bottom-up blue-green-red rows, and writes them at
 * their final file offsets with pwrite, so the header is written last. WriteBitmapFile wraps this
 * in a mkstemp file that is renamed over the target. BitmapToJpeg then loads that bitmap through
 * FreeImage, whose functions are looked up in the shared library on first use, rescales it and
 * saves the JPEG. Captures runs both steps for the screen and the chart, and logs only the first
 * failure of each in a run.
 */
#include "display/Capture.h"

#include "store/Shared.h"
#include "store/Store.h"
#include "display/DisplayWindows.h"
#include "display/frmHistogram.h"
#include "platform/Clock.h"
#include "platform/SharedLibrary.h"
#include "store/Files.h"
#include "store/Text.h"

#include <FreeImage.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace quibbo {

namespace {

// The rows a screen grab takes at a time: a band of a 1280-pixel screen is a
// third of a megabyte.
constexpr int kBandRows = 64;

// On a screen whose device pixel ratio is 1, each band is its own grab of that strip, offset by
// the screen's top. On a scaled screen the whole screen is grabbed once and Bands hands out copies
// of its rows. With no primary screen the picture is empty, so WriteBitmapFile refuses it.
BandedPicture PrimaryDesktop()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    if (screen->devicePixelRatio() != 1.0)
        return Bands(screen->grabWindow(0).toImage());  // one grab of a scaled screen, handed out by rows
    return {area.size(), [screen, area](int first, int count) {
                return screen->grabWindow(0, area.x(), area.y() + first, area.width(), count).toImage();
            }};
}

// The frequency alert, when it is open.
QWidget* VisibleFrequencyAlert()
{
    // A top-level widget is matched by object name and must also be visible. A hidden instance
    // with the same name is skipped, and so is left as it is.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmWarnBaseCode") && w->isVisible())
            return w;
    return nullptr;
}

// FreeImage, opened at the first conversion (a library that cannot be
// loaded fails the conversion, quietly).
struct FreeImageApi {
    // Each pointer takes the exact type of the FreeImage function it stands for, so library.Find
    // can fill it with no casts at the call sites.
    decltype(&FreeImage_Load) Load = nullptr;
    decltype(&FreeImage_Unload) Unload = nullptr;
    decltype(&FreeImage_Rescale) Rescale = nullptr;
    decltype(&FreeImage_GetBPP) GetBPP = nullptr;
    decltype(&FreeImage_ConvertTo24Bits) ConvertTo24Bits = nullptr;
    decltype(&FreeImage_OpenMemory) OpenMemory = nullptr;
    decltype(&FreeImage_CloseMemory) CloseMemory = nullptr;
    decltype(&FreeImage_SaveToMemory) SaveToMemory = nullptr;
    decltype(&FreeImage_AcquireMemory) AcquireMemory = nullptr;
    bool ok = false;
};

// The lambda runs only once, when this is first called. The library object is a function-local
// static, so the resolved pointers stay valid for the life of the program. The && chain stops at
// the first symbol that is missing and leaves ok false, and every later conversion then fails at
// once.
const FreeImageApi& FreeImage()
{
    static const FreeImageApi api = [] {
        static const SharedLibrary library({"libfreeimage.so.3", "libfreeimage.so"});
        FreeImageApi a;
        a.ok = library.Find("FreeImage_Load", a.Load) && library.Find("FreeImage_Unload", a.Unload) &&
               library.Find("FreeImage_Rescale", a.Rescale) && library.Find("FreeImage_GetBPP", a.GetBPP) &&
               library.Find("FreeImage_ConvertTo24Bits", a.ConvertTo24Bits) &&
               library.Find("FreeImage_OpenMemory", a.OpenMemory) &&
               library.Find("FreeImage_CloseMemory", a.CloseMemory) &&
               library.Find("FreeImage_SaveToMemory", a.SaveToMemory) &&
               library.Find("FreeImage_AcquireMemory", a.AcquireMemory);
        return a;
    }();
    return api;
}

// Owns one FreeImage bitmap.
struct Dib {
    // Null is allowed; the destructor then does nothing. BitmapToJpeg relies on this for the
    // optional 24-bit conversion.
    FIBITMAP* p = nullptr;
    explicit Dib(FIBITMAP* b) : p(b) {}
    ~Dib()
    {
        if (p)
            FreeImage().Unload(p);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
};

struct MemoryStream {
    // The stream is opened empty when the object is built. A null p means it could not be opened,
    // and BitmapToJpeg checks for that before saving.
    FIMEMORY* p = FreeImage().OpenMemory(nullptr, 0);
    ~MemoryStream()
    {
        if (p)
            FreeImage().CloseMemory(p);
    }
    MemoryStream() = default;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
};

} // namespace

// The session file name loses its last four characters, then the letter, the question and ".jpg"
// are added and the whole name is made upper case. For example, "ab.xyz" with 'Q' and 3 gives
// "AB_Q3.JPG". A name of four characters or fewer gives an empty path, and both savers treat that
// as nothing to do.
std::filesystem::path CaptureImagePath(const Store& store, char letter, int question)
{
    const std::string& session = store.SessionFile;
    if (session.size() <= 4)
        return {};
    std::string name = Upper(session.substr(0, session.size() - 4) + "_" + letter + std::to_string(question) + ".jpg");
    const std::string folder = "SESSIONDATA";
    // The search restarts 6 characters past each replacement, which is the length of "Images". The
    // text just put in is never searched again, so the loop ends.
    for (size_t at = name.find(folder); at != std::string::npos; at = name.find(folder, at + 6))
        name.replace(at, folder.size(), "Images");
    return store.CourseFolder / name;
}

BandedPicture Bands(const QImage& image)
{
    // The lambda captures the QImage, so the bands still work after the caller's image is gone.
    // Each call copies only the rows asked for.
    return {image.size(), [image](int first, int count) { return image.copy(0, first, image.width(), count); }};
}

namespace {

// Writes the low byte first. For example, value 0x0102 with 2 bytes gives at[0]=0x02 and
// at[1]=0x01.
void PutLE(unsigned char* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// pwrite may write less than asked, so the loop moves data, size and offset forward until every
// byte is written. It retries when interrupted by a signal (EINTR), and gives up on any other
// error or a zero-byte write.
bool WriteAt(int fd, const unsigned char* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// The rows of the picture, bottom row first, 24 bits a pixel (blue, green,
// red), each row padded to 4 bytes; then the header, the one Qt's own
// bitmap writer gives.
bool WriteBitmapBands(int fd, const BandedPicture& picture)
{
    constexpr int kHeader = 14 + 40;
    const int width = picture.size.width();
    const int height = picture.size.height();
    // Rounds 3 bytes per pixel up to a multiple of 4. A width of 1280 gives 3840, already a
    // multiple of 4. A width of 401 gives 1203+3 = 1206, and masking off the low two bits leaves
    // 1204.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    std::vector<unsigned char> rows;
    int dotsX = 0, dotsY = 0;
    for (int first = 0; first < height; first += kBandRows) {
        const int count = std::min(kBandRows, height - first);
        // A band whose size differs from the one asked for fails the whole write. The rows after
        // it are then never filled in.
        QImage band = picture.rows(first, count);
        if (band.width() != width || band.height() != count)
            return false;
        // The pixel density for the header comes from the first band only.
        if (first == 0) {
            dotsX = band.dotsPerMeterX();
            dotsY = band.dotsPerMeterY();
        }
        if (band.format() != QImage::Format_RGB888)
            band = band.convertToFormat(QImage::Format_RGB888);
        rows.assign(stride * static_cast<size_t>(count), 0);
        for (int r = 0; r < count; ++r) {
            const uchar* from = band.constScanLine(r);
            // Row r of the band goes to slot count-1-r, so the band's top row ends up last inside
            // the band's own block.
            unsigned char* to = rows.data() + stride * static_cast<size_t>(count - 1 - r);
            for (int x = 0; x < width; ++x, from += 3, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        // The file stores rows bottom first, so the bands come out in the opposite order. With
        // height 100, the first band (rows 0 to 63) goes to 54 + 36 strides. The second band (rows
        // 64 to 99, count 36) goes to 54, just after the header.
        const off_t at = kHeader + static_cast<off_t>(stride) * (height - first - count);
        if (!WriteAt(fd, rows.data(), rows.size(), at))
            return false;
    }
    const std::uint32_t image = static_cast<std::uint32_t>(stride * static_cast<size_t>(height));
    unsigned char header[kHeader] = {'B', 'M'};
    PutLE(header + 2, kHeader + image, 4);  // file size; reserved words 0
    PutLE(header + 10, kHeader, 4);         // where the rows start
    PutLE(header + 14, 40, 4);              // the info header's size
    PutLE(header + 18, static_cast<std::uint32_t>(width), 4);
    PutLE(header + 22, static_cast<std::uint32_t>(height), 4);
    PutLE(header + 26, 1, 2);   // planes
    PutLE(header + 28, 24, 2);  // bits a pixel; no compression
    PutLE(header + 34, image, 4);
    // When the first band reports no density, a fixed value is written instead of 0.
    PutLE(header + 38, static_cast<std::uint32_t>(dotsX ? dotsX : 2834), 4);
    PutLE(header + 42, static_cast<std::uint32_t>(dotsY ? dotsY : 2834), 4);
    return WriteAt(fd, header, sizeof header, 0);  // no colour table
}

} // namespace

bool WriteBitmapFile(const BandedPicture& picture, const std::filesystem::path& path)
{
    if (picture.size.isEmpty() || !picture.rows)
        return false;
    // The temporary folder is shared with other users and the picture is of
    // the instructor's screen: written to a private file of a fresh name,
    // then renamed over the old one, so it is never read half-written and
    // never written through a link someone else left there.
    std::string tmpl = (path.parent_path() / TemporaryPattern(path)).string();
    // mkstemp fills the template in place, so tmpl then holds the real name of the file it
    // created, and the rename and unlink below use that name.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = WriteBitmapBands(fd, picture);
    // close runs even after a failed write. A failed close also counts as failure, because
    // buffered data may not have reached the file.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed, and the old file at path is left untouched.
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

bool WriteBitmapFile(const QImage& image, const std::filesystem::path& path)
{
    if (image.isNull())
        return false;
    return WriteBitmapFile(Bands(image), path);
}

bool BitmapToJpeg(const std::filesystem::path& bitmap, const std::filesystem::path& jpeg, int width, int height,
                  const std::function<void()>& between, const EventLog* log)
{
    // between runs after the load and after the rescale, the two slow steps. An empty function is
    // skipped.
    auto pause = [&] {
        if (between)
            between();
    };
    const FreeImageApi& fi = FreeImage();
    if (!fi.ok)
        return false;
    // FreeImage takes a narrow path here. std::filesystem::path::c_str gives that on this POSIX
    // build.
    Dib source(fi.Load(FIF_BMP, bitmap.c_str(), 0));
    if (!source.p)
        return false;
    pause();
    Dib scaled(fi.Rescale(source.p, width, height, FILTER_BILINEAR));
    if (!scaled.p)
        return false;
    pause();
    // The JPEG coder takes 8 or 24 bits a pixel.
    FIBITMAP* out = scaled.p;
    // converted owns the 24-bit copy only when one is made. out always points to the bitmap that
    // gets saved.
    Dib converted(nullptr);
    if (fi.GetBPP(out) != 24 && fi.GetBPP(out) != 8) {
        converted.p = fi.ConvertTo24Bits(out);
        if (!converted.p)
            return false;
        out = converted.p;
    }
    MemoryStream stream;
    if (!stream.p || !fi.SaveToMemory(FIF_JPEG, out, stream.p, JPEG_QUALITYSUPERB))
        return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    // The data pointer refers to the stream's own buffer. It is copied into a string before the
    // stream is closed at the end of this scope.
    if (!fi.AcquireMemory(stream.p, &data, &size) || !data || size == 0)
        return false;
    return WriteFileAtomic(jpeg, std::string(reinterpret_cast<const char*>(data), size), log);
}

// desktop starts as PrimaryDesktop. Tests can swap it for their own source of bands.
Captures::Captures(Shared& session, DisplayWindows& display)
    : desktop(PrimaryDesktop), session_(session), display_(display)
{
}

std::filesystem::path Captures::BitmapFolder()
{
    if (!TempFolder.empty())
        return TempFolder;
    return bitmaps_.Path();
}

// The flag is set even when the log level keeps the message out. Later failures of the same
// capture are then silent for the rest of the run.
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
    // The callback serves window events while FreeImage loads and rescales, so the window keeps
    // responding.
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
    SaveScreenImage();
}

bool Captures::CaptureScreen(const std::filesystem::path& bitmap)
{
    const EventLog& log = session_.store.log;
    // The alert is hidden only for the grab. It is shown again whether or not the write succeeded.
    QWidget* alert = VisibleFrequencyAlert();
    if (alert)
        alert->hide();
    if (log.Above(8))
        log.LogEvent("ScreenCapture:CaptureScreen");
    if (log.Above(8))
        log.LogEvent("ScreenCapture:GetDesktopWindow");
    // An empty desktop function counts as a failed capture. Nothing is written.
    const bool written = desktop && WriteBitmapFile(desktop(), bitmap);
    if (alert)
        alert->show();
    return written;
}

void Captures::SaveScreenImage()
{
    const std::filesystem::path image =
        CaptureImagePath(session_.store, 'Q', session_.store.tables.PolledQuestion());
    if (image.empty())
        return;
    const std::filesystem::path folder = BitmapFolder();
    const std::filesystem::path bitmap = folder / "Screen.bmp";
    if (folder.empty()) {
        Failed(ScreenCaptureErrorLogged, "screen", bitmap, image);
        return;
    }
    std::error_code ec;
    // Errors go into ec and are ignored, so a missing old file does not stop the capture.
    std::filesystem::remove(bitmap, ec);
    const bool written = CaptureScreen(bitmap);
    // Serves the events that built up while the grab and the write held the thread.
    session_.clock.ServeEvents();
    if (!written) {
        Failed(ScreenCaptureErrorLogged, "screen", bitmap, image);
        return;
    }
    Convert(bitmap, image, kScreenWidth, kScreenHeight, ScreenCaptureErrorLogged, "screen");
}

void Captures::SaveChartImage()
{
    const int question = session_.store.tables.PolledQuestion();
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
        // The page the window showed before the capture.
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
