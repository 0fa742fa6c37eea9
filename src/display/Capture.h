#pragma once
// The question's two pictures in the course's Images folder: the whole
// screen when the question starts (400 x 300) and the results chart when it
// stops (200 x 200). Each goes through a bitmap file in the program's own
// temporary folder and is turned into a JPEG by FreeImage (opened at the
// first conversion). No failure reaches the caller; each capture logs its
// first failure of the run.
#include "platform/PrivateTempFolder.h"

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>

namespace quibbo {

class DisplayWindows;
class EventLog;
struct Shared;
class Store;

// CourseFolder/Images/<session log name>_<letter><question>.JPG, the name in
// capitals ("L0901131530_Q3.JPG"). Empty while no session log is named.
std::filesystem::path CaptureImagePath(const Store& store, char letter, int question);

// A picture handed over a band of rows at a time: its size in pixels, and
// the rows [first, first + count) as an image of that width and height.
struct BandedPicture {
    QSize size;
    std::function<QImage(int first, int count)> rows;
};

// The image as a banded picture (its bands are copies of its rows).
BandedPicture Bands(const QImage& image);

// Writes the picture as a 24-bit Windows bitmap file, a band at a time, so
// that no copy of the whole picture is made; whole or not at all, readable
// by its owner only. False for an empty picture, a band that does not come,
// or a failed write.
bool WriteBitmapFile(const BandedPicture& picture, const std::filesystem::path& path);
bool WriteBitmapFile(const QImage& image, const std::filesystem::path& path);

// Loads the bitmap file, rescales it to width x height with the bilinear
// filter (proportions not kept) and writes it as a JPEG of superb quality,
// whole or not at all. `between` runs between the steps (window events).
// False when any step fails; a failed write of the JPEG goes to `log` with
// its reason.
bool BitmapToJpeg(const std::filesystem::path& bitmap, const std::filesystem::path& jpeg, int width, int height,
                  const std::function<void()>& between = {}, const EventLog* log = nullptr);

class Captures {
public:
    Captures(Shared& session, DisplayWindows& display);

    static constexpr int kScreenWidth = 400;
    static constexpr int kScreenHeight = 300;
    static constexpr int kChartSize = 200;

    // A failure of that capture has been met in this run.
    bool ScreenCaptureErrorLogged = false;
    bool ChartCaptureErrorLogged = false;
    // Where "Screen.bmp" and "chart.bmp" go; this program's private folder
    // in the system's temporary folder unless set.
    std::filesystem::path TempFolder;
    // The desktop, a band of rows at a time; the primary screen unless
    // replaced (tests).
    std::function<BandedPicture()> desktop;

    // The screen image of the polled question.
    void Capt_Screen();
    // The whole primary screen into the bitmap file, with the frequency
    // alert kept out of it. The screen goes to the file a band at a time:
    // no copy of the whole screen is held.
    bool CaptureScreen(const std::filesystem::path& bitmap);
    void SaveScreenImage();
    // The chart image of the polled question (VoteTables::PolledQuestion).
    void SaveChartImage();

    // Empty when no folder could be made (the capture then fails and is logged).
    std::filesystem::path BitmapFolder();

private:
    // Logs the capture's first failure of the run (when the log level
    // allows) and marks it met.
    void Failed(bool& flag, const char* what, const std::filesystem::path& bitmap,
                const std::filesystem::path& image);
    // The JPEG from the bitmap just written; a failure counts as the capture's.
    void Convert(const std::filesystem::path& bitmap, const std::filesystem::path& image, int width, int height,
                 bool& flag, const char* what);

    Shared& session_;
    DisplayWindows& display_;
    PrivateTempFolder bitmaps_;
};

} // namespace quibbo
