#pragma once
// The USB test bench: reads one report, sends typed or fixed commands with
// the echo wait, and runs the statistics loop, showing the bytes sent and
// received on the way. No command shows it; the link writes its read-outs
// into it all the same.
#include "base/BaseStatisticsTest.h"
#include "platform/BaseTransport.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quibbo {

class BaseSystem;

// A typed byte: a whole decimal number 0..255, blanks around it allowed.
std::optional<std::uint8_t> ParseCommandByte(const QString& text);

class frmProgramTest : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTypedBytes = 5;
    static constexpr int kSentLabels = 8;
    static constexpr int kReceivedLabels = 32;

    explicit frmProgramTest(BaseSystem& base, QWidget* parent = nullptr);
    ~frmProgramTest() override;

    QPushButton* cmdReadUSB = nullptr;
    QGroupBox* Frame1 = nullptr;  // "Custom Send"
    std::array<QLineEdit*, kTypedBytes> txtByte{};
    std::array<QLabel*, kTypedBytes> lblByteName{};
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdTestUSB = nullptr;
    QGroupBox* Frame2 = nullptr;  // "Sent Bytes"
    std::array<QLabel*, kSentLabels> lblsend{};
    QGroupBox* Frame3 = nullptr;  // "Received Bytes"
    std::array<QLabel*, kReceivedLabels> lblByte{};
    QGroupBox* Frame4 = nullptr;  // "Byte 2 Key"
    std::array<QLabel*, 4> Label3{};
    QLabel* lblNtry = nullptr;
    QLabel* lblTry = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblFail = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblReplied = nullptr;
    QLabel* lblVote = nullptr;
    QLabel* lblID = nullptr;

    void Form_Load() {}
    void cmdReadUSB_Click();
    void cmdSend_Click();
    void cmdStart_Click();
    void cmdStop_Click();
    // Starts the statistics loop, or ends the one running.
    void cmdTestUSB_Click();
    void RunStatisticsTest();
    bool Running() const { return running_; }

    // The read-outs the link writes.
    void ShowSentReport(const BaseReport& report);
    // Bytes first..first+31 of the report in lblByte(0..31).
    void ShowReceivedReport(const BaseReport& report, int first = 0);
    void ShowEchoPasses(int passes);
    void ShowLastVote(const QString& letter, const QString& id);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showTry(const StatisticsTry& t);

    BaseSystem& base_;
    // Shared with a running loop, which may outlive the window's close.
    std::shared_ptr<BaseStatisticsTest> test_;
    bool running_ = false;
    bool inLoop_ = false;
    bool* alive_ = nullptr;
};

} // namespace quibbo
