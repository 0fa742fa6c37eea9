/*
 * Owns the diagnostic windows and writes the link's read-outs into them. Load creates the vote
 * read-out, the test bench and six software remotes once. Loaded is keyed on the vote read-out, so
 * every method checks it before touching a window. Each writer acts only while its window is
 * visible, and the row writers also keep the index inside the read-out's rows.
 */
#include "base/DiagnosticForms.h"

#include "base/BaseSystem.h"
#include "base/frmProgramTest.h"
#include "base/frmRemote.h"
#include "base/frmVoteDisplay.h"
#include "platform/CodePage.h"

namespace quibbo {

DiagnosticForms::DiagnosticForms(BaseSystem& base) : base_(base) {}

DiagnosticForms::~DiagnosticForms() = default;

DiagnosticForms& DiagnosticForms::Load()
{
    if (Loaded())
        return *this;
    voteDisplay_ = std::make_unique<frmVoteDisplay>(base_);
    // The read-out's Show Remote signal brings up the next hidden software remote.
    QObject::connect(voteDisplay_.get(), &frmVoteDisplay::showRemote, [this] { ShowNextRemote(); });
    programTest_ = std::make_unique<frmProgramTest>(base_);
    for (int i = 0; i < kRemotes; ++i) {
        auto r = std::make_unique<frmRemote>(base_);
        // Index 0 gives "000000" and index 5 gives "000005".
        r->SetRemoteID(QStringLiteral("00000") + QString::number(i));
        remotes_[static_cast<size_t>(i)] = std::move(r);
    }
    return *this;
}

void DiagnosticForms::Unload()
{
    // Tears down in reverse of Load: remotes last-made first, then the test bench, and the vote
    // read-out last. Its reset makes Loaded false again.
    for (auto r = remotes_.rbegin(); r != remotes_.rend(); ++r)
        r->reset();
    programTest_.reset();
    voteDisplay_.reset();
}

void DiagnosticForms::ShowNextRemote()
{
    for (auto& r : remotes_) {
        // Empty slots are skipped, so after Unload this does nothing; with all six shown it does
        // nothing too.
        if (r && !r->isVisible()) {
            r->show();
            return;
        }
    }
}

std::vector<QWidget*> DiagnosticForms::LoadedForms() const
{
    if (!Loaded())
        return {};
    // Read-out first, then the test bench, then remotes 0 to 5: eight windows in all.
    std::vector<QWidget*> out{voteDisplay_.get(), programTest_.get()};
    for (const auto& r : remotes_)
        out.push_back(r.get());
    return out;
}

bool DiagnosticForms::Enabled() const
{
    // Only the two read-out windows count; a visible software remote does not switch the read-outs
    // on.
    return Loaded() && (voteDisplay_->isVisible() || programTest_->isVisible());
}

void DiagnosticForms::SetRemoteIDLabel(int index, const std::string& text)
{
    // An index outside 0..kRows-1 is dropped without notice, as is any write while the read-out is
    // hidden.
    if (Loaded() && voteDisplay_->isVisible() && index >= 0 && index < frmVoteDisplay::kRows)
        voteDisplay_->SetRemoteIDText(index, text);
}

void DiagnosticForms::SetRemoteVoteLabel(int index, const std::string& text)
{
    if (Loaded() && voteDisplay_->isVisible() && index >= 0 && index < frmVoteDisplay::kRows)
        voteDisplay_->SetRemoteVoteText(index, text);
}

void DiagnosticForms::ClearVoteDisplay()
{
    // Unlike the writers, clearing runs whether or not the read-out is visible.
    if (Loaded())
        voteDisplay_->ClearVoteDisplay();
}

void DiagnosticForms::ShowSentReport(const BaseReport& report)
{
    if (Loaded() && programTest_->isVisible())
        programTest_->ShowSentReport(report);
}

void DiagnosticForms::ShowReceivedReport(const BaseReport& report)
{
    if (Loaded() && programTest_->isVisible())
        programTest_->ShowReceivedReport(report);
}

void DiagnosticForms::ShowEchoPasses(int passes)
{
    if (Loaded() && programTest_->isVisible())
        programTest_->ShowEchoPasses(passes);
}

void DiagnosticForms::ShowLastVote(const std::string& letter, const std::string& id)
{
    // Both strings are converted from the ANSI code page before they reach the window.
    if (Loaded() && programTest_->isVisible())
        programTest_->ShowLastVote(FromAnsi(letter), FromAnsi(id));
}

} // namespace quibbo
