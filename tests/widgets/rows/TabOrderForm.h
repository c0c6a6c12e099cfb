#pragma once

#include "widgets/Form.h"
#include "widgets/PushButton.h"

#include <string_view>

// The form the removal and disabled rows are shown on: three buttons in the tab order Eins,
// Zwei, Drei, the second of which the driver removes or disables while the form is shown.
class TabOrderForm : public Form
{
public:
    TabOrderForm() : Form("TabOrderForm")
    {
        setFont({ u"Tahoma", -11 });
        setBounds({ 40, 40, 360, 120 });
        eins = addButton("Eins", 16);
        zwei = addButton("Zwei", 128);
        drei = addButton("Drei", 240);
        setTabOrder({ eins, zwei, drei });
    }

    PushButton *button(std::string_view name) const
    {
        return name == "Eins" ? eins : name == "Zwei" ? zwei : drei;
    }

    void removeZwei()
    {
        remove(zwei);
        zwei = nullptr;
    }

    PushButton *eins;
    PushButton *zwei;
    PushButton *drei;

private:
    PushButton *addButton(const char *name, int left)
    {
        std::u16string caption(name, name + std::char_traits<char>::length(name));
        return add<PushButton>(name, Bounds { left, 16, 100, 33 }, Font { u"Tahoma", -17 },
                               caption);
    }
};
