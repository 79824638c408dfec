/*
 * Wraps a QImage for sharing; a null image becomes the empty picture, 0 by 0 pixels.
 */
#include "Picture.h"

#include <QImage>

namespace vb {

Picture::Picture(const QImage& image) : image_(image.isNull() ? nullptr : std::make_shared<const QImage>(image)) {}

int Picture::Width() const { return image_ ? image_->width() : 0; }
int Picture::Height() const { return image_ ? image_->height() : 0; }

}  // namespace vb
