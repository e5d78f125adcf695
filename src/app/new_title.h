#pragma once
#include "platform/form.h"

namespace tonmarra {

// The "Music" entry screen shown while the program starts: blue bands fading to black and the
// word MUSIC growing from black to red.
class new_title : public Form {
    Q_OBJECT
public:
    new_title();
    void draw_entry_screen();
};

// The blue part of band i's colour (bands 56 down to 5 fall from 255 by 5 each; 4..0 are black).
int entryBandBlue(int band);

} // namespace tonmarra
