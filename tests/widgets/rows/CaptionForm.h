#pragma once

#include "widgets/Form.h"
#include "widgets/PushButton.h"

#include <string_view>

// The form the caption rows are shown on: one button with the row's caption, which has the
// focus once the form is shown, and counts its clicks.
class CaptionForm : public Form
{
public:
    explicit CaptionForm(std::u16string_view caption) : Form("CaptionForm")
    {
        setFont({ u"Tahoma", -11 });
        setBounds({ 40, 40, 240, 120 });
        button = add<PushButton>("Button", Bounds { 16, 16, 160, 33 }, Font { u"Tahoma", -17 },
                                 caption);
        button->setOnClick(this, &CaptionForm::buttonClick);
        setTabOrder({ button });
    }

    void buttonClick(Control * /*sender*/) { ++clicks; }

    PushButton *button;
    int clicks = 0;
};
