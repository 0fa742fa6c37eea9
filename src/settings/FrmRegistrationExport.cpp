/*
 * Builds the Registration and Export preference page and moves its values to and from a
 * RegistrationTabState. The constructor lays out three sections on Frame1: roll-call name display,
 * the course-management-system choice inside a painted frame, and the campus security code. It
 * then wires the label and link signals and calls Form_Load. Form_Load attaches help balloons, and
 * per-system balloons whose text ExportText builds from each option's caption and its file names.
 * The support link turns bold with a hand cursor while the pointer moves over it, returns to
 * normal when the pointer moves over Frame1, and opens a mail URL when clicked.
 */
#include "settings/FrmRegistrationExport.h"

#include "controls/ClsXpToolTip.h"
#include "controls/TypingLimit.h"
#include "platform/CodePage.h"
#include "settings/SettingsScreens.h"
#include "store/Shared.h"
#include "store/Store.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quibbo {

// Shown both inside Label7's text and as LblLink's text, which LblLink_Click turns into a mailto
// URL.
const char* const kSupportAddress = "support@quibbo.example";

namespace {

// Spliced into the Roster / Export balloon text. kWebRegistration goes into the Web Registration
// balloon.
const char* const kWebSite = "www.quibbo.example/support";
const char* const kWebRegistration = "www.quibbo.example/register";

// Wraps a file name or caption in double quotes for the balloon texts.
std::string quoted(const std::string& s) { return '"' + s + '"'; }

// The frame around the course-management options.
class RectangleFrame final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The 2-pixel pen is drawn on a rect inset by 1 so the whole stroke stays inside the widget
    // instead of half of it being clipped at the edge.
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        p.setPen(QPen(QColor(128, 128, 255), 2));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

// c is the system's caption. For example, c "Angel {Ver 6, 7.1, 7.2}" with "gradebook.csv" gives
// text saying the grade book must be saved as "gradebook.csv", and that the upload file is
// "UpLoadFile.csv".
std::string FrmRegistrationExport::ExportText(const std::string& c, const std::string& exportFile,
                                              const std::string& uploadFile, bool moodle, bool rosterNote,
                                              bool oneSpace)
{
    std::string text = c + " requires you to export your grade book from " + c + " and save it as  " +
                       quoted(exportFile) + " within your Quibbo application folder. ";
    // Only the Moodle option passes moodle, which adds the paragraph about choosing the text
    // download.
    if (moodle) {
        text += "\r\n\r\n You have three download options when you export your student roster from" + c +
                ": \"Download in ODS format\", \"Download in Excel format\" and\r\n\"Download in text format\""
                ". You need to download the text(txt) version of your roster\r\n";
    }
    text += "\r\nMarkora will export polling grades formatted for " + c + ".";
    // oneSpace picks a single space before the caption instead of two. Only option 2 asks for it.
    text += "\r\nThis file will be saved in the Quibbo application folder as " + quoted(uploadFile) +
            (oneSpace ? " and can then be easily uploaded into " : " and can then be easily uploaded into  ") + c;
    // rosterNote appends the paragraph requiring last name, first name and ID in the roster.
    // Options 3, 7, 10 and 11 pass it.
    if (rosterNote) {
        text += "\r\n\r\nNote: your roster must hold each student's last name and first name along with the "
                "student ID; otherwise complete student information cannot be shown in roll-call registration, "
                "exported data or HTML reports.";
    }
    return text;
}

FrmRegistrationExport::FrmRegistrationExport(SettingsScreens& screens, bool large)
    : PreferenceForm(screens, PrefTab::Registration, large,
                     large ? QStringLiteral("frmRegistrationAndExport_120DPI") : QStringLiteral("FrmRegistrationExport"))
{
    // Every widget is a child of Frame1, or of a frame on it, and is stacked top to bottom in the
    // layout Page returns.
    QWidget* page = Frame1;
    QVBoxLayout* v = Page();
    auto headingRow = [&](const QString& name, const QString& caption, int help) {
        AddHeadingRow(Heading(name, caption, page), help);
    };
    auto label = [&](const QString& name, const QString& caption, QWidget* parent) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        l->setFont(PageFont(10, 8));
        l->setWordWrap(true);
        return l;
    };

