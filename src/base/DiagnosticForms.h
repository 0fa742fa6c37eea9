#pragma once
// The diagnostic windows of the base link for one run: the vote read-out,
// the USB test bench and the six software remotes. The link is given this
// object when it is made; start-up loads the windows, hidden, and while one
// of the read-outs is shown the link writes into it.
#include "base/BaseHooks.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace quibbo {

class BaseSystem;
class frmProgramTest;
class frmRemote;
class frmVoteDisplay;

class DiagnosticForms final : public BaseDiagnostics {
public:
    static constexpr int kRemotes = 6;

    // No window yet: the link's read-outs go nowhere until Load. Only a
    // reference to `base` is kept, so the link may be made after this.
    explicit DiagnosticForms(BaseSystem& base);
    ~DiagnosticForms() override;
    DiagnosticForms(const DiagnosticForms&) = delete;
    DiagnosticForms& operator=(const DiagnosticForms&) = delete;

    // Start-up's diagnostic step: loads frmVoteDisplay and frmProgramTest
    // hidden and creates the six software remotes RemoteForms(0..5) hidden
    // with the IDs "000000" to "000005". A second call keeps the windows
    // there are.
    DiagnosticForms& Load();
    bool Loaded() const { return voteDisplay_ != nullptr; }
    // The windows go; the read-outs go nowhere again.
    void Unload();

    // The windows, once loaded.
    frmVoteDisplay& VoteDisplay() { return *voteDisplay_; }
    frmProgramTest& ProgramTest() { return *programTest_; }
    frmRemote& RemoteForms(int i) { return *remotes_.at(static_cast<size_t>(i)); }

    // frmVoteDisplay's "Show Remote": the first hidden remote in index
    // order; the sixth when the first five are shown.
    void ShowNextRemote();

    // Every window, in the order loaded (its object name is its form
    // name), for the "Unloading" lines of the end; none before Load.
    std::vector<QWidget*> LoadedForms() const;

    // ---- BaseDiagnostics
    // The read-outs are written while their window is shown (Enabled() is
    // false without windows). No command shows these windows, and writing
    // them unseen would make a busy tick many times slower.
    bool Enabled() const override;
    void SetRemoteIDLabel(int index, const std::string& text) override;
    void SetRemoteVoteLabel(int index, const std::string& text) override;
    void ClearVoteDisplay() override;
    void ShowSentReport(const BaseReport& report) override;
    void ShowReceivedReport(const BaseReport& report) override;
    void ShowEchoPasses(int passes) override;
    void ShowLastVote(const std::string& letter, const std::string& id) override;

private:
    BaseSystem& base_;
    std::unique_ptr<frmVoteDisplay> voteDisplay_;
    std::unique_ptr<frmProgramTest> programTest_;
    std::array<std::unique_ptr<frmRemote>, kRemotes> remotes_;
};

} // namespace quibbo
