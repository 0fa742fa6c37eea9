#pragma once
// The Registration / Export tab: how roll call shows names, which
// course-management system exported the roster, and the security code of
// campus-hosted web registration, with a support mail link. One class
// serves FrmRegistrationExport and its large-font twin
// frmRegistrationAndExport_120DPI.
#include "settings/PreferenceForm.h"
#include "settings/TabMapping.h"

namespace quibbo {

// The support desk's address the mail link opens.
extern const char* const kSupportAddress;

class FrmRegistrationExport : public PreferenceForm {
    Q_OBJECT
public:
    FrmRegistrationExport(SettingsScreens& screens, bool large);

    OptionArray OptDisplayNames;
    OptionArray OptCMS;
    QLineEdit* TxtWebSecurity = nullptr;
    ActiveLabel* Label11 = nullptr;
    ActiveLabel* LblLink = nullptr;

    void Fill(const RegistrationTabState& state);
    RegistrationTabState State() const;

    void Label11_Click();
    void LblLink_MouseMove();
    void Frame1_MouseMove();
    void LblLink_Click();

    // The export help of a course-management option (its balloon text).
    static std::string ExportText(const std::string& caption, const std::string& exportFile,
                                  const std::string& uploadFile, bool moodle, bool rosterNote, bool oneSpace);

protected:
    bool ClearsRosterMessage() const override { return true; }

private:
    void Form_Load();
    void SetLinkBold(bool bold);
};

} // namespace quibbo
