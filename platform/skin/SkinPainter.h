// The skin painter: draws the pictures of the windows at run time (the programs ship no picture
// files). Panels, picture buttons with their captions in an up, pressed and disabled face, the four
// message icons and the level-bar textures, each at the size asked for, in pixels.
#pragma once

#include <string>

#include "platform/forms/Picture.h"
#include "platform/forms/Twips.h"

namespace vb::skin {

enum class Face { Up, Pressed, Disabled };

// A raised panel in `colour`, shaded from a lighter top to a darker bottom, with a bevelled edge.
Picture Panel(int width, int height, OLE_COLOR colour);

// A picture button: a rounded face with its caption centred. Pressed is darker and sunk by one
// pixel; Disabled is faded with a grey caption.
Picture Button(int width, int height, const std::string& caption, Face face = Face::Up);

// Message icons by resource number: 101 error (red disc, white cross), 102 question (balloon, blue
// "?"), 103 warning (yellow triangle, black "!"), 104 information (balloon, blue "i"). Other
// numbers give an empty picture.
Picture Icon(int id, int size = 32);

// Level-bar textures by image-list number: 1-5 run vertically (blue, grey, green, red, magenta),
// 6-10 horizontally in the same colours; shaded across the short side, dark at both long edges.
Picture Texture(int index, int width, int height);

// The colour at the middle of a texture (for tests and for matching fills).
OLE_COLOR TextureCentre(int index);

}  // namespace vb::skin
