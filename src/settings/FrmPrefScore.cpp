/*
 * Builds the Scores preference page, on the normal or the large form, and moves its values to and
 * from a ScoresTabState. The constructor stacks participation and performance rows on Frame1
 * through Page(). Each help box gets an index, and Form_Load, called last, hangs a balloon on that
 * same index through FrmHelp. Fill writes a stored state into the widgets and State reads it back,
 * passing text through FromAnsi and ToAnsi. optPerf_Click enables the cap box for the "Yes" cap
 * option and disables it for "No", while Fill restores the enabled flag from the state itself.
 */
#include "settings/FrmPrefScore.h"

#include "controls/ClsXpToolTip.h"
#include "controls/TypingLimit.h"
#include "platform/CodePage.h"
#include "settings/SettingsScreens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quibbo {

FrmPrefScore::FrmPrefScore(SettingsScreens& screens, bool large)
    : PreferenceForm(screens, PrefTab::Scores, large,
                     large ? QStringLiteral("frmScore_120DPI") : QStringLiteral("FrmPrefScore"))
{
    // Every widget is a child of Frame1 and goes into the layout Page returns, so the order of the
    // addWidget and addLayout calls below is the top-to-bottom order on screen.
    QWidget* page = Frame1;
    QVBoxLayout* v = Page();
    auto label = [&](const QString& name, const QString& caption, bool italic = false) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(name);
        l->setFont(PageFont(10, 8, false, italic));
        l->setWordWrap(true);
        return l;
    };
    // Each score box starts at "10" and is capped by LimitTyping at 3 characters. It takes keys
    // through NumericKeyFilter, selects all on focus, and is 44 pixels wide on the normal form and
    // 32 on the large one.
    auto numberBox = [&](const QString& name) {
        auto* box = new QLineEdit(QStringLiteral("10"), page);
        box->setObjectName(name);
        LimitTyping(*box, 3);
        KeepToConfigFile(*box, NumericKeyFilter);
        box->setFont(PageFont(10, 8));
        box->setFixedWidth(large ? 32 : 44);
        InstallSelectAllOnFocus(*box);
        return box;
    };
    // The caption takes stretch 1, which keeps the box and its help box at the right edge. The
    // help number is the index Form_Load later passes to FrmHelp.
    auto boxRow = [&](QLabel* caption, QLineEdit* box, int help) {
        auto* row = new QHBoxLayout;
        row->addWidget(caption, 1);
        row->addWidget(box);
        row->addWidget(HelpBox(help, page));
        v->addLayout(row);
    };

    // Participation.
    AddHeadingRow(Heading(QStringLiteral("Label1"), QStringLiteral("PARTICIPATION / ATTENDANCE POINTS"), page), 1);
    v->addWidget(label(QStringLiteral("Label16"),
                       QStringLiteral("Participation points are awarded to students who attend and vote during "
                                      "lecture (encouraging student engagement and accountability). Participation "
                                      "points are awarded by overall session activity, not by individual question."),
                       true));
    txtPartPoints = numberBox(QStringLiteral("txtPartPoints"));
    boxRow(label(QStringLiteral("Label2"),
                 QStringLiteral("1. Number of participation / attendance points per session")),
           txtPartPoints, 0);
    {
        // The requirement caption is two stacked labels, so its help box is top-aligned to sit
        // beside the first line.
        auto* row = new QHBoxLayout;
        auto* col = new QVBoxLayout;
        col->addWidget(label(QStringLiteral("Label3"), QStringLiteral("2. Participation requirement")));
        col->addWidget(label(QStringLiteral("Label5"),
                             QStringLiteral("(number of responses required to qualify for these points)")));
        row->addLayout(col, 1);
        row->addWidget(HelpBox(2, page), 0, Qt::AlignTop);
        v->addLayout(row);
    }
    // The index Selected returns, and so the stored partRequirement, is the position in this list,
    // not on screen: Strict 0, Medium 1, Lenient 2, Very Strict 3, Very Lenient 4.
    optPart = OptionArray(QStringLiteral("optPart"),
                          {QStringLiteral("Strict (all but one question answered)"),
                           QStringLiteral("Medium (At least 75% of the questions answered)"),
                           QStringLiteral("Lenient (At least 50% of the questions answered)"),
                           QStringLiteral("Very Strict (100% answered)"),
                           QStringLiteral("Very Lenient (One question answered)")},
                          page);
    // Top to bottom from the strictest.
    for (int i : {3, 0, 1, 2, 4})
        v->addWidget(optPart[i]);

    // Performance.
    AddHeadingRow(Heading(QStringLiteral("Label4"), QStringLiteral("PERFORMANCE POINTS"), page), 3);
    {
        auto* line = new QFrame(page);
        line->setObjectName(QStringLiteral("Line1"));
        line->setFrameShape(QFrame::HLine);
        v->addWidget(line);
    }
    v->addWidget(label(QStringLiteral("Label17"),
                       QString::fromUtf8("Performance Points are awarded to students by question for a specific "
                                         "answer or set of answers. Many professors use performance points to reward "
                                         "\u201Ccorrect\u201D answers."),
                       true));
    txtPerfAnyResponse = numberBox(QStringLiteral("txtPerfAnyResponse"));
    boxRow(label(QStringLiteral("Label6"), QStringLiteral("1. Number of performance points for each question")),
           txtPerfAnyResponse, 4);
    txtPerfCorrect = numberBox(QStringLiteral("txtPerfCorrect"));
    boxRow(label(QStringLiteral("Label7"), QStringLiteral("2. Additional points for each correct answer")),
           txtPerfCorrect, 5);
    AddHeadingRow(label(QStringLiteral("Label8"), QStringLiteral("3. Cap Performance Points (by session)")), 6);
    // Frame2 holds both cap options in one row. The max-points box is parented here only until the
    // geometry block below moves it into the "Yes" option.
    auto* frame2 = new QFrame(page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    // The "Yes" caption's run of blanks is the gap the max-points box fills. The normal and large
    // captions differ only in the length of that run.
    optPerf = OptionArray(QStringLiteral("optPerf"),
                          {QStringLiteral("No"), large ? QStringLiteral("Yes;  maximum not to exceed              points")
                                                       : QStringLiteral("Yes;  maximum not to exceed               points")},
                          frame2);
    txtPerfMaxPoints = numberBox(QStringLiteral("txtPerfMaxPoints"));
    txtPerfMaxPoints->setParent(frame2);
    {
        auto* row = new QHBoxLayout(frame2);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(optPerf[0]);
        row->addSpacing(large ? 12 : 24);
        row->addWidget(optPerf[1]);
        row->addStretch(1);
        v->addWidget(frame2);
    }

    // Applied once both option arrays exist, so every radio button on the page gets the same font.
    for (const OptionArray* o : {&optPart, &optPerf})
        ApplyRadioFont(*o);
    AddActionRow();

    // The cap box sits in the gap that the "Yes" caption leaves for it,
    // between "exceed" and "points": no wider than the gap, and the option
    // as tall as the box, which it holds, so that none of the box is cut.
    {
        QRadioButton* yes = optPerf[1];
        const QFontMetrics fm(yes->font());
        QStyleOptionButton opt;
        opt.initFrom(yes);
        // textLeft is where the style draws the caption text inside the radio button, past the
        // indicator circle.
        const int textLeft = yes->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, yes).left();
        const int gapLeft = textLeft + fm.horizontalAdvance(QStringLiteral("Yes;  maximum not to exceed"));
        // gapRight is the caption's right end minus the width of "points", so the gap is the blank
        // run between the two words.
        const int gapRight =
            textLeft + fm.horizontalAdvance(yes->text()) - fm.horizontalAdvance(QStringLiteral("points"));
        const int margin = fm.horizontalAdvance(QLatin1Char(' '));
        // Example: textLeft 20, prefix advance 170, full caption 260 and "points" 40 give a gap of
        // 190 to 240. With a 4-pixel space that leaves 42, so a 44-wide box shrinks to 42 and a
        // 32-wide one keeps 32.
        const int width = std::min(txtPerfMaxPoints->width(), gapRight - gapLeft - 2 * margin);
        const int height = txtPerfMaxPoints->sizeHint().height();
        txtPerfMaxPoints->setFixedSize(width, height);
        // The option is at least as tall as the box, so the box, now its child, is not clipped.
        yes->setMinimumHeight(height);
        txtPerfMaxPoints->setParent(yes);
        // The box is centred in the gap. With the numbers above it goes to 190 + (50 - 42) / 2 =
        // 194.
        txtPerfMaxPoints->move(gapLeft + (gapRight - gapLeft - width) / 2, 0);
        txtPerfMaxPoints->show();
    }

    // Hooked before the defaults are set, so later selections from Fill or the user keep the box's
    // enabled state in step.
    optPerf.OnSelect([this](int i) { optPerf_Click(i); });
    // The defaults are Medium participation and no cap. The box is disabled explicitly to match
    // "No".
    optPart.Select(1);
    optPerf.Select(0);
    txtPerfMaxPoints->setEnabled(false);

    // Runs last because its balloons attach to help boxes and options created above.
    Form_Load();
}

