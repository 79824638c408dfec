// The shortcut-key viewer ("Short key's personal wizard"): pick a category of the program's
// shortcut-key table, pick a function of it, and read its key combination and description. It
// changes and saves nothing. The editor's and the manager's builds differ in where the category
// names come from and which table columns each category covers.
#pragma once

#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace dialogs {

enum class WizardBuild { Editor, Manager };

class FrmWizard : public vb::Form {
public:
    explicit FrmWizard(WizardBuild build = WizardBuild::Editor);

    // The caller's kind, set before the window loads (the editor sets "M"); editor build only.
    std::string CallerKind;

    // Event handlers.
    void Form_Load() override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void LstCategories_Click();
    void LstFunctions_Click();
    void ImgClose_MouseDown(int Button, int Shift, float X, float Y);
    void ImgClose_MouseUp(int Button, int Shift, float X, float Y);
    void ImgClose_Click();
    void LblClose_Click();
    void Text1_KeyUp(int& KeyCode, int Shift);

    // The first and last table column of the category at list position `position`; false when the
    // build has no range there.
    bool CategoryRange(int position, int& first, int& last) const;

    // Controls.
    vb::Image ImgBack{*this};
    vb::ControlArray<vb::Label> Label4{*this};
    vb::ListBox LstCategories{*this};
    vb::ListBox LstFunctions{*this};
    vb::ListBox LstExsistingKeys{*this};
    // The description, shown as read-only wrapped text.
    vb::Label LstKeysDescription{*this};
    vb::Image ImgClose{*this};
    vb::Label LblClose{*this};
    vb::TextBox Text1{*this};

private:
    void FillCategories();
    WizardBuild build_;
};

}  // namespace dialogs
