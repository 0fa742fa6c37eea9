/*
 * A plain top-level window with a five-column list and Refresh and Close buttons. The buttons only
 * emit RefreshList and CloseList, so filling the list and closing the window are left to whatever
 * is connected to those signals. Nothing here adds rows.
 */
#include "commandbar/frmGameList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quibbo {

frmGameList::frmGameList(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGameList"));
    setWindowTitle(QStringLiteral("Vote Details"));

    lvwVotes = new QTreeWidget(this);
    lvwVotes->setObjectName(QStringLiteral("lvwVotes"));
    // The rows are flat, so no root decoration or expand indent is drawn.
    lvwVotes->setRootIsDecorated(false);
    lvwVotes->setHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("Last Name"), QStringLiteral("Middle Name"),
                               QStringLiteral("First Name"), QStringLiteral("Time")});
    // Each column sizes itself to its widest content.
    lvwVotes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwVotes);
    layout->addLayout(buttons);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmGameList::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGameList::cmdClose_Click);
}

void frmGameList::cmdRefresh_Click() { emit RefreshList(); }
void frmGameList::cmdClose_Click() { emit CloseList(); }

} // namespace quibbo
