// The background painter every screen builder places first: the screen's colour and picture.
#pragma once

#include "runtime/world.hpp"

namespace blokkelo {

class background : public entity {
    BLOKKELO_KIND(background)
public:
    void draw() override;
};

}  // namespace blokkelo
