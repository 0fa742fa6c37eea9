/*
 * Builds a window of kRows remote rows, each pairing an ID label with a bold vote label, and fills
 * them from the session tables. With "Write to LCD" checked, row i shows student slot i + 1 by
 * remote ID and vote letter. Unchecked, the rows list, from the registrations, the students whose
 * remotes have not yet answered the polled question, and any rows left over are blanked. The
 * checkbox also sets baseActivity.LCD, and the Show Remote button only emits showRemote.
 */
#include "base/frmVoteDisplay.h"

#include "base/BaseLink.h"
#include "base/BaseSystem.h"
#include "store/RemoteId.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quibbo {

namespace {

void CentreOnScreen(QWidget& w)
{
    if (const QScreen* s = QGuiApplication::primaryScreen())
        w.move(s->geometry().center() - w.rect().center());
}

} // namespace

frmVoteDisplay::frmVoteDisplay(BaseSystem& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base)
{
    setObjectName(QStringLiteral("frmVoteDisplay"));
    setWindowTitle(QStringLiteral("Quibbo VoteDisplay Demo"));
    QFont f(ResolveFontFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(TwipsToPx(4380), TwipsToPx(4455));

    // Two columns of ten rows: remote, then its vote.
    for (int i = 0; i < kRows; ++i) {
        // For example, i = 13 gives column 1 and row 3, so the ID label sits at left 2280 and top
        // 1020, with its vote label 1620 twips to the right.
        const int column = i / 10;
        const int row = i % 10;
        const int left = 120 + column * 2160;
        const int top = 120 + row * 300;
        auto* id = new QLabel(QStringLiteral("Remote %1").arg(i + 1), this);
        id->setObjectName(QStringLiteral("lblRemoteID_%1").arg(i));
        id->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(1560), TwipsToPx(255));
        lblRemoteID[static_cast<size_t>(i)] = id;
        auto* vote = new QLabel(QStringLiteral("A"), this);
        vote->setObjectName(QStringLiteral("lblRemoteVote_%1").arg(i));
        QFont bold = f;
        bold.setBold(true);
        vote->setFont(bold);
        vote->setGeometry(TwipsToPx(left + 1620), TwipsToPx(top), TwipsToPx(420), TwipsToPx(255));
        lblRemoteVote[static_cast<size_t>(i)] = vote;
    }
    chkShowVote = new QCheckBox(QStringLiteral("Write to LCD"), this);
    chkShowVote->setObjectName(QStringLiteral("chkShowVote"));
    // The box starts checked, but baseActivity.LCD is set only on a click, so the flag keeps its
    // earlier value until the first click.
    chkShowVote->setChecked(true);
    chkShowVote->setGeometry(TwipsToPx(120), TwipsToPx(3240), TwipsToPx(1800), TwipsToPx(300));
    connect(chkShowVote, &QCheckBox::clicked, this, [this] { chkShowVote_Click(); });
    Command1 = new QPushButton(QStringLiteral("Show Remote"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsToPx(2280), TwipsToPx(3600), TwipsToPx(1800), TwipsToPx(375));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
    CentreOnScreen(*this);
}

// Each row starts as "Available" with a "." vote.
void frmVoteDisplay::Form_Load()
{
    for (QLabel* l : lblRemoteID)
        l->setText(QStringLiteral("Available"));
    ClearVoteDisplay();
}

void frmVoteDisplay::ClearVoteDisplay()
{
    for (QLabel* l : lblRemoteVote)
        l->setText(QStringLiteral("."));
}

void frmVoteDisplay::SetRemoteIDText(int row, const std::string& text)
{
    lblRemoteID[static_cast<size_t>(row)]->setText(FromAnsi(text));
}

void frmVoteDisplay::SetRemoteVoteText(int row, const std::string& text)
{
    lblRemoteVote[static_cast<size_t>(row)]->setText(FromAnsi(text));
}

void frmVoteDisplay::chkShowVote_Click() { base_.session.baseActivity.LCD = chkShowVote->isChecked(); }

void frmVoteDisplay::Command1_Click() { emit showRemote(); }

void frmVoteDisplay::UpdateVoteDisplay()
{
    const VoteTables& session = base_.store.tables;
    const int q = session.PolledQuestion();
    const bool validQuestion = VoteTables::ValidQuestion(q);
    // When the polled question is not valid, every answer reads 0: no vote letters appear, and
    // every student with a remote counts as not yet answered.
    auto answerOf = [&](const StudentRecord& rec) {
        return validQuestion ? rec.Answer[static_cast<size_t>(q)] : 0;
    };
    if (chkShowVote->isChecked()) {
        for (int slot = 1; slot <= kRows; ++slot) {
            const auto i = static_cast<size_t>(slot - 1);
            const StudentRecord& rec = session.Students.Get(slot);
            // A slot that is missing or has no positive remote ID shows as free.
            if (!session.Students.Exists(slot) || rec.RemoteID <= 0) {
                lblRemoteID[i]->setText(QStringLiteral("Available"));
                lblRemoteVote[i]->setText(QStringLiteral("."));
                continue;
            }
            lblRemoteID[i]->setText(FromAnsi(FormatRemoteID(rec.RemoteID)));
            const int a = answerOf(rec);
            // Only answers 1..5 become the letters A..E, and any other answer shows ".".
            lblRemoteVote[i]->setText(a >= 1 && a <= 5 ? FromAnsi(AnswerLetter(a)) : QStringLiteral("."));
        }
        return;
    }
    // The students of the remotes that have not answered yet.
    size_t row = 0;
    // The scan is capped at kMaxStudentSlot and stops once all rows are filled. For example, if
    // only slots 2 and 5 are unanswered, they fill rows 0 and 1.
    const int count = std::min<int>(session.StudentCount, kMaxStudentSlot);
    for (int slot = 1; slot <= count && row < kRows; ++slot) {
        if (!session.Students.Exists(slot))
            continue;
        const StudentRecord& rec = session.Students.Get(slot);
        // Students without a remote and students whose answer is 1 or more are left out of the
        // list.
        if (rec.RemoteID <= 0 || answerOf(rec) >= 1)
            continue;
        lblRemoteID[row]->setText(
            FromAnsi(base_.store.registrations.StudentForRemote(FormatRemoteID(rec.RemoteID))));
        lblRemoteVote[row]->setText(QString());
        ++row;
    }
    // Rows past the last listed student are blanked, so names from an earlier update do not
    // linger.
    for (; row < kRows; ++row) {
        lblRemoteID[row]->setText(QString());
        lblRemoteVote[row]->setText(QString());
    }
}

} // namespace quibbo
