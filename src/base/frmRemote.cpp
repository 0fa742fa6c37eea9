/*
 * Builds a small software remote: an ID box of up to seven characters and six keys stacked 480
 * twips apart. A click on a key hands the box's ID and that key's code to SoftwareRemoteKey, as a
 * radio remote with the same ID would send.
 */
#include "base/frmRemote.h"

#include "base/SoftwareRemote.h"
#include "controls/WindowHelpers.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace quibbo {

frmRemote::frmRemote(BaseSystem& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base)
{
    setObjectName(QStringLiteral("frmRemote"));
    QFont f(ResolveFontFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(TwipsToPx(2490), TwipsToPx(3825));

    Label1 = new QLabel(QStringLiteral("ID"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPx(120), TwipsToPx(180), TwipsToPx(375), TwipsToPx(255));
    Text1 = new QLineEdit(QStringLiteral("0000123"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(7);
    Text1->setGeometry(TwipsToPx(600), TwipsToPx(120), TwipsToPx(1575), TwipsToPx(315));
    static const char* const captions[kKeys] = {"A", "B", "C", "D", "E", "Login"};
    for (int i = 0; i < kKeys; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdVote_%1").arg(i));
        b->setGeometry(TwipsToPx(360), TwipsToPx(600 + i * 480), TwipsToPx(1695), TwipsToPx(405));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdVote_Click(i); });
        cmdVote[static_cast<size_t>(i)] = b;
    }
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmRemote::SetRemoteID(const QString& id)
{
    Text1->setText(id);
    setWindowTitle(QStringLiteral("Remote ") + id);
}

void frmRemote::cmdVote_Click(int index)
{
    // Indexes outside 0..5 are ignored.
    if (index < 0 || index >= kKeys)
        return;
    // The key code is index + 1, so A sends 1 and Login sends 6, and the ID text is converted by
    // ToAnsi before it is passed on.
    SoftwareRemoteKey(base_, ToAnsi(Text1->text()), static_cast<std::int16_t>(index + 1));
}

} // namespace quibbo
