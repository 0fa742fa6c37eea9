#pragma once
// The Scores tab: participation points and their requirement, performance
// points for any and for the correct answer, and the optional cap. One class
// serves FrmPrefScore and its large-font twin frmScore_120DPI.
#include "settings/PreferenceForm.h"
#include "settings/TabMapping.h"

namespace quibbo {

class FrmPrefScore : public PreferenceForm {
    Q_OBJECT
public:
    FrmPrefScore(SettingsScreens& screens, bool large);

    QLineEdit* txtPartPoints = nullptr;
    OptionArray optPart;
    QLineEdit* txtPerfAnyResponse = nullptr;
    QLineEdit* txtPerfCorrect = nullptr;
    OptionArray optPerf;
    QLineEdit* txtPerfMaxPoints = nullptr;

    void Fill(const ScoresTabState& state);
    ScoresTabState State() const;

    void optPerf_Click(int index);

private:
    void Form_Load();
};

} // namespace quibbo