    // Roll call.
    headingRow(QStringLiteral("Label1"), QStringLiteral("1. Roll Call / In Class Registration"), 1);
    v->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Names to be Displayed as"), page));
    auto* frame2 = new QFrame(page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    // displayNames is stored as the index in this list: 0 name only, 1 ID only, 2 name, initial
    // and ID.
    OptDisplayNames = OptionArray(QStringLiteral("OptDisplayNames"),
                                  {QStringLiteral("Last Name, First Name Only "), QStringLiteral("Student ID Only"),
                                   QStringLiteral("Last Name, First Initial, Student ID")},
                                  frame2);
    // Sits beside option 0. Clicking it runs Label11_Click, which selects that option.
    Label11 = new ActiveLabel(QStringLiteral("(Duplicate student names will also include Student ID)"), frame2);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setFont(PageFont(9, 7, false, true));
    {
        auto* grid = new QGridLayout(frame2);
        // The indent is 8 pixels on the large form and 16 on the normal one.
        grid->setContentsMargins(large ? 8 : 16, 0, 0, 0);
        grid->setVerticalSpacing(0);
        grid->addWidget(OptDisplayNames[0], 0, 0);
        grid->addWidget(Label11, 0, 1);
        grid->addWidget(OptDisplayNames[1], 1, 0);
        grid->addWidget(OptDisplayNames[2], 2, 0);
        grid->setColumnStretch(2, 1);
        v->addWidget(frame2);
    }

    // Roster / export.
    headingRow(QStringLiteral("Label3"), QStringLiteral("2. Roster / Export"), 0);
    v->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Course Management System in use"), page));
    auto* frame3 = new RectangleFrame(page);
    frame3->setObjectName(QStringLiteral("Frame3"));
    // The stored cms value is the index in this list, not the position in the grid below.
    OptCMS = OptionArray(QStringLiteral("OptCMS"),
                         {QStringLiteral("None {General}"), QStringLiteral("Angel {Ver 6, 7.1, 7.2}"),
                          QStringLiteral("Vista {Ver 3, 4, 8}"), QStringLiteral("Desire2Learn"),
                          QStringLiteral("Blackboard (WebCT) Campus Edition {Ver 4,6,6.1,6.1.2}"),
                          QStringLiteral("Moodle {Ver 1.6, 1.8, 1.9}"),
                          QStringLiteral("Blackboard {Ver 6, 6.3, 7 and above}"), QStringLiteral("Sakai {Ver 2.4, 2.5}"),
                          QStringLiteral("Campus Edition {Ver 4, 6, 6.1, 6.1.2}"),
                          QStringLiteral("Campus Edition {Ver 6, 6.1, 6.1.2}"), QStringLiteral("Blackboard {Ver 7.3}"),
                          large ? QStringLiteral("Blackboard {Ver 8.0}") : QStringLiteral("Blackboard {Ver 8}")},
                         frame3);
    {
        auto* grid = new QGridLayout(frame3);
        grid->setContentsMargins(8, 4, 8, 4);
        grid->setVerticalSpacing(0);
        int row = 0;
        // The left column holds options 0, 1, 5, 6, 10 and 11 in rows 0 to 5. The right column
        // holds 3, 7, the Enterprise label, 8 and 2 in rows 0 to 4.
        for (int i : {0, 1, 5, 6, 10, 11})
            grid->addWidget(OptCMS[i], row++, 0);
        grid->addWidget(OptCMS[3], 0, 1);
        grid->addWidget(OptCMS[7], 1, 1);
        auto* enterprise = new QLabel(
            QStringLiteral("<b>Blackboard Enterprise</b> <small><b><i>(WebCT)</i></b></small>"), frame3);
        enterprise->setObjectName(QStringLiteral("Label5"));
        enterprise->setFont(PageFont(10, 8));
        grid->addWidget(enterprise, 2, 1);
        grid->addWidget(OptCMS[8], 3, 1);
        grid->addWidget(OptCMS[2], 4, 1);
        // Options 4 and 9 are never shown.
        OptCMS[4]->hide();
        OptCMS[9]->hide();
        v->addWidget(frame3);
    }

    // Web registration.
    headingRow(QStringLiteral("Label6"), QStringLiteral("3. Web Registration"), 2);
    v->addWidget(label(QStringLiteral("Label7"),
                       QStringLiteral("A security code is needed only when registration is hosted on your campus. "
                                      "Please contact our support desk (%1) for details.")
                           .arg(QString::fromLatin1(kSupportAddress)),
                       page));
    // The pointer-move and click signals of this label drive the hover and click handlers
    // connected below.
    LblLink = new ActiveLabel(QString::fromLatin1(kSupportAddress), page);
    LblLink->setObjectName(QStringLiteral("LblLink"));
    LblLink->setMouseTracking(true);
    // Sets the link's resting look, underlined and not bold, before the first hover.
    SetLinkBold(false);
    v->addWidget(LblLink);
    TxtWebSecurity = new QLineEdit(page);
    TxtWebSecurity->setObjectName(QStringLiteral("TxtWebSecurity"));
    // The security code is capped by LimitTyping at 100 characters.
    LimitTyping(*TxtWebSecurity, 100);
    KeepToConfigFile(*TxtWebSecurity);
    TxtWebSecurity->setFont(PageFont(10, 8));
    {
        auto* row = new QHBoxLayout;
        row->addWidget(label(QStringLiteral("Label8"), QStringLiteral("Security code for Campus Hosted Registration "),
                             page));
        row->addWidget(TxtWebSecurity, 1);
        v->addLayout(row);
    }

    // Only the normal form creates these widgets, each hidden. Help box 3 gets no balloon in
    // Form_Load.
    if (!large) {
        // Parts of the page that are never shown.
        auto* help3 = HelpBox(3, page);
        help3->hide();
        auto* unregistered = new QWidget(page);
        unregistered->setObjectName(QStringLiteral("chkUnregisteredVotes"));
        unregistered->hide();
        auto* label15 = new QLabel(QStringLiteral("4. Accept Unregistered Votes"), page);
        label15->setObjectName(QStringLiteral("Label15"));
        label15->hide();
        auto* advance = new QLabel(QStringLiteral("Click here to select your advance settings"), page);
        advance->setObjectName(QStringLiteral("CmdAdvanceSettings"));
        advance->hide();
    }

    // Applied once both option arrays exist, so all their radio buttons share one font.
    for (const OptionArray* o : {&OptDisplayNames, &OptCMS})
        ApplyRadioFont(*o);
    AddActionRow();

    connect(Label11, &ActiveLabel::clicked, this, &FrmRegistrationExport::Label11_Click);
    connect(LblLink, &ActiveLabel::pointerMoved, this, &FrmRegistrationExport::LblLink_MouseMove);
    connect(LblLink, &ActiveLabel::clicked, this, &FrmRegistrationExport::LblLink_Click);
    // Moving over the page, off the link, runs Frame1_MouseMove, which undoes the hover look that
    // LblLink_MouseMove set.
    connect(Frame1, &PageFrame::pointerMoved, this, &FrmRegistrationExport::Frame1_MouseMove);

    // Runs last because balloons attach to the help boxes and OptCMS buttons created above.
    Form_Load();
}

void FrmRegistrationExport::Form_Load()
{
    const bool normal = !Large();
    AddBalloon(*FrmHelp(1),
               Lines({"Quibbo offers an in-class option (for your entire class) ",
                      "for registration that generally is quite efficient for classes under 200 students. ",
                      "Here, you may choose how you want your students information to be displayed on the Roll Call "
                      "screen.",
                      "", "Note: These options affect only the display of student names as they scroll on the Roll "
                          "Call Screen.",
                      "These options will have no effect on your existing roster file, and no extra formatting / "
                      "modification of the roster ",
                      "file is needed to alter the display on the Roll Call Screen."}),
               "Roll Call / In Class Registration");
    // Help index 0 is the Roster / Export heading. Index 1 is roll call and index 2 is web
    // registration.
    std::string textB = Lines({"If you are using a course management system to report / record grades, ",
                               "you will want to select your system here. By doing this, your exported session data ",
                               "(from Markora) will be formatted for easy upload to your CMS.", "",
                               "Note: It is very important to read and follow the directions located in the course",
                               std::string("management system documentation (available on ") + kWebSite +
                                   "). This will eliminate potential future",
                               "confusion and ensure your registration data is consistent with your course "
                               "management system."});
    // The hover hint appears only on the normal form, which alone also gives options 3, 7, 10 and
    // 11 balloons.
    if (normal)
        textB += "\r\n\r\nHover your mouse pointer over CMS Specific option to read more about the Roster Import and "
                 "Grade Export Options of that CMS.";
    AddBalloon(*FrmHelp(0), textB, "Roster / Export");
    AddBalloon(*FrmHelp(2),
               Lines({"Your students can also register through a simple Web registration process ",
                      std::string("on ") + kWebRegistration + ". Minimal information is required of your students. ",
                      "Unless specifically instructed to enter a code by your campus administrator, leave this space "
                      "blank"}),
               "Web Registration");

    // Each balloon's title and the caption inside its text come from the option's own text, so
    // changing a caption changes its balloon too.
    auto caption = [this](int i) { return ToAnsi(OptCMS[i]->text()); };
    auto cms = [&](int i, const char* exportFile, const char* uploadFile, bool moodle = false, bool note = false,
                   bool oneSpace = false) {
        AddBalloon(*OptCMS[i], ExportText(caption(i), exportFile, uploadFile, moodle, note, oneSpace), caption(i));
    };
    // Each call pairs an option index with the file the system exports and the upload file written
    // for it.
    cms(1, "gradebook.csv", "UpLoadFile.csv");
    cms(5, "MoodleRoster.txt", "MoodleUpload.xls", true);
    cms(6, "gb_export.csv", "UpLoadFile.csv");
    if (normal) {
        cms(10, "gb_export.csv", "UpLoadFile.csv", false, true);
        cms(11, "gb_export.csv", "UpLoadFile.csv", false, true);
    }
    cms(8, "class.txt", "UploadFile.csv");
    cms(9, "class.txt", "WebCT6Upload.csv");
    // Option 2 is the one system that passes oneSpace.
    cms(2, "class.txt", "UploadFile.csv", false, false, true);
    // The general option gets its own text rather than ExportText, since no system-specific export
    // applies to it.
    AddBalloon(*OptCMS[0],
               Lines({"By selecting " + quoted(caption(0)) + ", data exported from Markora will not be " +
                          "formatted for any particular course management system,",
                      "but will be a general (and editable{UploadFile.csv}) csv file. Registration is required in "
                      "order to give your students credit for their votes. ",
                      "To enable registration, you must create a text file called Roster.txt in your class folder. "
                      "Consult the user guide for detailed instructions."}),
               caption(0));
    if (normal) {
        cms(7, "sakaigradebook.csv", "UpLoadFile.csv", false, true);
        cms(3, "gradesexport.csv", "UpLoadFile.csv", false, true);
    }
    AddButtonBalloons("Changes made (if any) will be completely lost ");
}

// Both option arrays are set by stored index. The code text is converted with FromAnsi before it
// is shown.
void FrmRegistrationExport::Fill(const RegistrationTabState& s)
{
    OptCMS.Select(s.cms);
    OptDisplayNames.Select(s.displayNames);
    ShowWholeText(*TxtWebSecurity, FromAnsi(s.webCode));
}

RegistrationTabState FrmRegistrationExport::State() const
{
    RegistrationTabState s;
    s.displayNames = OptDisplayNames.Selected();
    s.cms = OptCMS.Selected();
    s.webCode = ToAnsi(TxtWebSecurity->text());
    return s;
}

// Clicking the duplicate-name note selects the option beside it and gives that option focus.
void FrmRegistrationExport::Label11_Click()
{
    OptDisplayNames.Select(0);
    OptDisplayNames[0]->setFocus(Qt::MouseFocusReason);
}

// Bold is the only thing that changes between the two states. The underline and the blue colour
// stay, so the label always reads as a link.
void FrmRegistrationExport::SetLinkBold(bool bold)
{
    QFont f = PageFont(10, 8, bold);
    f.setUnderline(true);
    LblLink->setFont(f);
    LblLink->setStyleSheet(QStringLiteral("color: blue;"));
}

void FrmRegistrationExport::LblLink_MouseMove()
{
    LblLink->setCursor(Qt::PointingHandCursor);
    SetLinkBold(true);
}

void FrmRegistrationExport::Frame1_MouseMove()
{
    LblLink->setCursor(Qt::ArrowCursor);
    SetLinkBold(false);
}

void FrmRegistrationExport::LblLink_Click()
{
    // The URL is "mailto:" followed by the label's text, which is kSupportAddress.
    const QUrl url(QStringLiteral("mailto:") + LblLink->text());
    // When screens_ has no openUrl handler, the click opens nothing, but the link still returns to
    // its resting look.
    if (screens_.openUrl)
        screens_.openUrl(url);
    SetLinkBold(false);
}

} // namespace quibbo