void FrmPrefScore::Form_Load()
{
    // Help index 1 is the participation heading's box. Indices 0 and 2 are the points row and the
    // requirement row.
    AddBalloon(*FrmHelp(1),
               Lines({"Participation points are used to credit students for attending class and for "
                      "participating in the voting activities.",
                      "Here, you can determine the number of questions "
                      "your students must answer in order to receive participation points.",
                      "You also determine the total number of participation points possible for that session.",
                      "Participation points are not given for answering "
                      "the question correctly;they are given for participating in class polling."}),
               "Participation / Attendance Points");
    AddBalloon(*FrmHelp(0),
               Lines({"Here, you are setting the number of participation points available to each student per "
                      "session, ",
                      "by fulfilling the requirements set in the question below (participation requirement)."}),
               "Number of Points Per Session");
    AddBalloon(*FrmHelp(2),
               Lines({"To earn the point value established above, students must respond to a certain percentage of "
                      "questions in a session. ",
                      "Quibbo determines this via five levels: Very Lenient, Lenient, Medium, Strict, and Very "
                      "Strict. ",
                      "Depending upon the total number of questions, "
                      "Quibbo will automatically calculate the minimum number of responses needed."}),
               "Participation Requirement");
    // Index 3 is the performance heading. Indices 4, 5 and 6 are the two point rows and the cap
    // heading.
    AddBalloon(*FrmHelp(3),
               Lines({"Performance points are the points awarded to students by question for a specific answer or "
                      "set of answers. ",
                      "Many professors use performance points to reward \"correct\" answers. ",
                      "Students can earn performance points without earning participation points, depending on "
                      "your preferences."}),
               "Performance Points");
    AddBalloon(*FrmHelp(4),
               Lines({"This field allows you to enter the default number of points students are awarded for any "
                      "answer, ",
                      "regardless of whether you've designated it as \"correct\" Or \"incorrect.\"",
                      "These are different from participation points in that they reward students for performance "
                      "by question, ",
                      "whereas participation points reward students for participation by session."}),
               "Number Of Points for Each Question");
    AddBalloon(*FrmHelp(5),
               Lines({"This field allows you to reward students for choosing the correct answer for each question, ",
                      "in addition to any performance points you award in for simply answering the question. ", "",
                      "Example: you could give students one point simply for answering the question (even if their "
                      "answer is not correct), ",
                      "plus an additional 2 points for getting the answer right."}),
               "Additional points for each correct answer");
    AddBalloon(*FrmHelp(6),
               Lines({"Here, you can cap the number of total performance points a student can earn in a single "
                      "session.",
                      "",
                      "Example: Your maximum is capped at five points. Even if a student answers 6 questions (each "
                      "worth one point) in a session, ",
                      "the most s/he can earn is still 5 points. "}),
               "Cap Performance Points (by session)");
    AddButtonBalloons("Changes made (If Any) will be completely lost ");
}

