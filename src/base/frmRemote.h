#pragma once
// A software remote: an ID box and the keys A to E and Login, which vote as
// a radio remote with that ID would.
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quibbo {

class BaseSystem;

class frmRemote : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeys = 6;

    explicit frmRemote(BaseSystem& base, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    std::array<QPushButton*, kKeys> cmdVote{};
    QLabel* Label1 = nullptr;

    // Sets the ID box and the caption "Remote " + the ID.
    void SetRemoteID(const QString& id);
    // Index 0..4 votes A..E, 5 is the login key.
    void cmdVote_Click(int index);

private:
    BaseSystem& base_;
};

} // namespace quibbo
