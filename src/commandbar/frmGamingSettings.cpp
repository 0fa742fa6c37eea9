/*
 * A fixed-size dialog that writes gaming-mode choices into a GamingChoices struct owned by the
 * caller. Load sets the default selections once, and it does so again only after Unload has
 * cleared the flag, so reopening without an unload keeps the user's last choices. Start copies
 * three values into the shared struct and emits StartGamingMode. Cancel, Escape and the close
 * button all emit CancelGamingMode and leave the struct untouched.
 */
#include "commandbar/frmGamingSettings.h"

#include "store/Text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quibbo {

namespace {

// Sets the object name and returns the same pointer, so a control can be created and named in one
// expression.
template <typename W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmGamingSettings::frmGamingSettings(GamingChoices& choices, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      choices_(choices)
{
    setObjectName(QStringLiteral("frmGamingSettings"));
    setWindowTitle(QStringLiteral("Gaming Mode"));

    fraVoteConfirmation = Named(new QGroupBox(QStringLiteral("Student Vote Confirmation"), this), "fraVoteConfirmation");
    // These buttons get their parent when the layout installs them in fraVoteConfirmation. Qt
    // radio buttons are exclusive among siblings, so exactly one of these three can be on.
    optFirstVote = Named(new QRadioButton(QStringLiteral("Register First vote only")), "optFirstVote");
    optFinalVote = Named(new QRadioButton(QStringLiteral("Register Final Vote Only")), "optFinalVote");
    Option1 = Named(new QRadioButton(QStringLiteral("Register Correct Vote only")), "Option1");
    auto* confirmation = new QVBoxLayout(fraVoteConfirmation);
    for (QRadioButton* o : {optFirstVote, optFinalVote, Option1})
        confirmation->addWidget(o);

    fraListOptions = Named(new QGroupBox(QStringLiteral("List Options"), this), "fraListOptions");
    lblDisplayFirst = Named(new QLabel(QStringLiteral("Display First")), "lblDisplayFirst");
    txtStudentNumber = Named(new QLineEdit, "txtStudentNumber");
    // Five characters at most. The width fits five zeros plus 12 pixels for the frame.
    txtStudentNumber->setMaxLength(5);
    txtStudentNumber->setFixedWidth(txtStudentNumber->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lblVotesOnly = Named(new QLabel(QStringLiteral("Votes only")), "lblVotesOnly");
    // These two sit in fraListOptions, a different parent, so their exclusivity is independent of
    // the confirmation group.
    optRegisteredOnly = Named(new QRadioButton(QStringLiteral("List registered students only")), "optRegisteredOnly");
    optAll = Named(new QRadioButton(QStringLiteral("List all students")), "optAll");
    auto* list = new QVBoxLayout(fraListOptions);
    auto* number = new QHBoxLayout;
    number->addWidget(lblDisplayFirst);
    number->addWidget(txtStudentNumber);
    number->addWidget(lblVotesOnly);
    number->addStretch();
    list->addLayout(number);
    list->addWidget(optRegisteredOnly);
    list->addWidget(optAll);

    cmdStart = Named(new QPushButton(QStringLiteral("Start")), "cmdStart");
    cmdClose = Named(new QPushButton(QStringLiteral("Cancel")), "cmdClose");
    cmdStart->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraVoteConfirmation);
    layout->addWidget(fraListOptions);
    layout->addLayout(buttons);
    // Fixing the size at the size hint keeps the dialog from being resized.
    setFixedSize(sizeHint());

    connect(cmdStart, &QPushButton::clicked, this, &frmGamingSettings::cmdStart_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGamingSettings::cmdClose_Click);
}

void frmGamingSettings::Load()
{
    // The guard stops a second Load from overwriting what the user already chose.
    if (loaded_)
        return;
    loaded_ = true;
    // As designed: the first choice of each group, five votes.
    optFirstVote->setChecked(true);
    optRegisteredOnly->setChecked(true);
    txtStudentNumber->setText(QStringLiteral("5"));
}

void frmGamingSettings::Unload()
{
    hide();
    // The controls keep their contents here; clearing the flag only makes the next Load put the
    // defaults back.
    loaded_ = false;
}

void frmGamingSettings::cmdStart_Click()
{
    // Only optAll and optFirstVote are read. Choosing final vote or correct vote both give
    // GameFirstVoteOnly false, and registered-only gives GameListAll false. GamingMode is not set
    // here.
    choices_.GameListAll = optAll->isChecked();
    choices_.GameFirstVoteOnly = optFirstVote->isChecked();
    // The text is converted with 0 as the fallback. For example, "5" stores 5, while an empty box
    // stores 0.
    choices_.GameStudentNumber = static_cast<std::int16_t>(ToInt16Or(txtStudentNumber->text().toStdString(), 0));
    emit StartGamingMode();
}

void frmGamingSettings::cmdClose_Click() { emit CancelGamingMode(); }

// QDialog::reject is not called, so the dialog neither hides nor closes itself; that is left to
// whatever handles CancelGamingMode.
void frmGamingSettings::reject() { cmdClose_Click(); }

} // namespace quibbo
