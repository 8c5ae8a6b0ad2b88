// Screenshots of the screens as the program will paint them, for looking at the art
// before the main window exists: the skin, the faces of every hot spot in one look, the
// slider thumbs and copies counter, and stand-ins for the child windows (the page view,
// the layout samples, the album cells and the preview) and the text boxes.
#pragma once

#include "Skins.h"

namespace assets {

Canvas ComposeScreen(Skin skin, ButtonLook look);

}  // namespace assets
