#pragma once
// The Question / Polling tab: the polling clock, the chart type, the votes
// grid and how it shows votes, and the question box. One class serves
// frmPrefQuestion and its large-font twin frmPrefQuestion_120DPI.
#include "settings/PreferenceForm.h"
#include "settings/TabMapping.h"

class QComboBox;

namespace quibbo {

class frmPrefQuestion : public PreferenceForm {
    Q_OBJECT
public:
    frmPrefQuestion(SettingsScreens& screens, bool large);

    OptionArray optTimer;
    QComboBox* CmbTimer = nullptr;
    OptionArray optChartType;
    OptionArray optGridDisplay;
    OptionArray optVoteDisplay;
    OptionArray optQbox;
    std::vector<ActiveLabel*> lblSampleButton;
    std::vector<QLabel*> pctsample;

    void Fill(const QuestionTabState& state);
    QuestionTabState State() const;
    std::string TimerText() const;

    void optTimer_Click(int index);
    void optGridDisplay_Click(int index);
    // The pointer over a "Preview" label: show that sample, hide the other.
    void lblSampleButton_MouseMove(int index);
    // The pointer over the page: hide both samples.
    void HideSamplePictures();
    // The size of a sample picture on this form.
    QSize SampleSize() const;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // Draws the picture of each sample that shows on screen, lets go of the others'.
    void keepSamplePictures(bool formShown);
    void Form_Load();
};

} // namespace quibbo
