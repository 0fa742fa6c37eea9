#pragma once
// The General tab: course name, the two frequency letters, how long the
// frequency alert stays, the command bar's size and the instructor's remote.
// One class serves FrmPrefGeneral and its large-font twin FrmGeneral_120DPI.
#include "settings/PreferenceForm.h"
#include "settings/TabMapping.h"

namespace quibbo {

class FrmPrefGeneral : public PreferenceForm {
    Q_OBJECT
public:
    FrmPrefGeneral(SettingsScreens& screens, bool large);

    QLineEdit* txtCourseName = nullptr;
    OptionArray optFreq1;
    OptionArray optFreq2;
    OptionArray OptFreq;
    OptionArray optMenu;
    QLineEdit* txtInstructorRemote = nullptr;

    void Fill(const GeneralTabState& state);
    GeneralTabState State() const;

    // A frequency row's selection changed: FrequencyChanged tells whether
    // either row now differs from the stored letter.
    void optFreq_Click();
    // The instructor remote box's check; false when it refuses (after its
    // message, with the focus back in the box and the text selected).
    bool txtInstructorRemote_Validate();

protected:
    bool ValidateBeforeLeaving() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool validating_ = false;
};

} // namespace quibbo
