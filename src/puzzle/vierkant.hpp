// The board cell: a touch button that flips between blank and coloured.
#pragma once

#include "ui/par_button.hpp"

namespace blokkelo {

class vierkant : public par_button {
    BLOKKELO_KIND(vierkant)
public:
    vierkant();
    void on_create() override;
    void update() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    void handle_button_click() override;
    // Cells hold still while the explanation or the success popup is shown.
    bool can_ease() const override;

    int set = 0;   // 0 blank, 1 coloured
    int idd = 0;   // the cell's number, 1.. in creation order
    int goed = 0;  // 1 when set matched the target at the latest marking
};

}  // namespace blokkelo