// The cap choice is selected before the stored enabled flag is applied. The box therefore ends
// with the flag's value, whatever selecting the option does.
void FrmPrefScore::Fill(const ScoresTabState& s)
{
    ShowWholeText(*txtPartPoints, FromAnsi(s.partPoints));
    optPart.Select(s.partRequirement);
    ShowWholeText(*txtPerfAnyResponse, FromAnsi(s.perfAny));
    ShowWholeText(*txtPerfCorrect, FromAnsi(s.perfCorrect));
    optPerf.Select(s.perfCap);
    ShowWholeText(*txtPerfMaxPoints, FromAnsi(s.perfMax));
    txtPerfMaxPoints->setEnabled(s.perfMaxEnabled);
}

// perfMaxEnabled is read from the box itself rather than derived from perfCap, so it round-trips
// whatever Fill set.
ScoresTabState FrmPrefScore::State() const
{
    ScoresTabState s;
    s.partPoints = ToAnsi(txtPartPoints->text());
    s.partRequirement = optPart.Selected();
    s.perfAny = ToAnsi(txtPerfAnyResponse->text());
    s.perfCorrect = ToAnsi(txtPerfCorrect->text());
    s.perfCap = optPerf.Selected();
    s.perfMax = ToAnsi(txtPerfMaxPoints->text());
    s.perfMaxEnabled = txtPerfMaxPoints->isEnabled();
    return s;
}

// Index 1 is the "Yes; maximum" option, so only that choice makes the cap box editable.
void FrmPrefScore::optPerf_Click(int index) { txtPerfMaxPoints->setEnabled(index == 1); }

} // namespace quibbo
