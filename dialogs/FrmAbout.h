// The about box both programs show from their Help menus: the product line, the version, the
// product id, an "OK" button and a link that opens the maker's documents page. The editor's build
// takes its caption and product id from the caller; the manager's build carries them.
#pragma once

#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace dialogs {

enum class AboutBuild { Editor, Manager };

class FrmAbout : public vb::Form {
public:
    explicit FrmAbout(AboutBuild build = AboutBuild::Editor);

    // Editor's build: the caption ("About Tonewright" when Titl is empty) and the product id.
    void SetAboutForm(const std::string& Titl, const std::string& PrdctId);

    // Event handlers.
    void Command1_Click();
    void LblTalmor_Click();

    // Controls.
    vb::Image Image2{*this};
    vb::Frame Frame1{*this};
    vb::Image Image1{Frame1};
    vb::Label LblProduct{Frame1};
    vb::Label LblVersion{Frame1};
    vb::Label LblProductID{Frame1};
    vb::Label LblTalmor{*this};
    vb::CommandButton Command1{*this};

private:
    AboutBuild build_;
};

}  // namespace dialogs
