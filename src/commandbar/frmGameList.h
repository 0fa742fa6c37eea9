#pragma once
// Gaming mode's vote list, "Vote Details": one row per vote with the
// student's names and the time. Its two buttons raise RefreshList and
// CloseList. The program makes it at start-up but has nothing to show in
// it yet, so it is never shown.
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace quibbo {

class frmGameList final : public QWidget {
    Q_OBJECT
public:
    explicit frmGameList(QWidget* parent = nullptr);

    // Controls (object names as here).
    QTreeWidget* lvwVotes = nullptr;  // "SrNo", "Last Name", "Middle Name", "First Name", "Time"
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdRefresh_Click();
    void cmdClose_Click();

signals:
    void RefreshList();
    void CloseList();
};

} // namespace quibbo
