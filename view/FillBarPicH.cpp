// The picture level bar: the horizontal pictures of the texture list, a cover over the empty
// part, and its saved design data.
#include "view/FillBarPicH.h"

namespace view {

FillBarPicH::FillBarPicH(vb::Container& parent)
    : LevelBar(parent, Look{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, 7, {0x0, 0xFFFFFF, 0x0, 0xFFFFFF}}) {}

void FillBarPicH::UserControl_InitProperties() {
    Min(0);
    Max(10);
    Value(1);
    FillColor(3);
    BorderStyle(1);
    BorderColor(0xFF);
    BackColor(AmbientBackColor());
    TextYesNO_ = false;
    TickAlignment(2);
    TickColor(0xFFFFFF);
    TickFrequency(1);
    Picture(picFill_.Picture());
    HeaderColor_ = 0xFF0000;
}

void FillBarPicH::UserControl_ReadProperties(const vb::PropertyBag& PropBag) {
    ReadProperties(PropBag, {"FillColor", "BorderColor", "BackColor", "Max", "Min", "Value", "TextYesNO", "TickFrequency",
                             "TickColor", "Picture", "HeaderColor", "TickAlignment", "BorderStyle", "Font"});
}

void FillBarPicH::UserControl_WriteProperties(vb::PropertyBag& PropBag) {
    WriteProperties(PropBag, {"Picture", "FillColor", "BorderColor", "BorderStyle", "BackColor", "Max", "Min", "Value",
                              "TextYesNO", "TickFrequency", "TickColor", "TickAlignment", "HeaderColor", "Font"});
}

}  // namespace view
